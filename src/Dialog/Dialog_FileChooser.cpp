/*
 * Splits a chooser's filter into patterns, lists a folder through one of them and completes the
 * path a player typed. DialogFilter_Parse makes the entries; DialogFolder_List takes a pattern and
 * asks DialogFilter_Matches about files only, so sub-folders stay reachable under every pattern.
 * The two path functions do not check that the file exists. No state is shared between calls, and
 * the file system queries report through std::error_code, so a failure shortens the list or
 * selects a fallback.
 */
#include "Dialog/Dialog_FileChooser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Iterative glob matching with one backtrack point: linear in practice, never recursive.
bool GlobMatches(std::string_view glob, std::string_view name)
{
    size_t g = 0;
    size_t n = 0;
    // The last '*' seen, and in `resumeAt` the place in the name where the text after that star
    // was last tried. An earlier star never needs another try, so one pair is enough.
    size_t starAt = std::string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (g < glob.size() && glob[g] == '*') {
            starAt = g++;
            resumeAt = n;
        } else if (g < glob.size() && (glob[g] == '?' || LowerAscii(glob[g]) == LowerAscii(name[n]))) {
            ++g;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch the star takes one more character and the rest of the glob starts
            // over. With "*.png" on "a.b.png" the first dot matches, 'p' fails on 'b', and the
            // star grows until it holds "a.b".
            g = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain: they can match an empty run.
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool ByName(const DialogFolderEntry& a, const DialogFolderEntry& b)
{
    // Byte order, so capitals sort before small letters: "Zoo" comes before "apple".
    return a.name < b.name;
}

}  // namespace

std::vector<DialogFilterEntry> DialogFilter_Parse(std::string_view filter)
{
    std::vector<DialogFilterEntry> entries;
    size_t start = 0;
    // Each pass takes one pair and moves `start` past it. "Text|*.txt|All" gives "Text" with
    // "*.txt", then "All" with "*". A '|' that ends a complete pair adds no further entry.
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        const std::string_view description = filter.substr(start, bar == std::string_view::npos ? bar : bar - start);
        std::string_view pattern = "*";
        start = bar == std::string_view::npos ? filter.size() : bar + 1;
        if (bar != std::string_view::npos) {
            const size_t next = filter.find('|', start);
            pattern = filter.substr(start, next == std::string_view::npos ? next : next - start);
            start = next == std::string_view::npos ? filter.size() : next + 1;
        }
        if (Trim(pattern).empty())
            pattern = "*";
        entries.push_back({std::string(description), std::string(Trim(pattern))});
    }
    if (entries.empty())
        entries.push_back({"All files", "*"});
    return entries;
}

bool DialogFilter_Matches(std::string_view pattern, std::string_view name)
{
    if (Trim(pattern).empty())
        return true;
    size_t start = 0;
    while (start <= pattern.size()) {
        const size_t semicolon = pattern.find(';', start);
        const std::string_view glob =
            Trim(pattern.substr(start, semicolon == std::string_view::npos ? semicolon : semicolon - start));
        // "*.*" needs a dot in GlobMatches, so a name such as "README" is taken by the second
        // test.
        if (!glob.empty() && (GlobMatches(glob, name) || (glob == "*.*" && name.find('.') == std::string_view::npos)))
            return true;
        if (semicolon == std::string_view::npos)
            break;
        start = semicolon + 1;
    }
    return false;
}

std::vector<DialogFolderEntry> DialogFolder_List(const std::string& folder, std::string_view pattern)
{
    std::vector<DialogFolderEntry> folders;
    std::vector<DialogFolderEntry> files;
    std::error_code error;
    const fs::path base = folder.empty() ? fs::current_path(error) : fs::path(folder);
    fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, error);
    // A failed open or step sets `error` and ends the loop; the entries read before it are kept.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        const bool isFolder = it->is_directory(kindError);
        if (kindError)
            continue;
        std::string name = it->path().filename().string();
        if (isFolder)
            folders.push_back({std::move(name), true});
        else if (DialogFilter_Matches(pattern, name))
            files.push_back({std::move(name), false});
    }
    std::sort(folders.begin(), folders.end(), ByName);
    std::sort(files.begin(), files.end(), ByName);
    std::vector<DialogFolderEntry> entries;
    entries.reserve(folders.size() + files.size() + 1);
    // The directory iterator skips "..", so it is added by hand. absolute() sets `error` afresh,
    // which lets a folder that could not be opened still offer the way up. The root "/" has no
    // relative part and gets no "..".
    const fs::path absolute = fs::absolute(base, error).lexically_normal();
    if (!error && absolute.has_relative_path())
        entries.push_back({"..", true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

std::string DialogPath_WithDefaultExtension(const std::string& path, std::string_view extension)
{
    const size_t slash = path.find_last_of('/');
    // Only the part after the last '/' is searched for a dot: "saves.d/slot1" with "txt" becomes
    // "saves.d/slot1.txt". A leading dot counts too, so ".profile" stays as it is.
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (extension.empty() || name.empty() || name.find('.') != std::string_view::npos)
        return path;
    // Takes ".txt" as well as "txt" without doubling the dot.
    if (extension.front() == '.')
        extension.remove_prefix(1);
    return path + "." + std::string(extension);
}

std::string DialogPath_Resolve(const std::string& folder, const std::string& typed)
{
    std::error_code error;
    fs::path path(typed);
    if (path.is_relative())
        path = (folder.empty() ? fs::current_path(error) : fs::path(folder)) / path;
    const fs::path absolute = fs::absolute(path, error);
    // Normalised as text, without following links: "../a.txt" typed in "/saves" gives "/a.txt". If
    // absolute() fails, the joined path is used instead.
    return (error ? path : absolute).lexically_normal().string();
}
