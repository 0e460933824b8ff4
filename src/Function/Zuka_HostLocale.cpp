// The user's language and region, read from the locale environment the way the C library picks
// the messages' locale.
#include "Function/Zuka_Host.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The language codes os_get_language answers; any other language is "--".
constexpr std::string_view kLanguageCodes[] = {
    "af", "sq", "gsw", "am",  "ar",  "hy",  "as",  "az", "ba",  "eu", "be", "bn",  "br",  "bg",  "ku", "chr", "ca",
    "zh", "co", "hr",  "cs",  "da",  "prs", "dv",  "nl", "en",  "et", "fo", "fil", "fi",  "fr",  "fy", "gl",  "ka",
    "de", "el", "kl",  "gu",  "ha",  "haw", "he",  "hi", "hu",  "is", "ig", "id",  "iu",  "ga",  "xh", "zu",  "it",
    "ja", "kn", "kk",  "kh",  "qut", "rw",  "kok", "ko", "ky",  "lo", "lv", "lt",  "dsb", "lb",  "mk", "ms",  "ml",
    "mt", "mi", "arn", "mr",  "moh", "mn",  "ne",  "no", "oc",  "or", "ps", "pl",  "pt",  "ff",  "pa", "quz", "ro",
    "rm", "ru", "sah", "smn", "sa",  "nso", "tn",  "si", "sk",  "sl", "es", "sw",  "sv",  "syr", "tg", "tzm", "ta",
    "tt", "te", "th",  "bo",  "ti",  "tr",  "tk",  "uk", "hsb", "ur", "ug", "uz",  "vi",  "cy",  "wo", "ii",  "yo"};

constexpr const char* kUnknownLanguage = "--";

}  // namespace

// The first variable that is set and not empty wins: with LC_ALL="" , LC_MESSAGES unset and
// LANG="de_DE.UTF-8" the answer is "de_DE.UTF-8".
std::string Host_LocaleText()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "";
}

// Cuts the locale at its first separator and needs an exact, case-sensitive match: "pt_BR.UTF-8"
// gives "pt", while "C" gives "--". The pointer is to a literal, so it outlives the view passed
// in.
const char* Host_LanguageOfLocale(std::string_view locale)
{
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    for (std::string_view code : kLanguageCodes) {
        if (code == language)
            return code.data();  // each code is a literal, so it ends in a zero
    }
    return kUnknownLanguage;
}

std::string Host_RegionOfLocale(std::string_view locale)
{
    const size_t start = locale.find('_');
    const size_t end = locale.find_first_of(".@");
    // An underscore after the codeset or modifier mark does not start a region: "en.x_y" has start
    // 4 and end 2, so the result is empty.
    if (start == std::string_view::npos || (end != std::string_view::npos && end < start))
        return "";
    // For "sr_RS@latin" start is 2 and end is 5, so two characters are taken; without an end mark,
    // substr runs to the end of the text.
    std::string region(locale.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
    // Taking unsigned char keeps bytes above 127 from reaching toupper as negative values, which
    // it does not allow.
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return region;
}

const char* Platform_GetLanguage()
{
    return Host_LanguageOfLocale(Host_LocaleText());
}

std::string Platform_GetRegion()
{
    return Host_RegionOfLocale(Host_LocaleText());
}
