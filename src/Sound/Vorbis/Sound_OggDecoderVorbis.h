// One Ogg Vorbis stream decoded by the integer decoder (libvorbisidec's vorbisfile layer) into
// 16-bit little-endian PCM, read from a file or from bytes in memory. Only this folder speaks to
// the decoder.
#pragma once

#include <cstdint>
#include <memory>

class COggDecoder {
public:
    COggDecoder();
    ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    // Opens bytes that stay valid while the stream is open. The decoder's error code (0 on success).
    int32_t OpenMemory(const uint8_t* data, int32_t size);
    // Opens a file; *missing tells a file that would not open from a stream the decoder refused.
    int32_t OpenFile(const char* path, bool* missing);
    bool IsOpen() const { return m_open; }
    // Closes the stream (and its file); nothing when none is open.
    void Close();

    int32_t Channels() const;
    int32_t Rate() const;
    // Sample frames of the whole stream; negative (the decoder's error) when it cannot tell.
    int64_t PcmTotal();
    // Decodes up to `size` bytes: the byte count, 0 at the end, negative on an error.
    int32_t Read(char* dest, int32_t size);
    // Back to the start of the stream; the decoder's error code (0 on success).
    int32_t Rewind();

    // The in-memory source: the bytes and the read position.
    struct MemorySource {
        const uint8_t* data = nullptr;
        int32_t size = 0;
        uint32_t position = 0;
    };
    static size_t MemoryRead(void* dest, size_t size, size_t count, void* source);
    static int MemorySeek(void* source, int64_t offset, int whence);
    static int MemoryClose(void* source);
    static long MemoryTell(void* source);

private:
    struct File;
    std::unique_ptr<File> m_file;
    MemorySource m_memory;
    bool m_open = false;
};
