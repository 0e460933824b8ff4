#include "Base/Base_FontFiles.h"

#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// Lower case without spaces, hyphens and underscores.
std::string Folded(std::string_view name)
{
    std::string folded;
    for (char c : name) {
        if (c != ' ' && c != '-' && c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

bool HasFontExtension(const std::filesystem::path& path)
{
    const std::string extension = Folded(path.extension().string());
    return extension == ".ttf" || extension == ".otf";
}

// Splits a file stem into family and style; false when the style is none we know.
bool ParseStem(const std::string& stem, std::string* family, bool* bold, bool* italic)
{
    const size_t hyphen = stem.rfind('-');
    const std::string style = hyphen == std::string::npos ? std::string() : Folded(stem.substr(hyphen + 1));
    *family = Folded(hyphen == std::string::npos ? stem : stem.substr(0, hyphen));
    *bold = false;
    *italic = false;
    if (style.empty() || style == "regular" || style == "book" || style == "roman" || style == "normal")
        return true;
    std::string_view rest = style;
    if (rest.starts_with("bold")) {
        *bold = true;
        rest.remove_prefix(4);
    }
    if (rest == "italic" || rest == "oblique")
        *italic = true;
    else if (!rest.empty())
        return false;
    return true;
}

// Higher is better: every matching style counts; a style the request does not want costs most,
// as it cannot be taken away again.
int Rank(bool fileBold, bool fileItalic, bool bold, bool italic)
{
    int rank = (fileBold == bold) + (fileItalic == italic);
    if ((fileBold && !bold) || (fileItalic && !italic))
        rank -= 10;
    return rank;
}

}  // namespace

bool FontFiles_Find(const char* root, const char* family, bool bold, bool italic, FontFile* out)
{
    if (!root || !family || !out)
        return false;
    const std::string wanted = Folded(family);
    if (wanted.empty())
        return false;
    bool found = false;
    int bestRank = 0;
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(root, options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || !HasFontExtension(path))
            continue;
        std::string fileFamily;
        bool fileBold = false;
        bool fileItalic = false;
        if (!ParseStem(path.stem().string(), &fileFamily, &fileBold, &fileItalic) || fileFamily != wanted)
            continue;
        const int rank = Rank(fileBold, fileItalic, bold, italic);
        // Ties go to the smaller path, so the choice does not depend on the folder's order.
        if (!found || rank > bestRank || (rank == bestRank && path.string() < out->path)) {
            *out = {path.string(), fileBold, fileItalic};
            bestRank = rank;
            found = true;
        }
    }
    return found;
}

bool FontFiles_Resolve(const char* family, bool bold, bool italic, FontFile* out)
{
    if (family && *family && FontFiles_Find(kFontSystemFolder, family, bold, italic, out))
        return true;
    return FontFiles_Find(kFontSystemFolder, kFontDefaultFamily, bold, italic, out);
}
