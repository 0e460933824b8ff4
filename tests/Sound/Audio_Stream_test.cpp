#include <gtest/gtest.h>

#include "Platform/Platform_Thread.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_OggStream.h"
#include "Sound/Audio_Stream.h"
#include "Sound/Audio_Tick.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/SoundTestSupport.h"

namespace {

// Sounds: 0 a 40960-byte mono stream (compressed), 1 a short looping one, 2 stereo, 3 the 40 KB
// stream decoded at load, 4 a three-channel stream decoded at load, 5 a truncated one, 6 a
// streamed sound whose file is not there.
class AudioStreamTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        std::vector<uint8_t> truncated = SoundFixture("tone40k.ogg");
        truncated.resize(120);
        LoadSounds({{"tone40k.ogg", 102, 1.0f, SoundFixture("tone40k.ogg")},
                    {"loop.ogg", 102, 1.0f, SoundFixture("short_loop.ogg")},
                    {"stereo.ogg", 102, 1.0f, SoundFixture("stereo.ogg")},
                    {"decoded.ogg", 103, 1.0f, SoundFixture("tone40k.ogg")},
                    {"three.ogg", 103, 1.0f, SoundFixture("three.ogg")},
                    {"cut.ogg", 103, 1.0f, truncated},
                    {"nofile.ogg", 100, 1.0f, SoundFixture("tone40k.ogg")}});
    }
    // A manager of the pool's sources driven pass by pass on the test's thread.
    OggStreamThread& Manager(int32_t index)
    {
        m_manager = std::make_unique<OggStreamThread>();
        EXPECT_TRUE(m_manager->Create(index, 4, 32, Audio_SourceCount(), false));
        return *m_manager;
    }
    void TearDown() override
    {
        m_manager.reset();
        AudioEngineTest::TearDown();
    }
    // Ticks until `done` holds (at most about five seconds of real play).
    template <class Done> bool TickUntil(Done done)
    {
        for (int i = 0; i < 500 && !done(); ++i) {
            Platform_Sleep(10);
            Audio_Tick();
        }
        return done();
    }
    std::unique_ptr<OggStreamThread> m_manager;
};

TEST_F(AudioStreamTest, DecodeAtLoadMakesOneBufferAndRefusesWhatItCannotPlay)
{
    EXPECT_NE(Audio_GetAsset(3)->buffer, 0u);
    EXPECT_FLOAT_EQ(Audio_SoundLength(3), 1.0f);
    EXPECT_EQ(Audio_GetAsset(4)->buffer, 0u);
    EXPECT_TRUE(Printed("Audio: sound three.ogg could not be loaded (3 channels, not 1 or 2)")) << m_output;
    EXPECT_EQ(Audio_GetAsset(5)->buffer, 0u);
    EXPECT_TRUE(Printed("Audio: sound cut.ogg could not be loaded (an Ogg page at byte 58 runs past the end)"))
        << m_output;
    EXPECT_EQ(Audio_PlaySimpleSound(4, 1, 0), -1);
    EXPECT_GT(Audio_PlaySimpleSound(3, 1, 0), 0);
}

TEST_F(AudioStreamTest, LengthsOfCompressedSoundsAndMissingFiles)
{
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 1.0f);
    EXPECT_FLOAT_EQ(Audio_SoundLength(2), 0.5f);
    EXPECT_FLOAT_EQ(Audio_SoundLength(6), 0.0f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySimpleSound(6, 1, 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "COggAudio::PlaySound- could not find audio file for sound nofile.ogg\n"),
              std::string::npos);
}

TEST_F(AudioStreamTest, SourcesMapToManagersAndChannels)
{
    EXPECT_EQ(Manager(1).Channel(1).sourceIndex, 5);
    EXPECT_EQ(Manager(3).ChannelCount(), 32);
    EXPECT_EQ(m_manager->Channel(31).sourceIndex, 127);
    EXPECT_EQ(Manager(0).Channel(2).source, Audio_SourceName(8));
}

// A 40 KB stream fills 32768 bytes, then 8192, then nothing; a short loop fills a whole half by
// rewinding.
TEST_F(AudioStreamTest, BuffersFillFromTheStreamAndLoopsRewind)
{
    OggStreamThread& m = Manager(0);
    SOggChannel& c = m.Channel(0);
    const AudioAsset* asset = Audio_GetAsset(0);
    ASSERT_EQ(c.decoder.OpenMemory(asset->oggData, asset->oggSize), 0);
    c.channels = c.decoder.Channels();
    c.rate = c.decoder.Rate();
    EXPECT_EQ(m.FillBuffer(c, c.buffers[0], false), 32768);
    EXPECT_EQ(m.FillBuffer(c, c.buffers[1], false), 8192);
    EXPECT_EQ(m.FillBuffer(c, c.buffers[0], false), 0);
    const AudioAsset* loop = Audio_GetAsset(1);
    ASSERT_EQ(c.decoder.OpenMemory(loop->oggData, loop->oggSize), 0);
    EXPECT_EQ(m.FillBuffer(c, c.buffers[0], true), 32768);
    EXPECT_EQ(m.FillBuffer(c, c.buffers[1], true), 32768);
    c.decoder.Close();
}

TEST_F(AudioStreamTest, AStreamPlaysToItsEndAndFreesItsChannel)
{
    OggStreamThread& m = Manager(0);
    SOggChannel& c = m.Channel(0);
    m.SetStart(0, Audio_GetAsset(0), false);
    EXPECT_TRUE(m.Busy(0));
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(c.state, OGG_ONCE);
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(SoundAL_BuffersQueued(c.source), 2);
    EXPECT_EQ(SoundAL_SourceState(c.source), SoundALState::Playing);
    // The source drains: both buffers come back, nothing more is decoded, the channel ends.
    SoundAL_SourceStop(c.source);
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(c.state, OGG_IDLE);
    EXPECT_FALSE(m.Busy(0));
    EXPECT_FALSE(m.InUse(0));
    EXPECT_EQ(SoundAL_BuffersQueued(c.source), 0);
}

TEST_F(AudioStreamTest, AStartAndAStopInOneWindowNeverOpenTheStream)
{
    OggStreamThread& m = Manager(0);
    SOggChannel& c = m.Channel(0);
    m.SetStart(0, Audio_GetAsset(0), true);
    m.SetStop(0);
    EXPECT_TRUE(m.InUse(0));  // not free for another sound until the worker has seen the stop
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(c.state, OGG_IDLE);
    EXPECT_FALSE(c.decoder.IsOpen());
    EXPECT_FALSE(m.InUse(0));
}

TEST_F(AudioStreamTest, ARestartWhilePlayingSwitchesStreamsInOnePass)
{
    OggStreamThread& m = Manager(0);
    SOggChannel& c = m.Channel(0);
    m.SetStart(0, Audio_GetAsset(0), true);
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(c.state, OGG_LOOPED);
    m.SetStart(0, Audio_GetAsset(2), false);
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(c.asset, Audio_GetAsset(2));
    EXPECT_EQ(c.state, OGG_ONCE);
    EXPECT_EQ(c.channels, 2);
    EXPECT_TRUE(m.Busy(0));
}

TEST_F(AudioStreamTest, APauseBeforeTheStartStartsPaused)
{
    OggStreamThread& m = Manager(0);
    m.SetStart(0, Audio_GetAsset(1), true);
    m.SetPause(0, true);
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(SoundAL_SourceState(m.Channel(0).source), SoundALState::Paused);
}

// A pause that reaches a stream whose source is not playing (its start taken by the worker but not
// played yet, or run dry) holds it paused; a resume before the worker's pass takes the pause back;
// a pause of a stream that has ended frees its channel.
TEST_F(AudioStreamTest, APauseOfAStreamNotPlayingYetIsKept)
{
    OggStreamThread& m = Manager(0);
    SOggChannel& c = m.Channel(0);
    m.SetStart(0, Audio_GetAsset(1), true);
    ASSERT_TRUE(m.RunPass());
    SoundAL_SourceStop(c.source);
    m.SetPause(0, true);
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(SoundAL_SourceState(c.source), SoundALState::Paused);
    EXPECT_TRUE(m.Busy(0));

    SoundAL_SourceStop(c.source);
    m.SetPause(0, true);
    m.SetPause(0, false);
    ASSERT_TRUE(m.RunPass());
    EXPECT_EQ(SoundAL_SourceState(c.source), SoundALState::Playing);

    m.SetStart(0, Audio_GetAsset(0), false);
    ASSERT_TRUE(m.RunPass());
    SoundAL_SourceStop(c.source);
    ASSERT_TRUE(m.RunPass());  // drained: the stream ends
    ASSERT_EQ(c.state, OGG_IDLE);
    m.SetPause(0, true);
    ASSERT_TRUE(m.RunPass());
    EXPECT_FALSE(m.InUse(0));
}

TEST_F(AudioStreamTest, WorkerMessagesReachTheConsoleWithTheManagerIndex)
{
    OggStreamThread& m = Manager(2);
    m.Log("ov_read error: %d\n", -3);
    testing::internal::CaptureStdout();
    m.FlushLog();
    m.FlushLog();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(2): ov_read error: -3\n");
}

// The engine's own managers with their threads: a stream plays, stops, ends and releases its voice.
TEST_F(AudioStreamTest, StreamsPlayOnTheirThreads)
{
    const int32_t looped = Audio_PlaySimpleSound(1, 1, 1);
    ASSERT_GT(looped, 0);
    EXPECT_TRUE(Audio_IsPlaying(looped));
    const uint32_t source = Audio_SourceName(Audio_FindVoice(looped)->sourceIndex);
    EXPECT_TRUE(TickUntil([&] { return SoundAL_SourceState(source) == SoundALState::Playing; }));
    Audio_PauseSound(looped);
    EXPECT_EQ(SoundAL_SourceState(source), SoundALState::Paused);
    Audio_ResumeSound(looped);
    Audio_StopSound(looped);
    EXPECT_TRUE(TickUntil([&] { return !Audio_IsPlaying(looped); }));
    EXPECT_NE(SoundAL_SourceState(source), SoundALState::Playing);

    const int32_t once = Audio_PlaySimpleSound(0, 1, 0);
    ASSERT_GT(once, 0);
    EXPECT_TRUE(TickUntil([&] { return !Audio_IsPlaying(once); }));  // one second of sound, then released

    Audio_PlayMusic(1, true);
    EXPECT_TRUE(Audio_MusicIsPlaying());
    Audio_Suspend();
    Audio_Resume();
    EXPECT_GT(Audio_PlaySimpleSound(2, 1, 1), 0);
    // Shutdown with streams playing: every worker stops and joins before the data goes.
    SoundDriver_Quit();
    EXPECT_EQ(g_OggAudio.Manager(0), nullptr);
}

}  // namespace
