// The check that a loaded game data file was made for the installed compiled program: the file
// binds its scripts, object events, creation codes and time-line moments to code ids, and the
// program runs its own function for each id, whatever the file meant by it.
#pragma once

#include <string>

// True without an installed program or without its use namer. Else every script, object event,
// creation code and time-line moment the loaded game binds to a code id must be the use the
// program's table names for that id (by the program's namer, with a script function for a
// script and an event function for the rest), and the ids bound must be every entry of the table;
// false at the first difference, with one line naming it in *difference:
//     code entry 61 is "cvl_Object_x_Step_0", veldora expects "cvl_Object_obj_player_Step_0"
bool Runner_CheckCodeBindings(std::string* difference);
