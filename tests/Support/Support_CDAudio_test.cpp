/*
 * Checks the CD functions by the MCI commands they send and by how they read the answers.
 * CFakeMciDevice takes the place of a drive: it logs commands, answers from a table and fails
 * chosen ones. The SupportCDAudio fixture installs it with a disc of five tracks that is playing
 * track 4 at 1:30, and removes it afterwards; the first test runs without it. Tests change the
 * table before a call, or compare the logged commands after it.
 */
#include "Support/Support_CDAudio.h"

#include "Support/Support_Mci.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Records every command; answers from a table; fails the commands it is told to.
class CFakeMciDevice : public CMciDevice {
public:
    // The command is logged first, so failing ones are recorded too. The answer is written even
    // when the command then fails, which lets a test check that such an answer is dropped. A
    // command that is not in the table leaves the buffer as it was.
    bool Command(const char* command, char* answer, size_t answerSize) override
    {
        commands.push_back(command);
        const auto found = answers.find(command);
        if (found != answers.end())
            strncpy(answer, found->second.c_str(), answerSize);  // may fill the buffer unterminated
        return !failing.count(command);
    }

    std::vector<std::string> commands;
    std::map<std::string, std::string> answers;
    std::set<std::string> failing;
};

}  // namespace

TEST(SupportMci, NullDeviceAcceptsEverythingAndAnswersNothing)
{
    char answer[20];
    // Old text in the buffer shows that a command without an answer still empties it.
    strcpy(answer, "stale");
    EXPECT_TRUE(MCI_SendString("status cdaudio media present", answer, sizeof answer));
    EXPECT_STREQ(answer, "");
    EXPECT_TRUE(MCI_SendString("play cdaudio from 1", nullptr, 0));
    EXPECT_FALSE(MCI_SendString(nullptr, answer, sizeof answer));

    EXPECT_FALSE(CD_Present());
    EXPECT_EQ(CD_NumberOfTracks(), 0);
    EXPECT_FALSE(CD_Playing());
    EXPECT_FALSE(CD_Paused());
    EXPECT_EQ(CD_Track(), 0);
    EXPECT_EQ(CD_Length(), 0);
    EXPECT_EQ(CD_TrackLength(1), 0);
    EXPECT_EQ(CD_Position(), 0);
    EXPECT_EQ(CD_TrackPosition(), 0);
    // These calls return nothing to compare; the check is that they run through with no drive
    // behind them.
    CD_Init();
    CD_Play(1, 2);
    CD_SetPosition(1000);
    CD_SetTrackPosition(1000);
    CD_Stop();
    CD_OpenDoor();
}

class SupportCDAudio : public testing::Test {
protected:
    void SetUp() override
    {
        MCI_SetDevice(&device);
        device.answers = {{"status cdaudio media present", "true"},
                          {"status cdaudio number of tracks", "5"},
                          {"status cdaudio mode", "playing"},
                          {"status cdaudio position", "04:01:30:10"}};
    }
    // The device is a member of the fixture, so it has to be taken out before the fixture is
    // destroyed, or later commands would go to a dead object.
    void TearDown() override { MCI_SetDevice(nullptr); }

    CFakeMciDevice device;
};

TEST_F(SupportCDAudio, FailedCommandLeavesNoStaleAnswer)
{
    char answer[20];
    // The device writes "paused" and then reports failure, so CD_Paused would be true if the
    // answer of a failed command got through.
    device.answers["status cdaudio mode"] = "paused";
    device.failing = {"status cdaudio mode"};
    ASSERT_TRUE(MCI_SendString("status cdaudio media present", answer, sizeof answer));
    EXPECT_STREQ(answer, "true");
    EXPECT_FALSE(MCI_SendString("status cdaudio mode", answer, sizeof answer));
    EXPECT_STREQ(answer, "");
    EXPECT_FALSE(CD_Paused());

    // An answer that fills the buffer is still a terminated text.
    device.answers["status cdaudio length wait"] = std::string(40, '9');
    EXPECT_TRUE(MCI_SendString("status cdaudio length wait", answer, sizeof answer));
    // The 40 nines fill all 20 bytes of the buffer; 19 of them remain in front of the terminator.
    EXPECT_EQ(strlen(answer), sizeof answer - 1);
    EXPECT_EQ(CD_Length(), 2147483647);  // held to the int range
}

TEST_F(SupportCDAudio, PlayCommandsFollowTheTrackRange)
{
    struct Case {
        int first;
        int last;
        const char* play;  // the final command, or none
    };
    // The disc has five tracks. A last track of 5 or more needs no end, while 3 gives "to 4", the
    // start of the track after it. A first track of 0 is raised to 1.
    const Case cases[] = {
        {3, 2, nullptr},                // last before first: no play
        {0, 5, "play cdaudio from 1"},  // up to the final track: to the end
        {2, 9, "play cdaudio from 2"},
        {2, 3, "play cdaudio from 2 to 4"},  // stops at the start of the next track
    };
    for (const Case& c : cases) {
        device.commands.clear();
        CD_Play(c.first, c.last);
        std::vector<std::string> start = {"open cdaudio", "status cdaudio media present",
                                          "set cdaudio time format tmsf wait"};
        // The slice below reads three commands, so a shorter log must end the test here.
        ASSERT_GE(device.commands.size(), start.size());
        EXPECT_EQ(std::vector<std::string>(device.commands.begin(), device.commands.begin() + 3), start);
        if (c.play)
            EXPECT_EQ(device.commands.back(), c.play) << c.first << ".." << c.last;
        else
            EXPECT_EQ(device.commands, start);
    }
}

TEST_F(SupportCDAudio, PositionsAreReadFromTheirAnswers)
{
    struct Case {
        const char* position;
        int trackPosition;
        int track;
    };
    // The fields are track, minutes, seconds and frames, and the result is in milliseconds without
    // the frames: "02:01:30:10" gives 1 * 60000 + 30 * 1000 = 90000. In "02:01:3" the seconds are
    // incomplete and only the 60000 of the minute count.
    const Case cases[] = {
        {"02:01:30:10", 90000, 2},
        {"07:12:05:00", 725000, 7},
        {"02:01:3", 60000, 2},  // too short for the seconds
        {"02:0", 0, 2},         // too short for the minutes
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        device.answers["status cdaudio position"] = c.position;
        EXPECT_EQ(CD_TrackPosition(), c.trackPosition) << c.position;
        EXPECT_EQ(CD_Track(), c.track) << c.position;
    }
}

TEST_F(SupportCDAudio, SetTrackPositionPlaysOrSeeksWithinTheTrack)
{
    // 75000 ms are 1 minute 15 seconds. The track comes from the position answer, "04:...", which
    // makes the target 4:1:15, written without leading zeros.
    CD_SetTrackPosition(75000);
    ASSERT_GE(device.commands.size(), 2u);
    // The time format is set after the play command, which is therefore the last but one.
    EXPECT_EQ(device.commands[device.commands.size() - 2], "play cdaudio from 4:1:15");
    EXPECT_EQ(device.commands.back(), "set cdaudio time format tmsf");

    // Only a disc that is playing goes on playing from the new place; a stopped one just seeks
    // there.
    device.answers["status cdaudio mode"] = "stopped";
    CD_SetTrackPosition(75000);
    EXPECT_EQ(device.commands[device.commands.size() - 2], "seek cdaudio to 4:1:15");
}

TEST_F(SupportCDAudio, TrackLengthOnlyForTracksOnTheDisc)
{
    device.answers["status cdaudio length track 5"] = "183000";
    EXPECT_EQ(CD_TrackLength(5), 183000);
    EXPECT_EQ(device.commands.back(), "set cdaudio time format tmsf wait");

    // Outside the disc nothing follows "open cdaudio" and the track count.
    const std::vector<std::string> countAsked = {"open cdaudio", "open cdaudio", "open cdaudio",
                                                 "status cdaudio media present", "status cdaudio number of tracks"};
    // Tracks 0 and -1 are turned down before the disc is asked. Track 6 can be refused only once
    // the count of 5 is known.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"open cdaudio"}}, {-1, {"open cdaudio"}}, {6, countAsked}};
    for (const auto& [track, expected] : cases) {
        device.commands.clear();
        EXPECT_EQ(CD_TrackLength(track), 0);
        EXPECT_EQ(device.commands, expected) << track;
    }
}

TEST_F(SupportCDAudio, WithoutADiscNothingIsPlayed)
{
    device.answers["status cdaudio media present"] = "false";
    CD_Play(1, 5);
    CD_Stop();
    CD_Resume();
    CD_SetPosition(5000);
    // The number and order of the commands are left open; what matters is that nothing beyond
    // opening the device and asking for a disc is sent.
    for (const std::string& command : device.commands)
        EXPECT_TRUE(command == "open cdaudio" || command == "status cdaudio media present") << command;
    // The table still answers 5 tracks, so the 0 can come only from the missing disc.
    EXPECT_EQ(CD_NumberOfTracks(), 0);
}
