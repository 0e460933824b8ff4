// The settings builtins of the "File.." family: the INI builtins on texts and on files of the two
// folders (written back only into the save folder, hostile names writing nothing outside it), the
// registry's case-insensitive names and its do-nothing forms, the process's own arguments and the
// environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_FileSettings.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Support/Support_ProcessArguments.h"

namespace {

// Tests of builtins that keep state between calls: one open INI document, one registry, and the
// process's arguments. This fixture makes sure the builtins are registered and drops the document
// and the registry after each test, as the first rows of several tables expect neither to exist.
// FileIniTest adds a runner that takes a table of calls from top to bottom, so each row sees what
// the rows above it opened, wrote or deleted. The file tests then look at the folders on disk to
// see what closing a document wrote.
class FileSettingsTest : public FunctionTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        // SetUp runs before each test, so finding ini_open already registered keeps the group from
        // being registered a second time.
        if (!Code_Function_Find("ini_open", &id))
            InitFileFunctions();
        FunctionTest::SetUp();
    }
    void TearDown() override
    {
        // The document and the registry live outside the fixture object. Without these two calls a
        // document left open, or a value written, would be met by the next test.
        File_IniClose();
        File_RegistryClear();
        FunctionTest::TearDown();
    }
};

// A call whose answer is a real or a string, as text ("r:" or "s:" before it).
std::string Answer(const ScriptValue& value)
{
    // A string without text counts as the empty string, "s:". Any kind but a string is printed
    // from its real field.
    if (value.Kind() == VALUE_STRING)
        return std::string("s:") + (value.text != nullptr ? value.text : "");
    char text[64];
    // %g drops trailing zeros and keeps six significant digits, so 12.0 becomes "r:12" and 0.25
    // becomes "r:0.25".
    std::snprintf(text, sizeof text, "r:%g", value.real);
    return text;
}

struct SettingsCall {
    const char* name;
    std::vector<ScriptValue> args;
    const char* answer;  // Answer() of the result
    const char* error;   // a text the report holds; "FATAL" for a fatal one; "" for none
};

class FileIniTest : public FileSettingsTest {
protected:
    // The table is taken by value because each row's arguments are moved into its call; a row can
    // therefore be run once.
    void Run(std::vector<SettingsCall> calls)
    {
        for (SettingsCall& call : calls) {
            const std::string name = call.name;
            SCOPED_TRACE(name + " -> " + call.answer);
            CValueHolder result(Call(call.name, std::move(call.args)));
            EXPECT_EQ(Answer(result.value), call.answer);
            // Both reports are fetched on each row before one is chosen for checking. A "FATAL"
            // row does not compare the error text.
            const bool fatal = TakeFatal();
            const std::string error = TakeError();
            // The std::string makes this a comparison of characters; two const char pointers would
            // be compared by address. An empty expected text demands an empty report, so quiet
            // rows are checked as well.
            if (std::string(call.error) == "FATAL")
                EXPECT_TRUE(fatal);
            else if (call.error[0] == '\0')
                EXPECT_EQ(error, "");
            else
                EXPECT_NE(error.find(call.error), std::string::npos) << error;
        }
    }
};

TEST_F(FileSettingsTest, RegistersTheGroupInItsOrder)
{
    // Each row is a name and its argument count. The order counts too, so a builtin added to the
    // group needs its row at the matching place.
    const RegisteredBuiltin rows[] = {
        {"ini_open", 1},
        {"ini_open_from_string", 1},
        {"ini_close", 0},
        {"ini_read_string", 3},
        {"ini_read_real", 3},
        {"ini_write_string", 3},
        {"ini_write_real", 3},
        {"ini_key_exists", 2},
        {"ini_section_exists", 1},
        {"ini_key_delete", 2},
        {"ini_section_delete", 1},
        {"registry_write_string", 2},
        {"registry_write_real", 2},
        {"registry_read_string", 1},
        {"registry_read_real", 1},
        {"registry_exists", 1},
        {"registry_read_string_ext", 2},
        {"registry_read_real_ext", 2},
        {"registry_exists_ext", 2},
        {"registry_write_string_ext", 3},
        {"registry_write_real_ext", 3},
        {"registry_set_root", 1},
        {"parameter_count", 0},
        {"parameter_string", 1},
        {"environment_get_variable", 1},
    };
    ExpectRegisteredInOrder(rows);
}

TEST_F(FileIniTest, TextDocumentReadsWritesAndReports)
{
    // With no document open, reading a real still answers the default 2, while reading a string
    // answers the real 0. A default stands in for a missing key, not for an unreadable value:
    // "1.5fast" gives 1.5 and "abc" gives 0 rather than 7. A real default for a string loses its
    // fraction towards zero, 3.7 to "3" and -3.7 to "-3", and 1e20 keeps all its digits. Key names
    // are case-sensitive, unlike the registry's.
    Run({
        {"ini_read_real", {S("s"), S("k"), R(2)}, "r:2", "Trying to read from undefined INI file"},
        {"ini_read_string", {S("s"), S("k"), S("d")}, "r:0", "Trying to read from undefined INI file"},
        {"ini_key_delete", {S("s"), S("k")}, "r:0", "Trying to change undefined INI file"},
        {"ini_write_string", {S("s"), S("k"), S("v")}, "r:0", "Trying to read from undefined INI file"},
        {"ini_close", {}, "s:", ""},
        {"ini_open_from_string", {S("[game]\r\nspeed=1.5fast\nname=Ann\n[empty]\nword=abc\n")}, "r:0", ""},
        {"ini_read_real", {S("game"), S("speed"), R(0)}, "r:1.5", ""},
        {"ini_read_real", {S("empty"), S("word"), R(7)}, "r:0", ""},
        {"ini_read_real", {S("game"), S("missing"), R(-4)}, "r:-4", ""},
        {"ini_read_real", {S("game"), S("speed"), S("x")}, "r:0", "ini_read_real wrong type of arguments"},
        {"ini_read_string", {S("game"), S("name"), S("")}, "s:Ann", ""},
        {"ini_read_string", {S("game"), S("missing"), R(3.7)}, "s:3", ""},
        {"ini_read_string", {S("game"), S("missing"), R(-3.7)}, "s:-3", ""},
        {"ini_read_string", {S("game"), S("missing"), R(1e20)}, "s:100000000000000000000", ""},
        {"ini_read_string", {S("game"), R(1), S("d")}, "s:", "ini_read_string wrong type of arguments"},
        {"ini_key_exists", {S("game"), S("name")}, "r:1", ""},
        {"ini_key_exists", {S("game"), S("NAME")}, "r:0", ""},
        {"ini_key_exists", {R(3), R(4)}, "r:0", ""},
        {"ini_section_exists", {S("empty")}, "r:1", ""},
        {"ini_write_real", {S("game"), S("level"), R(2.5)}, "r:0", ""},
        {"ini_read_string", {S("game"), S("level"), S("")}, "s:2.500000", ""},
        {"ini_write_real", {S("game"), S("level"), S("2")}, "r:0", "Wrong argument types for ini_write_real"},
        {"ini_write_string", {S("game"), S("level"), R(2)}, "r:0", "Wrong argument types for ini_write_string"},
        {"ini_key_delete", {S("game"), S("speed")}, "r:0", ""},
        {"ini_section_delete", {S("empty")}, "r:0", ""},
        {"ini_section_exists", {S("empty")}, "r:0", ""},
        {"ini_close", {}, "s:[game]\r\nlevel=2.500000\r\nname=Ann\r\n", ""},
        {"ini_key_exists", {S("game"), S("name")}, "r:0", "Trying to read from undefined INI file"},
        {"ini_open", {R(5)}, "r:0", "FATAL"},
    });
}

TEST_F(FileIniTest, FileFromTheGameFolderIsWrittenBackIntoTheSaveFolderOnly)
{
    CLoadSaveTestAreas areas;
    const std::string original = "[player]\nname=Ann\n";
    // The file is put in the game folder alone, so the first open has to find it there.
    areas.Put(areas.Game() + "/settings.ini", original);
    // A new key goes to the front of its section, which puts score before name in the closing
    // text.
    Run({
        {"ini_open", {S("settings.ini")}, "r:0", ""},
        {"ini_read_string", {S("player"), S("name"), S("")}, "s:Ann", ""},
        {"ini_write_real", {S("player"), S("score"), R(12)}, "r:0", ""},
        {"ini_close", {}, "s:[player]\r\nscore=12.000000\r\nname=Ann\r\n", ""},
    });
    // The game's copy must keep even its bare \n line ends, while the saved copy has the \r\n text
    // that ini_close answered.
    EXPECT_EQ(areas.Get(areas.Game() + "/settings.ini"), original);
    EXPECT_EQ(areas.Get(areas.Save() + "/settings.ini"), "[player]\r\nscore=12.000000\r\nname=Ann\r\n");
    // The save folder's copy is read first from now on; an unchanged document is not written.
    Run({
        {"ini_open", {S("settings.ini")}, "r:0", ""},
        {"ini_read_real", {S("player"), S("score"), R(0)}, "r:12", ""},
    });
    // The saved copy is removed while its document is open. If closing the unchanged document
    // wrote it, the file would be back.
    std::filesystem::remove(areas.Save() + "/settings.ini");
    // Reading puts each key at the front as well, so the saved order score, name comes back as
    // name, score.
    Run({{"ini_close", {}, "s:[player]\r\nname=Ann\r\nscore=12.000000\r\n", ""}});
    EXPECT_FALSE(std::filesystem::exists(areas.Save() + "/settings.ini"));
}

TEST_F(FileIniTest, TextDocumentsAndHostileNamesWriteNothingOutsideTheSaveFolder)
{
    CLoadSaveTestAreas areas;
    CScratchFolder outside;
    // A folder already has this name, so a document opened as "folder.ini" has no file it could be
    // written to.
    std::filesystem::create_directories(areas.Save() + "/folder.ini");
    // The names climb out with either kind of slash, are absolute, are longer than a file name may
    // be, are empty, or name a folder.
    const std::string names[] = {"../x.ini", outside.Path() + "/abs.ini", std::string(5000, 'n'), "", "folder.ini",
                                 "..\\y.ini"};
    // A document made from a text has no file name, so closing it answers the text and must leave
    // the folders checked below untouched.
    Run({
        {"ini_open_from_string", {S("[a]\nb=c\n")}, "r:0", ""},
        {"ini_write_string", {S("a"), S("d"), S("e")}, "r:0", ""},
        {"ini_close", {}, "s:[a]\r\nd=e\r\nb=c\r\n", ""},
    });
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        // Each name still opens an empty document that takes writes and answers its text without
        // an error. Only the places outside the save folder are checked afterwards.
        Run({
            {"ini_open", {S(name.c_str())}, "r:0", ""},
            {"ini_write_string", {S("a"), S("b"), S("c")}, "r:0", ""},
            {"ini_close", {}, "s:[a]\r\nb=c\r\n", ""},
        });
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(areas.Game()));
    // A "../x.ini" resolved against the game folder would show up beside it.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(areas.Game()).parent_path()))
        EXPECT_EQ(entry.path().filename(), "game");
    // The same name resolved against the save folder would show up here.
    for (const auto& entry : std::filesystem::directory_iterator(areas.DataHome()))
        EXPECT_EQ(entry.path().string(), areas.Save());
    EXPECT_TRUE(std::filesystem::is_directory(areas.Save() + "/folder.ini"));
}

TEST_F(FileIniTest, RegistryNamesIgnoreCaseAndTheSystemFormsDoNothing)
{
    // Writing under another case replaces the value: "PLAYERname" turns Ann into Bo for
    // "PlayerName" too. A real can be read as text with six decimals, and text that is no number
    // reads as 0. The _ext writes store nothing, not even under the plain name "Key", and the _ext
    // reads do not fall back to the plain values of PlayerName and Volume.
    Run({
        {"registry_exists", {S("Volume")}, "r:0", ""},
        {"registry_read_string", {S("Volume")}, "s:", ""},
        {"registry_read_real", {S("Volume")}, "r:0", ""},
        {"registry_write_string", {S("PlayerName"), S("Ann")}, "r:0", ""},
        {"registry_read_string", {S("PLAYERNAME")}, "s:Ann", ""},
        {"registry_exists", {S("playername")}, "r:1", ""},
        {"registry_write_string", {S("PLAYERname"), S("Bo")}, "r:0", ""},
        {"registry_read_string", {S("PlayerName")}, "s:Bo", ""},
        {"registry_write_real", {S("Volume"), R(0.25)}, "r:0", ""},
        {"registry_read_string", {S("volume")}, "s:0.250000", ""},
        {"registry_read_real", {S("VOLUME")}, "r:0.25", ""},
        {"registry_read_real", {S("playername")}, "r:0", ""},
        {"registry_write_string_ext", {S("Software\\Game"), S("Key"), S("v")}, "r:0", ""},
        {"registry_write_real_ext", {S("Software\\Game"), S("Key"), R(1)}, "r:0", ""},
        {"registry_set_root", {R(1)}, "r:0", ""},
        {"registry_exists_ext", {S("Software\\Game"), S("Key")}, "r:0", ""},
        {"registry_read_string_ext", {S("Software\\Game"), S("PlayerName")}, "s:", ""},
        {"registry_read_real_ext", {S("Software\\Game"), S("Volume")}, "r:0", ""},
        {"registry_exists", {S("Key")}, "r:0", ""},
    });
    // Shows that the call TearDown relies on really empties the registry.
    File_RegistryClear();
    Run({{"registry_exists", {S("playername")}, "r:0", ""}});
}

TEST_F(FileIniTest, ParametersAreTheProcessArgumentsAndTheEnvironmentIsGetenv)
{
    // The arguments belong to the whole process, so they are copied as strings before being
    // replaced and put back at the end.
    std::vector<std::string> kept;
    for (int32_t i = 0; i < Support_ProcessArgumentCount(); ++i)
        kept.emplace_back(Support_ProcessArgument(i));
    const std::string longArgument(5000, 'a');
    const char* argv[] = {"/opt/game/runner", "-game", "my game.win", longArgument.c_str()};
    Support_SetProcessArguments(4, argv);
    setenv("CX_SETTINGS_TEST", "set by the test", 1);
    unsetenv("CX_SETTINGS_TEST_UNSET");
    // An index with a fraction is brought to a whole one, 2.4 to 2. With four arguments 4 is one
    // past the last; it answers the empty string, as do -1 and 1e30, which no int32_t could hold.
    Run({
        {"parameter_count", {}, "r:4", ""},
        {"parameter_string", {R(0)}, "s:/opt/game/runner", ""},
        {"parameter_string", {R(2.4)}, "s:my game.win", ""},
        {"parameter_string", {R(4)}, "s:", ""},
        {"parameter_string", {R(-1)}, "s:", ""},
        {"parameter_string", {R(1e30)}, "s:", ""},
        {"environment_get_variable", {S("CX_SETTINGS_TEST")}, "s:set by the test", ""},
        {"environment_get_variable", {S("CX_SETTINGS_TEST_UNSET")}, "s:", ""},
        {"environment_get_variable", {S("")}, "s:", ""},
    });
    // All 5000 characters must come back, so a fixed-size buffer on the way would show here.
    EXPECT_EQ(Text("parameter_string", {R(3)}), longArgument);
    unsetenv("CX_SETTINGS_TEST");
    // These pointers lead into the strings of kept, which must stay unchanged until the call below
    // has been made.
    std::vector<const char*> back;
    for (const std::string& argument : kept)
        back.push_back(argument.c_str());
    // A failed EXPECT does not end the test, so the arguments are put back even then; an ASSERT
    // above could skip this.
    Support_SetProcessArguments(static_cast<int>(back.size()), back.data());
}

}  // namespace
