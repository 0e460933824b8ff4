// The ds_list and ds_map builtins, and the ownership marks by which a list or map owns nested
// lists and maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/BuiltinFamilyTestSupport.h"

namespace {

// Drives the list and map builtins by name and compares their answers as text, where a real reads
// "r:" and its number and a string "s:" and its characters. Ids are plain reals, so a test nests
// containers by passing one builtin's result to the next. Ownership is judged from outside: a
// container is destroyed, and ds_exists then tells whether the nested one went with it. The steps
// of a table share their containers, so each relies on the ones before it, and errors are checked
// apart from the results.
class DsOwnerTest : public BuiltinFamilyTest {
protected:
    static double NewList() { return Real("ds_list_create"); }
    static double NewMap() { return Real("ds_map_create"); }
    // ds_exists answers 0 for an id that is gone without reporting an error, so a test can ask
    // after a destroyed container and still expect an empty error text at its end.
    static std::string ListExists(double id) { return Result("ds_exists", {Num(id), Num(DS_KIND_LIST)}); }
    static std::string MapExists(double id) { return Result("ds_exists", {Num(id), Num(DS_KIND_MAP)}); }
};

// One list goes through the whole table, so moving or dropping a step changes what the later ones
// find. Positions outside the list are mixed in to show that they leave it as it was.
TEST_F(DsOwnerTest, ListBuiltins)
{
    const double l = NewList();
    const double c = NewList();
    // The list becomes a, 2, then first, a, 2, then first, b, 2; positions 9 and 3 are ignored
    // because the size is 3. Both setters store their value, but ds_list_set_pre answers the new
    // one and ds_list_set_post the one replaced, hence "pre" twice. After the delete, b and 2
    // remain: an order argument of 0.5 sorts ascending and puts 2 first, while 0.4 sorts
    // descending and puts b first.
    RunSteps({
        {"ds_list_add", {Num(l), Str("a"), Num(2)}, "r:0"},
        {"ds_list_insert", {Num(l), Num(0), Str("first")}, "r:0"},
        {"ds_list_insert", {Num(l), Num(9), Str("ignored")}, "r:0"},
        {"ds_list_replace", {Num(l), Num(1), Str("b")}, "r:0"},
        {"ds_list_replace", {Num(l), Num(3), Str("ignored")}, "r:0"},
        {"ds_list_size", {Num(l)}, "r:3"},
        {"ds_list_find_value", {Num(l), Num(0.6)}, "s:b"},  // positions rounded
        {"ds_list_find_value", {Num(l), Num(3)}, "r:0"},
        {"ds_list_find_value", {Num(l), Num(-1)}, "r:0"},
        {"ds_list_find_index", {Num(l + 0.9), Num(2)}, "r:2"},  // the id truncated
        {"ds_list_find_index", {Num(l), Str("none")}, "r:-1"},
        {"ds_list_set_pre", {Num(l), Num(0), Str("pre")}, "s:pre"},
        {"ds_list_set_post", {Num(l), Num(0), Str("post")}, "s:pre"},
        {"ds_list_set", {Num(l), Num(-1), Str("ignored")}, "r:0"},
        {"ds_list_delete", {Num(l), Num(0)}, "r:0"},
        {"ds_list_delete", {Num(l), Num(5)}, "r:0"},
        {"ds_list_sort", {Num(l), Num(0.5)}, "r:0"},  // ascending: reals before strings
        {"ds_list_find_value", {Num(l), Num(0)}, "r:2"},
        {"ds_list_sort", {Num(l), Num(0.4)}, "r:0"},
        {"ds_list_find_value", {Num(l), Num(0)}, "s:b"},
        {"ds_list_copy", {Num(c), Num(l)}, "r:0"},
        {"ds_list_shuffle", {Num(c)}, "r:0"},
        {"ds_list_size", {Num(c)}, "r:2"},
        {"ds_list_clear", {Num(l)}, "r:0"},
        {"ds_list_empty", {Num(l)}, "r:1"},
        {"ds_list_add", {Num(l)}, "r:0", "Illegal argument count"},
        {"ds_list_insert", {Num(1000000), Num(0), Num(1)}, "r:0", "Data structure with index does not exist."},
        {"ds_list_find_value", {Num(l), Str("0")}, "r:0", "argument 2 incorrect type"},
    });
}

// Slots a list grows by hold the real 0, also after a clear: ds_list_set_post past the end
// answers the real 0 and the gap reads as real 0s.
TEST_F(DsOwnerTest, SlotsAListGrowsByHoldTheRealZero)
{
    const double l = NewList();
    // The list is filled and cleared first so that its slots have held strings. On a list never
    // used, a stale value in a slot could not show.
    Result("ds_list_add", {Num(l), Str("x"), Str("y"), Str("z")});
    Result("ds_list_clear", {Num(l)});
    // Setting position 3 of an empty list makes four slots, with positions 0 to 2 as the gap. The
    // answer is the value the slot held before, and the search for 0 stops at position 0, the
    // first gap slot.
    RunSteps({
        {"ds_list_set_post", {Num(l), Num(3), Str("new")}, "r:0"},
        {"ds_list_size", {Num(l)}, "r:4"},
        {"ds_list_find_value", {Num(l), Num(0)}, "r:0"},
        {"ds_list_find_value", {Num(l), Num(2)}, "r:0"},
        {"ds_list_find_index", {Num(l), Num(0)}, "r:0"},
    });
    // The holder stays in scope while its text is passed to ds_list_read, which gets only a
    // pointer to the characters.
    CValueHolder text(Call("ds_list_write", {Num(l)}));
    const double copy = NewList();
    Result("ds_list_read", {Num(copy), Str(text->text)});
    EXPECT_EQ(Result("ds_list_find_value", {Num(copy), Num(1)}), "r:0");
}

// A list or map id that was once handed out may be destroyed again without a message, but using it
// otherwise, as ds_list_size does here, is an error. Ids that lie outside the pool, such as
// 1000000 or -1, are errors even for destroy.
TEST_F(DsOwnerTest, DestroyingAListTwiceIsQuietButOutsideThePoolIsAnError)
{
    const double l = NewList();
    RunSteps({
        {"ds_list_destroy", {Num(l)}, "r:0"},
        {"ds_list_destroy", {Num(l)}, "r:0"},
        {"ds_list_destroy", {Num(1000000)}, "r:0", "Data structure with index does not exist."},
        {"ds_list_size", {Num(l)}, "r:0", "Data structure with index does not exist."},
    });
    const double m = NewMap();
    RunSteps({
        {"ds_map_destroy", {Num(m)}, "r:0"},
        {"ds_map_destroy", {Num(m)}, "r:0"},
        {"ds_map_destroy", {Num(-1)}, "r:0", "Data structure with index does not exist."},
    });
}

// The answers of the storing builtins differ and are easy to mix up: ds_map_add answers 1 when it
// added the key, ds_map_replace answers 1 when the key was there already, and ds_map_set answers
// 0.
TEST_F(DsOwnerTest, MapBuiltins)
{
    const double m = NewMap();
    const double c = NewMap();
    // Four keys are present at the size check: k, new, 7 and 8. Deleting 7 leaves three, which the
    // copy then has. ds_map_set_pre answers its value argument even when the map does not exist,
    // so the error step expects 3 and not 0.
    RunSteps({
        {"ds_map_add", {Num(m), Str("k"), Num(1)}, "r:1"},
        {"ds_map_add", {Num(m), Str("k"), Num(2)}, "r:0"},  // exists: the old value stays
        {"ds_map_find_value", {Num(m), Str("k")}, "r:1"},
        {"ds_map_replace", {Num(m), Str("new"), Num(3)}, "r:0"},  // added
        {"ds_map_replace", {Num(m), Str("new"), Num(4)}, "r:1"},
        {"ds_map_set", {Num(m), Num(7), Str("seven")}, "r:0"},
        {"ds_map_set_post", {Num(m), Num(7), Str("SEVEN")}, "s:seven"},
        {"ds_map_set_post", {Num(m), Num(8), Str("eight")}, "s:eight"},  // new key: the new value
        {"ds_map_set_pre", {Num(m), Num(8), Str("8")}, "s:8"},
        {"ds_map_size", {Num(m)}, "r:4"},
        {"ds_map_exists", {Num(m), Num(7)}, "r:1"},
        {"ds_map_delete", {Num(m), Num(7)}, "r:0"},
        {"ds_map_exists", {Num(m), Num(7)}, "r:0"},
        {"ds_map_find_value", {Num(m), Str("absent")}, "r:0"},
        {"ds_map_find_next", {Num(m), Str("absent")}, "r:0"},
        {"ds_map_copy", {Num(c), Num(m)}, "r:0"},
        {"ds_map_size", {Num(c)}, "r:3"},
        {"ds_map_clear", {Num(m)}, "r:0"},
        {"ds_map_empty", {Num(m)}, "r:1"},
        {"ds_map_find_first", {Num(m)}, "r:0"},
        {"ds_map_write", {Num(m)}, "s:"},
        {"ds_map_set_pre", {Num(1000000), Str("k"), Num(3)}, "r:3", "Data structure with index does not exist."},
        {"ds_map_add", {Num(m), Str("k")}, "r:0", "Illegal argument count"},
        {"ds_map_create", {Num(16), Num(1)}, "r:0", "Illegal argument count"},
    });
}

// The key walk visits every key once, forwards and backwards, and the text form keeps the pairs.
TEST_F(DsOwnerTest, MapKeysWalkAndTextFormsRoundTrip)
{
    const double m = NewMap();
    // Each key is stored as its own value, so the lookup after the round trip shows that keys and
    // values stayed paired.
    for (const char* key : {"a", "b", "c", "d"})
        Result("ds_map_add", {Num(m), Str(key), Str(key)});
    std::vector<std::string> forwards, backwards;
    // The walk ends at "r:0", the answer when no key follows. That works because the keys here are
    // strings: a real key 0 would read the same. substr(2) cuts the "s:" mark, so "s:b" is passed
    // on as "b".
    for (std::string key = Result("ds_map_find_first", {Num(m)}); key != "r:0";
         key = Result("ds_map_find_next", {Num(m), Str(key.substr(2).c_str())}))
        forwards.push_back(key);
    // Keys are put in at the front, so a backward walk that exactly reverses the forward one gives
    // an equal vector.
    for (std::string key = Result("ds_map_find_last", {Num(m)}); key != "r:0";
         key = Result("ds_map_find_previous", {Num(m), Str(key.substr(2).c_str())}))
        backwards.insert(backwards.begin(), key);
    // The count is checked apart, since two empty walks would also be equal. No particular key
    // order is expected, only the same one in both directions.
    EXPECT_EQ(forwards.size(), 4u);
    EXPECT_EQ(forwards, backwards);

    CValueHolder text(Call("ds_map_write", {Num(m)}));
    const double copy = NewMap();
    Result("ds_map_read", {Num(copy), Str(text->text)});
    EXPECT_EQ(Result("ds_map_size", {Num(copy)}), "r:4");
    EXPECT_EQ(Result("ds_map_find_value", {Num(copy), Str("c")}), "s:c");
    EXPECT_EQ(TakeError(), "");
}

// ds_map_create takes an optional bucket count, rounded up to a power of two within the table's
// limits: any count gives a working map.
TEST_F(DsOwnerTest, MapBucketCountsOfAnySizeGiveWorkingMaps)
{
    // The counts cover a negative, zero, one, a number that is no power of two, one too large for
    // 32 bits and the largest signed 32-bit value.
    for (double buckets : {-5.0, 0.0, 1.0, 3.0, 1e12, 2147483647.0}) {
        const double m = Real("ds_map_create", {Num(buckets)});
        ASSERT_GE(m, 0) << buckets;
        // Twenty keys are more than the smallest counts asked for, so the map must hold more
        // entries than the caller's number suggests. Key 13 has the value 26.
        for (int k = 0; k < 20; ++k)
            Result("ds_map_add", {Num(m), Num(k), Num(k * 2)});
        EXPECT_EQ(Result("ds_map_size", {Num(m)}), "r:20") << buckets;
        EXPECT_EQ(Result("ds_map_find_value", {Num(m), Num(13)}), "r:26") << buckets;
        Result("ds_map_destroy", {Num(m)});
    }
    EXPECT_EQ(TakeError(), "");
}

// Builds a chain of three, a list owning a map owning a list, and destroys only the top to show
// that destruction goes all the way down.
TEST_F(DsOwnerTest, AnOwnerDestroysWhatItOwnsAndHandsOutPlainIds)
{
    const double owner = NewList();
    const double child = NewMap();
    const double sub = NewList();
    // Adding the id stores a bare number. It is the mark set afterwards that makes the list an
    // owner.
    Result("ds_list_add", {Num(owner), Num(child)});
    RunSteps({
        {"ds_list_mark_as_map", {Num(owner), Num(0)}, nullptr},
        {"ds_list_mark_as_map", {Num(owner), Num(0)}, nullptr},  // marking again changes nothing
        {"ds_map_add_list", {Num(child), Str("sub"), Num(sub)}, "r:1"},
    });
    // Found values are plain reals: storing one elsewhere owns nothing.
    CValueHolder found(Call("ds_list_find_value", {Num(owner), Num(0)}));
    EXPECT_EQ(found->kind, static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(found->real, child);
    CValueHolder inner(Call("ds_map_find_value", {Num(child), Str("sub")}));
    EXPECT_EQ(inner->kind, static_cast<uint32_t>(VALUE_REAL));
    // A second list holds the same map id without a mark, so its destruction must leave the map
    // alive for the real owner.
    const double other = NewList();
    Result("ds_list_add", {Num(other), Num(child)});
    Result("ds_list_destroy", {Num(other)});
    EXPECT_EQ(MapExists(child), "r:1");

    Result("ds_list_destroy", {Num(owner)});
    EXPECT_EQ(MapExists(child), "r:0");
    EXPECT_EQ(ListExists(sub), "r:0");
    EXPECT_EQ(TakeError(), "");
}

// A position past the end is passed over quietly, while a value that names no container of the
// wanted kind is an error. In both cases the result is 0 and nothing is stored or marked.
TEST_F(DsOwnerTest, MarkingOutsideTheListOrANonContainerMarksNothing)
{
    const double l = NewList();
    const double map = NewMap();
    Result("ds_list_add", {Num(l), Num(map), Str("text"), Num(1000000)});
    // Position 1 holds a string and position 2 a number that names no map. The size of 0 at the
    // end shows that the refused calls did not leave the key k behind.
    RunSteps({
        {"ds_list_mark_as_list", {Num(l), Num(99)}, "r:0"},
        {"ds_list_mark_as_map", {Num(l), Num(1)}, "r:0", "Invalid map index for value"},
        {"ds_list_mark_as_map", {Num(l), Num(2)}, "r:0", "Invalid map index for value"},
        {"ds_map_add_list", {Num(map), Str("k"), Num(1000000)}, "r:0", "Invalid list index for value"},
        {"ds_map_add_list", {Num(map), Str("k"), Str("0")}, "r:0", "Invalid list index for value"},
        {"ds_map_replace_map", {Num(map), Str("k"), Num(-1)}, "r:0", "Invalid map index for value"},
        {"ds_map_size", {Num(map)}, "r:0"},
    });
    // Position 0 does hold the id of a live map, but no call marked it, so the map outlives the
    // list.
    Result("ds_list_destroy", {Num(l)});
    EXPECT_EQ(MapExists(map), "r:1");
}

// A copy of an owner owns nothing: destroying the copy leaves the nested containers, destroying
// the original still destroys them.
TEST_F(DsOwnerTest, CopiesOfOwnersOwnNothing)
{
    const struct {
        bool map;
        const char* copy;
        const char* destroy;
    } kinds[] = {{false, "ds_list_copy", "ds_list_destroy"}, {true, "ds_map_copy", "ds_map_destroy"}};
    for (const auto& kind : kinds) {
        const double owner = kind.map ? NewMap() : NewList();
        const double copy = kind.map ? NewMap() : NewList();
        const double child = NewList();
        // A map stores and owns in one call, whereas a list needs the value added first and its
        // position marked after.
        if (kind.map) {
            Result("ds_map_add_list", {Num(owner), Str("k"), Num(child)});
        } else {
            Result("ds_list_add", {Num(owner), Num(child)});
            Result("ds_list_mark_as_list", {Num(owner), Num(0)});
        }
        Result(kind.copy, {Num(copy), Num(owner)});
        // The copy goes first: had it taken over ownership, the child would already be gone at the
        // next check. Destroying the original afterwards then shows that copying did not strip its
        // mark.
        Result(kind.destroy, {Num(copy)});
        EXPECT_EQ(ListExists(child), "r:1") << kind.copy;
        Result(kind.destroy, {Num(owner)});
        EXPECT_EQ(ListExists(child), "r:0") << kind.copy;
        EXPECT_EQ(TakeError(), "") << kind.copy;
    }
}

// A list or map has one owner at most, never itself and never one of the containers it owns.
TEST_F(DsOwnerTest, OwnershipIsRefusedTwiceToItselfAndToWhatItOwns)
{
    const double a = NewMap();
    const double b = NewMap();
    const double c = NewMap();
    const double l = NewList();
    const double other = NewList();
    // Position 0 holds the list's own id for the self-ownership step, and position 1 holds map a,
    // which the last step marks.
    Result("ds_list_add", {Num(l), Num(l), Num(a)});
    Result("ds_list_add", {Num(other), Num(b)});
    // The first two steps make a own b and b own c. Map c may then not take a, although a owns it
    // only through b, so the check follows the whole chain. The step that offers c under the
    // existing key b answers 0 without the "already owned" error, as the key is looked up before
    // ownership.
    RunSteps({
        {"ds_map_add_map", {Num(a), Str("b"), Num(b)}, "r:1"},
        {"ds_map_add_map", {Num(b), Str("c"), Num(c)}, "r:1"},
        {"ds_map_add_map", {Num(a), Str("again"), Num(b)}, "r:0", "already owned"},
        {"ds_list_mark_as_map", {Num(other), Num(0)}, "r:0", "already owned"},
        {"ds_map_add_map", {Num(a), Str("self"), Num(a)}, "r:0", "owned by itself"},
        {"ds_list_mark_as_list", {Num(l), Num(0)}, "r:0", "owned by itself"},
        {"ds_map_add_map", {Num(c), Str("up"), Num(a)}, "r:0", "that it owns"},
        {"ds_map_replace_map", {Num(b), Str("up"), Num(a)}, "r:0", "that it owns"},
        // The same ownership stored again under its own key is no second owner.
        {"ds_map_replace_map", {Num(a), Str("b"), Num(b)}, "r:1"},
        // An existing key keeps its value without any check.
        {"ds_map_add_map", {Num(a), Str("b"), Num(c)}, "r:0"},
        {"ds_list_mark_as_map", {Num(l), Num(1)}, nullptr},
    });
    // Nothing refused was marked: destroying the refused owners leaves the containers.
    Result("ds_list_destroy", {Num(other)});
    EXPECT_EQ(MapExists(b), "r:1");
    // Map b still owns c at this point. The destruction from the top therefore meets an id that is
    // already gone and must pass over it without an error.
    Result("ds_map_destroy", {Num(c)});
    // Removing the chain from the top destroys each container once.
    Result("ds_list_destroy", {Num(l)});
    EXPECT_EQ(MapExists(a), "r:0");
    EXPECT_EQ(MapExists(b), "r:0");
    EXPECT_EQ(TakeError(), "");
}

// The text forms never carry ownership: a list read back from an owner's text owns nothing.
TEST_F(DsOwnerTest, ReadTextsOwnNothing)
{
    const double owner = NewList();
    const double child = NewList();
    Result("ds_list_add", {Num(owner), Num(child)});
    Result("ds_list_mark_as_list", {Num(owner), Num(0)});
    CValueHolder text(Call("ds_list_write", {Num(owner)}));
    const double reader = NewList();
    Result("ds_list_read", {Num(reader), Str(text->text)});
    // The list read back holds the child's id as a plain number, so destroying it leaves the child
    // to its owner.
    Result("ds_list_destroy", {Num(reader)});
    EXPECT_EQ(ListExists(child), "r:1");
}

}  // namespace
