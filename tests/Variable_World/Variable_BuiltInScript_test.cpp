/*
 * Runs short scripts that assign and read built-in variables, once as bytecode and once on the
 * tree interpreter, and expects the same values from both. Only the wording of the error for a
 * read-only variable differs between the two. Each test makes its object first and then hands
 * OnBothPaths a body that creates instances and runs the scripts.
 */
#include <gtest/gtest.h>

#include <string>

#include "Code/Code_Error.h"
#include "VM/VM_Error.h"
#include "Variable/BuiltinWorldSupport.h"

namespace {

// Script code on a real instance of a real room, on the virtual machine and on the tree
// interpreter, with the whole builtin-variable table registered.
class BuiltinScriptTest : public BuiltinWorldTest {
protected:
    // Runs `body` once per path, each time on a fresh world.
    template <typename Body> void OnBothPaths(Body body)
    {
        for (bool bytecode : {true, false}) {
            // The object index made by the test is used again after Begin, so only instances have
            // to be created anew in the body.
            End();
            Begin(bytecode);
            SCOPED_TRACE(bytecode ? "bytecode" : "tree");
            body(bytecode);
        }
    }
};

TEST_F(BuiltinScriptTest, ScriptsReadAndWriteTheirInstance)
{
    // Several rows pack two readings into r. With alarm[3] rounded to 8 and alarm[12] reading the
    // unset alarm 0, r is 8 * 100 - 1 = 799.
    const struct {
        const char* source;
        double r;
    } cases[] = {
        {"speed = 2; direction = 90; r = vspeed;", -2},
        {"hspeed = 3; vspeed = -4; r = speed * 1000 + direction;", 5000 + 53.1301},
        {"alarm[3] = 7.6; r = alarm[3] * 100 + alarm[12];", 799},
        {"x = 5.5; r = bbox_left * 100 + y;", 520},
        {"image_single = 3; r = image_single * 10 + image_speed;", 30},
        {"visible = 0.4; solid = -1; r = visible * 10 + solid;", 1},
        {"depth = 7; r = depth + self.depth;", 14},
    };
    const int32_t object = MakeObject("obj_probe", -1);
    Prepare();
    OnBothPaths([&](bool) {
        for (const auto& c : cases) {
            CGameInstance* self = Create(object, 10, 20);
            std::string error;
            ASSERT_TRUE(Run(c.source, self, &error)) << c.source << ": " << error;
            EXPECT_NEAR(WorldReal(self, "r"), c.r, 1e-3) << c.source;
        }
    });
}

TEST_F(BuiltinScriptTest, WritingAReadOnlyVariableIsARunTimeError)
{
    const int32_t object = MakeObject("obj_probe", -1);
    Prepare();
    OnBothPaths([&](bool bytecode) {
        for (const char* name : {"id", "bbox_left", "room_width", "fps"}) {
            CGameInstance* self = Create(object, 3, 4);
            const double before = BuiltinReal(self, name);
            // Run-time errors are caught as during a watch evaluation instead of ending the process.
            g_WatchEvaluating = true;
            g_WatchError = false;
            VM_ClearLastError();
            std::string error;
            const bool ran = Run((std::string(name) + " = 99;").c_str(), self, &error);
            // The failure may show as a false result from Run or only as g_WatchError.
            EXPECT_TRUE(!ran || g_WatchError) << name;
            // In the second case the text is held by the virtual machine and not by Run's own
            // error.
            if (g_WatchError)
                error = VM_LastErrorText();
            // Both flags are global and must be off again before the next script runs.
            g_WatchEvaluating = false;
            g_WatchError = false;
            const std::string expected = bytecode ? std::string("Pop :: Execution Error - Variable set failed ") +
                                                        name + " - read only variable?"
                                                  : std::string("Cannot assign to the variable");
            EXPECT_NE(error.find(expected), std::string::npos) << error;
            EXPECT_EQ(BuiltinReal(self, name), before) << name;
        }
    });
}

}  // namespace
