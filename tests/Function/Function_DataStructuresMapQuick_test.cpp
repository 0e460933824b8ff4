// The quick forms of the map builtins (BuiltinEntry::quick), which a statement may call in place of
// the handler: where one answers, the handler answers the same real and leaves the map the same;
// where one declines, it has changed nothing and reported nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Function/BuiltinFamilyTestSupport.h"

namespace {

struct QuickCase {
    const char* name;
    std::function<std::vector<ScriptValue>(double map)> args;
    bool answers;  // whether the quick form answers (else the handler does the call)
};

class DsMapQuickTest : public BuiltinFamilyTest {
protected:
    // A map holding a real, a text, a real key and an owned list.
    static double FilledMap()
    {
        const double map = Real("ds_map_create");
        Call("ds_map_add", {Num(map), Str("a"), Num(1.5)});
        Call("ds_map_add", {Num(map), Str("t"), Str("text")});
        Call("ds_map_add", {Num(map), Num(2.5), Num(7)});
        Call("ds_map_add_list", {Num(map), Str("l"), Num(Real("ds_list_create"))});
        return map;
    }
    // The map as its text form.
    static std::string Written(double map) { return Result("ds_map_write", {Num(map)}); }
};

TEST_F(DsMapQuickTest, AQuickFormDoesWhatItsHandlerDoesOrNothing)
{
    const QuickCase cases[] = {
        {"ds_map_find_value", [](double m) { return std::vector{Num(m), Str("a")}; }, true},
        {"ds_map_find_value", [](double m) { return std::vector{Num(m), Num(2.5)}; }, true},
        {"ds_map_find_value", [](double m) { return std::vector{Num(m), Str("l")}; }, true},  // mark dropped
        {"ds_map_find_value", [](double m) { return std::vector{Num(m), Str("t")}; }, false},
        {"ds_map_find_value", [](double m) { return std::vector{Num(m), Str("absent")}; }, false},
        {"ds_map_find_value", [](double m) { return std::vector{Num(m + 0.25), Str("a")}; }, false},
        {"ds_map_find_value", [](double) { return std::vector{Num(9999), Str("a")}; }, false},
        {"ds_map_find_value", [](double m) { return std::vector{Str("0"), Str("a")}; }, false},
        {"ds_map_find_value", [](double m) { return std::vector{Num(m), Str("a"), Num(1)}; }, false},
        {"ds_map_exists", [](double m) { return std::vector{Num(m), Str("a")}; }, true},
        {"ds_map_exists", [](double m) { return std::vector{Num(m), Str("absent")}; }, true},
        {"ds_map_exists", [](double) { return std::vector{Num(-1), Str("a")}; }, false},
        {"ds_map_add", [](double m) { return std::vector{Num(m), Str("new"), Num(3)}; }, true},
        {"ds_map_add", [](double m) { return std::vector{Num(m), Str("a"), Str("kept")}; }, true},
        {"ds_map_add", [](double m) { return std::vector{Num(m), Str("new")}; }, false},
        {"ds_map_set", [](double m) { return std::vector{Num(m), Str("a"), Str("x")}; }, true},
        {"ds_map_set", [](double m) { return std::vector{Num(m), Num(4), Num(5)}; }, true},
        {"ds_map_replace", [](double m) { return std::vector{Num(m), Str("t"), Num(4)}; }, true},
        {"ds_map_replace", [](double m) { return std::vector{Num(m), Str("absent"), Num(4)}; }, true},
        {"ds_map_replace", [](double) { return std::vector{Num(9999), Str("t"), Num(4)}; }, false},
    };
    // The quick form, then the handler, each on a map made afresh: ids are reused lowest first, so
    // the two maps (and their lists) have the same ids.
    for (const QuickCase& c : cases) {
        const std::string what = c.name + (" #" + std::to_string(&c - cases));
        int32_t id = -1;
        ASSERT_TRUE(Code_Function_Find(c.name, &id)) << c.name;
        const BuiltinEntry* entry = Code_Function_Get(id);
        ASSERT_TRUE(entry != nullptr && entry->quick != nullptr) << c.name;

        const double map = FilledMap();
        std::vector<ScriptValue> args = c.args(map);
        const std::string before = Written(map);
        double answer = -123;
        const bool answered = entry->quick(args.data(), static_cast<int32_t>(args.size()), &answer);
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        EXPECT_EQ(answered, c.answers) << what;
        EXPECT_EQ(TakeError(), "") << what;
        const std::string quickly = Written(map);
        Call("ds_map_destroy", {Num(map)});

        ASSERT_EQ(FilledMap(), map);
        CValueHolder result(Call(c.name, c.args(map)));
        TakeError();
        if (answered) {
            EXPECT_EQ(result.get()->kind, VALUE_REAL) << what;
            EXPECT_EQ(result.get()->real, answer) << what;
            EXPECT_EQ(quickly, Written(map)) << what;
        } else {
            EXPECT_EQ(quickly, before) << what;
        }
        Call("ds_map_destroy", {Num(map)});
    }
}

}  // namespace
