#include "packgame/Pack_EventNames.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Code_ConstantTable.h"
#include "Support/Support_NearestName.h"

namespace packgame {

namespace {

// The rows of the builtin constant table from `first` to `last` (by name, both included); empty
// when either is missing.
struct SConstantRange {
    const BuiltinConstant* begin = nullptr;
    const BuiltinConstant* end = nullptr;
};

SConstantRange RangeOf(const char* first, const char* last)
{
    const BuiltinConstant* table = Code_Constant_BuiltinTable();
    const BuiltinConstant* tableEnd = table + CODE_BUILTIN_CONSTANT_COUNT;
    SConstantRange range;
    for (const BuiltinConstant* row = table; row != tableEnd; ++row) {
        if (range.begin == nullptr && std::string(row->name) == first)
            range.begin = row;
        if (range.begin != nullptr && std::string(row->name) == last)
            return {range.begin, row + 1};
    }
    return {};
}

// The name in lower case, without `prefix` when it starts with it, each character in `dropped`
// left out and each in `joined` made "_".
std::string Normalised(const std::string& name, const std::string& prefix, const char* dropped, const char* joined)
{
    std::string lower;
    for (const char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind(prefix, 0) == 0)
        lower.erase(0, prefix.size());
    const std::string_view droppedSet = dropped;
    const std::string_view joinedSet = joined;
    std::string text;
    for (const char c : lower) {
        if (droppedSet.find(c) != std::string_view::npos)
            continue;
        text += joinedSet.find(c) != std::string_view::npos ? '_' : c;
    }
    return text;
}

SPackNamedNumber Named(const BuiltinConstant& row)
{
    return {row.name, static_cast<int>(std::lround(row.value))};
}

// The key constants, vk_nokey to vk_ralt.
SConstantRange KeyConstants()
{
    return RangeOf("vk_nokey", "vk_ralt");
}

// The first constant of `range` that holds `number`, or nullptr.
const BuiltinConstant* ConstantOfNumber(const SConstantRange& range, int number)
{
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        if (std::lround(row->value) == number)
            return row;
    }
    return nullptr;
}

// The subtypes of a mouse (6) or other (7) event; they stand together in the table, in the order of
// their numbers.
SConstantRange SubtypeConstants(int type)
{
    return type == 6   ? RangeOf("ev_left_button", "ev_mouse_wheel_down")
           : type == 7 ? RangeOf("ev_outside", "ev_close_button")
                       : SConstantRange{};
}

// A key's name as it is looked for: lower case, without "vk_", blanks, "_" and "-".
std::string KeyWord(const std::string& name)
{
    return Normalised(name, "vk_", " _-", "");
}

// An event's name as it is looked for: lower case, without "ev_", blanks and "-" made "_".
std::string EventWord(const std::string& name)
{
    return Normalised(name, "ev_", "", " -");
}

// The name `wanted` most likely means: the nearest of `names` as a typo is, else the first of
// `constants` that begins with it when it has 3 characters at least ("esc" for "escape"); "" for
// none.
std::string LikelyName(const std::string& wanted, const std::vector<std::string>& constants,
                       const std::vector<std::string>& names)
{
    const std::string nearest = Support_NearestName(wanted, names);
    if (!nearest.empty() || wanted.size() < 3)
        return nearest;
    for (const std::string& constant : constants) {
        if (constant.rfind(wanted, 0) == 0)
            return constant;
    }
    return "";
}

// A name of a table of docs/events.md: `name` alone, or followed by a number from 0 to `last` that
// counts on from `first`.
struct STableName {
    const char* name;
    int first;
    int last;  // -1: no number follows
};
// The other events as the docs name them where the name is not that of an ev_ constant.
const STableName kOtherEventNames[] = {
    {"Outside Room", 0, -1},  {"Intersect Boundary", 1, -1}, {"User Defined ", 10, 15},
    {"Outside View ", 40, 7}, {"Boundary View ", 50, 7},     {"Animation Update", 58, -1},
};

// The other event named as the docs name it (`wanted` in lower case, blanks and "-" made "_"):
// its number and the docs' name; -1 for none.
SPackNamedNumber OtherEventOfDocsName(const std::string& wanted)
{
    for (const auto& entry : kOtherEventNames) {
        const std::string name = EventWord(entry.name);
        if (entry.last < 0 && wanted == name)
            return {entry.name, entry.first};
        if (entry.last < 0 || wanted.rfind(name, 0) != 0)
            continue;
        const std::string digits = wanted.substr(name.size());
        if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int n = std::stoi(digits);
        if (n <= entry.last)
            return {entry.name + std::to_string(n), entry.first + n};
    }
    return {};
}

// The keys as the first column of docs/events.md's key table names them where no vk_ constant
// spells the name: `name` alone, or followed by a digit from 0 to `last` that counts on from
// `first`. A name of letters and blanks matches as a constant does (blanks, "_" and "-" left out);
// one with another character (a punctuation key) matches with only blanks and "_" left out.
const STableName kKeyTableNames[] = {
    {"Ctrl", 17, -1},
    {"Caps Lock", 20, -1},
    {"keypad Enter", 13, -1},
    {"Left arrow", 37, -1},
    {"Up arrow", 38, -1},
    {"Right arrow", 39, -1},
    {"Down arrow", 40, -1},
    {"left Windows key", 91, -1},
    {"right Windows key", 92, -1},
    {"menu key", 93, -1},
    {"keypad ", 96, 9},
    {"keypad *", 106, -1},
    {"keypad +", 107, -1},
    {"keypad -", 109, -1},
    {"keypad .", 110, -1},
    {"keypad /", 111, -1},
    {"Num Lock", 144, -1},
    {"Scroll Lock", 145, -1},
    {"left Shift", 160, -1},
    {"right Shift", 161, -1},
    {"left Ctrl", 162, -1},
    {"right Ctrl", 163, -1},
    {"left Alt", 164, -1},
    {"right Alt", 165, -1},
    {";", 186, -1},
    {"=", 187, -1},
    {",", 188, -1},
    {"-", 189, -1},
    {".", 190, -1},
    {"/", 191, -1},
    {"`", 192, -1},
    {"[", 219, -1},
    {"\\", 220, -1},
    {"]", 221, -1},
    {"'", 222, -1},
};

// A name of letters and blanks, not of a punctuation key.
bool IsSpelt(const std::string& name)
{
    return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ") == std::string::npos;
}

// The names of `entries` that stand alone and are spelt with letters and blanks, as `word` makes
// them: a typo of a name followed by a number or of a punctuation key is no likelier than another.
template <size_t N>
void AddTableNames(std::vector<std::string>& names, const STableName (&entries)[N],
                   std::string (*word)(const std::string&))
{
    for (const STableName& entry : entries) {
        if (entry.last < 0 && IsSpelt(entry.name))
            names.push_back(word(entry.name));
    }
}

// The key that `name` gives as the key table names it: the vk_ constant that holds its number when
// one does, else the table's name (a punctuation key in quotes); -1 for none.
SPackNamedNumber KeyOfTableName(const std::string& name)
{
    const std::string tight = Normalised(name, "", " _", "");
    const std::string word = Normalised(name, "", " _-", "");
    for (const auto& entry : kKeyTableNames) {
        const std::string entryName = entry.name;
        const bool spelt = IsSpelt(entryName);
        const std::string& wanted = spelt ? word : tight;
        const std::string own = Normalised(entryName, "", spelt ? " _-" : " _", "");
        int number = -1;
        if (entry.last < 0 && wanted == own)
            number = entry.first;
        else if (entry.last >= 0 && wanted.size() == own.size() + 1 && wanted.rfind(own, 0) == 0 &&
                 wanted.back() >= '0' && wanted.back() <= '0' + entry.last)
            number = entry.first + (wanted.back() - '0');
        if (number < 0)
            continue;
        if (const BuiltinConstant* row = ConstantOfNumber(KeyConstants(), number))
            return Named(*row);
        return {spelt ? entryName : "'" + entryName + "'", number};
    }
    return {};
}

}  // namespace

SPackNamedNumber Pack_KeyOfName(const std::string& name)
{
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return {std::string(1, letter), static_cast<int>(letter)};
    }
    const std::string wanted = KeyWord(name);
    const SConstantRange keys = KeyConstants();
    for (const BuiltinConstant* row = keys.begin; row != keys.end && !wanted.empty(); ++row) {
        if (std::string(row->name).substr(3) == wanted)
            return Named(*row);
    }
    return KeyOfTableName(name);
}

SPackNamedNumber Pack_EventSubtypeOfName(int type, const std::string& name)
{
    const SConstantRange range = SubtypeConstants(type);
    const std::string wanted = EventWord(name);
    if (wanted.empty())
        return {};
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        if (std::string(row->name).substr(3) == wanted)
            return Named(*row);
    }
    const std::string firstWords = "ev_" + wanted + "_";
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        if (std::string(row->name).rfind(firstWords, 0) == 0)
            return Named(*row);
    }
    // A name of the docs' table: its constant when one holds its number, else the docs' name.
    const SPackNamedNumber docs = type == 7 ? OtherEventOfDocsName(wanted) : SPackNamedNumber{};
    if (docs.number < 0)
        return {};
    const BuiltinConstant* row = ConstantOfNumber(range, docs.number);
    return row != nullptr ? Named(*row) : docs;
}

SPackNamedNumber Pack_KeyNearestName(const std::string& name)
{
    std::vector<std::string> constants;
    const SConstantRange keys = KeyConstants();
    for (const BuiltinConstant* row = keys.begin; row != keys.end; ++row)
        constants.push_back(KeyWord(row->name));
    std::vector<std::string> names = constants;
    AddTableNames(names, kKeyTableNames, KeyWord);
    const std::string likely = LikelyName(KeyWord(name), constants, names);
    return likely.empty() ? SPackNamedNumber{} : Pack_KeyOfName(likely);
}

SPackNamedNumber Pack_EventSubtypeNearestName(int type, const std::string& name)
{
    // Each constant's name and each of its first words ("left" of "left_button"), as they are
    // looked for.
    std::vector<std::string> constants;
    const SConstantRange range = SubtypeConstants(type);
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        const std::string word = EventWord(row->name);
        for (size_t end = word.find('_'); end != std::string::npos; end = word.find('_', end + 1))
            constants.push_back(word.substr(0, end));
        constants.push_back(word);
    }
    std::vector<std::string> names = constants;
    if (type == 7)
        AddTableNames(names, kOtherEventNames, EventWord);
    const std::string likely = LikelyName(EventWord(name), constants, names);
    return likely.empty() ? SPackNamedNumber{} : Pack_EventSubtypeOfName(type, likely);
}

SPackNamedNumber Pack_GlobalMouseEvent(const SPackNamedNumber& over)
{
    const std::string prefix = "ev_";
    if (over.constant.rfind(prefix, 0) != 0 || over.constant.rfind("ev_global_", 0) == 0)
        return {};
    const std::string global = "ev_global_" + over.constant.substr(prefix.size());
    const SPackNamedNumber found = Pack_EventSubtypeOfName(6, global);
    return found.constant == global ? found : SPackNamedNumber{};
}

}  // namespace packgame
