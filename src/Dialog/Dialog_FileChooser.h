// What the file choosers know without drawing anything: the filter's "description|pattern" pairs,
// which names a pattern takes, a folder's entries as the chooser lists them, and the save
// chooser's default extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DialogFilterEntry {
    std::string description;
    std::string pattern;  // one or more globs joined by ';', such as "*.png;*.jpg"
};

// The pairs of a filter "desc|pattern|desc|pattern"; a description without its pattern takes
// "*". An empty filter gives one entry "All files" / "*".
std::vector<DialogFilterEntry> DialogFilter_Parse(std::string_view filter);
// Whether `name` matches one of the pattern's globs ('*' any run, '?' one character; letters
// of either case; "*.*" also takes names without a dot). An empty pattern takes every name.
bool DialogFilter_Matches(std::string_view pattern, std::string_view name);

struct DialogFolderEntry {
    std::string name;
    bool folder = false;
};

// The folder's sub-folders (with ".." first when it has a parent), then its files that match the
// pattern, each group sorted by name. Entries that cannot be read are left out; a folder that
// cannot be read gives only "..".
std::vector<DialogFolderEntry> DialogFolder_List(const std::string& folder, std::string_view pattern);

// `path` with "." and `extension` appended when its file name has no extension; unchanged when
// `extension` is empty or the name is empty.
std::string DialogPath_WithDefaultExtension(const std::string& path, std::string_view extension);
// `typed` read in `folder`: an absolute path as it is, a relative one joined to the folder (the
// current folder when empty); made absolute and lexically normal.
std::string DialogPath_Resolve(const std::string& folder, const std::string& typed);
