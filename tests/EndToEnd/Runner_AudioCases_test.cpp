// Games of one shape run into the wave writer: a sound starts in the first step, something changes
// it in step 15 (about half a second later) and the game ends in step 54 (1.8 s). The written
// samples show the level, the pitch and the gaps of each tone before and after the change.
#include <gtest/gtest.h>

#include "EndToEnd/AudioWaveSupport.h"

namespace {

struct SAudioCaseGame {
    std::vector<SAudioGameSound> sounds;
    std::string start;   // code of the first step
    std::string change;  // code of step 15
};

// The game's first steps may run slower than its room speed, so the windows compared are found in
// the written samples: "early" ones right after the first heard window, "late" ones just before the
// last (the change in step 15 lies more than a second before the game's end in step 54).
class RunnerAudioCaseTest : public RunnerAudioTest {
protected:
    // Packs and runs the game into the wave writer; the messages it wrote. Keeps the written samples
    // and the levels of `frequencies` per window, the first window where one of them sounds and the
    // last (none: both the number of windows).
    std::string Run(const SAudioCaseGame& game, const std::vector<double>& frequencies)
    {
        const std::string file = PackAudioGame(
            game.sounds, "",
            "if (frames == 1) { " + game.start + " } if (frames == 15) { " + game.change +
                " } if (frames == 54) game_end();");
        EXPECT_FALSE(file.empty());
        if (file.empty())
            return "";
        UseWaveWriter();
        const std::string messages = RunForMessages(file, {});
        m_samples = Samples();
        m_levels = Levels(frequencies);
        m_first = m_last = m_levels.size();
        for (size_t w = 0; w < m_levels.size(); ++w) {
            if (*std::max_element(m_levels[w].begin(), m_levels[w].end()) <= kHeard)
                continue;
            m_first = std::min(m_first, w);
            m_last = w;
        }
        return messages;
    }
    // Enough heard windows for an early and a late span that do not meet.
    bool HeardLongEnough() const { return m_first < m_levels.size() && m_last >= m_first + 12; }
    // The mean of f(window) over the early span or the late one.
    template <class F> double Early(F f) const { return Mean(m_first + 1, m_first + 3, f); }
    template <class F> double Late(F f) const { return Mean(m_last - 6, m_last - 2, f); }
    double Level(size_t window, size_t column) const
    {
        return window < m_levels.size() ? m_levels[window][column] : 0.0;
    }

    // The mean of f(window) over windows first .. last.
    template <class F> static double Mean(size_t first, size_t last, F f)
    {
        double sum = 0;
        for (size_t w = first; w <= last; ++w)
            sum += f(w);
        return sum / static_cast<double>(last - first + 1);
    }

    static constexpr double kHeard = 1000.0;
    std::vector<int16_t> m_samples;
    std::vector<std::vector<double>> m_levels;
    size_t m_first = 0, m_last = 0;
};

template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

const SAudioGameSound kTone{"snd_tone", "tone440.wav", ""};
const SAudioGameSound kShortLoop{"snd_loop", "loop660.ogg", "decode"};

// ---- Fades and stops end what plays: the level falls to silence, gradually only for a fade.

struct SEndingCase {
    const char* name;
    SAudioCaseGame game;
    std::vector<double> frequencies;
    bool fades;
    friend void PrintTo(const SEndingCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerAudioEndingTest : public RunnerAudioCaseTest, public testing::WithParamInterface<SEndingCase> {};

TEST_P(RunnerAudioEndingTest, TheLevelFallsToSilence)
{
    const SEndingCase& c = GetParam();
    Run(c.game, c.frequencies);
    ASSERT_LT(m_first, m_levels.size()) << "nothing heard";
    for (size_t f = 0; f < c.frequencies.size(); ++f) {
        SCOPED_TRACE(c.frequencies[f]);
        size_t first = m_first;  // a stream may start a little later than a plain sound
        while (first < m_levels.size() && Level(first, f) <= kHeard)
            ++first;
        const double playing = Mean(first + 1, first + 3, [&](size_t w) { return Level(w, f); });
        EXPECT_GT(playing, 3000.0);
        size_t silent = first + 1;  // the first silent window
        while (silent < m_levels.size() && Level(silent, f) >= 0.02 * playing)
            ++silent;
        EXPECT_GE(m_levels.size(), silent + 5) << "not silent long before the game ended";
        for (size_t w = silent; w < m_levels.size(); ++w)
            EXPECT_LT(Level(w, f), 0.02 * playing) << "heard again in window " << w;
        int between = 0;  // windows neither playing nor silent
        for (size_t w = first + 1; w < silent; ++w) {
            between += Level(w, f) < 0.8 * playing ? 1 : 0;
            if (c.fades && w > first + 1) {  // the first heard window holds the sound's start
                EXPECT_LE(Level(w, f), Level(w - 1, f) * 1.05 + 20.0) << "the level rose in window " << w;
            }
        }
        if (c.fades)
            EXPECT_GE(between, 3) << "a fade of 500 ms passes through about five windows";
        else
            EXPECT_LE(between, 1) << "a stop ends the sound at once";
    }
}

const SAudioGameSound kCompressedTrack{"mus_track", "track880.ogg", "compressed"};
const SAudioGameSound kStreamedTrack{"mus_track", "track880.ogg", "streamed"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerAudioEndingTest,
    testing::Values(
        SEndingCase{"VoiceGainFadesToSilence",
                    {{kTone}, "v = audio_play_sound(snd_tone, 0, true);", "audio_sound_gain(v, 0, 500);"},
                    {440.0},
                    true},
        SEndingCase{"StreamedVoiceGainFadesToSilence",
                    {{kStreamedTrack}, "v = audio_play_sound(mus_track, 0, true);", "audio_sound_gain(v, 0, 500);"},
                    {880.0},
                    true},
        SEndingCase{"AssetGainFadesEveryVoice",
                    {{kTone}, "audio_play_sound(snd_tone, 0, true);", "audio_sound_gain(snd_tone, 0, 500);"},
                    {440.0},
                    true},
        SEndingCase{"StopSoundEndsAVoice",
                    {{kTone}, "v = audio_play_sound(snd_tone, 0, true);", "audio_stop_sound(v);"},
                    {440.0},
                    false},
        SEndingCase{"StopSoundEndsAStreamedVoice",
                    {{kStreamedTrack}, "v = audio_play_sound(mus_track, 0, true);", "audio_stop_sound(v);"},
                    {880.0},
                    false},
        SEndingCase{"StopSoundOfAnAssetEndsEachOfItsVoices",
                    {{kTone},
                     "audio_play_sound(snd_tone, 0, true); audio_play_sound(snd_tone, 1, true);",
                     "audio_stop_sound(snd_tone);"},
                    {440.0},
                    false},
        SEndingCase{"StopAllEndsPlainAndCompressedVoices",
                    {{kTone, kCompressedTrack},
                     "audio_play_sound(snd_tone, 0, true); audio_play_sound(mus_track, 0, true);",
                     "audio_stop_all();"},
                    {440.0, 880.0},
                    false}),
    CaseName<SEndingCase>);

// ---- Every kind of Ogg sound is heard without a gap until the game ends, also a looping track
// shorter than one stream buffer (32 KB of samples).

struct SKindCase {
    const char* name;
    SAudioGameSound sound;
    const char* play;  // starts `sound` looping
    double hertz;
    const char* messages;
    friend void PrintTo(const SKindCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerAudioKindTest : public RunnerAudioCaseTest, public testing::WithParamInterface<SKindCase> {};

TEST_P(RunnerAudioKindTest, IsHeardWithoutGapsUntilTheEnd)
{
    const SKindCase& c = GetParam();
    const std::string length = std::string("show_debug_message('length ' + string(audio_sound_length(") +
                               c.sound.name + ")));";
    EXPECT_EQ(Run({{c.sound}, length + c.play, ""}, {c.hertz}), c.messages);
    ASSERT_TRUE(HeardLongEnough());
    EXPECT_GE(m_last + 3, m_levels.size()) << "the tone stopped before the game ended";
    const double level = Early([&](size_t w) { return Level(w, 0); });
    EXPECT_GT(level, 3000.0);
    for (size_t w = m_first + 1; w < m_last; ++w)
        EXPECT_GT(Level(w, 0), 0.8 * level) << "window " << w;
    // Inside the heard windows no run of samples longer than a millisecond is near silence.
    const size_t from = (m_first + 1) * kWaveWindow, to = m_last * kWaveWindow;
    EXPECT_LT(LongestQuietRun(m_samples.data() + from, to - from, 300), 22u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerAudioKindTest,
    testing::Values(SKindCase{"StreamedTrack", kStreamedTrack, "audio_play_music(mus_track, true);", 880.0,
                              "length 3\n"},
                    SKindCase{"CompressedTrack", kCompressedTrack, "audio_play_music(mus_track, true);", 880.0,
                              "length 3\n"},
                    SKindCase{"DecodedTrack", {"mus_track", "track880.ogg", "decode"},
                              "audio_play_music(mus_track, true);", 880.0, "length 3\n"},
                    SKindCase{"ShortCompressedLoop", {"snd_loop", "loop660.ogg", "compressed"},
                              "audio_play_sound(snd_loop, 0, true);", 660.0, "length 0.50\n"},
                    SKindCase{"ShortStreamedLoop", {"snd_loop", "loop660.ogg", "streamed"},
                              "audio_play_music(snd_loop, true);", 660.0, "length 0.50\n"}),
    CaseName<SKindCase>);

// ---- Emitters: a 660 Hz voice on an emitter against a 440 Hz simple voice of the same level; the
// emitter's gain and falloff, set before the play or while it plays, lower the ratio.

struct SEmitterCase {
    const char* name;
    const char* setup;   // before the play on emitter e (at 100, the default reference distance)
    const char* change;  // while it plays
    double early, late;  // level ratios before and after the change
    friend void PrintTo(const SEmitterCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerAudioEmitterTest : public RunnerAudioCaseTest, public testing::WithParamInterface<SEmitterCase> {};

TEST_P(RunnerAudioEmitterTest, GainAndFalloffLowerTheLevel)
{
    const SEmitterCase& c = GetParam();
    Run({{kTone, kShortLoop},
         std::string("audio_play_sound(snd_tone, 0, true); e = audio_emitter_create(); "
                     "audio_emitter_position(e, 0, 0, 100); ") +
             c.setup + " audio_play_sound_on(e, snd_loop, true, 0);",
         c.change},
        {440.0, 660.0});
    ASSERT_TRUE(HeardLongEnough());
    auto ratio = [&](size_t w) { return Level(w, 1) / std::max(Level(w, 0), 1.0); };
    EXPECT_GT(Early([&](size_t w) { return Level(w, 0); }), 3000.0);
    EXPECT_NEAR(Early(ratio), c.early, 0.1 * c.early);
    EXPECT_NEAR(Late(ratio), c.late, 0.1 * c.late);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerAudioEmitterTest,
    testing::Values(SEmitterCase{"AtTheReferenceDistance", "", "", 1.0, 1.0},
                    SEmitterCase{"GainSetWhilePlaying", "", "audio_emitter_gain(e, 0.25);", 1.0, 0.25},
                    SEmitterCase{"GainTimesAssetGain", "audio_emitter_gain(e, 0.5); audio_sound_gain(snd_loop, 0.5, 0);",
                                 "", 0.25, 0.25},
                    SEmitterCase{"FalloffSetWhilePlaying", "", "audio_emitter_falloff(e, 25, 100000, 1);", 1.0, 0.25},
                    SEmitterCase{"MovedAwayWhilePlaying", "", "audio_emitter_position(e, 0, 0, 400);", 1.0, 0.25},
                    SEmitterCase{"RolloffFactorAtADistance",
                                 "audio_emitter_position(e, 0, 0, 400); audio_emitter_falloff(e, 100, 100000, 0.5);",
                                 "", 0.4, 0.4}),
    CaseName<SEmitterCase>);

// ---- Pitch: the tone's frequency, counted by zero crossings, before and after the change.

struct SPitchCase {
    const char* name;
    SAudioCaseGame game;
    double early, late;  // hertz
    friend void PrintTo(const SPitchCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerAudioPitchTest : public RunnerAudioCaseTest, public testing::WithParamInterface<SPitchCase> {};

TEST_P(RunnerAudioPitchTest, MovesTheTone)
{
    const SPitchCase& c = GetParam();
    Run(c.game, {c.early, c.late});
    ASSERT_TRUE(HeardLongEnough());
    auto hertz = [&](size_t w) { return ZeroCrossingHertz(m_samples.data() + w * kWaveWindow, kWaveWindow); };
    EXPECT_NEAR(Early(hertz), c.early, 0.03 * c.early);
    EXPECT_NEAR(Late(hertz), c.late, 0.03 * c.late);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerAudioPitchTest,
    testing::Values(
        SPitchCase{"VoicePitchMovesAPlayingTone",
                   {{kTone}, "v = audio_play_sound(snd_tone, 0, true);", "audio_sound_pitch(v, 2);"},
                   440.0,
                   880.0},
        SPitchCase{"VoicePitchMovesAStreamedTone",
                   {{kCompressedTrack}, "v = audio_play_sound(mus_track, 0, true);", "audio_sound_pitch(v, 0.5);"},
                   880.0,
                   440.0},
        SPitchCase{"AssetPitchServesLaterPlaysOnly",
                   {{kTone},
                    "audio_sound_pitch(snd_tone, 0.5); audio_play_sound(snd_tone, 0, true);",
                    "audio_sound_pitch(snd_tone, 2);"},
                   220.0,
                   220.0}),
    CaseName<SPitchCase>);

}  // namespace
