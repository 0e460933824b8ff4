// zlib (RFC 1950) sub-streams inside a CStream: a record of an int32 compressed length followed by
// that many bytes of a zlib stream. Data goes through fixed 16384-byte buffers; zlib allocates
// through the memory manager. Main thread only.
#pragma once

#include <cstdint>

class CStream;

// Default cap on what one inflation may produce (1 GiB): a hostile stream cannot make the
// destination grow beyond it.
constexpr int64_t kZlibOutputLimit = 0x40000000;

// Inflates the zlib stream at the source's position into the destination (written at its
// position); the source advances past the input zlib consumed. Answers 0 when the zlib stream
// ends; -3 (Z_DATA_ERROR) for corrupt data, input that runs out first, or a stream that asks for
// a dictionary; -4 (Z_MEM_ERROR) as zlib gives it; -1 when the destination takes fewer bytes than
// given or the output would exceed maxOutput bytes.
int ZInflateStream(CStream* source, CStream* destination, int64_t maxOutput = kZlibOutputLimit);

// Deflates the bytes from the source's position to its size into the destination at `level`
// (-1: zlib's default, 0..9), finishing the zlib stream; the source ends at its size. Answers 0,
// -1 when the destination takes fewer bytes than given, or zlib's error for a bad level.
int ZDeflateStream(CStream* source, CStream* destination, int level);

// Reads a sub-stream record from the source and answers a new stream (CStream_Delete) of the
// inflated bytes, sized to them, at position 0; null when inflation fails or the stored length is
// negative. A stored length of 0 (also at the end) inflates the whole source from its start and
// leaves it at its end. The output is capped by what the input could hold (deflate expands at
// most 1032 to 1) and by kZlibOutputLimit. Logs "ZDecompressStream %d" and, on success,
// "Done ZDecompressStream" on the debug console.
CStream* ZDecompressStream(CStream* source);

// Writes into the destination a sub-stream record of the whole source (from its start) at the
// default level; the source's position is kept. False, with nothing written, on failure.
bool ZCompressStream(CStream* destination, CStream* source);
