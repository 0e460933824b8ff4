/*
 * Tests offsets and counts taken from a data image before the bytes behind them are used. Failed
 * checks end in Fail, which prints one line and answers false, so a caller can return its result
 * directly. The first such line also stays in a text shared by all readers until
 * Runner_ClearReadFailure empties it, so a new load has to clear it before its own checks run.
 */
#include "Runner/Runner_ImageReader.h"

#include <cstdarg>
#include <cstdio>

#include "Base/Base_Console.h"
#include "Base/Base_DebugLog.h"

namespace {

std::string s_firstFailure;

}  // namespace

void ChunkId_Text(uint32_t id, char (&text)[5])
{
    for (int i = 0; i < 4; ++i) {
        // The lowest byte is the first letter: 0x384E4547 yields 0x47, "G", first.
        const auto c = static_cast<uint8_t>(id >> (8 * i));
        text[i] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    text[4] = '\0';
}

// A null base forces the size to 0, so a check of one or more bytes fails before the pointer is
// read.
CImageReader::CImageReader(uint8_t* base, size_t size, const char* label)
    : m_base(base), m_size(base != nullptr ? size : 0), m_label(label)
{
}

void CImageReader::SetChunk(uint32_t id)
{
    ChunkId_Text(id, m_chunk);
    m_entry = -1;
}

bool CImageReader::Check(uint64_t offset, uint64_t length, const char* what)
{
    if (Fits(offset, length))
        return true;
    return Fail("%s at %llu (%llu bytes) lies outside the file of %zu bytes", what,
                static_cast<unsigned long long>(offset), static_cast<unsigned long long>(length), m_size);
}

bool CImageReader::CheckWithin(uint64_t offset, uint64_t length, uint64_t first, uint64_t end, const char* what)
{
    // The order matters: offset <= end must hold before end - offset is taken, or the unsigned
    // difference would wrap. With end 120, offset 116 allows length 4 but not 5.
    if (offset >= first && offset <= end && length <= end - offset && Fits(offset, length))
        return true;
    return Fail("%s at %llu (%llu bytes) lies outside %llu..%llu", what, static_cast<unsigned long long>(offset),
                static_cast<unsigned long long>(length), static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(end));
}

bool CImageReader::String(uint32_t offset, const char** text, const char* what)
{
    *text = nullptr;
    if (offset == 0)
        return true;
    if (offset >= m_size)
        return Fail("%s: text offset %u lies outside the file of %zu bytes", what, offset, m_size);
    // The offset is below m_size here, so the search has at least one byte and stops at the
    // image's end.
    if (std::memchr(m_base + offset, 0, m_size - offset) == nullptr)
        return Fail("%s: text at %u does not end inside the file", what, offset);
    *text = reinterpret_cast<const char*>(m_base + offset);
    return true;
}

bool CImageReader::List(uint64_t offset, uint64_t end, size_t elementSize, uint32_t* count, const char* what)
{
    *count = 0;
    uint32_t n = 0;
    if (!CheckWithin(offset, 4, offset, end, what) || !U32(offset, &n, what))
        return false;
    // Cannot wrap, as the count's 4 bytes were found to fit before end. Dividing avoids an
    // overflowing product: 10 bytes left with 4-byte elements allow a count of 2.
    const uint64_t room = end - offset - 4;
    if (elementSize != 0 && n > room / elementSize)
        return Fail("%s: count %u does not fit the %llu bytes left", what, n, static_cast<unsigned long long>(room));
    *count = n;
    return true;
}

bool CImageReader::Fail(const char* format, ...)
{
    char reason[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);

    char where[64] = "";
    if (m_chunk[0] != '\0' && m_entry >= 0)
        std::snprintf(where, sizeof where, " in chunk %s, entry %lld", m_chunk, static_cast<long long>(m_entry));
    else if (m_chunk[0] != '\0')
        std::snprintf(where, sizeof where, " in chunk %s", m_chunk);
    // Overlong text is cut to fit these buffers, never written past them.
    char line[640];
    std::snprintf(line, sizeof line, "Bad %s%s: %s\n", m_label, where, reason);
    DebugConsole.Output("%s", line);
    if (s_firstFailure.empty())
        s_firstFailure = line;
    return false;
}

const std::string& Runner_FirstReadFailure()
{
    return s_firstFailure;
}

void Runner_ClearReadFailure()
{
    s_firstFailure.clear();
}

void Runner_ShowReadFailure()
{
    if (!DebugLog_HasFile() || s_firstFailure.empty())
        return;
    std::fprintf(stderr, "%s", s_firstFailure.c_str());
    std::fflush(stderr);
}
