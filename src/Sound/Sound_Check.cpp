#include "Sound/Sound_Check.h"

#include <array>

namespace {

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool Same(const uint8_t* p, const char* text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (p[i] != static_cast<uint8_t>(text[i]))
            return false;
    }
    return true;
}

SoundCheck Refuse(SoundFault fault, uint64_t value)
{
    SoundCheck check;
    check.fault = fault;
    check.value = value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
    return check;
}

SoundCheck Passed(uint32_t channels, uint32_t rate, uint32_t bits)
{
    SoundCheck check;
    check.channels = static_cast<int32_t>(channels);
    check.rate = static_cast<int32_t>(rate);
    check.bits = static_cast<int32_t>(bits);
    return check;
}

bool RateTaken(uint32_t rate)
{
    return rate >= 1 && rate <= SOUND_CHECK_MOST_RATE;
}

// ---- WAV ----

constexpr uint16_t kPcm = 1;
constexpr uint16_t kMuLaw = 7;

// A fmt chunk body of `length` bytes (all inside the image); the bytes of one frame of its samples.
SoundCheck ReadFormat(const uint8_t* p, uint32_t length, uint32_t* frameBytes)
{
    // PCMWAVEFORMAT is 16 bytes; WAVEFORMATEX 18, its last word counting the bytes that follow, up
    // to the 40 of the largest structure.
    if (length < 16 || length > 40 || length % 2 != 0 || (length != 16 && (length < 18 || U16(p + 16) != length - 18)))
        return Refuse(SoundFault::FormatSize, length);
    const uint16_t encoding = U16(p);
    const uint16_t channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    const uint16_t bits = U16(p + 14);
    if (encoding != kPcm && encoding != kMuLaw)
        return Refuse(SoundFault::Encoding, encoding);
    if (channels < 1 || channels > 2)
        return Refuse(SoundFault::Channels, channels);
    if (!RateTaken(rate))
        return Refuse(SoundFault::Rate, rate);
    // freealut hands PCM to OpenAL as it is and widens 8-bit mu-law to 16-bit samples.
    if (encoding == kPcm ? (bits != 8 && bits != 16) : bits != 8)
        return Refuse(SoundFault::Bits, bits);
    *frameBytes = channels * bits / 8u;
    return Passed(channels, rate, encoding == kMuLaw ? 16 : bits);
}

// ---- Ogg ----

constexpr size_t kPageHeader = 27;
constexpr uint8_t kContinued = 1;
constexpr uint8_t kFirstOfStream = 2;
constexpr uint32_t kIdHeaderBytes = 30;

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k)
            r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc(uint32_t crc, const uint8_t* p, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

struct OggPage {
    uint64_t at = 0;
    uint32_t segments = 0;  // lacing values, after the 27 header bytes
    uint64_t body = 0;
    uint64_t end = 0;
    uint8_t flags = 0;
    uint32_t serial = 0;
};

enum class PageRead { Whole, Cut, Damaged };

// The page starting at `at` (no further than `end`) inside the first `end` bytes, its checksum
// compared when `verify`.
PageRead ReadPage(const uint8_t* bytes, uint64_t end, uint64_t at, bool verify, OggPage* page)
{
    if (end - at < kPageHeader)
        return PageRead::Cut;
    const uint8_t* p = bytes + at;
    if (!Same(p, "OggS", 4) || p[4] != 0)
        return PageRead::Damaged;
    const uint32_t segments = p[26];
    if (end - at - kPageHeader < segments)
        return PageRead::Cut;
    uint64_t bodySize = 0;
    for (uint32_t i = 0; i < segments; ++i)
        bodySize += p[kPageHeader + i];
    const uint64_t body = at + kPageHeader + segments;
    if (end - body < bodySize)
        return PageRead::Cut;
    if (verify && SoundCheck_OggPageCrc(p, body + bodySize - at) != U32(p + 22))
        return PageRead::Damaged;
    *page = OggPage{at, segments, body, body + bodySize, p[5], U32(p + 14)};
    return PageRead::Whole;
}

// One packet of a stream as the decoder's framing gathers it: the lacing segments of the stream's
// pages in order, over the pages already walked (`walked`). A stream's headers lie on pages of its
// own one after the other: a page of another stream ends the packet, so that reading each stream's
// headers costs no more than its own pages.
class OggPacket {
public:
    enum class Step { Done, Ended, Unseen };

    // The packet starting at lacing value `segment` of `page`, its bytes at `at`.
    OggPacket(const uint8_t* bytes, uint64_t walked, const OggPage& page, uint32_t segment, uint64_t at)
        : m_bytes(bytes), m_walked(walked), m_page(page), m_segment(segment), m_at(at)
    {
    }

    Step Byte(uint8_t* out)
    {
        if (m_left == 0) {
            if (const Step step = NextSegment(); step != Step::Done) {
                m_owed = 1;
                return step;
            }
        }
        *out = m_bytes[m_at++];
        --m_left;
        return Step::Done;
    }

    Step Read32(uint32_t* value)
    {
        uint8_t word[4];
        for (uint32_t i = 0; i < 4; ++i) {
            if (const Step step = Byte(&word[i]); step != Step::Done) {
                m_owed = 4 - i;
                return step;
            }
        }
        *value = U32(word);
        return Step::Done;
    }

    Step Skip(uint64_t count)
    {
        while (count > 0) {
            if (m_left == 0) {
                if (const Step step = NextSegment(); step != Step::Done) {
                    m_owed = count;
                    return step;
                }
            }
            const uint64_t n = count < m_left ? count : m_left;
            m_at += n;
            m_left -= static_cast<uint32_t>(n);
            count -= n;
        }
        return Step::Done;
    }

    // The bytes the last read that stopped still wanted.
    uint64_t Owed() const { return m_owed; }

private:
    // Moves to the packet's next segment that holds bytes.
    Step NextSegment()
    {
        for (;;) {
            if (m_last)
                return Step::Ended;
            while (m_segment == m_page.segments) {
                if (const Step step = NextPage(); step != Step::Done)
                    return step;
            }
            const uint8_t value = m_bytes[m_page.at + kPageHeader + m_segment++];
            m_left = value;
            m_last = value < 255;
            if (m_skipping) {
                // libogg drops the tail of a packet begun before the page that continues it.
                m_at += value;
                m_left = 0;
                m_skipping = !m_last;
                m_last = false;
                continue;
            }
            m_started = true;
            if (m_left > 0)
                return Step::Done;
        }
    }

    Step NextPage()
    {
        OggPage page;
        if (m_page.end >= m_walked)
            return Step::Unseen;
        if (ReadPage(m_bytes, m_walked, m_page.end, false, &page) != PageRead::Whole || page.serial != m_page.serial)
            return Step::Ended;  // the walked pages are whole: another stream's page
        m_page = page;
        m_segment = 0;
        m_at = page.body;
        if (!m_started)
            m_skipping = (page.flags & kContinued) != 0;
        return Step::Done;
    }

    const uint8_t* m_bytes;
    uint64_t m_walked;
    OggPage m_page;
    uint32_t m_segment;
    uint64_t m_at;
    uint32_t m_left = 0;
    bool m_last = false;
    bool m_started = false;
    bool m_skipping = false;
    uint64_t m_owed = 0;
};

// A read of a header that stopped: a packet that ended first is cut short; past the walked pages
// the file's unread bytes may still hold what was owed.
SoundFault Stopped(OggPacket::Step step, uint64_t owed, uint64_t unread)
{
    return step == OggPacket::Step::Unseen && owed <= unread ? SoundFault::None : SoundFault::HeaderCut;
}

// The comment header: the decoder allocates what its vendor length, count and comment lengths
// claim, so each must lie inside the packet.
SoundFault CheckComments(OggPacket& packet, uint64_t unread)
{
    uint8_t head[7];
    for (uint8_t& byte : head) {
        if (const OggPacket::Step step = packet.Byte(&byte); step != OggPacket::Step::Done)
            return Stopped(step, packet.Owed(), unread);
    }
    if (head[0] != 3 || !Same(head + 1, "vorbis", 6))
        return SoundFault::NotVorbis;
    uint32_t vendor = 0;
    uint32_t count = 0;
    OggPacket::Step step = packet.Read32(&vendor);
    if (step == OggPacket::Step::Done)
        step = packet.Skip(vendor);
    if (step == OggPacket::Step::Done)
        step = packet.Read32(&count);
    if (step != OggPacket::Step::Done)
        return Stopped(step, packet.Owed(), unread);
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        step = packet.Read32(&length);
        if (step == OggPacket::Step::Done)
            step = packet.Skip(length);
        if (step != OggPacket::Step::Done)
            return Stopped(step, packet.Owed() + (count - i - 1) * 4, unread);
    }
    return SoundFault::None;
}

// The stream a page starts: its identification header, whole at the start of the page, then its
// comment header.
SoundCheck CheckStream(const uint8_t* bytes, uint64_t walked, uint64_t unread, const OggPage& page)
{
    const uint8_t* lacing = bytes + page.at + kPageHeader;
    uint64_t length = 0;
    uint32_t segment = 0;
    bool ended = false;
    while (segment < page.segments && !ended) {
        length += lacing[segment];
        ended = lacing[segment++] < 255;
    }
    const uint8_t* id = bytes + page.body;
    if ((page.flags & kContinued) != 0 || !ended || length < kIdHeaderBytes || id[0] != 1 || !Same(id + 1, "vorbis", 6) ||
        U32(id + 7) != 0 || (id[29] & 1) == 0)
        return Refuse(SoundFault::NotVorbis, page.at);
    const uint32_t channels = id[11];
    const uint32_t rate = U32(id + 12);
    if (channels < 1 || channels > 2)
        return Refuse(SoundFault::Channels, channels);
    if (!RateTaken(rate))
        return Refuse(SoundFault::Rate, rate);
    // Block sizes of 2^6 to 2^13 samples, the short no longer than the long.
    const uint32_t shortBits = id[28] & 15;
    const uint32_t longBits = id[28] >> 4;
    if (shortBits < 6 || longBits < shortBits || longBits > 13)
        return Refuse(SoundFault::BlockSize, id[28]);
    OggPacket comments(bytes, walked, page, segment, page.body + length);
    if (const SoundFault fault = CheckComments(comments, unread); fault != SoundFault::None)
        return Refuse(fault, page.at);
    return Passed(channels, rate, 16);
}

}  // namespace

SoundCheck SoundCheck_Wav(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < 12 || !Same(bytes, "RIFF", 4) || !Same(bytes + 8, "WAVE", 4))
        return Refuse(SoundFault::NotWav, 0);
    // freealut passes over the RIFF size word and reads chunk after chunk up to the data chunk, each
    // chunk of odd length followed by a pad byte.
    SoundCheck format;
    uint32_t frameBytes = 0;
    for (uint64_t at = 12;;) {
        if (at == size)
            return Refuse(SoundFault::NoData, 0);
        if (size - at < 8)
            return Refuse(SoundFault::ChunkCut, at);
        const uint8_t* header = bytes + at;
        const uint32_t length = U32(header + 4);
        const uint64_t body = at + 8;
        if (length > size - body)
            return Refuse(SoundFault::ChunkCut, at);
        if (Same(header, "fmt ", 4)) {
            format = ReadFormat(bytes + body, length, &frameBytes);
            if (!format.Passed())
                return format;
        } else if (Same(header, "data", 4)) {
            if (frameBytes == 0)
                return Refuse(SoundFault::NoFormat, at);
            if (length % frameBytes != 0)
                return Refuse(SoundFault::PartFrame, length);
            if (length > SOUND_CHECK_MOST_BYTES)
                return Refuse(SoundFault::DataSize, length);
            return format;
        }
        const uint64_t next = body + length + length % 2;
        if (next > size)
            return Refuse(SoundFault::ChunkCut, at);
        at = next;
    }
}

SoundCheck SoundCheck_Ogg(const uint8_t* bytes, size_t available, uint64_t total)
{
    if (bytes == nullptr || available < 4 || !Same(bytes, "OggS", 4))
        return Refuse(SoundFault::NotOgg, 0);
    if (total < available)
        total = available;
    // The pages, back to back, each whole and unchanged; a page running past the available bytes of
    // a longer file ends the walk.
    uint64_t walked = 0;
    while (walked < available) {
        OggPage page;
        const PageRead read = ReadPage(bytes, available, walked, true, &page);
        if (read == PageRead::Cut && walked > 0 && available < total)
            break;
        if (read != PageRead::Whole)
            return Refuse(read == PageRead::Cut ? SoundFault::PageCut : SoundFault::PageDamaged, walked);
        walked = page.end;
    }
    // The streams they hold, each starting with the same channels and rate as the first.
    SoundCheck check;
    OggPage page;
    for (uint64_t at = 0; at < walked; at = page.end) {
        if (ReadPage(bytes, walked, at, false, &page) != PageRead::Whole)
            return Refuse(SoundFault::PageDamaged, at);  // not met: the walked pages are whole
        if ((page.flags & kFirstOfStream) == 0) {
            if (at == 0)
                return Refuse(SoundFault::NotVorbis, 0);
            continue;
        }
        const SoundCheck stream = CheckStream(bytes, walked, total - walked, page);
        if (!stream.Passed())
            return stream;
        if (check.channels == 0)
            check = stream;
        else if (stream.channels != check.channels || stream.rate != check.rate)
            return Refuse(SoundFault::StreamChange, at);
    }
    return check;
}

uint32_t SoundCheck_OggPageCrc(const uint8_t* page, size_t size)
{
    if (page == nullptr || size < kPageHeader)
        return 0;
    constexpr uint8_t kZero[4] = {};
    return Crc(Crc(Crc(0, page, 22), kZero, 4), page + 26, size - 26);
}

const char* SoundCheck_FaultFormat(SoundFault fault)
{
    switch (fault) {
    case SoundFault::None:
        return "no fault";
    case SoundFault::NotWav:
        return "not a RIFF WAVE file";
    case SoundFault::ChunkCut:
        return "a chunk at byte %u runs past the end";
    case SoundFault::NoFormat:
        return "a data chunk at byte %u before any fmt chunk";
    case SoundFault::FormatSize:
        return "a fmt chunk of %u bytes";
    case SoundFault::Encoding:
        return "sample format %u, not PCM or mu-law";
    case SoundFault::Channels:
        return "%u channels, not 1 or 2";
    case SoundFault::Rate:
        return "a sample rate of %u Hz";
    case SoundFault::Bits:
        return "%u bits a sample";
    case SoundFault::NoData:
        return "no data chunk";
    case SoundFault::PartFrame:
        return "%u bytes of samples, not whole frames";
    case SoundFault::DataSize:
        return "%u bytes of samples, more than a buffer takes";
    case SoundFault::NotOgg:
        return "not an Ogg file";
    case SoundFault::PageCut:
        return "an Ogg page at byte %u runs past the end";
    case SoundFault::PageDamaged:
        return "a damaged Ogg page at byte %u";
    case SoundFault::NotVorbis:
        return "a stream at byte %u without Vorbis headers";
    case SoundFault::BlockSize:
        return "Vorbis block sizes the decoder does not take (%u)";
    case SoundFault::HeaderCut:
        return "Vorbis headers of the stream at byte %u longer than their packets";
    case SoundFault::StreamChange:
        return "a chained stream at byte %u with other channels or another rate";
    }
    return "a damaged sound";
}
