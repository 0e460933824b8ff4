#include "packgame/Pack_EventNames.h"

#include <cctype>
#include <cmath>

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
    return {};
}

}  // namespace packgame
