// Remote storage, file sharing, workshop publishing and screenshots against the stand-in library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EndToEnd/SteamRunSupport.h"

namespace {

using ::testing::HasSubstr;

TEST_F(SteamRunTest, CloudFilesAreWrittenReadAndDeleted)
{
    UseLibrary(TestPath_FakeSteam());
    // local.txt is written first because steam_file_write_file later copies it to the cloud. The
    // lengths cover three cases on writes: 5 cuts 'hello world' to 'hello', 100 is held to the 11
    // characters there are, and -3 writes an empty file. All three give 1.
    const std::string create =
        "var f; f = file_text_open_write('local.txt'); file_text_write_string(f, 'from disk'); file_text_close(f);\n"
        "show_debug_message('cloud ' + string(steam_is_cloud_enabled_for_app()) + string(steam_is_cloud_enabled_for_account()));\n"
        "show_debug_message('quota ' + string(steam_get_quota_total()) + ' ' + string(steam_get_quota_free()));\n"
        "show_debug_message('write ' + string(steam_file_write('save.txt', 'hello world', 5)) + "
        "string(steam_file_write('big.txt', 'hello world', 100)) + string(steam_file_write('empty.txt', 'abc', -3)));\n"
        "show_debug_message('read [' + steam_file_read('save.txt') + '] [' + steam_file_read('big.txt') + '] [' + "
        "steam_file_read('empty.txt') + '] [' + steam_file_read('none.txt') + ']');\n"
        "show_debug_message('sizes ' + string(steam_file_size('big.txt')) + ' ' + string(steam_file_size('empty.txt')) + "
        "' ' + string(steam_file_exists('save.txt')) + string(steam_file_exists('none.txt')) + "
        "string(steam_file_persisted('save.txt')));\n"
        "show_debug_message('from file ' + string(steam_file_write_file('copy.txt', 'local.txt')) + "
        "string(steam_file_write_file('copy2.txt', 'nowhere.txt')) + ' [' + steam_file_read('copy.txt') + ']');\n"
        "show_debug_message('delete ' + string(steam_file_delete('save.txt')) + string(steam_file_delete('save.txt')) + "
        "string(steam_file_exists('save.txt')));\n";
    const std::string game = PackGame(480, create, "", "", 2);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // The cloud is on for the app and off for the account, so the two flags print as "10".
    EXPECT_EQ(RunGame(game, "quota 5000 1234\ncloud 1 0\n"), 0) << Output();
    std::string missing;
    // "sizes 11 0 101" is big.txt, empty.txt, then save.txt exists, none.txt does not, save.txt is
    // persisted. In "delete 100" the second delete finds nothing and gives 0, and the file no
    // longer exists.
    EXPECT_TRUE(InOrder(Messages(),
                        {"cloud 10\n", "quota 5000 1234\n", "write 111\n", "read [hello] [hello world] [] []\n",
                         "sizes 11 0 101\n", "from file 10 [from disk]\n", "delete 100\n"},
                        &missing))
        << missing << "\n" << Messages();
    // For save.txt the forget must come before the write and the sync platforms after it. The 9
    // for copy.txt is the length of 'from disk'.
    EXPECT_TRUE(InOrder(SteamLog(),
                        {"FileForget save.txt\n", "FileWrite save.txt 5\n", "SetSyncPlatforms save.txt -1\n",
                         "FileWrite big.txt 11\n", "FileWrite empty.txt 0\n", "FileWrite copy.txt 9\n"},
                        &missing))
        << missing << "\n" << SteamLog();
    const std::string debug = Debug();
    // Only the missing file's read complains; the empty one reads as "".
    EXPECT_EQ(Count(debug, "File read failed: file does not exist\n"), 1u) << debug;
    // A missing local file is refused with this line and a 0, the second digit of "from file 10".
    EXPECT_THAT(debug, HasSubstr("Failed to find local file nowhere.txt\n"));
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

// Shares and publishes answer on the next frame. At the start: a plain share and a publish without
// a preview, which is still publishing on frame 1; frame 4: a publish whose shares fail (abandoned);
// frame 8: a publish with a preview that goes through.
TEST_F(SteamRunTest, SharesAndWorkshopPublishesRunTheirStateMachine)
{
    UseLibrary(TestPath_FakeSteam());
    // Both files must be in remote storage before they can be shared or published. The second
    // publish comes while the first is under way and is refused.
    const std::string create =
        "steam_file_write('item.dat', 'item', 4); steam_file_write('preview.png', 'png', 3);\n"
        "show_debug_message('share ' + string(steam_file_share('item.dat')) + string(steam_file_share('none.dat')));\n"
        "show_debug_message('publish ' + string(steam_publish_workshop_file('item.dat', '', 'Title', 'About')) + "
        "string(steam_publish_workshop_file('item.dat', '', 'Again', 'Again')));\n";
    // On frame 4 the first two publishes name a file that was never written and give 0 without
    // starting, so the third can still start. Its shares fail, and the 1 on frame 8 shows that an
    // abandoned publish does not keep later ones out.
    const std::string step =
        "if (frames == 1) show_debug_message('busy ' + string(steam_publish_workshop_file('item.dat', '', 'T', 'D')));\n"
        "if (frames == 4) show_debug_message('second ' + string(steam_publish_workshop_file('none.dat', '', 'T', 'D')) + "
        "string(steam_publish_workshop_file('item.dat', 'nopreview.png', 'T', 'D')) + string(steam_publish_workshop_file('item.dat', 'preview.png', 'T2', 'D2')));\n"
        "if (frames == 8) show_debug_message('third ' + string(steam_publish_workshop_file('item.dat', 'preview.png', 'T3', 'D3')));\n";
    const std::string game = PackGame(480, create, step, "", 14);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // Share answers are used in order: the plain share, the first publish's item, then "io" and 5
    // for the item and preview of frame 4, then ok for the item of frame 8. The last preview share
    // and the second publish have no line of their own and still succeed.
    EXPECT_EQ(RunGame(game, "share ok\nshare ok\nshare io\nshare 5\nshare ok\npublish ok\n"), 0) << Output();
    std::string missing;
    EXPECT_TRUE(InOrder(Messages(), {"share 10\n", "publish 10\n", "busy 0\n", "second 001\n", "third 1\n"}, &missing))
        << missing << "\n" << Messages();
    const std::string log = SteamLog();
    // Four shares of the item: one plain and one for each of the three publishes that started.
    EXPECT_EQ(Count(log, "FileShare item.dat\n"), 4u) << log;
    // Only the publishes of frames 4 and 8 name a preview that exists.
    EXPECT_EQ(Count(log, "FileShare preview.png\n"), 2u) << log;
    // The publish of frame 4 never gets this far, since its shares failed; T2 must not be
    // published.
    EXPECT_EQ(Count(log, "PublishWorkshopFile"), 2u) << log;
    EXPECT_TRUE(InOrder(log,
                        {"PublishWorkshopFile item.dat [] app 480 [Title] [About] 0 0\n",
                         "PublishWorkshopFile item.dat [preview.png] app 480 [T3] [D3] 0 0\n"},
                        &missing))
        << missing << "\n" << log;
    const std::string debug = Debug();
    // none.dat is refused with two different lines, one from the share in the create code and one
    // from the publish on frame 4.
    for (const char* line : {"Uploading item.dat to cloud...\n",
                             "File share failed: \"none.dat\" does not exist, must write first\n",
                             "Write file \"none.dat\" to remote storage first\n",
                             "Write file \"nopreview.png\" to remote storage first\n", "File share failed: IO Failure\n",
                             "File share failed with error: 5\n"})
        EXPECT_EQ(Count(debug, line), 1u) << line << "\n" << debug;
    // The two refusals are 'Again' in the create code and the "busy" call on frame 1.
    EXPECT_EQ(Count(debug, "Workshop publish already in progress...\n"), 2u) << debug;
    EXPECT_EQ(Count(debug, "workshop publish success\n"), 2u) << debug;
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

TEST_F(SteamRunTest, ScreenshotRequestsAreAnsweredOnceAndHandlesArePositive)
{
    UseLibrary(TestPath_FakeSteam());
    const std::string create =
        "var f; f = file_text_open_write('shot.png'); file_text_write_string(f, 'png'); file_text_close(f);\n";
    // The request is asked for twice on frame 4 because reading it clears it: 1, then 0.
    const std::string step =
        "if (frames == 1) show_debug_message('before ' + string(steam_is_screenshot_requested()));\n"
        "if (frames == 4) show_debug_message('requested ' + string(steam_is_screenshot_requested()) + "
        "string(steam_is_screenshot_requested()));\n"
        "if (frames == 5) show_debug_message('sent ' + string(steam_send_screenshot('shot.png', 64.4, 32.6)) + ' ' + "
        "string(steam_send_screenshot('none.png', 1, 1)));\n";
    const std::string game = PackGame(480, create, step, "", 6);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // Two requests on the same frame count as one. The handle is 2^31, one more than a signed
    // 32-bit integer holds, so treating it as signed would hand the game a negative number, easily
    // confused with the -1 of a failure.
    EXPECT_EQ(RunGame(game, "callback 3 screenshot\ncallback 3 screenshot\nscreenshot_handle 2147483648\n"), 0)
        << Output();
    std::string missing;
    EXPECT_TRUE(InOrder(Messages(), {"before 0\n", "requested 10\n", "sent 2147483648 -1\n"}, &missing))
        << missing << "\n" << Messages();
    // The sizes are rounded to the nearest whole number: 64.4 becomes 64 and 32.6 becomes 33.
    EXPECT_THAT(SteamLog(), HasSubstr("AddScreenshotToLibrary shot.png none 64 33\n"));
    EXPECT_THAT(Debug(), HasSubstr("steam_send_screenshot: failed to find file none.png\n"));
}

}  // namespace
