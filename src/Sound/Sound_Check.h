// Our own bounded reader of the sound file images the engine hands to freealut (WAV) and to the
// Vorbis decoder (Ogg). It walks an image the way those libraries will and refuses one that would
// make them read past its end, or that gives them values nothing can play, before they see it.
// Pure byte checking: no library is called here.
#pragma once

#include <cstddef>
#include <cstdint>

// Why an image is refused; SoundCheck_FaultFormat gives its text.
enum class SoundFault : uint8_t {
    None,
    NotWav,        // no "RIFF" ... "WAVE" header
    ChunkCut,      // a chunk (or its pad byte) runs past the end
    NoFormat,      // the data chunk comes before any fmt chunk
    FormatSize,    // a fmt chunk of a size no format structure has
    Encoding,      // neither PCM nor mu-law
    Channels,      // not 1 or 2
    Rate,          // 0 or above SOUND_CHECK_MOST_RATE
    Bits,          // bits a sample the format's path does not take
    NoData,        // the chunks end without a data chunk
    PartFrame,     // samples that are not a whole number of frames
    DataSize,      // more samples than a buffer takes
    NotOgg,        // no Ogg page at the start
    PageCut,       // an Ogg page runs past the end
    PageDamaged,   // an Ogg page of another version, or whose checksum does not match
    NotVorbis,     // a stream that does not start with a Vorbis identification header
    BlockSize,     // Vorbis block sizes the decoder does not take
    HeaderCut,     // Vorbis comment lengths that run past their packet
    StreamChange,  // a chained stream with other channels or another rate than the first
};

struct SoundCheck {
    SoundFault fault = SoundFault::None;
    uint32_t value = 0;  // the number the fault's text shows: a byte offset, a count, a rate
    // What an image that passes holds (a decoded Ogg stream is 16-bit).
    int32_t channels = 0;
    int32_t rate = 0;
    int32_t bits = 0;
    bool Passed() const { return fault == SoundFault::None; }
};

// The highest sample rate taken: audio devices offer no more, and a larger claim is damage.
constexpr uint32_t SOUND_CHECK_MOST_RATE = 384000;
// The most sample bytes a WAV may hold (the most a decoded Ogg buffer may hold too).
constexpr uint32_t SOUND_CHECK_MOST_BYTES = uint32_t{512} << 20;

// A WAV image as freealut reads it: "RIFF", the size word, "WAVE", then chunks up to the data
// chunk, every chunk and its pad byte inside the image; a fmt chunk of 16 bytes, or 18 and its
// extra bytes (at most 40), before the data; PCM of 8 or 16 bits or 8-bit mu-law; 1 or 2 channels;
// a rate from 1 to SOUND_CHECK_MOST_RATE; whole frames of samples.
SoundCheck SoundCheck_Wav(const uint8_t* bytes, size_t size);

// An Ogg Vorbis image: the first `available` bytes of a file of `total` bytes (the same for a whole
// image). Its pages lie back to back from the first byte, each of version 0 with its checksum right,
// the last ending at the end (a page running past the available bytes of a longer file ends the
// walk). The first page, and every page that starts a stream, holds a Vorbis identification header
// of 1 or 2 channels, a rate from 1 to SOUND_CHECK_MOST_RATE and block sizes the decoder takes, the
// same channels and rate in every stream; the comment header follows on the stream's own pages,
// its lengths inside its packet (or, past the available bytes, inside the file).
SoundCheck SoundCheck_Ogg(const uint8_t* bytes, size_t available, uint64_t total);

// The Ogg checksum of a page of `size` bytes, its checksum field counted as zero.
uint32_t SoundCheck_OggPageCrc(const uint8_t* page, size_t size);

// A printf format of the fault's text taking SoundCheck::value as its one unsigned argument.
const char* SoundCheck_FaultFormat(SoundFault fault);
