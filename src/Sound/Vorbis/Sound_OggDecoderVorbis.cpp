/*
 * Wraps one vorbisfile stream, fed either by a C file or by four callbacks that walk over bytes in
 * memory. Opening closes the previous stream first, and `m_open` then decides whether the other
 * calls reach the decoder or answer with a fixed value. The decoder holds the address of
 * `m_memory` while a memory stream is open, so the object must stay where it is.
 */
#include "Sound/Vorbis/Sound_OggDecoderVorbis.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstring>

// Defined here so that the header needs no decoder types.
struct COggDecoder::File {
    OggVorbis_File vf;
};

COggDecoder::COggDecoder() : m_file(std::make_unique<File>())
{
    std::memset(&m_file->vf, 0, sizeof m_file->vf);
}

COggDecoder::~COggDecoder()
{
    Close();
}

// Copies what is left at most: at position 90 of 100, a request for 20 bytes gives 10, and the
// next gives 0, which the decoder takes as the end. The answer counts bytes, which equals the item
// count when `size` is 1.
size_t COggDecoder::MemoryRead(void* dest, size_t size, size_t count, void* source)
{
    auto* src = static_cast<MemorySource*>(source);
    const size_t left = src->position < static_cast<uint32_t>(src->size) ? src->size - src->position : 0;
    size_t n = size * count;
    if (n > left)
        n = left;
    if (n > 0)
        std::memcpy(dest, src->data + src->position, n);
    src->position += static_cast<uint32_t>(n);
    return n;
}

int COggDecoder::MemorySeek(void* source, int64_t offset, int whence)
{
    auto* src = static_cast<MemorySource*>(source);
    int64_t to = 0;
    switch (whence) {
    case SEEK_SET:
        to = offset;
        break;
    case SEEK_CUR:
        to = static_cast<int64_t>(src->position) + offset;
        break;
    case SEEK_END:
        to = static_cast<int64_t>(src->size) + offset;
        break;
    default:
        return -1;
    }
    // The position just past the last byte is allowed, since the decoder seeks to the end to learn
    // the length. A target outside the data fails and leaves the position at the end.
    if (to < 0 || static_cast<uint64_t>(to) > static_cast<uint64_t>(src->size)) {
        src->position = static_cast<uint32_t>(src->size);
        return -1;
    }
    src->position = static_cast<uint32_t>(to);
    return 0;
}

// Nothing to release: the bytes belong to the caller of OpenMemory.
int COggDecoder::MemoryClose(void*)
{
    return 0;
}

long COggDecoder::MemoryTell(void* source)
{
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

int32_t COggDecoder::OpenMemory(const uint8_t* data, int32_t size)
{
    Close();
    // Set before the open call, which already reads through the callbacks. A negative size counts
    // as empty.
    m_memory = MemorySource{data, size < 0 ? 0 : size, 0};
    const ov_callbacks callbacks = {MemoryRead, MemorySeek, MemoryClose, MemoryTell};
    const int result = ov_open_callbacks(&m_memory, &m_file->vf, nullptr, 0, callbacks);
    m_open = result == 0;
    return result;
}

int32_t COggDecoder::OpenFile(const char* path, bool* missing)
{
    Close();
    *missing = false;
    FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    // A null path is reported as missing too.
    if (file == nullptr) {
        *missing = true;
        return -1;
    }
    const int result = ov_open(file, &m_file->vf, nullptr, 0);
    if (result != 0) {
        std::fclose(file);  // the decoder keeps the file only when it opens
        return result;
    }
    m_open = true;
    return 0;
}

void COggDecoder::Close()
{
    if (!m_open)
        return;
    // Also closes the file passed to ov_open. Clearing the flag makes a second Close do nothing.
    ov_clear(&m_file->vf);
    m_open = false;
}

int32_t COggDecoder::Channels() const
{
    // The -1 asks for the current section of the stream.
    const vorbis_info* info = m_open ? ov_info(&m_file->vf, -1) : nullptr;
    return info != nullptr ? info->channels : 0;
}

int32_t COggDecoder::Rate() const
{
    const vorbis_info* info = m_open ? ov_info(&m_file->vf, -1) : nullptr;
    return info != nullptr ? static_cast<int32_t>(info->rate) : 0;
}

int64_t COggDecoder::PcmTotal()
{
    return m_open ? ov_pcm_total(&m_file->vf, -1) : OV_EINVAL;
}

int32_t COggDecoder::Read(char* dest, int32_t size)
{
    if (!m_open)
        return 0;
    int section = 0;
    // One call may give fewer bytes than asked for before the end, so a full buffer takes repeated
    // calls. A closed stream answers 0, just like the end.
    return static_cast<int32_t>(ov_read(&m_file->vf, dest, size, &section));
}

int32_t COggDecoder::Rewind()
{
    // Seeks by raw byte position, as the start needs no search for a sample.
    return m_open ? ov_raw_seek(&m_file->vf, 0) : OV_EINVAL;
}
