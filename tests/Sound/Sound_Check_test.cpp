/*
 * Builds sound images byte by byte, most of them wrong in one chosen way, and checks that they are
 * refused with the expected fault or accepted with the expected format. Three tables feed the
 * tests: broken WAVs, playable WAVs and edits of one Ogg fixture. Each goes straight to
 * SoundCheck_Wav or SoundCheck_Ogg first, then through SoundEngineRig, where a refusal must show
 * as a missing buffer and a console line with the same text. LoadSounds picks the new or the
 * legacy readers by the option StartDriver sets, so a test of the legacy engine restarts the
 * driver before it loads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Base/Base_CommandLineOptions.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/Sound_Check.h"
#include "Sound/Sound_Hardware.h"
#include "Sound/SoundTestSupport.h"

namespace {

// A WAV image built piece by piece after "RIFF", its size word and "WAVE".
class WavBytes {
public:
    // The appenders return the builder itself, so a table row is one chained expression. The
    // builder there is a temporary that ends with the expression, which is why a chain closes with
    // Bytes(), a copy. strlen leaves out the terminating zero, so a tag such as "fmt " takes
    // exactly four bytes.
    WavBytes& Text(const char* text)
    {
        m_bytes.insert(m_bytes.end(), text, text + std::strlen(text));
        return *this;
    }
    // Low byte first whatever the host's order, as RIFF stores its numbers: 22050 (0x5622) goes in
    // as 22 56.
    WavBytes& U16(uint16_t v) { return Raw({uint8_t(v), uint8_t(v >> 8)}); }
    WavBytes& U32(uint32_t v) { return Raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    WavBytes& Zeros(size_t count)
    {
        m_bytes.resize(m_bytes.size() + count, 0);
        return *this;
    }
    // Writes only the tag and the claimed length; the caller appends the content and may append
    // less. Broken rows rest on this: Chunk("data", 1000).Zeros(8) claims 992 bytes more than it
    // holds.
    WavBytes& Chunk(const char* tag, uint32_t length) { return Text(tag).U32(length); }
    // The 16 bytes every fmt chunk starts with.
    WavBytes& Fields(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits)
    {
        // Byte rate and frame size are derived: 44100 Hz, 2 channels and 16 bits give 176400 bytes
        // a second and 4 bytes a frame. The byte rate is worked out in unsigned 32 bits, so the
        // row with rate 2^32 - 1 wraps around, which is defined.
        return U16(encoding).U16(channels).U32(rate).U32(rate * channels * bits / 8).U16(uint16_t(channels * bits / 8))
            .U16(bits);
    }
    // A fmt chunk of `size` bytes: the fields, then from 18 bytes on the count of the bytes after it.
    WavBytes& Fmt(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16)
    {
        Chunk("fmt ", size).Fields(encoding, channels, rate, bits);
        // A size of 40 is made of 16 bytes of fields, 2 for the count (which says 22) and 22
        // zeros. Sizes of 14 and 17 would not match what is written here, so those rows put their
        // chunk together by hand.
        return size >= 18 ? U16(uint16_t(size - 18)).Zeros(size - 18) : *this;
    }
    // Adds no pad byte after an odd length. The playable 101-byte row ends this way, so a last
    // data chunk without its pad has to pass, while the "note" row expects ChunkCut for another
    // odd chunk.
    WavBytes& Data(uint32_t length) { return Chunk("data", length).Zeros(length); }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes = m_bytes;
        // The RIFF size counts what follows the size word: a bare header of 12 bytes gets 4. It is
        // set on the copy, when the length is final.
        const uint32_t riff = static_cast<uint32_t>(bytes.size() - 8);
        std::memcpy(&bytes[4], &riff, 4);
        return bytes;
    }

private:
    WavBytes& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    std::vector<uint8_t> m_bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
};

// Returned by value, so each row that starts from it extends a builder of its own.
WavBytes Pcm16()
{
    return WavBytes().Fmt(1, 1, 22050, 16);
}

// Where an image is wrong in more than one way, `fault` also pins the order of the checks: the
// 14-byte fmt chunk holds zeros, so 0 channels too, yet FormatSize is expected.
struct HostileWav {
    std::string what;
    std::vector<uint8_t> bytes;
    SoundFault fault;
};

// The first three were found reading past the sound in freealut: only the magic was checked.
const std::vector<HostileWav>& HostileWavs()
{
    // Built at the first call and shared by the tests. Lengths are chosen to leave one thing to
    // blame: 6 bytes are one whole frame of 3 channels at 16 bits, so only the channel count is
    // wrong, while 6 bytes of 16-bit stereo are a frame and a half. The huge chunk lengths try the
    // bounds arithmetic: 0xFFFFFFFF rounded up to an even length wraps to 0 in 32 bits. Rate
    // 384001 is one above the 384000 that GoodWavs expects to pass.
    static const std::vector<HostileWav> rows = {
        {"RIFF and WAVE only", WavBytes().Bytes(), SoundFault::NoData},
        {"half a fmt chunk", WavBytes().Chunk("fmt ", 16).Zeros(8).Bytes(), SoundFault::ChunkCut},
        {"fmt without data", Pcm16().Bytes(), SoundFault::NoData},
        {"data size past the end", Pcm16().Chunk("data", 1000).Zeros(8).Bytes(), SoundFault::ChunkCut},
        {"fmt size past the end", WavBytes().Chunk("fmt ", 0x7FFFFFF0).Zeros(16).Bytes(), SoundFault::ChunkCut},
        {"other chunk past the end", Pcm16().Chunk("LIST", 0xFFFFFFFF).Zeros(4).Bytes(), SoundFault::ChunkCut},
        {"odd chunk without its pad byte", Pcm16().Chunk("note", 3).Zeros(3).Bytes(), SoundFault::ChunkCut},
        {"chunk header cut", Pcm16().Text("da").Bytes(), SoundFault::ChunkCut},
        {"data before fmt", WavBytes().Data(4).Fmt(1, 1, 22050, 16).Bytes(), SoundFault::NoFormat},
        {"fmt of 14 bytes", WavBytes().Chunk("fmt ", 14).Zeros(14).Data(4).Bytes(), SoundFault::FormatSize},
        {"fmt of 17 bytes", WavBytes().Chunk("fmt ", 17).Fields(1, 1, 22050, 16).Zeros(2).Data(4).Bytes(),
         SoundFault::FormatSize},
        {"fmt of 18 counting 2 more", WavBytes().Chunk("fmt ", 18).Fields(1, 1, 22050, 16).U16(2).Data(4).Bytes(),
         SoundFault::FormatSize},
        {"fmt of 44 bytes", WavBytes().Fmt(1, 1, 22050, 16, 44).Data(4).Bytes(), SoundFault::FormatSize},
        {"0 channels", WavBytes().Fmt(1, 0, 22050, 16).Data(4).Bytes(), SoundFault::Channels},
        {"3 channels", WavBytes().Fmt(1, 3, 22050, 16).Data(6).Bytes(), SoundFault::Channels},
        {"rate 0", WavBytes().Fmt(1, 1, 0, 16).Data(4).Bytes(), SoundFault::Rate},
        {"rate 2^32 - 1", WavBytes().Fmt(1, 1, 0xFFFFFFFF, 16).Data(4).Bytes(), SoundFault::Rate},
        {"rate 384001", WavBytes().Fmt(1, 1, 384001, 16).Data(4).Bytes(), SoundFault::Rate},
        {"0 bits", WavBytes().Fmt(1, 1, 22050, 0).Data(4).Bytes(), SoundFault::Bits},
        {"24 bits", WavBytes().Fmt(1, 1, 22050, 24).Data(6).Bytes(), SoundFault::Bits},
        {"16-bit mu-law", WavBytes().Fmt(7, 1, 8000, 16, 18).Data(4).Bytes(), SoundFault::Bits},
        {"float samples", WavBytes().Fmt(3, 1, 22050, 32).Data(8).Bytes(), SoundFault::Encoding},
        {"extensible format", WavBytes().Fmt(0xFFFE, 2, 44100, 16, 40).Data(8).Bytes(), SoundFault::Encoding},
        {"half a stereo frame", WavBytes().Fmt(1, 2, 22050, 16).Data(6).Bytes(), SoundFault::PartFrame},
        {"RIFX", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, SoundFault::NotWav},
        {"an Ogg page", SoundFixture("tone40k.ogg"), SoundFault::NotWav},
    };
    return rows;
}

// The numbers are what the check must report and what the OpenAL buffer must have, which can
// differ from the header: the mu-law row says 8 bits in its fmt chunk and 16 here.
struct GoodWav {
    std::string what;
    std::vector<uint8_t> bytes;
    int32_t channels, rate, bits;
};

const std::vector<GoodWav>& GoodWavs()
{
    // In the last row LIST claims 5 bytes and six zeros follow, the sixth being the pad. A reader
    // stepping by 5 would look for the data tag one byte early.
    static const std::vector<GoodWav> rows = {
        {"mono 8-bit", WavBytes().Fmt(1, 1, 11025, 8).Data(101).Bytes(), 1, 11025, 8},
        {"stereo 8-bit", WavBytes().Fmt(1, 2, 22050, 8).Data(100).Bytes(), 2, 22050, 8},
        {"mono 16-bit", WavBytes().Fmt(1, 1, 44100, 16).Data(200).Bytes(), 1, 44100, 16},
        {"stereo 16-bit", MakeWav(2, 48000, 50), 2, 48000, 16},
        {"mu-law, made 16-bit", WavBytes().Fmt(7, 1, 8000, 8, 18).Data(100).Bytes(), 1, 8000, 16},
        {"fmt of 20 and a padded odd chunk",
         WavBytes().Fmt(1, 2, 384000, 16, 20).Chunk("LIST", 5).Zeros(6).Data(40).Bytes(), 2, 384000, 16},
    };
    return rows;
}

std::string RefusalText(const SoundCheck& check)
{
    char why[160];
    // `why` is an array here, so sizeof passes its full 160 bytes as the room for the text.
    Audio_RefusalText(check, why, sizeof why);
    return why;
}

TEST(SoundCheckWav, HostileImagesAreRefusedWithTheirFault)
{
    for (const HostileWav& row : HostileWavs()) {
        SCOPED_TRACE(row.what);
        const SoundCheck check = SoundCheck_Wav(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(check.fault, row.fault) << RefusalText(check);
    }
    // A null image of size 0 has to be answered from the size alone, without reading a byte.
    EXPECT_EQ(SoundCheck_Wav(nullptr, 0).fault, SoundFault::NotWav);
    const std::vector<uint8_t> good = MakeWav(1, 22050, 10);
    // Tries each shorter cut of a playable 64-byte image (44 of headers, 10 frames of 2 bytes),
    // from nothing up to 63 bytes, where only half of the last sample is missing.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(SoundCheck_Wav(good.data(), size).Passed()) << size;
}

TEST(SoundCheckWav, PlayableImagesPassWithWhatTheyHold)
{
    for (const GoodWav& row : GoodWavs()) {
        SCOPED_TRACE(row.what);
        const SoundCheck check = SoundCheck_Wav(row.bytes.data(), row.bytes.size());
        // ASSERT ends the test at a refused row, since the format fields are only worth comparing
        // after a pass.
        ASSERT_TRUE(check.Passed()) << RefusalText(check);
        EXPECT_EQ(check.channels, row.channels);
        EXPECT_EQ(check.rate, row.rate);
        EXPECT_EQ(check.bits, row.bits);
    }
}

// ---- Ogg ----

// Where the page at `at` ends.
size_t PageEnd(const std::vector<uint8_t>& ogg, size_t at)
{
    // A page is 27 fixed bytes, then as many lacing values as byte 26 says, then a body as long as
    // their sum. Page 0 of tone40k.ogg has one lacing value of 30, so it ends at 27 + 1 + 30 = 58.
    // There is no bounds check: the page must lie whole in `ogg`.
    size_t end = at + 27 + ogg[at + 26];
    for (size_t i = 0; i < ogg[at + 26]; ++i)
        end += ogg[at + 27 + i];
    return end;
}

// The checksum of the page at `at` written anew after an edit, so the decoder takes the page.
void Reseal(std::vector<uint8_t>& ogg, size_t at)
{
    // The old checksum still stands in bytes 22 to 25 during the sum, so this relies on
    // SoundCheck_OggPageCrc counting that field as zero, as the Ogg format asks. The page is
    // measured by its own lacing values, so edit those only where no reseal follows.
    const uint32_t crc = SoundCheck_OggPageCrc(&ogg[at], PageEnd(ogg, at) - at);
    std::memcpy(&ogg[at + 22], &crc, 4);
}

// Copies bytes because an offset such as CommentAt + 7 need not be aligned. The page's checksum is
// stale afterwards until Reseal is called.
void Put32(std::vector<uint8_t>& ogg, size_t at, uint32_t value)
{
    std::memcpy(&ogg[at], &value, 4);
}

// tone40k.ogg: page 0 holds the identification header alone (its packet at byte 28); page 1
// starts with the comment header.
constexpr size_t kId = 28;
size_t CommentAt(const std::vector<uint8_t>& ogg)
{
    // Page 1 may have any number of lacing values before its body, so the offset is read from the
    // page and not fixed like kId.
    const size_t page = PageEnd(ogg, 0);
    return page + 27 + ogg[page + 26];
}

// `edit` changes the image in place and may also shorten, lengthen or replace it. It is a plain
// function pointer, so the lambdas of the table cannot capture anything.
struct LyingOgg {
    const char* what;
    void (*edit)(std::vector<uint8_t>&);
    SoundFault fault;
};

// Offsets from kId follow the Vorbis identification header: version at 7, channels at 11, rate at
// 12, block sizes at 28, framing bit at 29. The block size byte holds two exponents, the short
// block in the low half: 0x78 means 2^8 = 256 short and 2^7 = 128 long. Header edits are resealed
// so that the checksum does not hide the fault they are about; "a changed byte" is left unsealed
// because the checksum is its point.
const LyingOgg kLyingOggs[] = {
    {"0 channels", [](std::vector<uint8_t>& o) { o[kId + 11] = 0; Reseal(o, 0); }, SoundFault::Channels},
    {"3 channels", [](std::vector<uint8_t>& o) { o[kId + 11] = 3; Reseal(o, 0); }, SoundFault::Channels},
    {"255 channels", [](std::vector<uint8_t>& o) { o[kId + 11] = 255; Reseal(o, 0); }, SoundFault::Channels},
    {"rate 0", [](std::vector<uint8_t>& o) { Put32(o, kId + 12, 0); Reseal(o, 0); }, SoundFault::Rate},
    {"rate 2^32 - 1", [](std::vector<uint8_t>& o) { Put32(o, kId + 12, 0xFFFFFFFF); Reseal(o, 0); },
     SoundFault::Rate},
    {"rate 10^6", [](std::vector<uint8_t>& o) { Put32(o, kId + 12, 1000000); Reseal(o, 0); }, SoundFault::Rate},
    {"block sizes 1 and 1", [](std::vector<uint8_t>& o) { o[kId + 28] = 0x00; Reseal(o, 0); },
     SoundFault::BlockSize},
    {"long block shorter than the short", [](std::vector<uint8_t>& o) { o[kId + 28] = 0x78; Reseal(o, 0); },
     SoundFault::BlockSize},
    {"long block of 2^14", [](std::vector<uint8_t>& o) { o[kId + 28] = 0xE8; Reseal(o, 0); },
     SoundFault::BlockSize},
    {"Vorbis version 1", [](std::vector<uint8_t>& o) { o[kId + 7] = 1; Reseal(o, 0); }, SoundFault::NotVorbis},
    {"no framing bit", [](std::vector<uint8_t>& o) { o[kId + 29] = 0; Reseal(o, 0); }, SoundFault::NotVorbis},
    {"first page starts no stream", [](std::vector<uint8_t>& o) { o[5] = 0; Reseal(o, 0); }, SoundFault::NotVorbis},
    {"comment vendor of 2^31 - 1 bytes",
     [](std::vector<uint8_t>& o) { Put32(o, CommentAt(o) + 7, 0x7FFFFFFF); Reseal(o, PageEnd(o, 0)); },
     SoundFault::HeaderCut},
    {"2^31 - 1 comments",
     [](std::vector<uint8_t>& o) {
         const size_t at = CommentAt(o);
         uint32_t vendor = 0;
         std::memcpy(&vendor, &o[at + 7], 4);
         // The comment count follows the type and "vorbis" (7 bytes), the vendor length (4) and
         // the vendor text, so it lies at 11 + vendor. Reading the length from the fixture keeps
         // this right for any vendor text.
         Put32(o, at + 11 + vendor, 0x7FFFFFFF);
         Reseal(o, PageEnd(o, 0));
     },
     SoundFault::HeaderCut},
    {"a changed byte", [](std::vector<uint8_t>& o) { o[CommentAt(o) + 20] ^= 0x40; }, SoundFault::PageDamaged},
    {"page version 1", [](std::vector<uint8_t>& o) { o[4] = 1; Reseal(o, 0); }, SoundFault::PageDamaged},
    {"255 lacing values claimed", [](std::vector<uint8_t>& o) { o[26] = 255; }, SoundFault::PageCut},
    {"cut inside the first header", [](std::vector<uint8_t>& o) { o.resize(20); }, SoundFault::PageCut},
    {"cut inside the second page", [](std::vector<uint8_t>& o) { o.resize(PageEnd(o, 0) + 40); },
     SoundFault::PageCut},
    {"cut one byte short", [](std::vector<uint8_t>& o) { o.pop_back(); }, SoundFault::PageCut},
    {"noise after the last page", [](std::vector<uint8_t>& o) { o.resize(o.size() + 40, 0x5A); },
     SoundFault::PageDamaged},
    {"a chained stereo stream",
     [](std::vector<uint8_t>& o) {
         const std::vector<uint8_t> stereo = SoundFixture("stereo.ogg");
         // Both streams keep valid checksums, so what is left to refuse is the change from 1
         // channel at 20480 Hz to 2 at 22050.
         o.insert(o.end(), stereo.begin(), stereo.end());
     },
     SoundFault::StreamChange},
    {"not Ogg at all", [](std::vector<uint8_t>& o) { o = MakeWav(1, 22050, 100); }, SoundFault::NotOgg},
};

std::vector<uint8_t> Lying(const LyingOgg& row)
{
    // Starts from a fresh copy of the fixture, so edits of different rows never add up.
    std::vector<uint8_t> ogg = SoundFixture("tone40k.ogg");
    row.edit(ogg);
    return ogg;
}

std::vector<uint8_t> Lying(const char* what)
{
    for (const LyingOgg& row : kLyingOggs) {
        if (std::strcmp(row.what, what) == 0)
            return Lying(row);
    }
    // Reached when no row has this text, for example after a row was renamed; the test is marked
    // failed and gets an empty image.
    ADD_FAILURE() << what;
    return {};
}

TEST(SoundCheckOgg, LyingHeadersAreRefusedWithTheirFault)
{
    for (const LyingOgg& row : kLyingOggs) {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> ogg = Lying(row);
        // The third argument is the size of the whole file. Equal to the second, it says nothing
        // follows, so a page that runs past the end is a fault.
        const SoundCheck check = SoundCheck_Ogg(ogg.data(), ogg.size(), ogg.size());
        EXPECT_EQ(check.fault, row.fault) << RefusalText(check);
    }
}

TEST(SoundCheckOgg, PlayableStreamsPassWithWhatTheyHold)
{
    struct Row {
        const char* file;
        int32_t channels, rate;
    };
    for (const Row& row : {Row{"tone40k.ogg", 1, 20480}, Row{"short_loop.ogg", 1, 22050}, Row{"stereo.ogg", 2, 22050}}) {
        SCOPED_TRACE(row.file);
        const std::vector<uint8_t> ogg = SoundFixture(row.file);
        const SoundCheck check = SoundCheck_Ogg(ogg.data(), ogg.size(), ogg.size());
        ASSERT_TRUE(check.Passed()) << RefusalText(check);
        EXPECT_EQ(check.channels, row.channels);
        EXPECT_EQ(check.rate, row.rate);
        // A Vorbis header states no sample width; 16 is what the check reports for the decoded
        // samples.
        EXPECT_EQ(check.bits, 16);
    }
    // Two links of one format play on.
    std::vector<uint8_t> twice = SoundFixture("tone40k.ogg");
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_TRUE(SoundCheck_Ogg(twice.data(), twice.size(), twice.size()).Passed());
}

// The head of a longer file: pages past it are not seen, but what a header claims must fit the file.
TEST(SoundCheckOgg, TheHeadOfAFileIsCheckedAgainstTheWholeFile)
{
    const std::vector<uint8_t> ogg = SoundFixture("tone40k.ogg");
    // The heads end exactly after page 0 (58), 42 bytes into page 1 (100), after the fixed part of
    // page 1's header but before its lacing values, and exactly after page 1.
    for (size_t head : {size_t{58}, size_t{100}, PageEnd(ogg, 0) + 27, PageEnd(ogg, PageEnd(ogg, 0))}) {
        SCOPED_TRACE(head);
        EXPECT_TRUE(SoundCheck_Ogg(ogg.data(), head, ogg.size()).Passed());
    }
    // 20 bytes cannot hold the 27 fixed bytes of the first page header, so this head is refused
    // although the file goes on.
    EXPECT_EQ(SoundCheck_Ogg(ogg.data(), 20, ogg.size()).fault, SoundFault::PageCut);
    const std::vector<uint8_t> lying = Lying("comment vendor of 2^31 - 1 bytes");
    // This head holds page 1 whole. A vendor text of 2^31 - 1 bytes would not fit even the full
    // file, so it cannot be excused as lying past the head.
    EXPECT_EQ(SoundCheck_Ogg(lying.data(), PageEnd(lying, PageEnd(lying, 0)), lying.size()).fault,
              SoundFault::HeaderCut);
}

// ---- Through the engine's preparation ----

class SoundCheckEngineTest : public AudioEngineTest {
protected:
    // The console line naming why the image was refused.
    static std::string Refusal(const SoundCheck& check) { return RefusalText(check) + ")"; }
};

// Each image is the last bytes of its data image, so a read past it is a read past the heap block.
TEST_F(SoundCheckEngineTest, HostileWavsAreRefusedBeforeFreealutReadsThem)
{
    for (const HostileWav& row : HostileWavs()) {
        SCOPED_TRACE(row.what);
        LoadSounds({{"hostile.wav", 0, 1.0f, row.bytes}});
        const AudioAsset* asset = Audio_GetAsset(0);
        ASSERT_NE(asset, nullptr);
        // 0 is OpenAL's name for no buffer.
        EXPECT_EQ(asset->buffer, 0u);
        EXPECT_TRUE(asset->refused);
        const SoundCheck check = SoundCheck_Wav(row.bytes.data(), row.bytes.size());
        // Refusal adds the closing bracket, so the match covers the reason to its end and not just
        // the start of a longer one.
        EXPECT_TRUE(Printed("Audio: sound hostile.wav could not be loaded (" + Refusal(check))) << m_output;
        EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
    }
}

TEST_F(SoundCheckEngineTest, HostileWavsGetNoLegacySample)
{
    // SetUp has already started the new engine; this stops it and starts the legacy one, which
    // also switches LoadSounds to the legacy chunk readers.
    StartDriver(false);
    for (const HostileWav& row : HostileWavs()) {
        SCOPED_TRACE(row.what);
        LoadSounds({{"hostile.wav", 0, 1.0f, row.bytes}});
        const CSound* sound = Sound_Data(0);
        ASSERT_NE(sound, nullptr);
        // The sound keeps its entry in the table; only its sample is missing.
        EXPECT_EQ(SoundDriver_SampleHandle(sound->sampleIndex), nullptr);
        const SoundCheck check = SoundCheck_Wav(row.bytes.data(), row.bytes.size());
        EXPECT_TRUE(Printed("WAV error on load : " + RefusalText(check) + "\n")) << m_output;
    }
}

// What our reader reads from an image is what freealut makes of it, in both engines.
TEST_F(SoundCheckEngineTest, PlayableWavsBecomeBuffersOfWhatTheReaderRead)
{
    for (bool legacy : {false, true}) {
        StartDriver(!legacy);
        for (const GoodWav& row : GoodWavs()) {
            SCOPED_TRACE(row.what + (legacy ? " (legacy)" : ""));
            LoadSounds({{"good.wav", 0, 1.0f, row.bytes}});
            uint32_t buffer = 0;
            // The legacy engine reaches its buffer through the sample the sound points to, the new
            // one keeps it in the asset. From there on both are checked alike.
            if (legacy) {
                const SoundHardwareSample* sample = SoundDriver_SampleHandle(Sound_Data(0)->sampleIndex);
                ASSERT_NE(sample, nullptr) << m_output;
                buffer = sample->buffer;
            } else {
                buffer = Audio_GetAsset(0)->buffer;
            }
            int32_t bytes = 0, bits = 0, channels = 0, frequency = 0;
            // The format is asked of the OpenAL buffer and not of the check, so a disagreement
            // between the reader and freealut shows here.
            ASSERT_TRUE(SoundAL_BufferInfo(buffer, &bytes, &bits, &channels, &frequency)) << m_output;
            EXPECT_EQ(channels, row.channels);
            EXPECT_EQ(frequency, row.rate);
            EXPECT_EQ(bits, row.bits);
        }
    }
}

// Sounds from files: the game folder is the test's own folder while a test runs.
class SoundCheckFileTest : public SoundCheckEngineTest {
protected:
    void SetUp() override
    {
        SoundCheckEngineTest::SetUp();
        // A null path leaves m_gamePath empty, which TearDown turns back into null. The text is
        // copied because a new path is set just below.
        if (g_GameFilePath != nullptr)
            m_gamePath = g_GameFilePath;
        m_folder = std::filesystem::current_path().string();
        // Only the folder part matters to these tests; no game.win is written.
        Runner_SetGameFilePath((m_folder + "/game.win").c_str());
    }
    void TearDown() override
    {
        // The engine stops before the old path returns, so the sounds of this test are gone by
        // then.
        SoundCheckEngineTest::TearDown();
        Runner_SetGameFilePath(m_gamePath.empty() ? nullptr : m_gamePath.c_str());
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) const
    {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read right after the call.
        std::ofstream(m_folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string m_gamePath;
    std::string m_folder;
};

// sound_add takes its file through the same legacy load.
TEST_F(SoundCheckFileTest, ALegacySoundAddedFromAFileIsCheckedToo)
{
    StartDriver(false);
    Write("cut.wav", WavBytes().Chunk("fmt ", 16).Zeros(8).Bytes());
    // Sound_Add prints outside LoadSounds, so the test has to capture its output itself.
    testing::internal::CaptureStdout();
    const int32_t index = Sound_Add("cut.wav", 0, true);
    const std::string output = testing::internal::GetCapturedStdout();
    // The sound is added even though its file is refused; the refusal shows in the missing sample.
    ASSERT_GE(index, 0);
    EXPECT_EQ(SoundDriver_SampleHandle(Sound_Data(index)->sampleIndex), nullptr);
    // Byte 12 is where the first chunk starts, right after "RIFF", the size word and "WAVE".
    EXPECT_NE(output.find("WAV error on load : a chunk at byte 12 runs past the end\n"), std::string::npos) << output;
}

// A lying Ogg image decoded at load or kept for streaming is refused before the decoder opens it.
TEST_F(SoundCheckEngineTest, LyingOggsAreRefusedBeforeTheDecoderSeesThem)
{
    for (int32_t kind : {AUDIO_KIND_DECODE, AUDIO_KIND_COMPRESSED}) {
        for (const LyingOgg& row : kLyingOggs) {
            SCOPED_TRACE(std::string(row.what) + " as kind " + std::to_string(kind));
            StartDriver(true);  // no stream of the row before plays on while its asset goes
            const std::vector<uint8_t> ogg = Lying(row);
            LoadSounds({{"lying.ogg", kind, 1.0f, ogg}});
            const AudioAsset* asset = Audio_GetAsset(0);
            ASSERT_NE(asset, nullptr);
            EXPECT_TRUE(asset->refused);
            EXPECT_EQ(asset->buffer, 0u);
            // No image is kept either, so nothing is left that could be streamed later.
            EXPECT_EQ(asset->oggData, nullptr);
            const SoundCheck check = SoundCheck_Ogg(ogg.data(), ogg.size(), ogg.size());
            EXPECT_TRUE(Printed("Audio: sound lying.ogg could not be loaded (" + Refusal(check))) << m_output;
            EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
            // The length of a refused sound depends on its kind: -1 for one decoded at load, 0 for
            // one kept compressed.
            EXPECT_FLOAT_EQ(Audio_SoundLength(0), kind == AUDIO_KIND_DECODE ? -1.0f : 0.0f);
        }
    }
}

// A setup header of noise passes our reader (it checks no codebooks): the decoder refuses it.
TEST_F(SoundCheckEngineTest, ANoisySetupHeaderIsLeftToTheDecoder)
{
    std::vector<uint8_t> ogg = SoundFixture("tone40k.ogg");
    const size_t page = PageEnd(ogg, 0);
    // The comment header: its type and "vorbis", the vendor, no comments, the framing byte; the
    // setup header follows with its type and "vorbis", then its codebooks.
    uint32_t vendor = 0;
    std::memcpy(&vendor, &ogg[CommentAt(ogg) + 7], 4);
    // Adds the type and "vorbis" (7), the vendor length (4), the vendor text, the comment count
    // (4) and the framing byte (1). This holds only for a fixture without comments; the assertion
    // below checks that the setup header's type, 5, really stands there.
    const size_t setup = CommentAt(ogg) + 7 + 4 + vendor + 4 + 1;
    ASSERT_EQ(ogg[setup], 5);
    // Starts after the setup header's type and "vorbis", so it is still recognised as one. The
    // noise comes from the position and is the same on each run.
    for (size_t at = setup + 7; at < PageEnd(ogg, page); ++at)
        ogg[at] = static_cast<uint8_t>(at * 131 + 7);
    Reseal(ogg, page);
    // Proves that the reader lets the image through, so the failures below come from the decoder.
    ASSERT_TRUE(SoundCheck_Ogg(ogg.data(), ogg.size(), ogg.size()).Passed());
    LoadSounds({{"noisy.ogg", AUDIO_KIND_DECODE, 1.0f, ogg}, {"noisy.ogg", AUDIO_KIND_COMPRESSED, 1.0f, ogg}});
    EXPECT_EQ(Audio_GetAsset(0)->buffer, 0u);
    EXPECT_TRUE(Printed("opening ogg stream for noisy.ogg")) << m_output;
    EXPECT_FLOAT_EQ(Audio_SoundLength(1), 0.0f);
}

// A streamed sound's file beside the game is read by our reader when it is first played.
TEST_F(SoundCheckFileTest, AStreamedFileIsCheckedBeforeItPlays)
{
    const std::vector<uint8_t> lying = Lying("2^31 - 1 comments");
    Write("lying.ogg", lying);
    Write("good.ogg", SoundFixture("tone40k.ogg"));
    // Without image bytes BuildSoundImage writes no AUDO entry, so the sounds can only come from
    // the files written above.
    LoadSounds({{"lying.ogg", AUDIO_KIND_STREAMED}, {"good.ogg", AUDIO_KIND_STREAMED}});

    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
    // The second play is deliberate: it must fail from the remembered refusal, without a second
    // console line.
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Audio_GetAsset(0)->refused);
    EXPECT_TRUE(Audio_GetAsset(0)->filePath.empty());
    const SoundCheck check = SoundCheck_Ogg(lying.data(), lying.size(), lying.size());
    const std::string line = "Audio: sound lying.ogg could not be loaded (" + Refusal(check);
    EXPECT_NE(output.find(line), std::string::npos) << output;
    // The first and the last match are at the same place only if the line was printed once.
    EXPECT_EQ(output.find(line), output.rfind(line)) << output;  // refused once, not at every play
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 0.0f);

    EXPECT_FLOAT_EQ(Audio_SoundLength(1), 1.0f);
    EXPECT_GT(Audio_PlaySimpleSound(1, 1, 0), 0);
}

}  // namespace
