/*
 * Fills g_GameOptions and a list of named constants from the "OPTN" chunk, and serves the
 * constants by position. Option_Load checks that the payload lies in the game image and passes it
 * on as an offset to Option_Read, which runs three tables of offsets and member pointers over it
 * and then reads the constants. A word the payload does not hold leaves its field as it was, so
 * Option_SetDefaults has to come first if such fields are to have known values. Each read replaces
 * the constants of the one before.
 */
#include "Option/Option_Main.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Constant.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_ShownText.h"

GameOptions g_GameOptions;

namespace {

// A flag word is stored as 1 for any non-zero value.
struct FlagField {
    // Bytes from the start of the payload, not of the image.
    uint32_t offset;
    uint8_t GameOptions::*field;
};
struct IntField {
    uint32_t offset;
    int32_t GameOptions::*field;
};
struct WordField {
    uint32_t offset;
    uint32_t GameOptions::*field;
};

// Offsets missing here are in the two tables below (20 in kInts, 32 in kWords), except 96, 100 and
// 120, which are not read.
constexpr FlagField kFlags[] = {
    {0, &GameOptions::startFullscreen},
    {4, &GameOptions::flag04},
    {8, &GameOptions::newAudio},
    {12, &GameOptions::flag12},
    {16, &GameOptions::showCursor},
    {24, &GameOptions::flag24},
    {28, &GameOptions::flag28},
    {36, &GameOptions::setDisplayMode},
    {52, &GameOptions::flag52},
    {60, &GameOptions::altEnterToggles},
    {64, &GameOptions::flag64},
    {68, &GameOptions::flag68},
    {72, &GameOptions::flag72},
    {76, &GameOptions::flag76},
    {80, &GameOptions::flag80},
    {88, &GameOptions::freezeWhenInactive},
    {92, &GameOptions::flag92},
    {108, &GameOptions::flag108},
    {112, &GameOptions::flag112},
    {116, &GameOptions::flag116},
    {124, &GameOptions::flag124},
    {128, &GameOptions::abortOnAllErrors},
    {132, &GameOptions::reportUnsetVariables},
};
constexpr IntField kInts[] = {
    {20, &GameOptions::value20},       {40, &GameOptions::colourDepthCode}, {44, &GameOptions::resolutionCode},
    {48, &GameOptions::frequencyCode}, {56, &GameOptions::value56},         {84, &GameOptions::value84},
};
constexpr WordField kWords[] = {
    {32, &GameOptions::windowColour},
    {104, &GameOptions::offset104},
};
constexpr uint32_t kVersionFlagOffset = 136;
// Only the flag at 136 depends on the layout version; the constant count stays at 140 for every
// version.
constexpr uint8_t kVersionFlagFrom = 5;
constexpr uint32_t kConstantCountOffset = 140;
constexpr uint32_t kConstantsOffset = 144;
constexpr uint32_t kConstantSize = 8;

struct OptionConstant {
    std::string name;
    std::string value;
    // Keeps a constant without a value apart from one whose value is the empty text, which the
    // string alone could not do.
    bool hasValue = false;
};

std::vector<OptionConstant> s_constants;

// The decimal value of a version text, limited to the int range.
int32_t VersionNumber(const char* text)
{
    // Parsing stops at the first character that is not a digit: "2.1" gives 2 and "abc" gives 0.
    // "3000000000" is limited to 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

// Reads the payload word at `offset` when the payload holds it.
bool PayloadWord(const CImageReader& reader, uint64_t payloadOffset, uint64_t size, uint32_t offset, uint32_t* value)
{
    // The sum is taken in 64 bits so it cannot wrap. A payload of 136 bytes holds the word at 132
    // but not the one at 136. On false, `value` is untouched.
    if (static_cast<uint64_t>(offset) + 4 > size || !reader.Fits(payloadOffset + offset, 4))
        return false;
    *value = reader.U32At(static_cast<size_t>(payloadOffset + offset));
    return true;
}

bool ReadConstants(CImageReader& reader, uint64_t payloadOffset, uint64_t size)
{
    uint32_t count = 0;
    // A payload that ends before the count simply has no constants; that is not an error.
    if (!PayloadWord(reader, payloadOffset, size, kConstantCountOffset, &count))
        return true;
    // The count word at 140 was read, so size is at least 144 and this cannot go below zero. A
    // size of 160 leaves 16 bytes, room for two constants.
    const uint64_t room = size - kConstantsOffset;
    if (count > room / kConstantSize)
        return reader.Fail("constant count %u does not fit the %llu bytes left", count,
                           static_cast<unsigned long long>(room));

    // Comes after the count check, so a damaged count cannot ask for more memory than the payload
    // justifies.
    s_constants.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        // Entry 2 starts at 144 + 2 * 8 = 160 in the payload. Its first word refers to the name,
        // the second to the value, and the count check keeps both inside the payload.
        const uint64_t entry = payloadOffset + kConstantsOffset + static_cast<uint64_t>(i) * kConstantSize;
        const char* name = nullptr;
        const char* value = nullptr;
        if (!reader.String(reader.U32At(static_cast<size_t>(entry)), &name, "constant name") ||
            !reader.String(reader.U32At(static_cast<size_t>(entry + 4)), &value, "constant value"))
            return false;
        // A constant without a name could never be used: it is left out.
        if (name == nullptr)
            continue;
        // A name the start could not define ends the load here, before anything runs or is made.
        if (!Code_Constant_TakesName(name))
            return reader.Fail("the constant name %s is not a name (letters, digits and _, not starting with a digit)",
                               Support_ShownText(name).c_str());
        OptionConstant constant;
        constant.name = name;
        constant.hasValue = value != nullptr;
        if (value != nullptr)
            constant.value = value;
        // The two version constants are also copied into the options, and stay in the list like
        // the others. The names must match exactly; of duplicates the last one counts.
        if (value != nullptr) {
            if (constant.name == "VersionMajor")
                g_GameOptions.versionMajor = VersionNumber(value);
            else if (constant.name == "VersionMinor")
                g_GameOptions.versionMinor = VersionNumber(value);
        }
        // Moves the strings away, so the name tests have to stand before it. Skipped entries leave
        // no gap: positions in the list can be lower than entry numbers in the chunk.
        s_constants.push_back(std::move(constant));
    }
    return true;
}

}  // namespace

void Option_SetDefaults()
{
    g_GameOptions = GameOptions{};
    // The window keeps its own colour setting, so it is passed on whenever the options are
    // replaced.
    GR_Window_SetColour(g_GameOptions.windowColour);
    Option_ClearConstantTables();
}

// False only when the constants are refused. The options are already set by then, and constants
// read before the bad entry stay listed.
bool Option_Read(CImageReader& reader, uint64_t payloadOffset, uint64_t size, uint8_t version)
{
    GameOptions& o = g_GameOptions;
    uint32_t word = 0;
    for (const FlagField& f : kFlags) {
        if (PayloadWord(reader, payloadOffset, size, f.offset, &word))
            o.*f.field = word != 0 ? 1 : 0;
    }
    for (const IntField& f : kInts) {
        // The bits are kept, so a stored 0xFFFFFFFF becomes -1.
        if (PayloadWord(reader, payloadOffset, size, f.offset, &word))
            o.*f.field = static_cast<int32_t>(word);
    }
    for (const WordField& f : kWords) {
        if (PayloadWord(reader, payloadOffset, size, f.offset, &word))
            o.*f.field = word;
    }
    if (version >= kVersionFlagFrom && PayloadWord(reader, payloadOffset, size, kVersionFlagOffset, &word))
        o.flag136 = word != 0 ? 1 : 0;
    // Has to follow the flag table, which would otherwise set startFullscreen again from the
    // payload.
    if (g_Options.forceWindowed)
        o.startFullscreen = 0;
    GR_Window_SetColour(o.windowColour);

    Option_ClearConstantTables();
    const bool read = ReadConstants(reader, payloadOffset, size);
    // Takes the reader off the last constant, after a failure too, so a later message does not
    // name that entry.
    reader.SetEntry(-1);
    return read;
}

bool Option_Load(uint8_t* payload, size_t size, uint8_t* image)
{
    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(ChunkId("OPTN"));
    // The payload is compared with the base before the subtraction, since a negative difference
    // would turn into a huge unsigned offset.
    if (image != reader.Base() || payload < reader.Base() ||
        !reader.Fits(static_cast<uint64_t>(payload - reader.Base()), size))
        return reader.Fail("the options lie outside the game data");
    return Option_Read(reader, static_cast<uint64_t>(payload - reader.Base()), size, g_RunnerImage.version);
}

int32_t Option_ConstantCount()
{
    return static_cast<int32_t>(s_constants.size());
}

// The text stays valid until the constants are cleared, which Option_SetDefaults and Option_Read
// both do.
const char* Option_ConstantName(int32_t index)
{
    if (index < 0 || index >= Option_ConstantCount())
        return nullptr;
    return s_constants[static_cast<size_t>(index)].name.c_str();
}

const char* Option_ConstantValue(int32_t index)
{
    if (index < 0 || index >= Option_ConstantCount())
        return nullptr;
    const OptionConstant& constant = s_constants[static_cast<size_t>(index)];
    // Here nullptr means a constant without a value, the same answer as for an index out of range;
    // an empty value gives "".
    return constant.hasValue ? constant.value.c_str() : nullptr;
}

void Option_ClearConstantTables()
{
    // Swapping with an empty vector gives the memory back as well, where clear() would keep the
    // capacity.
    std::vector<OptionConstant>().swap(s_constants);
}
