// Data-structure and buffer builtins called from compiled script code on the virtual machine.
#include <gtest/gtest.h>

#include <string>

#include "Code/CodePathSupport.h"
#include "Function/BuiltinFamilyTestSupport.h"

namespace {

using DsScriptTest = BuiltinFamilyTest;

// Each script leaves its result in a variable that it does not declare with var, so that it can be
// read from the instance after the run.
TEST_F(DsScriptTest, ScriptsBuildAndReadContainers)
{
    SkipMemoryCheck();
    CodePathRunner runner(CodePath::Bytecode);
    // The expected values are traced from the sources. The stack pops 3 and keeps two, giving 3 *
    // 10 + 2 = 32. The grid gives 9 + 0 + 9 = 18, as cell 5, 5 lies outside it. The buffer stores
    // 258, which is 1 * 256 + 2, and reads it back low byte first as 2 and 1, giving 1002.
    const struct {
        const char* source;
        const char* variable;
        const char* expected;
    } cases[] = {
        {"var l; l = ds_list_create(); ds_list_add(l, 5, 'a', 7); ds_list_delete(l, 0);"
         "r = ds_list_find_value(l, 0) + ds_list_find_value(l, 0); ds_list_destroy(l);",
         "r", "\"aa\""},
        {"var s; s = ds_stack_create(); ds_stack_push(s, 1, 2, 3); r = ds_stack_pop(s) * 10 + ds_stack_size(s);"
         "ds_stack_destroy(s);",
         "r", "32"},
        {"var m, inner; m = ds_map_create(); inner = ds_list_create(); ds_list_add(inner, 4);"
         "ds_map_add_list(m, 'k', inner); r = ds_list_find_value(ds_map_find_value(m, 'k'), 0);"
         "ds_map_destroy(m); gone = ds_exists(inner, 2);",
         "r", "4"},
        {"var m, inner; m = ds_map_create(); inner = ds_list_create(); ds_map_add_list(m, 'k', inner);"
         "ds_map_destroy(m); r = ds_exists(inner, 2);",
         "r", "0"},
        {"var g; g = ds_grid_create(2, 2); ds_grid_set(g, 1, 1, 9); ds_grid_set(g, 5, 5, 1);"
         "r = ds_grid_get(g, 1, 1) + ds_grid_get(g, 5, 5) + ds_grid_get_sum(g, 0, 0, 1, 1); ds_grid_destroy(g);",
         "r", "18"},
        {"var b; b = buffer_create(4, 1, 1); buffer_write(b, 5, 258); buffer_seek(b, 0, 0);"
         "r = buffer_read(b, 1) + buffer_read(b, 1) * 1000; buffer_delete(b);",
         "r", "1002"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The run happens inside the console capture, and its own return text comes out through
        // the reference.
        const std::string ran = ConsoleOf([&] { out = runner.Run(c.source); });
        EXPECT_EQ(out, "") << c.source;
        EXPECT_EQ(runner.SelfText(c.variable), c.expected) << c.source;
        EXPECT_EQ(TakeError(), "") << c.source;
    }
}

// An argument error inside a script is a non-fatal report: the script goes on with the default
// result.
TEST_F(DsScriptTest, ArgumentErrorsLetTheScriptGoOn)
{
    SkipMemoryCheck();
    CodePathRunner runner(CodePath::Bytecode);
    // The failed call yields 0, so r becomes 1, and the second variable shows that the next
    // statement still ran.
    EXPECT_EQ(runner.Run("r = ds_list_size(12345) + 1; after = 2;"), "");
    EXPECT_EQ(runner.SelfText("r"), "1");
    EXPECT_EQ(runner.SelfText("after"), "2");
    EXPECT_NE(TakeError().find("Data structure with index does not exist."), std::string::npos);
    // The default is not 0 for every builtin: a refused buffer_create yields -1.
    EXPECT_EQ(runner.Run("r = buffer_create('4', 1, 1);"), "");
    EXPECT_EQ(runner.SelfText("r"), "-1");
    EXPECT_NE(TakeError().find("buffer_create: Illegal argument type"), std::string::npos);
}

}  // namespace
