/*
 * Hashes a text or a file and returns lower-case hexadecimal, or an empty string when a step
 * fails. Each public function starts a local engine, feeds it the data and leaves the last step to
 * FinishHex, in that order. The Unicode form re-encodes UTF-8 text as UTF-16 bytes in chunks, so
 * the letter A is hashed as 41 00 instead of 41.
 */
#include "Support/Support_Digest.h"

#include <cstdint>
#include <cstring>

#include "LoadSave/LoadSave.h"
#include "Support/Support_Utf8.h"

namespace {

// Bytes gathered before they go to the engine: room for whole characters (4 bytes at most).
constexpr size_t kUnicodeChunk = 4096;

// Finishes the engine's digest as hexadecimal text; "" when it failed.
std::string FinishHex(CDigestEngine& engine, DigestKind kind)
{
    // The SHA-1 size is the larger one, so the buffer also holds an MD5 digest.
    uint8_t digest[kDigestSHA1Bytes];
    if (!engine.Finish(digest, sizeof digest))
        return std::string();
    static const char kDigits[] = "0123456789abcdef";
    const size_t length = kind == DigestKind::MD5 ? kDigestMD5Bytes : kDigestSHA1Bytes;
    std::string hex;
    hex.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0xF];
    }
    return hex;
}

// Adds the text's characters as little-endian UTF-16 units.
bool AddUnicode(CDigestEngine& engine, const char* text)
{
    uint8_t chunk[kUnicodeChunk];
    size_t filled = 0;
    for (uint32_t c; (c = Utf8NextCodepoint(&text)) != 0;) {
        char16_t units[2];
        const size_t count = Utf16_EncodeOne(c, units);
        // U+1F600 becomes the units D83D and DE00, stored as 3D D8 00 DE.
        for (size_t i = 0; i < count; ++i) {
            chunk[filled++] = static_cast<uint8_t>(units[i] & 0xFF);
            chunk[filled++] = static_cast<uint8_t>(units[i] >> 8);
        }
        // A character adds up to 4 bytes, so sending the chunk on when less room is left keeps the
        // next one inside it.
        if (sizeof chunk - filled < 4) {
            if (!engine.Add(chunk, filled))
                return false;
            filled = 0;
        }
    }
    return engine.Add(chunk, filled);
}

}  // namespace

std::string Digest_Utf8Hex(DigestKind kind, const char* text)
{
    CDigestEngine engine;
    if (text == nullptr || !engine.Start(kind) || !engine.Add(text, std::strlen(text)))
        return std::string();
    return FinishHex(engine, kind);
}

std::string Digest_UnicodeHex(DigestKind kind, const char* text)
{
    CDigestEngine engine;
    if (text == nullptr || !engine.Start(kind) || !AddUnicode(engine, text))
        return std::string();
    return FinishHex(engine, kind);
}

std::string Digest_FileHex(DigestKind kind, const char* name)
{
    if (name == nullptr)
        return std::string();
    std::string path;
    // A save file hides a bundled file of the same name; with neither, the path stays empty and so
    // does the result.
    if (LoadSave_SaveFileExists(name))
        path = LoadSave_SavePath(name);
    else if (LoadSave_BundleFileExists(name))
        path = LoadSave_BundlePath(name);
    CDigestEngine engine;
    if (path.empty() || !engine.Start(kind) || !Digest_AddFile(engine, path.c_str()))
        return std::string();
    return FinishHex(engine, kind);
}
