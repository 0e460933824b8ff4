// Helpers of the audio engine tests: WAV images made in memory, a data image holding "SOND" and
// "AUDO" chunks built from a list of sounds, and a fixture that starts the sound driver on the
// device of the test process (OpenAL Soft's null device) and stops everything after each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Option/Option_Main.h"
#include "Runner/ChunkBytes.h"
#include "Runner/ImageBuilder.h"
#include "Runner/Runner_ImageReader.h"
#include "Sound/Sound_Interface.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Sound_List.h"
#include "TestPaths.h"

// A sound file of tests/fixtures/sounds/.
inline std::vector<uint8_t> SoundFixture(const char* name)
{
    std::ifstream in(std::string(TestPath_Fixtures()) + "/sounds/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A 16-bit PCM WAV file image: `frames` sample frames of a sine of `hertz` (0: silence) on every
// channel.
inline std::vector<uint8_t> MakeWav(int channels, int rate, int frames, double hertz = 440.0)
{
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> out;
    auto word = [&out](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    auto half = [&out](uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    word(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    word(16);
    half(1);
    half(static_cast<uint16_t>(channels));
    word(static_cast<uint32_t>(rate));
    word(static_cast<uint32_t>(rate * channels * 2));
    half(static_cast<uint16_t>(channels * 2));
    half(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    word(dataBytes);
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hertz * i / rate));
        for (int c = 0; c < channels; ++c)
            half(static_cast<uint16_t>(s));
    }
    return out;
}

// One sound of a test image. An empty `file` writes no AUDO entry (the sound's AUDO index is then
// `audoIndex` as given).
struct TestSound {
    TestSound(std::string n, int32_t k = 0, float v = 1.0f, std::vector<uint8_t> f = {}, int32_t a = -2)
        : name(std::move(n)), kind(k), volume(v), file(std::move(f)), audoIndex(a)
    {
    }
    std::string name;  // the file name with its extension, "" for no entry at all
    int32_t kind;
    float volume;
    std::vector<uint8_t> file;
    int32_t audoIndex;  // -2: the sound's own position
};

// A data image with a "SOND" and an "AUDO" chunk; the payload positions are kept for the readers.
struct SoundImage {
    std::vector<uint8_t> bytes;
    size_t sond = 0, sondSize = 0, audo = 0, audoSize = 0;
    // Positions of the SOND entries' words and AUDO entries' size words, for damaging them.
    std::vector<size_t> sondEntries, audoEntries;
};

inline SoundImage BuildSoundImage(const std::vector<TestSound>& sounds)
{
    CChunkBytes b;
    SoundImage image;
    b.Word(0x4D524F46);  // "FORM", so that no entry lies at offset 0
    b.Word(0);
    image.sond = b.Here();
    b.Word(static_cast<uint32_t>(sounds.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < sounds.size(); ++i)
        slots.push_back(b.Word(0));
    std::vector<size_t> nameWords, fileWords;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i].name.empty()) {
            image.sondEntries.push_back(0);
            continue;
        }
        b.Set(slots[i], b.Here());
        image.sondEntries.push_back(b.Here());
        nameWords.push_back(b.Word(0));
        b.Word(static_cast<uint32_t>(sounds[i].kind));
        b.Word(0);  // extension
        fileWords.push_back(b.Word(0));
        b.Word(0);
        b.Raw(sounds[i].volume);
        b.Word(0);
        b.Word(1);
        b.Word(static_cast<uint32_t>(sounds[i].audoIndex == -2 ? static_cast<int32_t>(i) : sounds[i].audoIndex));
    }
    size_t k = 0;
    for (const TestSound& sound : sounds) {
        if (sound.name.empty())
            continue;
        const std::string base = sound.name.substr(0, sound.name.find('.'));
        b.Set(nameWords[k], b.Text(base.c_str()));
        b.Set(fileWords[k], b.Text(sound.name.c_str()));
        ++k;
    }
    image.sondSize = b.Here() - image.sond;
    image.audo = b.Here();
    b.Word(static_cast<uint32_t>(sounds.size()));
    slots.clear();
    for (size_t i = 0; i < sounds.size(); ++i)
        slots.push_back(b.Word(0));
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i].file.empty()) {
            image.audoEntries.push_back(0);
            continue;
        }
        b.Set(slots[i], b.Here());
        image.audoEntries.push_back(b.Word(static_cast<uint32_t>(sounds[i].file.size())));
        b.bytes.insert(b.bytes.end(), sounds[i].file.begin(), sounds[i].file.end());
        while (b.bytes.size() % 4 != 0)
            b.bytes.push_back(0);
    }
    image.audoSize = b.Here() - image.audo;
    image.bytes = std::move(b.bytes);
    return image;
}

// The sound driver started for the new engine (or the legacy one) on the process's device, and the
// sounds of a test image read through the engine's chunk readers. Stop ends with the driver
// stopped and the sound tables empty.
class SoundEngineRig {
public:
    ~SoundEngineRig() { Stop(); }

    void StartDriver(bool newAudio, bool audioOff = false)
    {
        SoundDriver_Quit();
        g_GameOptions.newAudio = newAudio ? 1 : 0;
        g_Options.audioOff = audioOff ? 1 : 0;
        SoundDriver_Init();
        m_started = true;
    }
    void Stop()
    {
        if (!m_started)
            return;
        SoundDriver_Quit();
        Sound_Free();
        g_GameOptions.newAudio = 0;
        g_Options.audioOff = 0;
        m_started = false;
    }

    // Reads the sounds through the engine's chunk readers (new engine or legacy, as selected) and
    // prepares them; the console lines land in m_output.
    void LoadSounds(const std::vector<TestSound>& sounds, void (*damage)(SoundImage&) = nullptr)
    {
        SoundImage built = BuildSoundImage(sounds);
        if (damage != nullptr)
            damage(built);
        m_built = built;
        m_image = std::make_unique<HeapImage>(built.bytes);
        CImageReader reader(m_image->Data(), m_image->Size());
        testing::internal::CaptureStdout();
        if (g_GameOptions.newAudio != 0) {
            m_sondRead = Audio_LoadChunk(reader, m_image->Data() + built.sond, built.sondSize);
            m_audoRead = Audio_WAVsChunk(reader, m_image->Data() + built.audo, built.audoSize);
            Audio_Prepare();
        } else {
            m_sondRead = Sound_InitChunk(reader, m_image->Data() + built.sond, built.sondSize);
            m_audoRead = Wave_InitChunk(reader, m_image->Data() + built.audo, built.audoSize);
            Sound_Prepare();
        }
        m_output = testing::internal::GetCapturedStdout();
    }

    bool Printed(const std::string& text) const { return m_output.find(text) != std::string::npos; }

    SoundImage m_built;
    std::unique_ptr<HeapImage> m_image;
    std::string m_output;
    // What the "SOND" and "AUDO" readers answered (false refuses the file).
    bool m_sondRead = false;
    bool m_audoRead = false;

private:
    bool m_started = false;
};

// Each test starts with the new engine's driver and ends with everything stopped.
class AudioEngineTest : public ::testing::Test, protected SoundEngineRig {
protected:
    void SetUp() override { StartDriver(true); }
    void TearDown() override { Stop(); }
};
