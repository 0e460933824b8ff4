// Runs games against the stand-in Steam library: the runner is linked into a scratch folder of the
// test (so "steam_appid.txt" is written there and the library beside it is found), the game is
// written and packed by the test, and the stand-in reads its script and writes its log in the
// test folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

class SteamRunTest : public RunnerRunGameTest {
protected:
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        std::filesystem::create_directories(Bin());
        Link(TestPath_Runner(), Bin() + "/runner");
        m_program = Bin() + "/runner";
    }

    std::string Bin() const { return m_dir + "/bin"; }
    std::string Save() const { return m_dir + "/data/steamgame"; }

    // Puts a stand-in library beside the runner.
    void UseLibrary(const char* library) { Link(library, Bin() + "/libsteam_api.so"); }

    // Writes and packs a game of one object with these events; the step ends the game on frame
    // `endFrame`. The data file's path, "" when packgame refused it.
    std::string PackGame(int64_t appId, const std::string& create, const std::string& step,
                         const std::string& async = "", int endFrame = 30)
    {
        const std::string source = m_dir + "/source";
        std::filesystem::create_directories(source);
        Write(source + "/create.txt", "frames = 0;\n" + create);
        Write(source + "/step.txt", "frames += 1;\n" + step + "\nif (frames == " + std::to_string(endFrame) + ") game_end();\n");
        Write(source + "/async.txt", async);
        Write(source + "/game.json",
              "{\"name\": \"steamgame\", \"steam_app_id\": " + std::to_string(appId) +
                  ", \"objects\": [{\"name\": \"obj_steam\", \"events\": {\"create\": {\"file\": \"create.txt\"}, "
                  "\"step\": {\"file\": \"step.txt\"}, \"async:69\": {\"file\": \"async.txt\"}}}], "
                  "\"rooms\": [{\"name\": \"room0\", \"width\": 64, \"height\": 64, \"speed\": 60, "
                  "\"instances\": [{\"object\": \"obj_steam\"}]}]}");
        const std::string game = m_dir + "/steamgame.win";
        const RunResult packed =
            RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(source) + " -o " + ShellQuote(game));
        m_packOutput = packed.output;
        return packed.exitCode == 0 ? game : "";
    }

    // Runs the game with the stand-in's script until it ends; its exit code.
    int RunGame(const std::string& game, const std::string& script = "")
    {
        Write(m_dir + "/script.txt", script);
        m_environment = {{"FAKE_STEAM_SCRIPT", m_dir + "/script.txt"}, {"FAKE_STEAM_LOG", m_dir + "/steam.log"}};
        const pid_t pid = Start(game, {"-output", "messages.txt", "-noerrors"});
        return pid > 0 ? WaitForExit(pid) : -1;
    }

    std::string Messages() const { return ReadWhole(m_dir + "/messages.txt"); }
    std::string Debug() const { return ReadWhole(m_dir + "/debug.log"); }
    std::string SteamLog() const { return ReadWhole(m_dir + "/steam.log"); }
    std::string Output() const { return ReadWhole(m_dir + "/out.txt"); }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A hard link when the file system allows one (the runner is large), a copy otherwise.
    static void Link(const std::string& from, const std::string& to)
    {
        std::error_code error;
        std::filesystem::create_hard_link(from, to, error);
        if (error)
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }

    std::string m_packOutput;
};

// Whether `lines` holds each of `expected` in this order (other lines may stand between).
inline bool InOrder(const std::string& text, const std::vector<std::string>& expected, std::string* missing)
{
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = text.find(line, at);
        if (found == std::string::npos) {
            *missing = line;
            return false;
        }
        at = found + line.size();
    }
    return true;
}
