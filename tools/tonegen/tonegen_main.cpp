// tonegen: synthesises a sound file for games and tests: a sine tone (or noise) with an attack and
// release envelope, written as a 16-bit PCM WAV or as Ogg Vorbis by the file name's extension.
//
//   tonegen OUT.wav|OUT.ogg [--hz 440] [--seconds 1] [--rate 22050] [--channels 1] [--volume 0.5]
//           [--attack MS] [--release MS] [--noise] [--sweep HZ]
//
// --sweep glides the pitch linearly to HZ over the sound. Never links the run-time library: the
// Vorbis encoder here and the engine's integer decoder define the same symbols.
#include <vorbis/vorbisenc.h>

#include "tonesynth/ToneSynth.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the command line asks for, with the defaults that hold when an option is absent. Parse
// fills it and main copies the voice part into SToneVoice. A sweep below 0 means the pitch stays
// at hertz.
struct Settings {
    std::string out;
    double hertz = 440.0;
    double seconds = 1.0;
    int rate = 22050;
    int channels = 1;
    double volume = 0.5;
    double attackMs = 0.0;
    double releaseMs = 0.0;
    bool noise = false;
    double sweep = -1.0;
};

// Reads the arguments from left to right, so a repeated option takes its last value. False on an
// unknown option, a missing or out-of-range value, or a second output name. Settings may be half
// filled by then, and main stops without using them.
bool Parse(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the value and moves i past it, so a value such as -1 is not
        // read as an option. The number must reach the end of the argument: "440" passes, "440Hz"
        // fails.
        auto number = [&](double& to) {
            if (i + 1 >= argc)
                return false;
            char* end = nullptr;
            to = std::strtod(argv[++i], &end);
            return end != nullptr && *end == '\0';
        };
        double n = 0;
        if (a == "--hz") {
            if (!number(s.hertz))
                return false;
        } else if (a == "--seconds") {
            if (!number(s.seconds) || s.seconds <= 0 || s.seconds > 600)
                return false;
        } else if (a == "--rate") {
            // The range is checked on the double before the cast, so the value fits an int; a
            // fraction is dropped, 22050.7 giving 22050.
            if (!number(n) || n < 8000 || n > 96000)
                return false;
            s.rate = static_cast<int>(n);
        } else if (a == "--channels") {
            if (!number(n) || n < 1 || n > 8)
                return false;
            s.channels = static_cast<int>(n);
        } else if (a == "--volume") {
            if (!number(s.volume) || s.volume < 0 || s.volume > 1)
                return false;
        } else if (a == "--attack") {
            if (!number(s.attackMs) || s.attackMs < 0)
                return false;
        } else if (a == "--release") {
            if (!number(s.releaseMs) || s.releaseMs < 0)
                return false;
        } else if (a == "--sweep") {
            if (!number(s.sweep))
                return false;
        } else if (a == "--noise") {
            s.noise = true;
        } else if (s.out.empty() && a[0] != '-') {
            // Reached only while no name is set; a second plain argument falls to the last branch
            // and fails the parse.
            s.out = a;
        } else {
            return false;
        }
    }
    return !s.out.empty();
}

// Writes the pages the stream has ready. Without flush, libogg hands out a page once enough data
// has gathered; with flush it also gives up a part-filled one. The page points into the stream's
// own memory, so it is written before the next call on the stream. False on a short write.
bool WritePages(std::FILE* f, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

// Encodes the single channel of samples, copied to each output channel, as Ogg Vorbis. Data passes
// from the analysis buffer to blocks, from blocks to packets, and from packets to Ogg pages in the
// file.
bool WriteOgg(const Settings& s, const std::vector<float>& samples)
{
    std::FILE* f = std::fopen(s.out.c_str(), "wb");
    if (f == nullptr)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bit rate at quality 0.4. This fails when the encoder has no mode for the channel
    // count and rate.
    if (vorbis_encode_init_vbr(&info, s.channels, s.rate, 0.4f) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number, so that it does not vary from run to run.
    ogg_stream_init(&stream, 2101988);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A Vorbis stream starts with these three headers in this order. The flush after them makes
    // the audio begin on a page of its own, as the Ogg mapping requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    bool ok = WritePages(f, stream, true);
    const size_t chunk = 1024;
    // The last round writes nothing, which ends the stream.
    for (size_t at = 0; ok; at += chunk) {
        // 2500 samples go in as 1024, 1024, 452 and then 0. An empty sound goes straight to the 0
        // round.
        const size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n == 0) {
            // A count of 0 tells the encoder that the input has ended, so that it releases the
            // blocks it still holds and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (int c = 0; c < s.channels; ++c)
                std::memcpy(buffer[c], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        // One chunk may complete no block or several, so blocks are drained until none is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // After a failed write ok stays false: packets are still drained but no more pages
                // are written, and the outer loop then stops.
                ok = ok && WritePages(f, stream, false);
            }
        }
        if (n == 0)
            break;
    }
    // The last page is usually not full and would stay in the stream without a flush.
    ok = ok && WritePages(f, stream, true);
    // Cleared in reverse order of set-up, because the block refers to the dsp state and that
    // refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The file is closed even after a failure, and the close counts too, since buffered bytes may
    // only reach the disk here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    Settings s;
    if (!Parse(argc, argv, s)) {
        std::fprintf(stderr, "usage: tonegen OUT.wav|OUT.ogg [--hz 440] [--seconds 1] [--rate 22050] [--channels 1] "
                             "[--volume 0.5] [--attack MS] [--release MS] [--noise] [--sweep HZ]\n");
        // Exit code 2 is for bad arguments, 1 for a file that could not be written.
        return 2;
    }
    SToneVoice voice;
    voice.hertz = s.hertz;
    voice.sweep = s.sweep;
    voice.seconds = s.seconds;
    voice.volume = s.volume;
    voice.attackMs = s.attackMs;
    voice.releaseMs = s.releaseMs;
    voice.noise = s.noise;
    const std::vector<float> samples = Tone_Synthesise(voice, s.rate);
    // The match is case-sensitive and needs a name before the extension. Every other name gets a
    // WAV.
    const bool ogg = s.out.size() > 4 && s.out.compare(s.out.size() - 4, 4, ".ogg") == 0;
    if (!(ogg ? WriteOgg(s, samples) : Tone_WriteWav(s.out, samples, s.rate, s.channels))) {
        std::fprintf(stderr, "tonegen: cannot write %s\n", s.out.c_str());
        return 1;
    }
    return 0;
}
