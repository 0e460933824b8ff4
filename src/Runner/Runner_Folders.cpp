/*
 * Derives the program, game and save folders from the system, the environment and the current
 * game. The game and save folders sit in function-local caches that remember their source text; a
 * call with a changed source rebuilds the string, so a pointer returned earlier must not be kept
 * across a change of game. The save folder joins a base folder with the sanitised game name.
 */
#include "Runner/Runner_Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Base/Base_CommandLineOptions.h"
#include "Runner/Runner_GameInfo.h"
#include "Support/Support_Utf8.h"

namespace {

struct CachedFolder {
    std::string source;  // what the folder was derived from
    std::string folder;
    bool valid = false;
    // Set when there is no folder to give, so that this answer is cached as well.
    bool none = false;
};

std::string HomeFolder()
{
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    // Without a usable HOME the user's entry in the password database decides.
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "";
}

// $XDG_DATA_HOME (or $XDG_CONFIG_HOME), else its default under the home folder; "" when none.
std::string BaseFolder(bool roaming)
{
    const char* xdg = getenv(roaming ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    // Only an absolute path is accepted; a relative one would depend on the current folder, so it
    // falls through to the default.
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const std::string home = HomeFolder();
    if (home.empty())
        return "";
    return home + (roaming ? "/.config" : "/.local/share");
}

}  // namespace

const char* Win32_GetExecutablePath()
{
    static std::string path = [] {
        char buffer[PATH_MAX];
        // readlink writes no terminating zero, so the string is built from the returned length.
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }();
    return path.c_str();
}

std::string Win32_GetProgramDirectory()
{
    const std::string path = Win32_GetExecutablePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

const char* Win32_GetGameDirectory()
{
    static CachedFolder cache;
    const std::string gamePath = g_GameFilePath != nullptr ? g_GameFilePath : "";
    if (!cache.valid || cache.source != gamePath) {
        // A backslash counts only when the path has no "/" at all: "a\b.win" gives "a/", and
        // "/b.win" gives "/".
        size_t cut = gamePath.rfind('/');
        if (cut == std::string::npos)
            cut = gamePath.rfind('\\');
        cache.folder = cut == std::string::npos ? std::string("./") : gamePath.substr(0, cut) + "/";
        cache.source = gamePath;
        cache.valid = true;
    }
    return cache.folder.c_str();
}

const char* Win32_GetSaveDirectory()
{
    static CachedFolder cache;
    const bool roaming = (g_GameInfo.flags & GAMEINFO_SAVE_IN_ROAMING) != 0;
    // The leading letter makes a change of the roaming flag alone rebuild the folder, even when
    // the name stays the same.
    const std::string source = std::string(roaming ? "R" : "L") + g_GameInfo.name;
    if (!cache.valid || cache.source != source) {
        const std::string base = BaseFolder(roaming);
        cache.none = base.empty();
        cache.folder = cache.none ? std::string() : base + "/" + Folder_SanitiseName(g_GameInfo.name) + "/";
        cache.source = source;
        cache.valid = true;
    }
    return cache.none ? nullptr : cache.folder.c_str();
}

std::string Folder_SanitiseName(const std::string& name)
{
    std::string safe;
    bool onlyDots = true;
    for (size_t at = 0; at < name.size();) {
        // A separator or a control character (C0, DEL or C1) becomes one '_', and so does each byte
        // that is not UTF-8.
        const Utf8Char c = Utf8_DecodeOne(std::string_view(name).substr(at));
        const char32_t u = c.codePoint;
        const bool bad = !c.valid || u == '/' || u == '\\' || u < 0x20 || (u >= 0x7F && u <= 0x9F);
        // A control character of two bytes, such as U+0085, becomes one "_", while an invalid
        // sequence gets one for each of its bytes.
        if (bad)
            safe.append(c.valid ? 1 : c.length, '_');
        else
            safe.append(name, at, c.length);
        onlyDots = onlyDots && u == '.';
        at += c.length;
    }
    // Names such as ".." would lead to another folder, so ".." becomes "__". An empty name never
    // enters the loop, keeps the flag set and becomes "_".
    if (onlyDots)
        safe = std::string(name.empty() ? 1 : name.size(), '_');
    return safe;
}

std::string Folder_FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    char resolved[PATH_MAX];
    // realpath succeeds only for a path that exists; the fallbacks below leave links and ".."
    // parts as they are.
    if (realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    if (path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return path;
    return std::string(cwd) + "/" + path;
}
