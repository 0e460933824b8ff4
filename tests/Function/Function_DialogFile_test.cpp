// The file choosers: what they pass to the chooser, the picked-path lists they fill, and that the
// file builtins then reach a picked path outside the game's folders while its unpicked
// neighbours stay refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Dialog/Dialog_InputQuery.h"
#include "Function/BuiltinFamilyTestSupport.h"
#include "Function/DialogAnswersTestSupport.h"
#include "Function/Function_Dialog.h"
#include "Function/Function_MediaInterface.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "LoadSave/LoadSave_Host.h"
#include "Runner/Runner_Folders.h"
#include "Support/SupportTestFolder.h"

namespace {

// The program's folders and the picked-path lists, as the runner installs them.
constexpr LoadSaveHost kPickingHost{Win32_GetGameDirectory, Win32_GetSaveDirectory, FileDialog_IsPickedOpenPath,
                                    FileDialog_IsPickedSavePath};

// Each test runs against two scratch areas, one for the game's folders and one outside them, with
// scripted answers standing in for a player at the file chooser. The host table and the
// picked-path lists are global, so SetUp installs the first and TearDown restores it and empties
// the lists.
class DialogFileTest : public BuiltinFamilyTest {
protected:
    void SetUp() override
    {
        BuiltinFamilyTest::SetUp();
        int32_t id = -1;
        // The builtin table outlasts a single test, and registering again would append the whole
        // family a second time, so this happens only while the name is not found.
        if (!Code_Function_Find("get_open_filename", &id)) {
            const std::string caption = Dialog_Caption();  // registering copies the game's title
            InitInteractionFunctions();
            Dialog_SetCaption(caption.c_str());
        }
        m_previousHost = g_LoadSaveHost.Install(&kPickingHost);
    }
    void TearDown() override
    {
        g_LoadSaveHost.Install(m_previousHost);
        // Without this, a path picked in one test would still count as picked in the next.
        FileDialog_ForgetPicked();
        BuiltinFamilyTest::TearDown();
    }

    // A call whose result must be a string; its bytes.
    static std::string TextCall(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = Call(name, std::move(args));
        EXPECT_EQ(result.Kind(), VALUE_STRING) << name;
        // The text is copied out before the value is freed. A wrong kind or a null pointer gives
        // "", so a failed check does not end in a bad read.
        std::string text = result.Kind() == VALUE_STRING && result.text != nullptr ? result.text : "";
        ScriptValue::Free(&result);
        return text;
    }

    CLoadSaveTestAreas m_areas;
    CScratchFolder m_outside;  // a folder of neither the game nor its saves
    CDialogAnswers m_dialogs;

private:
    const LoadSaveHost* m_previousHost = nullptr;
};

}  // namespace

TEST_F(DialogFileTest, APickedFileOutsideTheGameIsReadAndItsNeighbourIsNot)
{
    const std::string picked = m_outside.Path() + "/Picked.bin";
    const std::string neighbour = m_outside.Path() + "/neighbour.bin";
    CLoadSaveTestAreas::Put(picked, "hello");
    CLoadSaveTestAreas::Put(neighbour, "world");
    // The file already exists here, so -1 comes from the refusal and not from a missing file.
    // Taking the error also clears it for the empty check after the later load.
    EXPECT_EQ(Real("buffer_load", {Str(picked.c_str())}), -1);  // not yet picked
    EXPECT_NE(TakeError().find("Cannot load buffer file"), std::string::npos);

    m_dialogs.Answer({"ok " + picked});
    EXPECT_EQ(TextCall("get_open_filename", {Str("Data|*.bin|All|*"), Str("start.bin")}), picked);
    const std::vector<DialogSeen> seen = m_dialogs.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, "open");
    EXPECT_EQ(seen[0].text, "Data|*.bin|All|*");
    EXPECT_EQ(seen[0].defaultText, "start.bin");

    // Opening and saving have separate lists: a path picked for one is not thereby picked for the
    // other.
    EXPECT_TRUE(FileDialog_IsPickedOpenPath(picked.c_str()));
    EXPECT_FALSE(FileDialog_IsPickedSavePath(picked.c_str()));
    const double buffer = Real("buffer_load", {Str(picked.c_str())});
    ASSERT_GE(buffer, 0);
    // "hello" is five bytes, so the whole file was loaded.
    EXPECT_EQ(Real("buffer_get_size", {Num(buffer)}), 5);
    EXPECT_EQ(TakeError(), "");
    // The neighbour exists in the same folder, so this shows that a pick opens up one file and not
    // its folder.
    EXPECT_EQ(Real("buffer_load", {Str(neighbour.c_str())}), -1);
    EXPECT_NE(TakeError().find("Cannot load buffer file"), std::string::npos);
}

TEST_F(DialogFileTest, APickedSavePathOutsideTheGameIsWrittenAndItsNeighbourIsNot)
{
    const std::string picked = m_outside.Path() + "/notes.txt";
    const std::string neighbour = m_outside.Path() + "/other.txt";
    m_dialogs.Answer({"ok " + picked});
    EXPECT_EQ(TextCall("get_save_filename_ext", {Str("Text|*.txt"), Str("notes"), Str("/start"), Str("Save")}),
              picked);
    const std::vector<DialogSeen> seen = m_dialogs.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, "save");
    EXPECT_EQ(seen[0].caption, "Save");
    EXPECT_EQ(seen[0].folder, "/start");
    EXPECT_TRUE(FileDialog_IsPickedSavePath(picked.c_str()));
    EXPECT_FALSE(FileDialog_IsPickedOpenPath(picked.c_str()));

    const double buffer = Real("buffer_create", {Num(4), Num(0), Num(1)});
    testing::internal::CaptureStdout();
    // Neither file exists beforehand, so whether each exists afterwards tells which save went
    // through. The refused one also leaves its line on the captured console.
    Real("buffer_save", {Num(buffer), Str(picked.c_str())});
    Real("buffer_save", {Num(buffer), Str(neighbour.c_str())});
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::exists(picked));
    EXPECT_FALSE(std::filesystem::exists(neighbour));
    EXPECT_NE(console.find("not allowing save"), std::string::npos) << console;
    TakeError();
}

// Cancelling, and every wrong count or kind, answers "" and picks nothing.
TEST_F(DialogFileTest, CancelledOrWrongCallsAnswerNothingAndPickNothing)
{
    const std::string path = m_outside.Path() + "/a.txt";
    // The three valid calls use up the first three answers. The fourth stays queued for the wrong
    // calls below: if one of them opened a chooser, it would receive this path and the checks at
    // the end would fail.
    m_dialogs.Answer({"cancel", "cancel", "ok", "ok " + path});
    // The default name is the path itself, so recording the default on a cancel would also be
    // caught by the final checks.
    EXPECT_EQ(TextCall("get_open_filename", {Str("*"), Str(path.c_str())}), "");
    EXPECT_EQ(TextCall("get_save_filename", {Str("*"), Str(path.c_str())}), "");
    EXPECT_EQ(TextCall("get_open_filename_ext", {Str("*"), Str(""), Str(""), Str("")}), "");  // OK without a path
    EXPECT_EQ(m_dialogs.Take().size(), 3u);

    const struct {
        const char* name;
        std::vector<ScriptValue> args;
    } wrong[] = {
        {"get_open_filename", {Num(1), Str("x")}},
        {"get_open_filename", {Str("*"), Num(2)}},
        {"get_open_filename", {Str("*")}},
        {"get_save_filename", {Str("*"), Str("x"), Str("y")}},
        {"get_open_filename_ext", {Str("*"), Str("x"), Num(3), Str("t")}},
        {"get_save_filename_ext", {Str("*"), Str("x")}},
        {"get_save_filename_ext", {Str("*"), Str("x"), Str("d"), ScriptValue::Undefined()}},
    };
    for (auto& call : wrong) {
        SCOPED_TRACE(call.name);
        ScriptValue result = CallExact(call.name, std::move(call.args));
        EXPECT_EQ(result.Kind(), VALUE_STRING);
        ScriptValue::Free(&result);
    }
    // An empty record shows that the wrong calls were turned down before any chooser opened.
    EXPECT_TRUE(m_dialogs.Take().empty());
    EXPECT_FALSE(FileDialog_IsPickedOpenPath(path.c_str()));
    EXPECT_FALSE(FileDialog_IsPickedSavePath(path.c_str()));
    EXPECT_EQ(TakeError(), "");
}

// The lists match a path whatever its letter case, and only whole paths.
TEST_F(DialogFileTest, PickedPathsMatchWholeAndCaseBlind)
{
    const std::string path = m_outside.Path() + "/Level.DAT";
    m_dialogs.Answer({"ok " + path});
    // Only the pick matters here, so the returned text is dropped.
    TextCall("get_open_filename", {Str("*"), Str("")});
    std::string upper = path;
    // The cast is needed because toupper is undefined for negative char values, which bytes above
    // 127 can be.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(FileDialog_IsPickedOpenPath(upper.c_str()));
    // One character too many, the containing folder (a mere prefix of the picked path) and null
    // must all fail to match.
    EXPECT_FALSE(FileDialog_IsPickedOpenPath((path + "x").c_str()));
    EXPECT_FALSE(FileDialog_IsPickedOpenPath(m_outside.Path().c_str()));
    EXPECT_FALSE(FileDialog_IsPickedOpenPath(nullptr));
}
