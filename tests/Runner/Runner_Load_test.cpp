/*
 * Loads small built images and checks the two passes over them: the header pass takes in the
 * general information, strings and shader count, and the main pass walks the chunks in file order.
 * Many checks read the log, since Load keeps the printed text in m_output and Printed looks in it;
 * other results land in the globals g_RunnerImage, g_GameInfo and g_Options. The damage tests feed
 * in broken images, made by overwriting or cutting a valid one or by building a bad one.
 */
#include <functional>

#include "Extension/Extension_Main.h"
#include "Runner/LoaderTestSupport.h"

namespace {

// Position of `text` in `output` at or after `from`; npos when absent.
size_t Find(const std::string& output, const std::string& text, size_t from = 0)
{
    // A search that starts at npos finds nothing, so a line missing from a chain of calls, or out
    // of order, makes every later result npos and checking the last one is enough.
    return output.find(text, from);
}

TEST_F(LoaderTest, ValidImageDispatchesEveryChunkInFileOrder)
{
    const std::vector<uint8_t> bytes = SmallImage();
    ASSERT_TRUE(Load(bytes)) << m_output;

    // Header pass.
    const size_t header = Find(m_output, "Get Header Information\n");
    const size_t registered = Find(m_output, "InitCVLFunctions\n", header);
    const size_t strings = Find(m_output, "ID_STRG\n", registered);
    EXPECT_NE(strings, std::string::npos) << m_output;
    // Main pass: every chunk in order with its payload size.
    const size_t reset = Find(m_output, "initialise everything!\n", strings);
    const size_t gen = Find(m_output, "Process Chunk: GEN8   140\n", reset);
    const size_t optn = Find(m_output, "Process Chunk: OPTN   16\n", gen);
    const size_t strg = Find(m_output, "Process Chunk: STRG   ", optn);
    EXPECT_NE(strg, std::string::npos) << m_output;
    EXPECT_FALSE(Printed("unknown Chunk")) << m_output;

    EXPECT_EQ(g_RunnerImage.formatGeneration, RUNNER_FORMAT_800);
    EXPECT_EQ(g_RunnerImage.stringCount, 3u);
    EXPECT_STREQ(Runner_GetString(0), "Shown Name");
    EXPECT_STREQ(Runner_GetString(2), "TestGame");
    EXPECT_EQ(Runner_GetString(3), nullptr);
    EXPECT_EQ(Runner_GetString(-1), nullptr);
}

TEST_F(LoaderTest, OldGeneralChunkSetsGeneration700InTheMainPass)
{
    ImageBuilder b;
    // The description is the default one, so only the chunk name passed here asks for the older
    // generation.
    WriteGeneral(b, GeneralDesc{}, "GEN7");
    b.Strings();
    ASSERT_TRUE(Load(b.Finish())) << m_output;
    EXPECT_EQ(g_RunnerImage.formatGeneration, RUNNER_FORMAT_700);
    EXPECT_EQ(g_GameInfo.name, "TestGame");
}

// Every layout version: which fields are read and where the room order lies.
struct VersionCase {
    uint8_t version;
    bool window;      // v >= 8
    bool value64;     // v >= 11
    bool optionBits;  // v >= 12
    bool steamAppId;  // v >= 13
    // Versions above 13 are capped: 14 and 200 are kept as 13 and read with its fields.
    uint8_t readAs;   // the version kept
};

class GeneralVersionTest : public LoaderTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(GeneralVersionTest, FieldsPresentOrDefaulted)
{
    const VersionCase c = GetParam();
    GeneralDesc g;
    g.version = c.version;
    // Set for every version, though an older layout has no place for them and falls back to
    // defaults, such as flags of 2 and a window of 800 by 480 for version 7.
    g.flags = 0x2042;
    g.steamAppId = 480;
    if (c.version < 8)
        g.rooms = {};  // the room order would lie over the game name's offset
    ASSERT_TRUE(Load(SmallImage(g))) << m_output;

    EXPECT_EQ(g_RunnerImage.version, c.readAs);
    EXPECT_EQ(g_GameInfo.name, "TestGame");
    EXPECT_EQ(g_GameInfo.displayName, "Shown Name");
    EXPECT_EQ(g_GameInfo.configName, "Default");
    EXPECT_EQ(g_GameInfo.gameId, 4242u);
    EXPECT_EQ(g_GameInfo.debugger, 0);
    EXPECT_EQ(g_GameInfo.lastInstanceId, 100500);
    EXPECT_EQ(g_GameInfo.lastTileId, 10000123);
    EXPECT_EQ(g_GameInfo.windowWidth, c.window ? 1024 : 800);
    EXPECT_EQ(g_GameInfo.windowHeight, c.window ? 768 : 480);
    EXPECT_EQ(g_GameInfo.flags, c.window ? 0x2042u : 2u);
    // The application surface takes the window's size, also when that size is the default.
    EXPECT_EQ(g_GameInfo.appSurfaceWidth, g_GameInfo.windowWidth);
    EXPECT_EQ(g_GameInfo.appSurfaceHeight, g_GameInfo.windowHeight);
    EXPECT_EQ(g_GameInfo.value64, c.value64 ? 0x1122334455667788ull : 0u);
    // A missing option field means every bit set, unlike value64 and steamAppId, which fall back
    // to 0.
    EXPECT_EQ(g_GameInfo.optionBits, c.optionBits ? 0x5u : ~0ull);
    EXPECT_EQ(g_GameInfo.steamAppId, c.steamAppId ? 480u : 0u);
    EXPECT_EQ(g_GameInfo.roomOrder, g.rooms);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, GeneralVersionTest,
    ::testing::Values(VersionCase{7, false, false, false, false, 7}, VersionCase{8, true, false, false, false, 8},
                      VersionCase{9, true, false, false, false, 9}, VersionCase{10, true, false, false, false, 10},
                      VersionCase{11, true, true, false, false, 11}, VersionCase{12, true, true, true, false, 12},
                      VersionCase{13, true, true, true, true, 13}, VersionCase{14, true, true, true, true, 13},
                      VersionCase{200, true, true, true, true, 13}));

TEST_F(LoaderTest, RestrictedExternalsFlagSetsTheOption)
{
    // Cleared first, so that the 1 below can come only from the flag in the file.
    g_Options.restrictedExternals = 0;
    GeneralDesc g;
    g.flags = 0x1000;
    ASSERT_TRUE(Load(SmallImage(g))) << m_output;
    EXPECT_EQ(g_Options.restrictedExternals, 1);
}

// "-inawindow" drops the full-screen start from the flags the window and the device read, and
// only that bit; without it the flags stay as the file gives them.
TEST_F(LoaderTest, InAWindowDropsOnlyTheFullScreenStart)
{
    // The destructor puts the option back however the test ends, also when a failed ASSERT returns
    // early from the loop.
    const struct KeepForceWindowed {
        uint8_t saved = g_Options.forceWindowed;
        ~KeepForceWindowed() { g_Options.forceWindowed = saved; }
    } keep;
    // Bit 0 is the full-screen start: 0x63 becomes 0x62 when the option is on, and 0x62 has
    // nothing to drop.
    const struct {
        uint32_t flags;
        uint8_t inAWindow;
        uint32_t kept;
    } cases[] = {{0x63, 0, 0x63}, {0x63, 1, 0x62}, {0x62, 1, 0x62}, {0x01, 1, 0x00}};
    for (const auto& c : cases) {
        // A uint8_t would be streamed as a character, so it is turned into an int to print as 0 or
        // 1.
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " -inawindow " << int{c.inAWindow});
        g_Options.forceWindowed = c.inAWindow;
        GeneralDesc g;
        g.flags = c.flags;
        ASSERT_TRUE(Load(SmallImage(g))) << m_output;
        EXPECT_EQ(g_GameInfo.flags, c.kept);
    }
}

TEST_F(LoaderTest, UnknownChunkFailsTheLoadAfterTheOtherChunksAreRead)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Chunk("ABCD", {1, 2, 3, 4});
    b.Chunk("OPTN", std::vector<uint8_t>(16, 0));
    b.Strings();
    EXPECT_FALSE(Load(b.Finish()));
    // The printed number is the four letters read as a little-endian word: 0x44434241 is
    // 1145258561.
    EXPECT_TRUE(Printed("unknown Chunk ABCD:1145258561\n")) << m_output;
    EXPECT_TRUE(Printed("Process Chunk: OPTN   16\n")) << m_output;
}

TEST_F(LoaderTest, EmptyChunksAreSkippedSilently)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    // With no payload, even an id the loader does not know is logged with size 0 and passed over;
    // TXTR likewise is not refused for lacking a count.
    b.Chunk("ABCD");
    b.Chunk("TXTR");
    b.Strings();
    EXPECT_TRUE(Load(b.Finish())) << m_output;
    EXPECT_TRUE(Printed("Process Chunk: ABCD   0\n")) << m_output;
    EXPECT_FALSE(Printed("unknown Chunk")) << m_output;
}

TEST_F(LoaderTest, AnExtensionChunkWithoutPackagesIsRead)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    // Four bytes keep the chunk from counting as empty, so it is not passed over the way a chunk
    // of size 0 is.
    b.Chunk("EXTN", {0, 0, 0, 0});
    b.Strings();
    EXPECT_TRUE(Load(b.Finish())) << m_output;
    EXPECT_FALSE(Printed("Chunk EXTN is not read yet")) << m_output;
    EXPECT_TRUE(Extension_Packages().empty());
}

// Damaged images: each is refused with a line naming what is wrong.
struct DamageCase {
    const char* name;
    // Holds a function instead of bytes, so that an image is built when its test runs and not
    // while the cases are being registered.
    std::function<std::vector<uint8_t>()> make;
    const char* message;
};

std::vector<uint8_t> SwappedImage()
{
    std::vector<uint8_t> bytes = SmallImage();
    // Reversing each word turns FORM into MROF, as a file written in the other byte order would
    // begin. A rest of fewer than four bytes stays as it is.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    return bytes;
}

// A game name whose text runs to the last byte of the file without a terminator.
std::vector<uint8_t> UnterminatedName()
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Strings();
    b.Chunk("DAFL", {'a', 'b', 'c'});
    std::vector<uint8_t> bytes = b.Finish();
    // Offset 40 in GEN8 holds the game name's offset; it is pointed at the 'a', three bytes before
    // the end, and no zero follows it.
    return WithWord(bytes, PayloadOf(bytes, "GEN8") + 40, static_cast<uint32_t>(bytes.size() - 3));
}

std::vector<uint8_t> ImageWithChunk(const char* id, const std::vector<uint8_t>& payload)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Strings();
    // The chunk goes last, behind valid general information and strings, so the load gets as far
    // as reading it.
    b.Chunk(id, payload);
    return b.Finish();
}

class DamagedImageTest : public LoaderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedImageTest, IsRefused)
{
    EXPECT_FALSE(Load(GetParam().make()));
    EXPECT_TRUE(Printed(GetParam().message)) << m_output;
}

// A 32-bit product of count and entry size would miss the damage in the string list: 0x40000000
// entries of 4 bytes come to 2^32, which wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedImageTest,
    ::testing::Values(
        DamageCase{"Empty", [] { return std::vector<uint8_t>(); }, "too few for a container"},
        DamageCase{"FormOnly",
                   [] {
                       return std::vector<uint8_t>{'F', 'O', 'R', 'M'};
                   },
                   "too few for a container"},
        DamageCase{"NoChunks", [] { return ImageBuilder().Finish(); }, "no general-information chunk"},
        DamageCase{"WrongMagic", [] { return WithWord(SmallImage(), 0, 0x584D524F); }, "does not start with FORM"},
        DamageCase{"OtherByteOrder", SwappedImage, "other byte order"},
        DamageCase{"SizeFieldTooLarge",
                   [] {
                       std::vector<uint8_t> bytes = SmallImage();
                       // The field counts the bytes after the first eight, so the full size is 8
                       // too many.
                       return WithWord(bytes, 4, static_cast<uint32_t>(bytes.size()));
                   },
                   "does not match the file size"},
        DamageCase{"ChunkPastTheEnd",
                   [] {
                       std::vector<uint8_t> bytes = SmallImage();
                       // The size word lies just before the payload. Added to a position in 32
                       // bits, 0xFFFFFFF0 would wrap to a point 16 bytes back and seem to fit.
                       return WithWord(bytes, PayloadOf(bytes, "OPTN") - 4, 0xFFFFFFF0u);
                   },
                   "in chunk OPTN: its size 4294967280 runs past the end"},
        DamageCase{"StringOffsetOutOfRange",
                   [] { return WithWord(SmallImage(), PayloadOf(SmallImage(), "GEN8") + 40, 0x7FFFFFF0u); },
                   "in chunk GEN8: game name: text offset 2147483632 lies outside"},
        DamageCase{"StringWithoutTerminator", UnterminatedName, "does not end inside the file"},
        DamageCase{"HugeStringCount",
                   [] { return WithWord(SmallImage(), PayloadOf(SmallImage(), "STRG"), 0x40000000u); },
                   "in chunk STRG: string list: count 1073741824 does not fit"},
        DamageCase{"StringEntryOutOfRange",
                   [] { return WithWord(SmallImage(), PayloadOf(SmallImage(), "STRG") + 8, 0xFFFFFF00u); },
                   "in chunk STRG, entry 1: string"},
        DamageCase{"HugeRoomCount",
                   [] { return WithWord(SmallImage(), PayloadOf(SmallImage(), "GEN8") + 124, 0x20000000u); },
                   "room order: count 536870912 does not fit"},
        DamageCase{"GeneralTooShortForItsVersion",
                   [] {
                       ImageBuilder b;
                       // The second byte is the version, 13, whose fields need far more than these
                       // 8 bytes.
                       b.Chunk("GEN8", {0, 13, 0, 0, 0, 0, 0, 0});
                       return b.Finish();
                   },
                   "8 bytes are too few for version 13"},
        DamageCase{"WindowOfNoSize", [] { return WithWord(SmallImage(), PayloadOf(SmallImage(), "GEN8") + 60, 0); },
                   "a window of 0 by 768"},
        DamageCase{"HugeTextureCount", [] { return ImageWithChunk("TXTR", Words({0x10000000u})); },
                   "in chunk TXTR: texture list: count 268435456"},
        DamageCase{"TextureEntryOutsideTheChunk",
                   [] {
                       // One entry at file offset 8, which lies ahead of the chunk: inside the
                       // file, yet outside the list's own chunk.
                       return ImageWithChunk("TXTR", Words({1, 8}));
                   },
                   "in chunk TXTR, entry 0: texture entry"},
        DamageCase{"TexturePageOutsideTheChunk",
                   [] {
                       return ImageWithChunk("TPAG", Words({1, 0x100}));
                   },
                   "in chunk TPAG, entry 0: texture-page entry"},
        DamageCase{"SecondGeneralChunk",
                   [] {
                       ImageBuilder b;
                       WriteGeneral(b, GeneralDesc{});
                       // GEN7 and GEN8 count as the same kind, so one of each is already a second
                       // one.
                       WriteGeneral(b, GeneralDesc{}, "GEN7");
                       b.Strings();
                       return b.Finish();
                   },
                   "in chunk GEN7: the file holds a second general-information chunk"},
        DamageCase{"TrailingBytes",
                   [] {
                       std::vector<uint8_t> bytes = SmallImage();
                       bytes.insert(bytes.end(), {1, 2, 3});
                       // The size field is brought up to date, so the size check passes and the
                       // walk over the chunks meets three bytes, too few for another chunk header.
                       return WithWord(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
                   },
                   "3 bytes after the last chunk"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, EveryTruncationIsRefusedWithoutAFault)
{
    const std::vector<uint8_t> bytes = SmallImage();
    for (size_t length = 0; length < bytes.size(); ++length) {
        // The size field still tells the full length here, so it disagrees with every cut.
        EXPECT_FALSE(Load(bytes, length)) << "length " << length;
        // The same cut with a size field that matches it: the chunk walk itself meets the cut.
        if (length >= 8) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(Load(WithWord(cut, 4, static_cast<uint32_t>(length - 8)))) << "length " << length;
        }
        TearDown();
    }
}

// The header pass reads the shader list's count, so that the start can have the translator ready
// before the chunk is read; a chunk too short for a count gives none and is left to the main pass.
TEST_F(LoaderTest, TheHeaderPassCountsTheShaders)
{
    const struct {
        const char* what;
        std::vector<uint8_t> chunk;  // empty: no shader chunk
        uint32_t count;
    } cases[] = {
        {"no shader chunk", {}, 0},
        {"two empty slots", Words({2, 0, 0}), 2},
        {"a list of none", Words({0}), 0},
        {"too short for a count", {1, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageBuilder b;
        WriteGeneral(b, {});
        b.Strings();
        if (!c.chunk.empty())
            b.Chunk("SHDR", c.chunk);
        m_image = std::make_unique<HeapImage>(b.Finish());
        testing::internal::CaptureStdout();
        // Only the header pass runs, and it must accept the file in each case; with two bytes of
        // shader chunk it reports 0 instead of failing.
        EXPECT_TRUE(Runner_ReadHeader(m_image->Data(), m_image->Size()));
        m_output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_RunnerImage.shaderCount, c.count) << m_output;
        TearDown();
    }
}

TEST_F(LoaderTest, MainPassRefusesAnImageTheHeaderPassDidNotRead)
{
    const std::vector<uint8_t> bytes = SmallImage();
    // Load is bypassed, because it would run the header pass first. The test also relies on no
    // acceptance being left over from an earlier test.
    HeapImage image(bytes);
    testing::internal::CaptureStdout();
    const bool read = Runner_ProcessChunks(image.Data(), image.Size());
    m_output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(read);
    EXPECT_TRUE(Printed("the header pass did not accept this file")) << m_output;
}

}  // namespace
