// Creating the folder a file is about to be written into.
#include "Support/Support_FileDirectory.h"

#include "Base/Base_Console.h"
#include "Support/Support_ShownText.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
// Longest path handled, in bytes.
constexpr size_t kMaxPath = 2047;
}  // namespace

void File_CreateDirectoryFor(const char* path)
{
    if (path == nullptr)
        return;
    const size_t length = strnlen(path, kMaxPath + 1);
    if (length > kMaxPath) {
        // A cut copy could name a folder that was never meant.
        DebugConsole.Output("File_CreateDirectoryFor: path longer than %zu characters ignored\n", kMaxPath);
        return;
    }
    // Games written for Windows separate folders with "\"; both separators count here.
    std::string folder(path, length);
    const size_t cut = folder.find_last_of("\\/");
    if (cut == std::string::npos)
        return;
    folder.resize(cut);
    for (char& c : folder) {
        if (c == '\\')
            c = '/';
    }
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        DebugConsole.Output("File_CreateDirectoryFor: cannot create folder %s (%s)\n",
                            Support_ShownText(folder).c_str(), error.message().c_str());
}
