#include "packgame/Pack_EventNames.h"

#include <cctype>
#include <cmath>
#include <string>

#include "Code/Code_ConstantTable.h"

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
    std::string text;
    for (const char c : lower) {
        if (std::string(dropped).find(c) != std::string::npos)
            continue;
        text += std::string(joined).find(c) != std::string::npos ? '_' : c;
    }
    return text;
}

SPackNamedNumber Named(const BuiltinConstant& row)
{
    return {row.name, static_cast<int>(std::lround(row.value))};
}

// The other events as docs/events.md names them where the name is not that of an ev_ constant:
// `name` alone, or followed by a number from 0 to `last` that counts on from `first`.
struct SOtherEventName {
    const char* name;
    int first;
    int last;  // -1: no number follows
};
const SOtherEventName kOtherEventNames[] = {
    {"outside_room", 0, -1},  {"intersect_boundary", 1, -1}, {"user_defined_", 10, 15},
    {"outside_view_", 40, 7}, {"boundary_view_", 50, 7},     {"animation_update", 58, -1},
};

// The number of an other event named as the docs name it; -1 for none.
int OtherEventOfDocsName(const std::string& wanted)
{
    for (const auto& entry : kOtherEventNames) {
        const std::string name = entry.name;
        if (entry.last < 0 && wanted == name)
            return entry.first;
        if (entry.last < 0 || wanted.rfind(name, 0) != 0)
            continue;
        const std::string digits = wanted.substr(name.size());
        if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int n = std::stoi(digits);
        if (n <= entry.last)
            return entry.first + n;
    }
    return -1;
}

}  // namespace

SPackNamedNumber Pack_KeyOfName(const std::string& name)
{
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return {std::string(1, letter), static_cast<int>(letter)};
    }
    const std::string wanted = Normalised(name, "vk_", " _-", "");
    const BuiltinConstant* table = Code_Constant_BuiltinTable();
    for (const BuiltinConstant* row = table; row != table + CODE_BUILTIN_CONSTANT_COUNT; ++row) {
        const std::string constant = row->name;
        if (constant.rfind("vk_", 0) == 0 && !wanted.empty() && constant.substr(3) == wanted)
            return Named(*row);
    }
    return {};
}

SPackNamedNumber Pack_EventSubtypeOfName(int type, const std::string& name)
{
    // The subtypes of each type stand together in the table, in the order of their numbers.
    const SConstantRange range = type == 6   ? RangeOf("ev_left_button", "ev_mouse_wheel_down")
                                 : type == 7 ? RangeOf("ev_outside", "ev_close_button")
                                             : SConstantRange{};
    const std::string wanted = Normalised(name, "ev_", "", " -");
    if (wanted.empty())
        return {};
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        if (std::string(row->name).substr(3) == wanted)
            return Named(*row);
    }
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        if (std::string(row->name).rfind("ev_" + wanted + "_", 0) == 0)
            return Named(*row);
    }
    // A name of the docs' table: its constant when one holds its number, else the name itself.
    const int number = type == 7 ? OtherEventOfDocsName(wanted) : -1;
    if (number < 0)
        return {};
    for (const BuiltinConstant* row = range.begin; row != range.end; ++row) {
        if (std::lround(row->value) == number)
            return Named(*row);
    }
    return {wanted, number};
}

}  // namespace packgame
