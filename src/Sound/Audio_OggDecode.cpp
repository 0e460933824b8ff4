// Whole-stream decoding of decode-at-load assets, and the length of streamed and compressed ones.
#include <algorithm>
#include <vector>

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Stream.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/Vorbis/Sound_OggDecoderVorbis.h"
#include "Support/Support_ShownText.h"

namespace {

// A damaged stream may claim any total: the block starts at most this large and grows while
// decoding, up to the most a buffer may hold.
constexpr size_t kFirstBlock = size_t{4} << 20;
// When the block has reached this size and is full, decoding ends and what was decoded so far is
// used.
constexpr size_t kMostBytes = size_t{512} << 20;

}  // namespace

// Returns the name of a new OpenAL buffer with the whole sound, or 0 when nothing could be
// decoded. The asset itself is not changed; Prepare stores the result.
uint32_t DecompressOgg(AudioAsset* asset)
{
    if (asset == nullptr || asset->oggData == nullptr || asset->oggSize <= 0)
        return 0;
    const std::string name = Support_ShownText(asset->name);
    DebugConsole.Output("Decoding ogg %s ...\n", name.c_str());
    COggDecoder decoder;
    if (const int32_t error = decoder.OpenMemory(asset->oggData, asset->oggSize)) {
        DebugConsole.Output("Error %d opening ogg stream for %s\n", error, name.c_str());
        return 0;
    }
    const int32_t channels = decoder.Channels();
    if (channels < 1 || channels > 2) {
        DebugConsole.Output("Ogg stream of %d channels in %s is not supported\n", channels, name.c_str());
        return 0;
    }
    const int64_t total = decoder.PcmTotal();
    if (total < 0) {
        DebugConsole.Output("Error %d measuring ogg stream %s\n", static_cast<int32_t>(total), name.c_str());
        return 0;
    }
    // An empty stream has to leave here: the block would start with no bytes, and doubling zero
    // would never make room.
    if (total == 0) {
        DebugConsole.Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n", 0, name.c_str());
        return 0;
    }
    // Samples are 16 bits wide. One second of stereo at 44100 Hz is 44100 frames of 4 bytes, so
    // 176400 bytes are expected.
    const int32_t frameBytes = channels * 2;
    const uint64_t expected = static_cast<uint64_t>(total) * static_cast<uint64_t>(frameBytes);
    std::vector<char> block(static_cast<size_t>(std::min<uint64_t>(expected, kFirstBlock)));
    size_t decoded = 0;
    for (;;) {
        // Growing before the read keeps room above zero, so a result of 0 can be taken as the end
        // of the stream. A block that fits exactly still doubles once, and the next read then
        // finds the end.
        if (decoded == block.size()) {
            if (block.size() >= kMostBytes)
                break;
            block.resize(std::min(block.size() * 2, kMostBytes));
        }
        const int32_t room = static_cast<int32_t>(std::min<size_t>(block.size() - decoded, 1 << 20));
        const int32_t n = decoder.Read(block.data() + decoded, room);
        if (n == 0)
            break;
        // A read error ends the decoding but keeps the part before it, which still becomes a
        // buffer.
        if (n < 0) {
            DebugConsole.Output("ov_read error: %d\n", n);
            break;
        }
        decoded += static_cast<size_t>(n);
    }
    // A wrong total is only logged. The buffer gets the bytes really decoded.
    if (decoded != expected)
        DebugConsole.Output("Ogg unexpected decompressed size: %d (expected: %d)\n", static_cast<int32_t>(decoded),
                            static_cast<int32_t>(expected));
    if (decoded == 0)
        return 0;
    const uint32_t buffer = SoundAL_NewBuffer();
    SoundAL_BufferPcm16(buffer, channels, block.data(), decoded, decoder.Rate());
    Audio_LogError("DecompressOgg: alBufferData");
    return buffer;
}

// Opens a decoder of its own just to measure, from the resolved file for a streamed asset and from
// memory otherwise. Failures give 0.
float Audio_GetOggLength(AudioAsset* asset)
{
    if (asset == nullptr)
        return 0.0f;
    COggDecoder decoder;
    if (asset->streamed) {
        if (!Audio_ResolveStreamPath(asset))
            return 0.0f;
        bool missing = false;
        if (decoder.OpenFile(asset->filePath.c_str(), &missing) != 0)
            return 0.0f;
    } else if (asset->oggData == nullptr || decoder.OpenMemory(asset->oggData, asset->oggSize) != 0) {
        return 0.0f;
    }
    const int64_t total = decoder.PcmTotal();
    const int32_t rate = decoder.Rate();
    if (total < 0 || rate <= 0)
        return 0.0f;
    // Dividing in double keeps long streams exact until the final rounding: 66150 frames at 44100
    // Hz give 1.5 seconds.
    return static_cast<float>(static_cast<double>(total) / rate);
}
