// The programs' own lines show a file's name, and a value read from a file or the command line,
// escaped (Support_ShownText): a name or a value that holds terminal commands never reaches the
// terminal as a command, on the standard output and error or in the log files. What the game
// itself writes stays as the game wrote it.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "Graphics_API/Graphics_ShaderTranslate.h"
#include "Support/SupportTestFolder.h"
#include "Support/Support_ShownText.h"

namespace {

// The terminal command a hostile name holds, and how the programs' lines show it.
const std::string kCommand = "\x1b[31m";
const std::string kShown = "\\x1b[31m";

// game.json of a game named `name` (JSON text) whose object `object` (JSON text) runs `code` (JSON
// text) in its Create event, then ends the game.
std::string CreateEventGame(const std::string& code, const std::string& object, const std::string& name)
{
    return R"({"name": ")" + name + R"(", "objects": [{"name": ")" + object + R"(", "events": {"create": ")" + code +
           R"( game_end();"}}], "rooms": [{"name": "rm_start", "instances": [{"object": ")" + object +
           R"(", "x": 0, "y": 0}]}]})";
}

// Packs a game whose Create event runs `code` into `file` of the folder.
void PackGame(const CScratchFolder& dir, const std::string& code, const std::string& file,
              const std::string& object = "obj_a", const std::string& name = "escapes")
{
    const std::string source = dir / "source";
    std::filesystem::create_directories(source);
    CScratchFolder::WriteFile(source + "/game.json", CreateEventGame(code, object, name));
    std::filesystem::create_directories(std::filesystem::path(dir / file).parent_path());
    const RunResult packed =
        RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(source) + " -o " + ShellQuote(dir / file));
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    std::filesystem::remove_all(source);
}

// The runner, headless, in the folder, with the debug console's lines in dbg.log as well;
// `environment` holds further variables ("NAME=value ").
std::string Runner(const CScratchFolder& dir, const std::string& arguments, const std::string& environment = "")
{
    return "cd " + ShellQuote(dir.Path()) + " && " + environment +
           "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
           "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 XDG_DATA_HOME=" +
           ShellQuote(dir / "data") + " TMPDIR=" + ShellQuote(dir.Path()) + " timeout 120 " +
           ShellQuote(TestPath_Runner()) + " -debugoutput dbg.log " + arguments;
}

std::string Packgame(const CScratchFolder& dir, const std::string& arguments)
{
    return "cd " + ShellQuote(dir.Path()) + " && " + ShellQuote(TestPath_Packgame()) + " " + arguments;
}

// Each row makes its files, runs one program and names what its lines must show: the name or
// value escaped where it is named, and no raw escape character anywhere; the game's own message
// comes out as the game wrote it.
TEST(EscapedNames, NamesAndValuesAreShownEscapedAndTheGamesOwnTextIsNot)
{
    const struct Case {
        const char* what;
        std::function<void(const CScratchFolder&)> prepare;
        std::function<std::string(const CScratchFolder&)> command;
        std::vector<std::string> shown;  // "{dir}" stands for the test folder's path
        std::string raw = "";            // the game's text that comes out raw ("" for none)
        bool translatesShaders = false;  // the row needs the shader translation
    } cases[] = {
        {"a game file that cannot be read",
         [](const CScratchFolder&) {},
         [](const CScratchFolder& dir) { return Runner(dir, "-game " + ShellQuote("bad" + kCommand + "name.win")); },
         {"RunnerLoadGame: {dir}/bad" + kShown + "name.win\n", "RunnerLoadGame() - {dir}/bad" + kShown + "name.win\n",
          "Reading File {dir}/bad" + kShown + "name.win\n", "FAILED to load File {dir}/bad" + kShown + "name.win\n",
          "Bad game data: {dir}/bad" + kShown + "name.win cannot be read"}},
        {"a folder given as the game",
         [](const CScratchFolder& dir) { std::filesystem::create_directory(dir / ("game" + kCommand + "dir")); },
         [](const CScratchFolder& dir) { return Runner(dir, "-game " + ShellQuote("game" + kCommand + "dir")); },
         {"{dir}/game" + kShown + "dir is a folder, not a data file",
          "(packgame {dir}/game" + kShown + "dir -o game.win)"}},
        {"a game loaded from a folder and a file named so, with -verbose",
         [](const CScratchFolder& dir) { PackGame(dir, "", "sub" + kCommand + "dir/game" + kCommand + ".win"); },
         [](const CScratchFolder& dir) {
             return Runner(dir, "-verbose -game " + ShellQuote("sub" + kCommand + "dir/game" + kCommand + ".win"));
         },
         {"RunnerLoadGame: {dir}/sub" + kShown + "dir/game" + kShown + ".win\n", "pwd - {dir}/sub" + kShown + "dir/\n",
          "Checking if INIFile {dir}/sub" + kShown + "dir/options.ini Exists\n",
          "Loaded File {dir}/sub" + kShown + "dir/game" + kShown + ".win("}},
        {"options.ini values beside the game",
         [](const CScratchFolder& dir) {
             PackGame(dir, "", "opt/game.win");
             CScratchFolder::WriteFile(dir / "opt/options.ini", "[DEFAULT]\nDebugPort=1" + kCommand +
                                                                    "2\ndebugIP=10.0.0.1" + kCommand + ":8" + kCommand +
                                                                    "1\n");
         },
         [](const CScratchFolder& dir) { return Runner(dir, "-game opt/game.win"); },
         {"DebugPort: \"1" + kShown + "2\" is not a port number",
          "debugIP: port \"8" + kShown + "1\" is not a port number", "debugIP=10.0.0.1" + kShown + " Port="}},
        {"a file the game cannot open",
         [](const CScratchFolder& dir) {
             PackGame(dir,
                      "file_text_open_read('no' + chr(27) + '[31mfile.txt'); file_bin_open('no' + chr(27) + "
                      "'[31mfile.bin', 0);",
                      "game.win");
         },
         [](const CScratchFolder& dir) { return Runner(dir, "-game game.win"); },
         {"Failed to open file: no" + kShown + "file.txt\n", "Error opening binary file no" + kShown + "file.bin\n"}},
        {"an object's name in a run-time error's report",
         [](const CScratchFolder& dir) { PackGame(dir, "show_error('boom', true);", "game.win", "obj\\u001b[31ma"); },
         [](const CScratchFolder& dir) { return Runner(dir, "-game game.win"); },
         {"for object obj" + kShown + "a:\n", " at Object.obj" + kShown + "a.Create.0 (line 1)"}},
        // Without a display the error dialog's text goes to the standard error: the game's message
        // comes out as written once, on the console's route for the game's text.
        {"the game's message in a run-time error's report",
         [](const CScratchFolder& dir) {
             PackGame(dir, "show_error('say ' + chr(27) + '[31mred', true);", "game.win");
         },
         [](const CScratchFolder& dir) { return Runner(dir, "-game game.win"); },
         {"say " + kShown + "red"},
         "say " + kCommand + "red"},
        {"the game's name as a dialog's caption, and the dialog script's answer",
         [](const CScratchFolder& dir) {
             PackGame(dir, "get_string('Name', 'x');", "game.win", "obj_a", "t\\u001b[31m");
             CScratchFolder::WriteFile(dir / "answers.txt", "ok q" + kCommand + "\n");
         },
         [](const CScratchFolder& dir) { return Runner(dir, "-game game.win", "CX_DIALOG_SCRIPT=answers.txt "); },
         {"DIALOG input [t" + kShown + "]: Name -> ok q" + kShown + "\n"}},
        {"the game's own message",
         [](const CScratchFolder& dir) {
             PackGame(dir, "show_debug_message('say ' + chr(27) + '[31mred');", "game.win");
         },
         [](const CScratchFolder& dir) { return Runner(dir, "-game game.win"); },
         {},
         "say " + kCommand + "red\n"},
        {"a shader text's file that does not translate",
         [](const CScratchFolder& dir) {
             CScratchFolder::WriteFile(
                 dir / "game.json",
                 R"({"shaders": [{"name": "shd_x", "vertex": "v.vsh", "fragment": "mi\u001b[31mx.fsh"}],
                                           "rooms": [{"name": "r0"}]})");
             CScratchFolder::WriteFile(dir / "v.vsh", "float4 main(float4 p : POSITION) : POSITION { return p; }");
             CScratchFolder::WriteFile(
                 dir / ("mi" + kCommand + "x.fsh"),
                 "float4 main() : COLOR0\n{\n    float4 c = 1;\n\n    flaot4 d = c;\n    return d;\n}\n");
         },
         [](const CScratchFolder& dir) { return Packgame(dir, ". -o out.win"); },
         {"shader 'shd_x' does not compile here: mi" + kShown +
          "x.fsh: line 5, column 5: 'flaot4' : unknown variable\n"},
         "",
         true},
        {"the nearest name packgame suggests for a name never set",
         [](const CScratchFolder& dir) {
             CScratchFolder::WriteFile(dir / "game.json", R"({"objects": [{"name": "obj\u001b", "events":
                                           {"create": "x = obj;"}}], "rooms": [{"name": "r0"}]})");
         },
         [](const CScratchFolder& dir) { return Packgame(dir, ". -o out.win"); },
         {"'obj' is read but nothing in the game assigns or defines it; did you mean obj\\x1b?"}},
        {"a skeleton's name that its atlas lacks",
         [](const CScratchFolder& dir) {
             CScratchFolder::WriteFile(
                 dir / "game.json", R"({"sprites": [{"name": "spr_x", "skeleton": {"json": "x.json", "atlas": ")" +
                                        std::string(TestPath_Fixtures()) + R"(/skeleton/arm.atlas", "page": ")" +
                                        TestPath_Fixtures() + R"(/skeleton/arm.png"}}], "rooms": [{"name": "r0"}]})");
             CScratchFolder::WriteFile(dir / "x.json", R"({"bones": [{"name": "root"}],
                 "slots": [{"name": "s", "bone": "root", "attachment": "a\u001b[31mb"}],
                 "skins": {"default": {"s": {"a\u001b[31mb": {"width": 8, "height": 8}}}}})");
         },
         [](const CScratchFolder& dir) { return Packgame(dir, ". -o out.win"); },
         {"the atlas has no region \"a" + kShown + "b\""}},
    };
    CScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.translatesShaders && !Graphics_ShaderTranslationAvailable())
            continue;
        std::filesystem::remove_all(dir / "dbg.log");
        c.prepare(dir);
        if (::testing::Test::HasFatalFailure())
            return;
        const RunResult run = RunCommand(c.command(dir));
        std::string lines = run.output + ReadText(dir / "dbg.log");
        // Each fault is named; what the program wrote is printed once under them.
        std::vector<std::string> faults;
        if (HasSanitizerReport(lines))
            faults.push_back("a sanitizer's report");
        for (std::string shown : c.shown) {
            const size_t dirAt = shown.find("{dir}");
            if (dirAt != std::string::npos)
                shown.replace(dirAt, 5, dir.Path());
            if (lines.find(shown) == std::string::npos)
                faults.push_back("not shown: " + shown);
        }
        if (!c.raw.empty()) {
            const size_t at = run.output.find(c.raw);
            if (at == std::string::npos)
                faults.push_back("the game's text is not written as it stands: " + Support_ShownText(c.raw));
            else
                lines.erase(at, c.raw.size());
        }
        if (lines.find('\x1b') != std::string::npos)
            faults.push_back("a raw escape character");
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
        if (!faults.empty())
            ADD_FAILURE() << "what the program wrote:\n" << lines;
    }
}

}  // namespace
