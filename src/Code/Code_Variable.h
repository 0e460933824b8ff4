// The names of the user variables: every name that code uses as a variable and that is not a
// builtin variable gets one id for the whole run, whatever instance or scope holds it. The id of
// the name at index i is i + 100000. Names are compared exactly (case-sensitive) and never
// removed but by Code_Variable_Truncate; a name is found in constant time however many there are.
#pragma once

#include <cstdint>

constexpr int32_t USER_VARIABLE_FIRST_ID = 100000;

// The builtin variable of that name when there is one, otherwise Code_Variable_FindOrAdd.
int32_t Code_Variable_GetId(const char* name);
// The id of the first entry with that name; otherwise a new entry holding a copy of the name is
// appended. nullptr always appends an entry without a name.
int32_t Code_Variable_FindOrAdd(const char* name);
// The id of the first entry with that name, or -1; never adds (nullptr gives -1).
int32_t Code_Variable_Find(const char* name);
// Below 100000 the builtin variable's name; from 100000 the entry's name, "<unknown variable>"
// past the table. Never nullptr: an entry without a name gives "".
const char* Code_Variable_GetName(int32_t id);
// The entry's name, "<unknown variable>" outside the table; "" for an entry without a name.
const char* Code_Variable_GetUserName(int32_t id);
// Number of entries.
int32_t Code_Variable_Count();
// Drops the entries from `count` on (their names are freed), undoing the names added since the
// table had `count` entries: for a caller that has freed all that holds their ids, such as a fuzz
// target between inputs. A count outside the entries in use changes nothing.
void Code_Variable_Truncate(int32_t count);
// Shutdown hook; the names stay valid until the process ends.
void Code_Variable_Free();
