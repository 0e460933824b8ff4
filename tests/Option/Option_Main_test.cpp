/*
 * Checks how the options chunk of a game file becomes g_GameOptions and the list of game
 * constants. OptionImage builds a small image in memory, with a header, a payload of fixed words
 * and constant slots, then the texts those slots point to, and passes it to Option_Read. The
 * fixture puts the global options back to their defaults around each test, because a read changes
 * them in place. The cases cover defaults, field offsets, short payloads, layout versions,
 * constants and refused input, and the last one goes through Option_Load and the current game
 * image.
 */
#include "Option/Option_Main.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// The payload follows a four-byte tag and a four-byte size.
constexpr uint32_t kPayloadOffset = 8;
// The last fixed word, at 140, is the number of constants, so the first constant slot starts at
// 144.
constexpr uint32_t kFixedSize = 144;

// An image holding an options payload at offset 8, then the strings its constants name.
class OptionImage {
public:
    // All payload words start as 0, so a test sets only those it cares about. The rest are read as
    // zeros, not left at their defaults.
    explicit OptionImage(uint32_t payloadSize = kFixedSize) : m_payloadSize(payloadSize)
    {
        m_bytes.assign(kPayloadOffset + payloadSize, 0);
        std::memcpy(m_bytes.data(), "OPTN", 4);
        std::memcpy(m_bytes.data() + 4, &payloadSize, 4);
    }
    // The offset counts from the payload, not from the image. There is no bounds check: the caller
    // must keep payloadOffset + 4 within the payload.
    void SetWord(uint32_t payloadOffset, uint32_t value)
    {
        std::memcpy(m_bytes.data() + kPayloadOffset + payloadOffset, &value, 4);
    }
    // Appends a counted, zero-terminated text and answers its image offset.
    uint32_t AddString(const std::string& text)
    {
        const auto length = static_cast<uint32_t>(text.size());
        m_bytes.resize(m_bytes.size() + 4);
        std::memcpy(m_bytes.data() + m_bytes.size() - 4, &length, 4);
        // Taken after the length word, so the offset names the first character and the length lies
        // 4 bytes before it. With one constant slot the image has 160 bytes; a first text "A" then
        // gets offset 164, and the next one 170.
        const auto offset = static_cast<uint32_t>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return offset;
    }
    // Payload of 144 bytes plus `count` constant slots, written after the fixed fields.
    static OptionImage WithConstants(uint32_t count) { return OptionImage(kFixedSize + 8 * count); }
    // Both values are image offsets from AddString, or 0 for none. Index must be below the count
    // given to WithConstants.
    void SetConstant(uint32_t index, uint32_t name, uint32_t value)
    {
        SetWord(kFixedSize + 8 * index, name);
        SetWord(kFixedSize + 8 * index + 4, value);
    }
    bool Read(uint8_t version = 13)
    {
        // The size given to Option_Read is the payload's alone, while the reader covers the whole
        // image. Texts therefore lie outside the payload but still inside the image.
        CImageReader reader(m_bytes.data(), m_bytes.size());
        reader.SetChunk(ChunkId("OPTN"));
        return Option_Read(reader, kPayloadOffset, m_payloadSize, version);
    }
    // Direct access for tests that cut the image or need its address. AddString may move the
    // storage, so a pointer taken from here holds only until the next call of it.
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_payloadSize;
};

class OptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A forced window clears the full-screen option during a read, so the setting is put aside
        // and switched off to keep the field tests independent of it.
        m_forceWindowed = g_Options.forceWindowed;
        g_Options.forceWindowed = 0;
        Option_SetDefaults();
    }
    void TearDown() override
    {
        g_Options.forceWindowed = m_forceWindowed;
        Option_SetDefaults();
    }
    uint8_t m_forceWindowed = 0;
};

TEST_F(OptionTest, DefaultsHoldWithoutTheChunk)
{
    // Moves some fields off their defaults and then reads a chunk with one constant, so that the
    // reset below has something to undo.
    g_GameOptions.showCursor = 0;
    g_GameOptions.newAudio = 1;
    g_GameOptions.windowColour = 5;
    g_GameOptions.versionMajor = 3;
    OptionImage image = OptionImage::WithConstants(1);
    image.SetConstant(0, image.AddString("A"), image.AddString("1"));
    image.SetWord(140, 1);
    ASSERT_TRUE(image.Read());
    ASSERT_EQ(Option_ConstantCount(), 1);

    Option_SetDefaults();
    const GameOptions& o = g_GameOptions;
    EXPECT_EQ(o.showCursor, 1);
    EXPECT_EQ(o.altEnterToggles, 1);
    EXPECT_EQ(o.windowColour, 0xFFFFFFu);
    // The window colour is also held by the graphics side, and the reset has to reach both.
    EXPECT_EQ(GR_Window_GetColour(), 0xFFFFFFu);
    EXPECT_EQ(o.newAudio, 0);  // a previous game's audio engine does not carry over
    EXPECT_EQ(o.value20, 100);
    EXPECT_EQ(o.flag112, 255);
    // The AND is 1 only if each of the seven flags has its low bit set; a single 0 makes it 0.
    EXPECT_EQ(o.flag64 & o.flag68 & o.flag72 & o.flag76 & o.flag80 & o.flag92 & o.flag116, 1);
    EXPECT_EQ(o.reportUnsetVariables, 0);
    EXPECT_EQ(o.abortOnAllErrors, 0);
    EXPECT_EQ(o.versionMajor, 0);
    EXPECT_EQ(Option_ConstantCount(), 0);
    EXPECT_EQ(Option_ConstantName(0), nullptr);
}

// One row of the field table: the word to write, where, and what to expect. The 64-bit type holds
// signed and unsigned 32-bit fields alike without changing their value.
struct FieldCase {
    uint32_t offset;
    uint32_t written;
    int64_t expected;  // what the field holds after the read
    int64_t (*field)(const GameOptions&);
};

// The fields have different types, so one member-pointer type could not name them all. A lambda
// without captures converts to the plain function pointer in FieldCase.
#define OPTION_FIELD(name) [](const GameOptions& o) { return static_cast<int64_t>(o.name); }

// Every field at its offset; flags store 1 for any non-zero word and 0 for 0.
TEST_F(OptionTest, EveryFieldIsReadFromItsOffset)
{
    // Fields whose default is not 0, such as showCursor, are given a different word so that a
    // skipped read shows. 0x80000000 must still give 1, which a cut to the low byte would turn
    // into 0, and 0xFFFFFFFE must come back as -2.
    const FieldCase cases[] = {
        {0, 9, 1, OPTION_FIELD(startFullscreen)},
        {4, 2, 1, OPTION_FIELD(flag04)},
        {8, 0x80000000u, 1, OPTION_FIELD(newAudio)},
        {12, 1, 1, OPTION_FIELD(flag12)},
        {16, 0, 0, OPTION_FIELD(showCursor)},
        {20, 0xFFFFFFFEu, -2, OPTION_FIELD(value20)},
        {24, 3, 1, OPTION_FIELD(flag24)},
        {28, 4, 1, OPTION_FIELD(flag28)},
        {32, 0x00FF8040u, 0x00FF8040, OPTION_FIELD(windowColour)},
        {36, 5, 1, OPTION_FIELD(setDisplayMode)},
        {40, 2, 2, OPTION_FIELD(colourDepthCode)},
        {44, 6, 6, OPTION_FIELD(resolutionCode)},
        {48, 5, 5, OPTION_FIELD(frequencyCode)},
        {52, 6, 1, OPTION_FIELD(flag52)},
        {56, 77, 77, OPTION_FIELD(value56)},
        {60, 0, 0, OPTION_FIELD(altEnterToggles)},
        {64, 0, 0, OPTION_FIELD(flag64)},
        {68, 0, 0, OPTION_FIELD(flag68)},
        {72, 0, 0, OPTION_FIELD(flag72)},
        {76, 0, 0, OPTION_FIELD(flag76)},
        {80, 0, 0, OPTION_FIELD(flag80)},
        {84, 1234, 1234, OPTION_FIELD(value84)},
        {88, 7, 1, OPTION_FIELD(freezeWhenInactive)},
        {92, 0, 0, OPTION_FIELD(flag92)},
        {104, 4000, 4000, OPTION_FIELD(offset104)},
        {108, 8, 1, OPTION_FIELD(flag108)},
        {112, 0, 0, OPTION_FIELD(flag112)},
        {116, 0, 0, OPTION_FIELD(flag116)},
        {124, 9, 1, OPTION_FIELD(flag124)},
        {128, 10, 1, OPTION_FIELD(abortOnAllErrors)},
        {132, 11, 1, OPTION_FIELD(reportUnsetVariables)},
        {136, 12, 1, OPTION_FIELD(flag136)},
    };
#undef OPTION_FIELD
    OptionImage image;
    // All words are set before the single read, so a field taken from a neighbour's offset can
    // show up as a wrong value.
    for (const FieldCase& c : cases)
        image.SetWord(c.offset, c.written);
    // Words that are not read.
    image.SetWord(96, 0xDEAD);
    image.SetWord(100, 0xBEEF);
    image.SetWord(120, 0xF00D);
    ASSERT_TRUE(image.Read(5));
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(c.field(g_GameOptions), c.expected);
    }
    EXPECT_EQ(GR_Window_GetColour(), 0x00FF8040u);
    EXPECT_EQ(Option_ConstantCount(), 0);
}

TEST_F(OptionTest, VersionBelowFiveIgnoresTheWordAt136)
{
    OptionImage image;
    image.SetWord(136, 1);
    // Version 4 comes first, while the flag still has its default 0. The same image read as
    // version 5 then turns it on.
    ASSERT_TRUE(image.Read(4));
    EXPECT_EQ(g_GameOptions.flag136, 0);
    ASSERT_TRUE(image.Read(5));
    EXPECT_EQ(g_GameOptions.flag136, 1);
}

TEST_F(OptionTest, InAWindowClearsTheFullScreenOption)
{
    OptionImage image;
    image.SetWord(0, 1);
    g_Options.forceWindowed = 1;
    ASSERT_TRUE(image.Read());
    EXPECT_EQ(g_GameOptions.startFullscreen, 0);
}

// A payload cut short reads the fields it holds; the others keep their defaults.
TEST_F(OptionTest, ShortPayloadKeepsTheDefaultsOfMissingFields)
{
    // The sizes fall on and around word limits: 18 cuts the word at 16 in two, 20 just holds it,
    // 140 ends before the constant count and 143 inside it.
    for (uint32_t size : {0u, 3u, 18u, 20u, 140u, 143u}) {
        SCOPED_TRACE(size);
        // Each size starts from the defaults, so a field changed by an earlier pass cannot be
        // mistaken for one read in this one.
        Option_SetDefaults();
        OptionImage image(size);
        if (size >= 20)
            image.SetWord(16, 0);
        EXPECT_TRUE(image.Read());
        EXPECT_EQ(g_GameOptions.showCursor, size >= 20 ? 0 : 1);
        // The word at 20 needs 24 bytes. Size 20 therefore leaves the default 100, while 140 and
        // 143 read the zero stored there.
        EXPECT_EQ(g_GameOptions.value20, size >= 24 ? 0 : 100);
        EXPECT_EQ(g_GameOptions.altEnterToggles, size >= 64 ? 0 : 1);
        EXPECT_EQ(Option_ConstantCount(), 0);
    }
}

TEST_F(OptionTest, ConstantsAndTheGameVersion)
{
    OptionImage image = OptionImage::WithConstants(5);
    image.SetWord(140, 5);
    image.SetConstant(0, image.AddString("VersionMajor"), image.AddString("2"));
    image.SetConstant(1, image.AddString("versionminor"), image.AddString("9"));
    // A slot with name offset 0 is left out and the list closes up: slots 0, 1, 3 and 4 become
    // constants 0 to 3.
    image.SetConstant(2, 0, image.AddString("nameless"));
    image.SetConstant(3, image.AddString("VersionMinor"), image.AddString("17abc"));
    image.SetConstant(4, image.AddString("NoValue"), 0);
    ASSERT_TRUE(image.Read());
    EXPECT_EQ(g_GameOptions.versionMajor, 2);
    // Comes from "17abc" in slot 3, of which the leading digits count, and not from the 9 in slot
    // 1.
    EXPECT_EQ(g_GameOptions.versionMinor, 17);
    ASSERT_EQ(Option_ConstantCount(), 4);
    EXPECT_STREQ(Option_ConstantName(0), "VersionMajor");
    EXPECT_STREQ(Option_ConstantValue(0), "2");
    EXPECT_STREQ(Option_ConstantName(1), "versionminor");
    EXPECT_STREQ(Option_ConstantName(2), "VersionMinor");
    EXPECT_STREQ(Option_ConstantName(3), "NoValue");
    // A value offset of 0 keeps the constant but gives it a null value, so callers must be ready
    // for null.
    EXPECT_EQ(Option_ConstantValue(3), nullptr);
    // With four constants, index 4 is the first one past the list; it and negative indices answer
    // null.
    EXPECT_EQ(Option_ConstantName(4), nullptr);
    EXPECT_EQ(Option_ConstantName(-1), nullptr);

    // A second read replaces the list.
    OptionImage none;
    ASSERT_TRUE(none.Read());
    EXPECT_EQ(Option_ConstantCount(), 0);
}

TEST_F(OptionTest, VersionTextsOutsideTheIntRangeAreLimited)
{
    OptionImage image = OptionImage::WithConstants(2);
    image.SetWord(140, 2);
    // This text is too large even for 64 bits, while the negative one below fits 64 bits but not
    // 32. Both must stop at the nearest int limit and not wrap.
    image.SetConstant(0, image.AddString("VersionMajor"), image.AddString("99999999999999999999"));
    image.SetConstant(1, image.AddString("VersionMinor"), image.AddString("-99999999999"));
    ASSERT_TRUE(image.Read());
    EXPECT_EQ(g_GameOptions.versionMajor, INT32_MAX);
    EXPECT_EQ(g_GameOptions.versionMinor, INT32_MIN);
}

// Counts that do not fit the chunk, and texts that do not lie in the image, refuse the chunk
// without reading outside it.
TEST_F(OptionTest, HostileConstantListsAreRefused)
{
    struct Case {
        uint32_t slots;
        uint32_t count;
        bool accepted;
    };
    // Slots take 8 bytes each. In 32 bits 0x20000000 * 8 wraps to 0 and 0x80000001 * 8 wraps to 8,
    // just the size of the one slot present, so a check on the wrapped product would accept both.
    for (const Case& c : {Case{2, 2, true}, Case{2, 3, false}, Case{0, 0xFFFFFFFFu, false}, Case{0, 0x20000000u, false},
                          Case{1, 0x80000001u, false}}) {
        SCOPED_TRACE(c.count);
        OptionImage image = OptionImage::WithConstants(c.slots);
        image.SetWord(140, c.count);
        for (uint32_t i = 0; i < c.slots; ++i)
            image.SetConstant(i, image.AddString("C" + std::to_string(i)), image.AddString("1"));
        EXPECT_EQ(image.Read(), c.accepted);
        // A refused chunk leaves no constants behind, not even those whose slots were sound.
        EXPECT_EQ(Option_ConstantCount(), c.accepted ? static_cast<int32_t>(c.count) : 0);
    }
}

TEST_F(OptionTest, ConstantTextsOutsideTheImageAreRefused)
{
    {
        OptionImage image = OptionImage::WithConstants(1);
        image.SetWord(140, 1);
        image.SetConstant(0, 0x7FFFFFF0u, 0);
        EXPECT_FALSE(image.Read());
    }
    {
        // A text that runs to the end of the image without its terminator.
        OptionImage image = OptionImage::WithConstants(1);
        image.SetWord(140, 1);
        const uint32_t name = image.AddString("ok");
        // Added in its own statement so that it is surely the last text: the order in which
        // function arguments are evaluated is not fixed, and pop_back must remove the zero that
        // ends "Value".
        const uint32_t value = image.AddString("Value");
        image.Bytes().pop_back();
        image.SetConstant(0, name, value);
        EXPECT_FALSE(image.Read());
    }
    EXPECT_EQ(Option_ConstantCount(), 0);
}

// The chunk reader of the main pass reads from the current game data image with its version.
TEST_F(OptionTest, ChunkReaderUsesTheCurrentImage)
{
    // The current image is global, so it is copied here and put back at the end. The checks
    // between are all EXPECT, so a failed one does not skip the restoring line.
    const RunnerImage saved = g_RunnerImage;
    OptionImage image;
    image.SetWord(136, 1);
    image.SetWord(88, 1);
    // Taken after the image is complete, since the pointers stored below must stay valid for each
    // load.
    uint8_t* base = image.Bytes().data();
    g_RunnerImage.base = base;
    g_RunnerImage.end = base + image.Bytes().size();
    // Option_Load has no version parameter. The word at 136 is set, so flag136 staying 0 shows
    // that version 4 came from here.
    g_RunnerImage.version = 4;
    EXPECT_TRUE(Option_Load(base + kPayloadOffset, kFixedSize, base));
    EXPECT_EQ(g_GameOptions.freezeWhenInactive, 1);
    EXPECT_EQ(g_GameOptions.flag136, 0);
    // A payload that does not lie in the image is refused.
    EXPECT_FALSE(Option_Load(base + kPayloadOffset, kFixedSize + 1, base));
    // With no current image there is nothing to read from, and the same call that succeeded above
    // must be refused.
    g_RunnerImage.base = nullptr;
    g_RunnerImage.end = nullptr;
    EXPECT_FALSE(Option_Load(base + kPayloadOffset, kFixedSize, base));
    g_RunnerImage = saved;
}

}  // namespace
