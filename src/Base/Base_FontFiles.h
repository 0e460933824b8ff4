// Finding a font file by family name without a font configuration service: the .ttf and .otf files
// under a folder are matched by their file names, "<Family>[-<Style>].ttf" (as "DejaVuSans-Bold.ttf"
// or "LiberationSans-Regular.ttf"). A family missing on the system falls back to DejaVu Sans.
#pragma once

#include <string>

constexpr const char* kFontSystemFolder = "/usr/share/fonts";
constexpr const char* kFontDefaultFamily = "DejaVu Sans";

struct FontFile {
    std::string path;
    bool bold;  // the styles the file itself has; the caller synthesises the missing ones
    bool italic;
};

// Looks for the family among the font files under root, at any depth. Names compare without case,
// spaces, hyphens and underscores; the text after the file name's last hyphen is the style: none,
// "Regular", "Book", "Roman" or "Normal" for upright, "Bold", "Italic" or "Oblique", or "Bold"
// with "Italic" or "Oblique". Files of other styles ("Light", "Condensed"...) are not taken. The
// exact style wins; else a file with fewer of the wanted styles; else any file of the family.
bool FontFiles_Find(const char* root, const char* family, bool bold, bool italic, FontFile* out);

// The family under the system font folder, else DejaVu Sans there (a null or empty family asks
// for DejaVu Sans).
bool FontFiles_Resolve(const char* family, bool bold, bool italic, FontFile* out);
