// The two folders of the file layer for one test: a data home (the save folder lies in it) and a
// game folder with its game file path. The game folder sits alone in a scratch folder of its own, so
// that its parent is private too (tests check that nothing lands beside it). Restores the environment, the game
// file path, the game's name and the current folder afterwards.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "LoadSave/LoadSave.h"
#include "Runner/Runner_GameInfo.h"
#include "Support/SupportTestFolder.h"

class CLoadSaveTestAreas {
public:
    CLoadSaveTestAreas()
    {
        static int s_serial = 0;
        if (const char* old = getenv("XDG_DATA_HOME"))
            m_oldDataHome = old;
        char* cwd = getcwd(nullptr, 0);
        m_oldCurrent = cwd != nullptr ? cwd : "/";
        free(cwd);
        std::filesystem::create_directory(m_gamePath);
        setenv("XDG_DATA_HOME", m_dataHome.Path().c_str(), 1);
        // A new name each time: the save folder is cached per game name.
        g_GameInfo.name = "LoadSaveGame" + std::to_string(++s_serial);
        Runner_SetGameFilePath((m_gamePath + "/data.win").c_str());
    }
    ~CLoadSaveTestAreas()
    {
        if (chdir(m_oldCurrent.c_str()) != 0)
            std::abort();
        LoadSave_SetSaveDirectorySource(nullptr);
        Runner_SetGameFilePath(nullptr);
        g_GameInfo = GameInfo{};
        if (m_oldDataHome)
            setenv("XDG_DATA_HOME", m_oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    CLoadSaveTestAreas(const CLoadSaveTestAreas&) = delete;
    CLoadSaveTestAreas& operator=(const CLoadSaveTestAreas&) = delete;

    const std::string& DataHome() const { return m_dataHome.Path(); }
    // Without a trailing separator.
    const std::string& Game() const { return m_gamePath; }
    std::string Save() const { return m_dataHome.Path() + "/" + g_GameInfo.name; }

    // The process id of a child that has ended and been reaped: the writer of a leftover temporary
    // file that is gone.
    static pid_t EndedProcess()
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        int status = 0;
        waitpid(child, &status, 0);
        return child;
    }

    // Writes a file, making its folders.
    static void Put(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file's bytes; nullopt when it cannot be read.
    static std::optional<std::string> Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    CScratchFolder m_dataHome;
    CScratchFolder m_gameParent;
    std::string m_gamePath = m_gameParent.Path() + "/game";
    std::optional<std::string> m_oldDataHome;
    std::string m_oldCurrent;
};
