/*
 * Moves zlib data between streams in chunks, and wraps it as a record of an int32 length followed
 * by the compressed bytes. FeedInput points zlib straight into the source block and advances the
 * source, while output goes through a stack buffer into the destination. ZDecompressStream
 * inflates a borrowed view of the record under an output limit; ZCompressStream deflates a whole
 * source into a temporary stream first, because the length must be written ahead of the data.
 */
#include "Support/Support_StreamZlib.h"

#include <zlib.h>

#include <algorithm>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stream.h"

namespace {

constexpr int64_t kChunk = 16384;
constexpr int64_t kDeflateMaxRatio = 1032;  // deflate never expands more than this per input byte

voidpf ZAlloc(voidpf, uInt items, uInt size)
{
    // The product is taken in 64 bits, where two 32-bit factors cannot overflow. Z_NULL makes zlib
    // report a lack of memory.
    const uint64_t total = static_cast<uint64_t>(items) * size;
    if (total == 0 || total > static_cast<uint64_t>(CStream::kMaxSize))
        return Z_NULL;
    return MEM_ALLOC(static_cast<size_t>(total));
}

void ZFree(voidpf, voidpf address)
{
    MEM_FREE(address);
}

z_stream NewZStream()
{
    z_stream zs{};
    zs.zalloc = ZAlloc;
    zs.zfree = ZFree;
    return zs;
}

// Gives zlib the next chunk of the source; false when the source has nothing left.
bool FeedInput(z_stream& zs, CStream& source)
{
    const int64_t count = std::min(source.Remaining(), kChunk);
    if (count <= 0)
        return false;
    // zlib reads from the source's own block, so the source must not grow or change until this
    // chunk is consumed.
    zs.next_in = source.GetData() + source.GetPosition();
    zs.avail_in = static_cast<uInt>(count);
    source.Seek(count, 1);
    return true;
}

}  // namespace

int ZInflateStream(CStream* source, CStream* destination, int64_t maxOutput)
{
    if (source == nullptr || destination == nullptr)
        return Z_STREAM_ERROR;
    z_stream zs = NewZStream();
    int result = inflateInit(&zs);
    if (result != Z_OK)
        return result;
    Bytef out[kChunk];
    int64_t produced = 0;
    for (;;) {
        if (zs.avail_in == 0 && !FeedInput(zs, *source)) {
            result = Z_DATA_ERROR;  // the input ended before the zlib stream did
            break;
        }
        zs.next_out = out;
        zs.avail_out = sizeof out;
        const int step = inflate(&zs, Z_NO_FLUSH);
        if (step == Z_NEED_DICT || step == Z_BUF_ERROR) {
            result = Z_DATA_ERROR;  // no dictionary is ever given; no progress means a broken stream
            break;
        }
        if (step != Z_OK && step != Z_STREAM_END) {
            result = step;
            break;
        }
        const int64_t count = static_cast<int64_t>(sizeof out - zs.avail_out);
        // Tested before the write, so the destination never receives more than maxOutput. With a
        // limit of 20000, a first full chunk of 16384 is stored and a second is refused, as only
        // 3616 are left. The first chunk stays in the destination, and the caller has to discard
        // it.
        if (count > maxOutput - produced || destination->WriteBytes(out, count) != count) {
            result = Z_ERRNO;
            break;
        }
        produced += count;
        if (step == Z_STREAM_END) {
            result = Z_OK;
            break;
        }
    }
    // Leaves the source right behind the zlib stream, so data after it can be read next. If 16384
    // bytes were fed and the stream took 100, the position goes back by 16284.
    source->Seek(-static_cast<int64_t>(zs.avail_in), 1);  // hand back what zlib did not consume
    inflateEnd(&zs);
    return result;
}

int ZDeflateStream(CStream* source, CStream* destination, int level)
{
    if (source == nullptr || destination == nullptr)
        return Z_STREAM_ERROR;
    z_stream zs = NewZStream();
    const int init = deflateInit(&zs, level);
    if (init != Z_OK)
        return init;
    Bytef out[kChunk];
    int result = Z_OK;
    int flush = Z_NO_FLUSH;
    while (result == Z_OK && flush != Z_FINISH) {
        // The last chunk already carries Z_FINISH: a source of 20000 bytes goes in as 16384
        // without it and 3616 with it. An empty source feeds nothing but still finishes, which
        // gives a valid empty zlib stream.
        if (!FeedInput(zs, *source) || source->Remaining() == 0)
            flush = Z_FINISH;
        // A full buffer may mean that more output is waiting, so deflate runs again until it
        // leaves room. By then it has also used up the input, and FeedInput may replace it.
        do {
            zs.next_out = out;
            zs.avail_out = sizeof out;
            deflate(&zs, flush);  // cannot fail with valid buffers
            const int64_t count = static_cast<int64_t>(sizeof out - zs.avail_out);
            if (count > 0 && destination->WriteBytes(out, count) != count) {
                result = Z_ERRNO;
                break;
            }
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return result;
}

CStream* ZDecompressStream(CStream* source)
{
    if (source == nullptr)
        return nullptr;
    const int32_t stored = source->ReadInteger();
    if (stored < 0)
        return nullptr;
    CStream view;
    // Borrowing spares a copy of the compressed bytes, and the source moves past the record even
    // when inflating it fails.
    view.CopyFrom(source, stored, true);
    view.SetPosition(0);
    DebugConsole.Output("ZDecompressStream %d\n", stored);
    // Needs the view rewound, as Remaining counts from the position. Ten compressed bytes allow at
    // most 10 * 1032 + 16384 = 26704 bytes of output.
    const int64_t limit = std::min(kZlibOutputLimit, view.Remaining() * kDeflateMaxRatio + kChunk);
    auto* inflated = new CStream();
    if (ZInflateStream(&view, inflated, limit) != Z_OK) {
        CStream_Delete(inflated);
        return nullptr;
    }
    DebugConsole.Output("Done ZDecompressStream\n");
    // Growth by doubling can leave the size above the bytes written. The trim has to come before
    // the rewind, or it would cut the stream to nothing.
    inflated->TrimToPosition();
    inflated->SetPosition(0);
    return inflated;
}

bool ZCompressStream(CStream* destination, CStream* source)
{
    if (destination == nullptr || source == nullptr)
        return false;
    const int32_t kept = source->GetPosition();
    source->SetPosition(0);
    CStream compressed;
    const int result = ZDeflateStream(source, &compressed, Z_DEFAULT_COMPRESSION);
    source->SetPosition(kept);
    if (result != Z_OK)
        return false;
    // The position counts the compressed bytes, while the size may include spare room. It is never
    // 0, since even empty input yields a zlib header and trailer, so CopyFrom's special case for 0
    // does not arise.
    const int32_t length = compressed.GetPosition();
    compressed.SetPosition(0);
    // A record that cannot be completed is taken back, so nothing half written is left.
    const int32_t start = destination->GetPosition();
    if (!destination->WriteInteger(length) || destination->CopyFromStream(&compressed, length) != length) {
        destination->SetPosition(start);
        return false;
    }
    return true;
}
