// Extension functions of script code: called from code on the virtual machine and on the tree
// interpreter, with their arguments in the argument slots and the caller's slots kept.
#include "Code/Code_Arguments.h"
#include "Code/Code_Main.h"
#include "Extension/Extension_Main.h"
#include "Function/MiscTestSupport.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

// One package of one script file whose function ext_code (id 3) carries `code`.
void InstallCodePackage(const char* code)
{
    auto function = std::make_unique<CExtensionFunction>();
    function->name = "ext_code";
    function->id = 3;
    function->code = code;
    auto file = std::make_unique<CExtensionFile>();
    file->kind = EXTENSION_FILE_SCRIPT;
    file->functions.push_back(std::move(function));
    auto package = std::make_unique<CExtensionPackage>();
    package->name = "Coded";
    package->files.push_back(std::move(file));
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    packages.push_back(std::move(package));
    Extension_SetPackages(std::move(packages));
}

class ExtensionCodeTest : public MiscEngineTest {
protected:
    void TearDown() override
    {
        Extension_Reset();
        MiscEngineTest::TearDown();
    }

    // Runs `source` for a new instance and answers its result as a real (-999 when it failed).
    double RunReal(const char* source)
    {
        CGameInstance* self = Create(MakeObject("obj_caller", -1));
        CCode unit(source, false);
        EXPECT_TRUE(unit.Compile("test")) << Error_GetLastText();
        ScriptValue result = ScriptValue::Real(0);
        const bool ok = Code_Execute(self, self, &unit, &result);
        const double real = ok && result.Kind() == VALUE_REAL ? result.real : -999;
        ScriptValue::Free(&result);
        return real;
    }

    CBuiltinTable m_variables;  // argument0 ... and argument_count
};

TEST_P(ExtensionCodeTest, ArgumentsFillTheSlotsAndTheCallersSlotsComeBack)
{
    InstallCodePackage("return argument_count * 10000 + argument0 * 1000 + argument1 * 100 + argument2 * 10 + "
                       "argument3 + argument15 + self.tag;");
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_GetKind(3), EXTENSION_KIND_CODE);
    // The caller's own 16 arguments.
    std::vector<ScriptValue> outer;
    for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i)
        outer.push_back(ScriptValue::Real(100 + i));
    CArgumentScope scope(CODE_ARGUMENT_SLOTS, outer.data());
    EXPECT_EQ(RunReal("tag = 0.5; return ext_code(1, 2, 3);"), 31230.5);
    for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i) {
        ASSERT_EQ(g_ArgumentSlots[i].Kind(), VALUE_REAL);
        EXPECT_EQ(g_ArgumentSlots[i].real, 100 + i) << i;
    }
    EXPECT_EQ(g_ArgumentCount, CODE_ARGUMENT_SLOTS);
}

TEST_P(ExtensionCodeTest, AFailingFunctionNamesItselfAndABadOneStopsThePreparation)
{
    InstallCodePackage("return argument0 - \"a\";");
    ASSERT_TRUE(Extension_Prepare());
    CGameInstance* self = Create(MakeObject("obj_caller", -1));
    ScriptValue result = ScriptValue::Real(0);
    ScriptValue one = ScriptValue::Real(1);
    const bool ran = Extension_PackageCall(3, self, self, 1, &one, &result);
    if (GetParam()) {
        // The machine reports its run-time errors itself.
        EXPECT_NE(TakeError(), "");
    } else {
        EXPECT_FALSE(ran);
        EXPECT_EQ(std::string(Error_GetLastText()).rfind("In extension function ext_code: \n", 0), 0u)
            << Error_GetLastText();
    }
    // Without an instance to run for, nothing runs.
    EXPECT_FALSE(Extension_PackageCall(3, nullptr, nullptr, 0, nullptr, &result));
    ScriptValue::Free(&result);
    TakeError();

    InstallCodePackage("return (;");
    EXPECT_FALSE(Extension_Prepare());
    EXPECT_NE(TakeError().find("COMPILATION ERROR in extension package Coded"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExtensionCodeTest, testing::Bool(), MiscEngineName);

}  // namespace
