// Leaderboards end to end against the stand-in Steam library: finds, queued uploads and downloads,
// retries, and the asynchronous event 69 with its entries text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/SteamRunSupport.h"

namespace {

using ::testing::HasSubstr;

// The entries text of `count` entries as the stand-in numbers them; the first player's name is
// `first`, already escaped.
std::string EntriesText(int count, const std::string& first)
{
    // The text is compared whole, so every space and line break counts. With a count of 0 the loop
    // adds nothing, the closing brackets follow the header directly and `first` goes unused.
    std::string text = "{\n\"entries\": [\n";
    for (int i = 0; i < count; ++i) {
        // The numbers run on from 728, the last three digits of the player id that the first
        // test's script names: entry 1 is Player729 and entry 99 is Player827.
        const std::string name = i == 0 ? first : "Player" + std::to_string((728 + i) % 1000);
        // Entry 1 gets score 999 and rank 2, as the index starts at 0 and the rank at 1. A comma
        // stands only between entries, so the last one ends with a bare newline.
        text += "{ \"name\":\"" + name + "\" , \"score\":" + std::to_string(1000 - i) + " , \"rank\":" +
                std::to_string(i + 1) + " }" + (i + 1 < count ? ",\n" : "\n");
    }
    return text + "]}";
}

// The create code must set ids, events and expected before an event comes. ids turns the request
// id in async_load back into the label the test gave it, so the checks need no id numbers. Only a
// status of 0 writes the entries to a file named after that label, and the game ends itself once
// the expected number of events has come.
const char kAsync[] =
    "var name, status;\n"
    "name = ds_map_find_value(ids, ds_map_find_value(async_load, 'id'));\n"
    "status = ds_map_find_value(async_load, 'status');\n"
    "show_debug_message('event ' + name + ' status ' + string(status) + ' board ' + "
    "string(ds_map_find_value(async_load, 'lb_name')) + ' count ' + string(ds_map_find_value(async_load, 'num_entries')) + "
    "' entries ' + string(is_string(ds_map_find_value(async_load, 'entries'))));\n"
    "if (status == 0) { var f; f = file_text_open_write('entries_' + name + '.txt'); "
    "file_text_write_string(f, ds_map_find_value(async_load, 'entries')); file_text_close(f); }\n"
    "events += 1;\n"
    "if (events == expected) game_end();\n";

// Five requests wait on one board whose find is still open, beside a board that does not exist and
// one whose find keeps failing. The game's messages, its saved files, the library's call log and
// the debug output are then each checked for their side of the same run.
TEST_F(SteamRunTest, LeaderboardsQueueUntilFoundRetryAndDeliverTheirEntries)
{
    UseLibrary(TestPath_FakeSteam());
    // expected is 5 because each of the five downloads ends in one event, failed ones included;
    // uploads add none. The two upload results are printed without a space, so 1 and 1 read as
    // "uploads 11".
    const std::string create =
        "ids = ds_map_create(); events = 0; expected = 5;\n"
        "show_debug_message('create ' + string(steam_create_leaderboard('made', 2, 1)));\n"
        "show_debug_message('uploads ' + string(steam_upload_score('hiscores', 10)) + "
        "string(steam_upload_score('hiscores', 20.4)));\n"
        "ds_map_add(ids, steam_download_scores('hiscores', 1, 150), 'global');\n"
        "ds_map_add(ids, steam_download_scores_around_user('hiscores', -2, 2), 'around');\n"
        "ds_map_add(ids, steam_download_scores('missing', 1, 10), 'missing');\n"
        "ds_map_add(ids, steam_download_scores('flaky', 1, 10), 'flaky');\n"
        "ds_map_add(ids, steam_download_friends_scores('hiscores'), 'friends');\n"
        "show_debug_message('ids ' + string(ds_map_size(ids)));\n";
    const std::string game = PackGame(480, create, "", kAsync, 120);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // The download and upload lines are used up in the order the calls are sent, not the order the
    // game asked. Friends was asked last but is sent first and gets 0 entries, around gets 2 and
    // global gets 150. Likewise "upload io" meets score 20, the later of the two uploads.
    const char* script =
        "friend_name 76561197960265728 Quo\"te\\Back\n"
        "find hiscores found 77\n"
        "find made found 78\n"
        "find missing notfound\n"
        "find flaky io\n"
        "download 0\n"
        "download 2\n"
        "download 150\n"
        "upload io\n"
        "upload ok\n";
    EXPECT_EQ(RunGame(game, script), 0) << Output();
    const std::string messages = Messages();
    std::string missing;
    EXPECT_TRUE(InOrder(messages, {"create 1\n", "uploads 11\n", "ids 5\n"}, &missing)) << missing << "\n" << messages;
    // A failed download still has its event, with status -1, 0 for board and count, and no entries
    // string. The global one is answered with 150 entries but delivers 100.
    for (const char* line : {"event friends status 0 board hiscores count 0 entries 1\n",
                             "event around status 0 board hiscores count 2 entries 1\n",
                             "event global status 0 board hiscores count 100 entries 1\n",
                             "event missing status -1 board 0 count 0 entries 0\n",
                             "event flaky status -1 board 0 count 0 entries 0\n"})
        EXPECT_EQ(Count(messages, line), 1u) << line << "\n" << messages;
    EXPECT_EQ(ReadWhole(Save() + "/entries_friends.txt"), EntriesText(0, ""));
    // The name Quo"te\Back from the script must come out with a backslash before the quote and
    // before the backslash, or the entries text could not be parsed.
    EXPECT_EQ(ReadWhole(Save() + "/entries_around.txt"), EntriesText(2, "Quo\\\"te\\\\Back"));
    EXPECT_EQ(ReadWhole(Save() + "/entries_global.txt"), EntriesText(100, "Quo\\\"te\\\\Back"));

    const std::string log = SteamLog();
    EXPECT_THAT(log, HasSubstr("FindOrCreateLeaderboard sort 2 display 1\n"));
    // Two uploads and three downloads on hiscores share this single find.
    EXPECT_EQ(Count(log, "FindLeaderboard hiscores\n"), 1u) << log;
    // The first try and four retries; the fifth failure gives the board up.
    EXPECT_EQ(Count(log, "FindLeaderboard flaky\n"), 5u) << log;
    // Queued requests go newest first once the board is found; the failed upload is sent again.
    EXPECT_TRUE(InOrder(log,
                        {"DownloadLeaderboardEntries 77 kind 2 range 0 0\n",
                         "DownloadLeaderboardEntries 77 kind 1 range -2 2\n",
                         "DownloadLeaderboardEntries 77 kind 0 range 1 150\n",
                         "UploadLeaderboardScore 77 method 1 score 20\n",
                         "UploadLeaderboardScore 77 method 1 score 10\n",
                         "UploadLeaderboardScore 77 method 1 score 20\n"},
                        &missing))
        << missing << "\n" << log;
    // Two scores and one repeat: score 10 goes through at once, score 20 on its second try.
    EXPECT_EQ(Count(log, "UploadLeaderboardScore"), 3u) << log;
    const std::string debug = Debug();
    // The get line is matched in two pieces, which leaves out the text between the board name and
    // the range.
    EXPECT_TRUE(InOrder(debug,
                        {"found leaderboard: hiscores\n", "Sending queued LB get: hiscores, ", ", 2, 0, 0 \n",
                         "Sending queued LB post: hiscores, 20 \n", "Sending queued LB post: hiscores, 10 \n"},
                        &missing))
        << missing << "\n" << debug;
    for (const char* line :
         {"found leaderboard: made\n", "Failed to find leaderboard \"missing\"\n", "Giving up on leaderboard \"flaky\"\n",
          "IO Error uploading score 20 to \"hiscores\"\n", "Retrying upload...\n", "uploaded score 20 to lb hiscores\n",
          "uploaded score 10 to lb hiscores\n", "got scores for lb:hiscores 100 entries\n"})
        EXPECT_EQ(Count(debug, line), 1u) << line << "\n" << debug;
    EXPECT_EQ(Count(debug, "IO Error finding leaderboard \"flaky\" - retrying\n"), 4u) << debug;
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

// Without a log on, the create and upload calls return 0 and both downloads return -1, at once and
// with nothing queued.
TEST_F(SteamRunTest, LeaderboardBuiltinsRefuseWhenNotLoggedOn)
{
    UseLibrary(TestPath_FakeSteam());
    const std::string game = PackGame(
        480,
        "show_debug_message('refused ' + string(steam_create_leaderboard('b', 1, 1)) + ' ' + "
        "string(steam_upload_score('b', 1)) + ' ' + string(steam_download_scores('b', 1, 2)) + ' ' + "
        "string(steam_download_friends_scores('b')));",
        "", "", 2);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    EXPECT_EQ(RunGame(game, "logged_on 0\n"), 0) << Output();
    EXPECT_THAT(Messages(), HasSubstr("refused 0 0 -1 -1\n"));
    const std::string debug = Debug();
    EXPECT_THAT(debug, HasSubstr("Create leaderboard failed: must be logged on\n"));
    EXPECT_THAT(debug, HasSubstr("Upload score failed: must be logged on\n"));
    // The plain and the friends download share one message, hence two.
    EXPECT_EQ(Count(debug, "Download scores failed: must be logged on\n"), 2u);
    // The logged names of the find, create, upload and download calls all contain this word, so
    // its absence shows that none of them reached the library.
    EXPECT_THAT(SteamLog(), ::testing::Not(HasSubstr("Leaderboard")));
}

}  // namespace

namespace {

// Messages of the wrong size, of unknown ids and for calls never made, results of the wrong record,
// null names and entry counts out of range: dropped or bounded, and the game runs on.
TEST_F(SteamRunTest, HostileAnswersOfTheLibraryAreDroppedOrBounded)
{
    UseLibrary(TestPath_FakeSteam());
    // Four downloads are asked for but expected is 2, as the dropped finds of weird and odd bring
    // no event. The labels of the two on many follow the sending order: thousand is queued last,
    // so it is sent first and takes the answer 1000, and negative takes -5.
    const std::string create =
        "ids = ds_map_create(); events = 0; expected = 2;\n"
        "ds_map_add(ids, steam_download_scores('weird', 1, 10), 'weird');\n"
        "ds_map_add(ids, steam_download_scores('odd', 1, 10), 'odd');\n"
        "ds_map_add(ids, steam_download_scores('many', 1, 10), 'negative');\n"
        "ds_map_add(ids, steam_download_scores('many', 1, 10), 'thousand');\n"
        "show_debug_message('persona [' + steam_get_persona_name() + ']');\n";
    const std::string game = PackGame(480, create, "", kAsync, 60);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    const char* script =
        "names_null\n"
        "callback 1 raw 331 3\n"
        "callback 1 nullparam 1101 20\n"
        "callback 1 raw 9999 4\n"
        "callback 1 completed 123456 1104 12\n"
        "callback 1 raw 703 4\n"
        "find weird wrongsize\n"
        "find odd wrongid\n"
        "find many found 90\n"
        "download 1000\n"
        "download -5\n";
    EXPECT_EQ(RunGame(game, script), 0) << Output();
    const std::string messages = Messages();
    EXPECT_THAT(messages, HasSubstr("persona []\n"));
    // The two spaces after "board" enclose an empty board name, since names_null makes the library
    // return null names. The count of 1000 is cut to 100, and -5 becomes 0 below.
    EXPECT_EQ(Count(messages, "event thousand status 0 board  count 100 entries 1\n"), 1u) << messages;
    EXPECT_EQ(Count(messages, "event negative status 0 board  count 0 entries 1\n"), 1u) << messages;
    EXPECT_EQ(Count(messages, "event weird"), 0u) << messages;
    EXPECT_EQ(Count(ReadWhole(Save() + "/entries_thousand.txt"), "{ \"name\":\"\" , \"score\":"), 100u);
    const std::string debug = Debug();
    // The last two lines stop before the call number, which the test does not fix.
    for (const char* line :
         {"Steam: dropped callback 331 of 3 bytes\n", "Steam: dropped callback 1101 of 20 bytes\n",
          "Steam: dropped callback 9999 of 4 bytes\n", "Steam: dropped the result of unknown call 123456\n",
          "Steam: dropped callback 703 of 4 bytes\n", "Steam: dropped result 1104 of 16 bytes for call ",
          "Steam: dropped result 1106 of 12 bytes for call "})
        EXPECT_EQ(Count(debug, line), 1u) << line << "\n" << debug;
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

}  // namespace

namespace {

// An upload Steam keeps refusing is sent five times in all, then given up.
TEST_F(SteamRunTest, ARefusedUploadIsTriedFiveTimesThenGivenUp)
{
    UseLibrary(TestPath_FakeSteam());
    const std::string game = PackGame(480, "steam_upload_score('board', 7);", "", "", 20);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // The one "upload refuse" line answers all five sends.
    EXPECT_EQ(RunGame(game, "find board found 5\nupload refuse\n"), 0) << Output();
    EXPECT_EQ(Count(SteamLog(), "UploadLeaderboardScore 5 method 1 score 7\n"), 5u) << SteamLog();
    const std::string debug = Debug();
    EXPECT_EQ(Count(debug, "Failed to upload score 7 to \"board\"\n"), 5u) << debug;
    // One fewer than the failures, because the fifth is followed by giving up instead of a retry.
    EXPECT_EQ(Count(debug, "Retrying upload...\n"), 4u) << debug;
    EXPECT_EQ(Count(debug, "Giving up on leaderboard \"board\"\n"), 1u) << debug;
}

}  // namespace

namespace {

// A find the library refuses at once (handle 0) fails in the next frame like an IO failure: tried
// five times, then its queued download fails; a refused publish ends, so the next can start.
TEST_F(SteamRunTest, CallsRefusedAtOnceEndAsFailures)
{
    UseLibrary(TestPath_FakeSteam());
    // An expected of 99 is out of reach, so the refused download's event does not end the game
    // before the second publish.
    const std::string create =
        "ids = ds_map_create(); events = 0; expected = 99;\n"
        "ds_map_add(ids, steam_download_scores('refused', 1, 10), 'refused');\n"
        "steam_file_write('item.dat', 'item', 4);\n"
        "show_debug_message('publish ' + string(steam_publish_workshop_file('item.dat', '', 'T', 'D')));\n";
    // The second publish waits until the first has failed; its result of 1 shows that the failure
    // cleared the way.
    const std::string step =
        "if (frames == 6) show_debug_message('again ' + string(steam_publish_workshop_file('item.dat', '', 'T', 'D')));\n";
    const std::string game = PackGame(480, create, step, kAsync, 12);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    EXPECT_EQ(RunGame(game, "find refused zero\npublish zero\npublish ok\n"), 0) << Output();
    std::string missing;
    // The first publish also returns 1, though the library refuses it: the failure shows only
    // later, in the debug output.
    EXPECT_TRUE(InOrder(Messages(), {"publish 1\n", "event refused status -1 board 0 count 0 entries 0\n", "again 1\n"},
                        &missing))
        << missing << "\n" << Messages();
    EXPECT_EQ(Count(SteamLog(), "FindLeaderboard refused\n"), 5u) << SteamLog();
    // One call for each publish the game asked for: unlike a find, a refused publish is not tried
    // again.
    EXPECT_EQ(Count(SteamLog(), "PublishWorkshopFile"), 2u) << SteamLog();
    const std::string debug = Debug();
    EXPECT_THAT(debug, HasSubstr("Giving up on leaderboard \"refused\"\n"));
    EXPECT_THAT(debug, HasSubstr("Error publishing to workshop - error code 0\n"));
    EXPECT_THAT(debug, HasSubstr("workshop publish success\n"));
}

}  // namespace
