// A scratch folder for one test, removed afterwards whatever permissions the test left in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class CScratchFolder {
public:
    CScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cx_test_XXXXXX").string();
        // mkdtemp replaces the six X in place, so the pattern is the real name afterwards. If it
        // fails, m_path stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) {
            std::error_code error;
            m_path = std::filesystem::canonical(pattern, error).string();  // as the code under test sees it
            if (error)
                m_path = pattern;
        }
    }
    ~CScratchFolder()
    {
        if (m_path.empty())
            return;
        std::error_code error;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        // A folder must be readable and writable before it can be emptied. The iterator hands out
        // a folder before it descends into it, so the permissions added here are in place by the
        // time it is opened.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            // Changing permissions follows a link, which could alter a target outside the scratch
            // folder.
            if (!it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would remove the folder while the other object still uses it.
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }

private:
    std::string m_path;
};
