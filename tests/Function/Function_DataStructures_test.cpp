// The "DS.." builtin family: registration, the id pools, the shared argument rules, and the stack,
// queue and priority-queue builtins.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Function/BuiltinFamilyTestSupport.h"
#include "Function/Function_DataInterface.h"

namespace {

// Checks the family from two sides: a table of names and argument counts is compared with the
// registry and also used to generate wrong calls, while the other tests run sequences of valid and
// invalid calls on live containers. Tests with step tables keep one or two containers through all
// the steps, so the order of steps matters. Results are compared as short texts and error messages
// are taken separately, which lets a test tell a default result from a reported failure. Ids come
// from the create builtins as reals, and tests that need neighbouring ids assert this first.
struct RegisteredRow {
    const char* name;
    // This is the registered count and not always the full rule. ds_map_create stands at 0 yet
    // accepts a bucket count, and ds_stack_push stands at -1 yet refuses a call without a value.
    int32_t argCount;
};

// Every builtin of the family in registration order, with the argument count calls are checked
// against (-1: any).
const RegisteredRow kDsRows[] = {
    {"ds_set_precision", 1},
    {"ds_exists", 2},
    {"ds_stack_create", 0},
    {"ds_stack_destroy", 1},
    {"ds_stack_clear", 1},
    {"ds_stack_copy", 2},
    {"ds_stack_size", 1},
    {"ds_stack_empty", 1},
    {"ds_stack_push", -1},
    {"ds_stack_pop", 1},
    {"ds_stack_top", 1},
    {"ds_stack_write", 1},
    {"ds_stack_read", 2},
    {"ds_queue_create", 0},
    {"ds_queue_destroy", 1},
    {"ds_queue_clear", 1},
    {"ds_queue_copy", 2},
    {"ds_queue_size", 1},
    {"ds_queue_empty", 1},
    {"ds_queue_enqueue", -1},
    {"ds_queue_dequeue", 1},
    {"ds_queue_head", 1},
    {"ds_queue_tail", 1},
    {"ds_queue_write", 1},
    {"ds_queue_read", 2},
    {"ds_list_create", 0},
    {"ds_list_destroy", 1},
    {"ds_list_clear", 1},
    {"ds_list_copy", 2},
    {"ds_list_size", 1},
    {"ds_list_empty", 1},
    {"ds_list_add", -1},
    {"ds_list_insert", 3},
    {"ds_list_replace", 3},
    {"ds_list_set", 3},
    {"ds_list_set_pre", 3},
    {"ds_list_set_post", 3},
    {"ds_list_delete", 2},
    {"ds_list_find_index", 2},
    {"ds_list_find_value", 2},
    {"ds_list_mark_as_list", 2},
    {"ds_list_mark_as_map", 2},
    {"ds_list_sort", 2},
    {"ds_list_shuffle", 1},
    {"ds_list_write", 1},
    {"ds_list_read", 2},
    {"ds_map_create", 0},
    {"ds_map_destroy", 1},
    {"ds_map_clear", 1},
    {"ds_map_copy", 2},
    {"ds_map_size", 1},
    {"ds_map_empty", 1},
    {"ds_map_add", 3},
    {"ds_map_set", 3},
    {"ds_map_set_pre", 3},
    {"ds_map_set_post", 3},
    {"ds_map_add_list", 3},
    {"ds_map_add_map", 3},
    {"ds_map_replace", 3},
    {"ds_map_replace_list", 3},
    {"ds_map_replace_map", 3},
    {"ds_map_delete", 2},
    {"ds_map_exists", 2},
    {"ds_map_find_value", 2},
    {"ds_map_find_first", 1},
    {"ds_map_find_last", 1},
    {"ds_map_find_next", 2},
    {"ds_map_find_previous", 2},
    {"ds_map_write", 1},
    {"ds_map_read", 2},
    {"ds_map_secure_save", 2},
    {"ds_map_secure_load", 1},
    {"ds_priority_create", 0},
    {"ds_priority_destroy", 1},
    {"ds_priority_clear", 1},
    {"ds_priority_copy", 2},
    {"ds_priority_size", 1},
    {"ds_priority_empty", 1},
    {"ds_priority_add", 3},
    {"ds_priority_change_priority", 3},
    {"ds_priority_find_priority", 2},
    {"ds_priority_delete_value", 2},
    {"ds_priority_delete_min", 1},
    {"ds_priority_find_min", 1},
    {"ds_priority_delete_max", 1},
    {"ds_priority_find_max", 1},
    {"ds_priority_write", 1},
    {"ds_priority_read", 2},
    {"ds_grid_create", 2},
    {"ds_grid_destroy", 1},
    {"ds_grid_copy", 2},
    {"ds_grid_resize", 3},
    {"ds_grid_width", 1},
    {"ds_grid_height", 1},
    {"ds_grid_clear", 2},
    {"ds_grid_set", 4},
    {"ds_grid_set_pre", 4},
    {"ds_grid_set_post", 4},
    {"ds_grid_add", 4},
    {"ds_grid_multiply", 4},
    {"ds_grid_set_region", 6},
    {"ds_grid_add_region", 6},
    {"ds_grid_multiply_region", 6},
    {"ds_grid_set_disk", 5},
    {"ds_grid_add_disk", 5},
    {"ds_grid_multiply_disk", 5},
    {"ds_grid_set_grid_region", 8},
    {"ds_grid_add_grid_region", 8},
    {"ds_grid_multiply_grid_region", 8},
    {"ds_grid_get", 3},
    {"ds_grid_get_sum", 5},
    {"ds_grid_get_max", 5},
    {"ds_grid_get_min", 5},
    {"ds_grid_get_mean", 5},
    {"ds_grid_get_disk_sum", 4},
    {"ds_grid_get_disk_max", 4},
    {"ds_grid_get_disk_min", 4},
    {"ds_grid_get_disk_mean", 4},
    {"ds_grid_value_exists", 6},
    {"ds_grid_value_x", 6},
    {"ds_grid_value_y", 6},
    {"ds_grid_value_disk_exists", 5},
    {"ds_grid_value_disk_x", 5},
    {"ds_grid_value_disk_y", 5},
    {"ds_grid_shuffle", 1},
    {"ds_grid_write", 1},
    {"ds_grid_read", 2},
    {"ds_grid_sort", 3},
};

using DsBuiltinTest = BuiltinFamilyTest;

// Looks up only the first name and reaches the others by counting on from its id, so the family
// must be registered in one unbroken run. A builtin put in between shifts all the later ones and
// fails from that row on.
TEST_F(DsBuiltinTest, TheFamilyRegistersEveryNameInOrderWithItsArgumentCount)
{
    // The loop below walks only the rows that are present, so the table's length is pinned here to
    // notice a row that was lost.
    EXPECT_EQ(std::size(kDsRows), 128u);
    int32_t first = -1;
    // Without the first id, the ids computed in the loop would mean nothing, so the test stops
    // here.
    ASSERT_TRUE(Code_Function_Find(kDsRows[0].name, &first));
    for (size_t k = 0; k < std::size(kDsRows); ++k) {
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(k));
        ASSERT_NE(entry, nullptr) << k;
        EXPECT_STREQ(entry->name, kDsRows[k].name) << k;
        EXPECT_EQ(entry->argCount, kDsRows[k].argCount) << kDsRows[k].name;
    }
}

// Every builtin given one argument too few or too many, or a text where its first argument (an id
// or a size) must be a number, reports the error and changes nothing. The argument block has
// exactly the arguments passed, so a handler that read past them would be caught.
TEST_F(DsBuiltinTest, EveryBuiltinChecksItsArgumentCountAndKinds)
{
    for (const RegisteredRow& row : kDsRows) {
        const std::string name = row.name;
        if (name == "ds_grid_sort")
            continue;  // a wrong call does nothing without a message (below)
        // The fewest arguments the builtin accepts. For the rows with -1 this is 1 for
        // ds_queue_enqueue, which takes an id alone, and 2 for ds_stack_push and ds_list_add,
        // which need an id and a value.
        const int32_t count = row.argCount >= 0 ? row.argCount : (name == "ds_queue_enqueue" ? 1 : 2);
        // A builtin that takes no arguments cannot be given fewer.
        if (count > 0 && name != "ds_map_create") {
            CValueHolder fewer(CallExact(row.name, std::vector<ScriptValue>(static_cast<size_t>(count - 1), Num(0))));
            EXPECT_EQ(DescribeValue(fewer.get()), "r:0") << name;
            EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos) << name << " with fewer";
        }
        // Rows with -1 have no upper limit to exceed, and ds_map_create is left out because one
        // argument is valid for it.
        if (row.argCount >= 0 && name != "ds_map_create") {
            CValueHolder more(CallExact(row.name, std::vector<ScriptValue>(static_cast<size_t>(count + 1), Num(0))));
            EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos) << name << " with more";
        }
        if (count > 0 && name != "ds_map_secure_load") {  // its argument is a file name
            std::vector<ScriptValue> args(static_cast<size_t>(count), Num(0));
            // The text looks like a number on purpose: it must still be refused and not converted.
            // The other arguments stay reals, so the message has to name argument 1.
            args[0] = Str("0");
            CValueHolder text(CallExact(row.name, std::move(args)));
            EXPECT_NE(TakeError().find(name + " argument 1 incorrect type expecting a Number"), std::string::npos)
                << name;
        }
    }
    // ds_grid_sort acts only on exactly three reals and otherwise says nothing.
    CValueHolder sorted(CallExact("ds_grid_sort", {Num(0), Num(0)}));
    EXPECT_EQ(TakeError(), "");
}

// With a, b and c alive, freeing b makes b the next id. Then a and b are freed in that order and a
// comes back first, so the lowest free id wins and not the one freed last.
TEST_F(DsBuiltinTest, IdsAreReusedLowestFirst)
{
    const double a = Real("ds_list_create");
    const double b = Real("ds_list_create");
    const double c = Real("ds_list_create");
    // The three ids must be consecutive, otherwise a lower free id could be handed out in the
    // steps below and the comparisons would not hold.
    ASSERT_EQ(b, a + 1);
    ASSERT_EQ(c, b + 1);
    Result("ds_list_destroy", {Num(b)});
    EXPECT_EQ(Real("ds_list_create"), b);
    Result("ds_list_destroy", {Num(a)});
    Result("ds_list_destroy", {Num(b)});
    EXPECT_EQ(Real("ds_list_create"), a);
    EXPECT_EQ(Real("ds_list_create"), b);
    // No freed id is left at this point, so the new list must get one that differs from the three
    // in use.
    const double d = Real("ds_list_create");
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    // Kinds have pools of their own: a stack may share a list's id.
    const double stack = Real("ds_stack_create");
    EXPECT_EQ(Result("ds_exists", {Num(stack), Num(DS_KIND_STACK)}), "r:1");
    EXPECT_EQ(TakeError(), "");
}

// What the builtins make is what the rest of the engine sees through the socket's tables.
TEST_F(DsBuiltinTest, TheSocketsTablesHoldTheContainersTheBuiltinsMake)
{
    // The builtins answer reals, while the tables are asked by 32-bit index.
    const auto id = [](double value) { return static_cast<int32_t>(value); };
    const int32_t stack = id(Real("ds_stack_create"));
    const int32_t queue = id(Real("ds_queue_create"));
    const int32_t priority = id(Real("ds_priority_create"));
    const int32_t grid = id(Real("ds_grid_create", {Num(3), Num(2)}));
    EXPECT_NE(Ds_StackTable().Get(stack), nullptr);
    EXPECT_NE(Ds_QueueTable().Get(queue), nullptr);
    EXPECT_NE(Ds_PriorityTable().Get(priority), nullptr);
    // Each table answers null for an index without a container, which is also how the checks after
    // the destroy calls see that the slots were emptied.
    ASSERT_NE(Ds_GridTable().Get(grid), nullptr);
    Result("ds_stack_destroy", {Num(stack)});
    Result("ds_queue_destroy", {Num(queue)});
    Result("ds_priority_destroy", {Num(priority)});
    Result("ds_grid_destroy", {Num(grid)});
    EXPECT_EQ(Ds_StackTable().Get(stack), nullptr);
    EXPECT_EQ(Ds_QueueTable().Get(queue), nullptr);
    EXPECT_EQ(Ds_PriorityTable().Get(priority), nullptr);
    EXPECT_EQ(Ds_GridTable().Get(grid), nullptr);
}

// Asking about something missing is a normal question here. An unused id, a negative id and a kind
// number that matches no kind all answer 0 quietly, and only an argument that is not a number is
// reported.
TEST_F(DsBuiltinTest, ExistsAnswersForEveryKindWithoutAnError)
{
    const double map = Real("ds_map_create");
    const double grid = Real("ds_grid_create", {Num(2), Num(2)});
    const double unused = 1000000;
    // For the rounding step, the id plus 0.4 goes back to the id and 1.4 goes to kind 1, so the
    // map is still found.
    RunSteps({
        {"ds_exists", {Num(map), Num(1)}, "r:1"},
        {"ds_exists", {Num(map + 0.4), Num(1.4)}, "r:1"},  // both rounded
        {"ds_exists", {Num(grid), Num(5)}, "r:1"},
        {"ds_exists", {Num(unused), Num(1)}, "r:0"},
        {"ds_exists", {Num(0), Num(7)}, "r:0"},
        {"ds_exists", {Num(-1), Num(2)}, "r:0"},
        {"ds_exists", {Num(0), Str("1")}, "r:0", "argument 2 incorrect type"},
    });
}

// An id is read from a whole real, an integer kind, or a real rounded to nearest; reals past
// 32 bits and infinities name no structure, and none of them is ever taken for another id.
TEST_F(DsBuiltinTest, IdsOfEveryNumberKindNameTheirMapOrNone)
{
    const double map = Real("ds_map_create");
    Result("ds_map_add", {Num(map), Str("k"), Num(5)});
    // The value starts as a real 0 and is then given another kind and the matching member. Both
    // must be set together, since the kind decides which member is read.
    ScriptValue int32Id = Num(0);
    int32Id.kind = VALUE_INT32;
    int32Id.i32 = static_cast<int32_t>(map);
    ScriptValue int64Id = Num(0);
    int64Id.kind = VALUE_INT64;
    int64Id.i64 = static_cast<int64_t>(map);
    const char* kMissing = "Data structure with index does not exist.";
    // The offsets of 0.49 on both sides tell rounding from truncation: for id 3, 2.51 must still
    // find map 3. The reals at 4294967296 plus or minus the id matter most, because 4294967296 is
    // 2 to the power 32 and a conversion that kept only the low 32 bits would land on the live map
    // and answer 5.
    RunSteps({
        {"ds_map_find_value", {Num(map), Str("k")}, "r:5"},
        {"ds_map_find_value", {int32Id, Str("k")}, "r:5"},
        {"ds_map_find_value", {int64Id, Str("k")}, "r:5"},
        {"ds_map_find_value", {Num(map + 0.49), Str("k")}, "r:5"},
        {"ds_map_find_value", {Num(map - 0.49), Str("k")}, "r:5"},
        {"ds_map_find_value", {Num(-1), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Num(2147483647.0), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Num(-2147483648.0), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Num(4294967296.0 + map), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Num(-4294967296.0 + map), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Num(1e300), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Num(std::numeric_limits<double>::infinity()), Str("k")}, nullptr, kMissing},
        {"ds_map_find_value", {Str("0"), Str("k")}, nullptr, "argument 1 incorrect type"},
    });
}

// ds_map_find_value answers a copy of the stored value, of whatever kind, with no owning tag; the
// same copy twice in a row, so nothing is shared with the entry; an absent key leaves the result
// as preset.
TEST_F(DsBuiltinTest, FindValueAnswersAnUntaggedCopyOfEveryKind)
{
    const double map = Real("ds_map_create");
    const double list = Real("ds_list_create");
    // No literal helper is used for this kind, so the value is built by hand from a real.
    ScriptValue int64Value = Num(0);
    int64Value.kind = VALUE_INT64;
    int64Value.i64 = 7;
    Result("ds_map_add", {Num(map), Str("real"), Num(2.5)});
    Result("ds_map_add", {Num(map), Str("text"), Str("abc")});
    Result("ds_map_add", {Num(map), Str("undefined"), ScriptValue::Undefined()});
    Result("ds_map_add", {Num(map), Str("int64"), int64Value});
    Result("ds_map_add_list", {Num(map), Str("list"), Num(list)});
    // The id is turned into an integer before it becomes text, because std::to_string on a double
    // would add six decimals and not match the "r:" form.
    const std::string listId = "r:" + std::to_string(static_cast<int>(list));
    // The answer for an absent key is taken from the builtin itself, and both rounds must repeat
    // it.
    const std::string absent = Result("ds_map_find_value", {Num(map), Str("absent")});
    // The second round would find a damaged or changed entry if the first had handed out the map's
    // own storage. Undefined and 64-bit values are described by their kind number, as "k5" and
    // "k3", so those two steps compare the kind.
    for (int twice = 0; twice < 2; ++twice) {
        RunSteps({
            {"ds_map_find_value", {Num(map), Str("real")}, "r:2.5"},
            {"ds_map_find_value", {Num(map), Str("text")}, "s:abc"},
            {"ds_map_find_value", {Num(map), Str("undefined")}, "k5"},
            {"ds_map_find_value", {Num(map), Str("int64")}, "k3"},
            {"ds_map_find_value", {Num(map), Str("list")}, listId.c_str()},
            {"ds_map_find_value", {Num(map), Str("absent")}, absent.c_str()},
        });
    }
}

// Follows one stack from empty to cleared and a second that receives a copy, with the error cases
// at the end, after the contents no longer matter.
TEST_F(DsBuiltinTest, StackBuiltins)
{
    const double s = Real("ds_stack_create");
    const double t = Real("ds_stack_create");
    // The last value pushed is the first out: 3, then two, which leaves 1. The copy is then
    // emptied on its own, and the source still has size 1, so the two share no contents. Unlike a
    // list or map, a stack that is destroyed a second time reports an error.
    RunSteps({
        {"ds_stack_empty", {Num(s)}, "r:1"},
        {"ds_stack_push", {Num(s), Num(1), Str("two"), Num(3)}, "r:0"},
        {"ds_stack_size", {Num(s)}, "r:3"},
        {"ds_stack_top", {Num(s)}, "r:3"},
        {"ds_stack_pop", {Num(s)}, "r:3"},
        {"ds_stack_pop", {Num(s)}, "s:two"},
        {"ds_stack_copy", {Num(t), Num(s)}, "r:0"},
        {"ds_stack_pop", {Num(t)}, "r:1"},
        {"ds_stack_pop", {Num(t)}, "r:0"},  // empty: 0 without a message
        {"ds_stack_top", {Num(t)}, "r:0"},
        {"ds_stack_size", {Num(s)}, "r:1"},
        {"ds_stack_clear", {Num(s)}, "r:0"},
        {"ds_stack_empty", {Num(s)}, "r:1"},
        {"ds_stack_push", {Num(s)}, "r:0", "Illegal argument count"},
        {"ds_stack_push", {Num(1000000), Num(1)}, "r:0", "Data structure with index does not exist."},
        {"ds_stack_copy", {Num(s), Num(1000000)}, "r:0", "Data structure with index does not exist."},
        {"ds_stack_read", {Num(s), Num(5)}, "r:0", "argument 2 incorrect type expecting a String"},
        {"ds_stack_destroy", {Num(t)}, "r:0"},
        {"ds_stack_destroy", {Num(t)}, "r:0", "Data structure with index does not exist."},
        {"ds_stack_size", {Num(t)}, "r:0", "Data structure with index does not exist."},
    });
}

// The id of ds_stack_push is truncated, every other id rounded.
TEST_F(DsBuiltinTest, StackPushTruncatesItsIdWhilePopRounds)
{
    const double a = Real("ds_stack_create");
    const double b = Real("ds_stack_create");
    // The next steps depend on the two ids being neighbours, since a + 0.7 has to round to b.
    ASSERT_EQ(b, a + 1);
    // With ids 0 and 1, pushing to 0.7 reaches stack 0 and popping from 0.7 reaches stack 1. The
    // pop therefore answers "high" although "low" was pushed with the very same number.
    RunSteps({
        {"ds_stack_push", {Num(a + 0.7), Str("low")}, nullptr},
        {"ds_stack_push", {Num(b), Str("high")}, nullptr},
        {"ds_stack_pop", {Num(a + 0.7)}, "s:high"},
        {"ds_stack_pop", {Num(a)}, "s:low"},
    });
}

// Each container is written and read back into itself. Reading replaces the contents, so the stack
// of two must still have two and not four.
TEST_F(DsBuiltinTest, TextFormsRoundTripAndForeignTextsChangeNothing)
{
    const double s = Real("ds_stack_create");
    const double q = Real("ds_queue_create");
    const double p = Real("ds_priority_create");
    Result("ds_stack_push", {Num(s), Num(1), Str("x")});
    Result("ds_queue_enqueue", {Num(q), Num(7)});
    Result("ds_priority_add", {Num(p), Str("v"), Num(2)});
    struct Kind {
        const char* write;
        const char* read;
        const char* size;
        double id;
        // The size expected both after the valid read and after the refused ones.
        const char* sizeAfter;
    } kinds[] = {
        {"ds_stack_write", "ds_stack_read", "ds_stack_size", s, "r:2"},
        {"ds_queue_write", "ds_queue_read", "ds_queue_size", q, "r:1"},
        {"ds_priority_write", "ds_priority_read", "ds_priority_size", p, "r:1"},
    };
    for (const Kind& kind : kinds) {
        CValueHolder text(Call(kind.write, {Num(kind.id)}));
        // The next line uses the text member, which is valid only for a string value, so any other
        // kind stops the test.
        ASSERT_EQ(text->kind, VALUE_STRING) << kind.write;
        Result(kind.read, {Num(kind.id), Str(text->text)});
        EXPECT_EQ(Result(kind.size, {Num(kind.id)}), kind.sizeAfter) << kind.read;
        // Neither a text of another form nor an empty one may clear the container before it is
        // refused. The size is the same as before, and no error is reported.
        Result(kind.read, {Num(kind.id), Str("not a text form")});
        Result(kind.read, {Num(kind.id), Str("")});
        EXPECT_EQ(Result(kind.size, {Num(kind.id)}), kind.sizeAfter) << kind.read;
        EXPECT_EQ(TakeError(), "") << kind.read;
    }
    // Another container's text is refused as well.
    CValueHolder queueText(Call("ds_queue_write", {Num(q)}));
    // The stack still answers x, its own top value. Had the queue's text been accepted, the 7
    // would come out here.
    Result("ds_stack_read", {Num(s), Str(queueText->text)});
    EXPECT_EQ(Result("ds_stack_pop", {Num(s)}), "s:x");
}

// A text form longer than the bound on built texts is the builtin's error and an empty text.
TEST_F(DsBuiltinTest, TextFormsBeyondTheBoundAreRefused)
{
    // The string itself is within the limit and can be stored. With the limit of 67108864 bytes
    // named in the message it has 33554433 characters, so the write goes over as soon as the text
    // form needs two characters for each one stored.
    const std::string half(VALUE_TEXT_LIMIT / 2 + 1, 'z');
    const double l = Real("ds_list_create");
    const double m = Real("ds_map_create");
    Result("ds_list_add", {Num(l), Str(half.c_str())});
    Result("ds_map_add", {Num(m), Num(1), Str(half.c_str())});
    for (const char* write : {"ds_list_write", "ds_map_write"}) {
        // Both builtins run through the same checks, so the trace names the one that failed.
        SCOPED_TRACE(write);
        EXPECT_EQ(Result(write, {Num(std::string(write) == "ds_list_write" ? l : m)}), "s:");
        EXPECT_NE(TakeError().find(std::string(write) + " :: the resulting string would be longer than 67108864 bytes"),
                  std::string::npos);
    }
}

// Values leave in the order they came, and head and tail look at the two ends without removing
// anything.
TEST_F(DsBuiltinTest, QueueBuiltins)
{
    const double q = Real("ds_queue_create");
    const double r = Real("ds_queue_create");
    // After a, b and 3 are added, taking one removes a, so the copy starts with b. The id is
    // checked even when no values follow it: the same call that is quiet for a live queue is an
    // error for a missing one, and a call without an id fails on its argument count.
    RunSteps({
        {"ds_queue_enqueue", {Num(q)}, "r:0"},  // no values: nothing, and no message
        {"ds_queue_empty", {Num(q)}, "r:1"},
        {"ds_queue_enqueue", {Num(q), Str("a"), Str("b"), Num(3)}, "r:0"},
        {"ds_queue_head", {Num(q)}, "s:a"},
        {"ds_queue_tail", {Num(q)}, "r:3"},
        {"ds_queue_size", {Num(q)}, "r:3"},
        {"ds_queue_dequeue", {Num(q)}, "s:a"},
        {"ds_queue_copy", {Num(r), Num(q)}, "r:0"},
        {"ds_queue_dequeue", {Num(r)}, "s:b"},
        {"ds_queue_clear", {Num(q)}, "r:0"},
        {"ds_queue_dequeue", {Num(q)}, "r:0"},
        {"ds_queue_head", {Num(q)}, "r:0"},
        {"ds_queue_tail", {Num(q)}, "r:0"},
        {"ds_queue_enqueue", {Num(1000000)}, "r:0", "Data structure with index does not exist."},
        {"ds_queue_enqueue", {}, "r:0", "Illegal argument count"},
    });
}

// The same entries are reached from both ends and by value, so the steps show that changing a
// priority or deleting an entry keeps these views in agreement.
TEST_F(DsBuiltinTest, PriorityQueueBuiltins)
{
    const double p = Real("ds_priority_create");
    const double c = Real("ds_priority_create");
    // The priorities are low 1, mid 5 and high 9. Raising mid to 10 makes it the maximum in place
    // of high. Once mid and low are removed, high is the only entry left and so the minimum as
    // well. The copy was made before the removals and keeps its size of 3. An unknown value has
    // the priority 0, the same answer an empty queue gives.
    RunSteps({
        {"ds_priority_delete_min", {Num(p)}, "r:0"},  // empty: 0
        {"ds_priority_find_max", {Num(p)}, "r:0"},
        {"ds_priority_add", {Num(p), Str("low"), Num(1)}, "r:0"},
        {"ds_priority_add", {Num(p), Str("high"), Num(9)}, "r:0"},
        {"ds_priority_add", {Num(p), Str("mid"), Num(5)}, "r:0"},
        {"ds_priority_find_min", {Num(p)}, "s:low"},
        {"ds_priority_find_max", {Num(p)}, "s:high"},
        {"ds_priority_find_priority", {Num(p), Str("mid")}, "r:5"},
        {"ds_priority_find_priority", {Num(p), Str("none")}, "r:0"},
        {"ds_priority_change_priority", {Num(p), Str("mid"), Num(10)}, "r:0"},
        {"ds_priority_find_max", {Num(p)}, "s:mid"},
        {"ds_priority_copy", {Num(c), Num(p)}, "r:0"},
        {"ds_priority_delete_max", {Num(p)}, "s:mid"},
        {"ds_priority_delete_value", {Num(p), Str("low")}, "r:0"},
        {"ds_priority_size", {Num(p)}, "r:1"},
        {"ds_priority_delete_min", {Num(p)}, "s:high"},
        {"ds_priority_empty", {Num(p)}, "r:1"},
        {"ds_priority_size", {Num(c)}, "r:3"},
        {"ds_priority_clear", {Num(c)}, "r:0"},
        {"ds_priority_empty", {Num(c)}, "r:1"},
        {"ds_priority_destroy", {Num(c)}, "r:0"},
        {"ds_priority_destroy", {Num(c)}, "r:0", "Data structure with index does not exist."},
    });
}

// Searches compare reals with a tolerance that ds_set_precision changes for later calls, so the
// same lookup is made before and after.
TEST_F(DsBuiltinTest, PrecisionDecidesWhichRealsCompareEqual)
{
    const double l = Real("ds_list_create");
    Result("ds_list_add", {Num(l), Num(1.0)});
    // The two reals differ by 0.05. That is too much at first, but it lies within 0.1, so the
    // second search finds position 0. A tolerance given as text is refused even when it reads as a
    // number.
    RunSteps({
        {"ds_list_find_index", {Num(l), Num(1.05)}, "r:-1"},
        {"ds_set_precision", {Num(-0.1)}, "r:0"},  // the absolute value
        {"ds_list_find_index", {Num(l), Num(1.05)}, "r:0"},
        {"ds_set_precision", {Str("0.1")}, "r:0", "argument 1 incorrect type"},
    });
}

}  // namespace
