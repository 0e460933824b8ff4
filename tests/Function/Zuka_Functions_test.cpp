// The service family as a whole: its names, order and counts, its constants and read-only
// variables, release mode, and the script calls platform code queues for the asynchronous pass.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Function/Function_Vertex.h"
#include "Code/Code_Arguments.h"
#include "Code/Code_Constant.h"
#include "Code/CodePathSupport.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Zuka_FunctionsService.h"
#include "Function/Zuka_Host.h"
#include "Script/Script_Main.h"
#include "Variable/BuiltinVariableSupport.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// Checks the registered service family through the function, constant and builtin variable tables,
// then drives cvl_release_mode and the queue of script calls directly. A name's place in the
// expected table is added to the id of the first name, so the rows must follow registration order.
// Queued calls are posted whole or built value by value, and they run when Zuka_RunQueuedCallbacks
// is called. The tables, the access modes, the error state and the script output outlive a single
// test, so fixtures and tests clear or restore what they change. ZukaName pairs a name with a
// number and also serves the constants test.
struct ZukaName {
    const char* name;
    // The argCount expected of the registered entry; three rows hold -1 in place of a count. The
    // constants test stores the constant's expected value here instead, such as 65540 for
    // os_llvm_android.
    int32_t argCount;
};

// Games are compiled against these names and counts, in this order.
constexpr ZukaName kZukaNames[] = {
        {"Zuka_AddVirtualKey", 5},
        {"Zuka_DeleteVirtualKey", 1},
        {"Zuka_ShowVirtualKey", 1},
        {"Zuka_HideVirtualKey", 1},
        {"virtual_key_add", 5},
        {"virtual_key_delete", 1},
        {"virtual_key_show", 1},
        {"virtual_key_hide", 1},
        {"Zuka_LoginAchievements", 0},
        {"Zuka_LogoutAchievements", 0},
        {"Zuka_PostAchievement", 2},
        {"Zuka_PostScore", 2},
        {"Zuka_AchievementsAvailable", 0},
        {"achievement_available", 0},
        {"achievement_post_score", 2},
        {"achievement_post", 2},
        {"achievement_increment", 2},
        {"achievement_event", 1},
        {"achievement_login", 0},
        {"achievement_logout", 0},
        {"achievement_reset", 0},
        {"achievement_show_achievements", 0},
        {"achievement_show", 2},
        {"achievement_show_leaderboards", 0},
        {"achievement_load_friends", 0},
        {"achievement_load_leaderboard", 4},
        {"achievement_get_pic", 1},
        {"achievement_get_info", 1},
        {"achievement_load_progress", 0},
        {"achievement_send_challenge", 5},
        {"achievement_get_challenges", 0},
        {"achievement_show_challenge_notifications", 3},
        {"cloud_file_save", 2},
        {"cloud_string_save", 2},
        {"cloud_synchronise", 0},
        {"Zuka_OpenURL", 1},
        {"Zuka_OpenURL_ext", 2},
        {"Zuka_OpenURL_full", 3},
        {"url_open", 1},
        {"url_open_ext", 2},
        {"url_open_full", 3},
        {"url_get_domain", 1},
        {"Zuka_EnableAds", 5},
        {"Zuka_DisableAds", 0},
        {"Zuka_LeaveRating", 4},
        {"ads_enable", 3},
        {"ads_disable", 1},
        {"ads_event", 1},
        {"ads_event_preload", 1},
        {"ads_get_display_width", 1},
        {"ads_get_display_height", 1},
        {"ads_move", 3},
        {"ads_interstitial_available", 0},
        {"ads_interstitial_display", 0},
        {"ads_engagement_available", 1},
        {"ads_engagement_launch", 1},
        {"ads_engagement_active", 1},
        {"ads_setup", 2},
        {"ads_set_reward_callback", 1},
        {"playhaven_add_notification_badge", 5},
        {"playhaven_hide_notification_badge", 0},
        {"playhaven_update_notification_badge", 0},
        {"playhaven_position_notification_badge", 4},
        {"pocketchange_display_reward", 0},
        {"pocketchange_display_shop", 0},
        {"clickable_add", 6},
        {"clickable_add_ext", 8},
        {"clickable_change", 4},
        {"clickable_change_ext", 5},
        {"clickable_delete", 1},
        {"clickable_exists", 1},
        {"clickable_set_style", 2},
        {"shop_leave_rating", 4},
        {"Zuka_GetTimer", 0},
        {"Zuka_GetPlatform", 0},
        {"Zuka_GetDevice", 0},
        {"Zuka_GetCPUDetails", 0},
        {"Zuka_GetConfig", 0},
        {"get_timer", 0},
        {"os_get_config", 0},
        {"os_get_info", 0},
        {"os_get_language", 0},
        {"os_get_region", 0},
        {"code_is_compiled", 0},
        {"display_get_dpi_x", 0},
        {"display_get_dpi_y", 0},
        {"display_set_gui_size", 2},
        {"display_get_gui_width", 0},
        {"display_get_gui_height", 0},
        {"display_set_gui_maximise", -1},
        {"device_mouse_x_to_gui", 1},
        {"device_mouse_y_to_gui", 1},
        {"Zuka_SelectPicture", 0},
        {"Zuka_GetPictureSprite", 0},
        {"device_ios_get_imagename", 0},
        {"device_ios_get_image", 0},
        {"Zuka_OF_StartDashboard", 0},
        {"Zuka_OF_AddAchievement", 2},
        {"Zuka_OF_AddLeaderboard", 3},
        {"Zuka_OF_SendChallenge", 3},
        {"Zuka_OF_SendInvite", 1},
        {"Zuka_OF_SendSocial", 3},
        {"Zuka_OF_SetURL", 1},
        {"Zuka_OF_AcceptChallenge", 0},
        {"Zuka_OF_IsOnline", 0},
        {"Zuka_OF_SendChallengeResult", 2},
        {"openfeint_start", 0},
        {"achievement_map_achievement", 2},
        {"achievement_map_leaderboard", 3},
        {"openfeint_send_challenge", 3},
        {"openfeint_send_invite", 1},
        {"openfeint_send_social", 3},
        {"openfeint_set_url", 1},
        {"openfeint_accept_challenge", 0},
        {"achievement_login_status", 0},
        {"openfeint_send_result", 2},
        {"Zuka_MouseCheckButton", 2},
        {"Zuka_MouseCheckButtonPressed", 2},
        {"Zuka_MouseCheckButtonReleased", 2},
        {"Zuka_MouseX", 1},
        {"Zuka_MouseY", 1},
        {"Zuka_MouseXRaw", 1},
        {"Zuka_MouseYRaw", 1},
        {"Zuka_GetTiltX", 0},
        {"Zuka_GetTiltY", 0},
        {"Zuka_GetTiltZ", 0},
        {"Zuka_IsKeypadOpen", 0},
        {"device_mouse_check_button", 2},
        {"device_mouse_check_button_pressed", 2},
        {"device_mouse_check_button_released", 2},
        {"device_mouse_x", 1},
        {"device_mouse_y", 1},
        {"device_mouse_raw_x", 1},
        {"device_mouse_raw_y", 1},
        {"device_get_tilt_x", 0},
        {"device_get_tilt_y", 0},
        {"device_get_tilt_z", 0},
        {"device_is_keypad_open", 0},
        {"facebook_init", 0},
        {"facebook_login", 1},
        {"facebook_status", 0},
        {"facebook_graph_request", 4},
        {"facebook_dialog", 3},
        {"facebook_logout", 0},
        {"facebook_user_id", 0},
        {"facebook_accesstoken", 0},
        {"facebook_launch_offerwall", 1},
        {"facebook_post_message", 7},
        {"facebook_send_invite", 5},
        {"Zuka_OSPauseEvent", 0},
        {"os_is_paused", 0},
        {"window_has_focus", 0},
        {"base64_encode", 1},
        {"base64_decode", 1},
        {"md5_string_unicode", 1},
        {"md5_string_utf8", 1},
        {"md5_file", 1},
        {"sha1_string_unicode", 1},
        {"sha1_string_utf8", 1},
        {"sha1_file", 1},
        {"os_is_network_connected", 0},
        {"os_powersave_enable", 1},
        {"os_lock_orientation", 1},
        {"analytics_event", 1},
        {"analytics_event_ext", -1},
        {"winphone_tile_title", 1},
        {"winphone_tile_count", 1},
        {"winphone_tile_back_title", 1},
        {"winphone_tile_back_content", 1},
        {"winphone_tile_back_content_wide", 1},
        {"winphone_tile_front_image", 1},
        {"winphone_tile_front_image_small", 1},
        {"winphone_tile_front_image_wide", 1},
        {"winphone_tile_back_image", 1},
        {"winphone_tile_back_image_wide", 1},
        {"winphone_tile_background_color", 1},
        {"winphone_tile_background_colour", 1},
        {"winphone_tile_icon_image", 1},
        {"winphone_tile_small_icon_image", 1},
        {"winphone_tile_wide_content", 2},
        {"winphone_tile_cycle_images", -1},
        {"winphone_tile_small_background_image", 1},
        {"tombforgerLogin", 2},
        {"tombforgerSave", 2},
        {"tombforgerLoad", 1},
        {"tombforgerIsLoggedIn", 0},
        {"tombforgerIsLoaded", 0},
        {"immersion_play_effect", 1},
        {"immersion_stop", 0},
        {"cvl_release_mode", 1},
        {"application_surface_draw_enable", 1},
        {"application_get_position", 0},
        {"player_run", 2},
};

// Older names and the newer names that reach the same handler.
constexpr const char* kSharedHandlers[][2] = {
        {"Zuka_AddVirtualKey", "virtual_key_add"},
        {"Zuka_DeleteVirtualKey", "virtual_key_delete"},
        {"Zuka_ShowVirtualKey", "virtual_key_show"},
        {"Zuka_HideVirtualKey", "virtual_key_hide"},
        {"Zuka_LoginAchievements", "achievement_login"},
        {"Zuka_LogoutAchievements", "achievement_logout"},
        {"Zuka_PostAchievement", "achievement_post"},
        {"Zuka_PostScore", "achievement_post_score"},
        {"Zuka_AchievementsAvailable", "achievement_available"},
        {"Zuka_OpenURL", "url_open"},
        {"Zuka_OpenURL_ext", "url_open_ext"},
        {"Zuka_OpenURL_full", "url_open_full"},
        {"Zuka_DisableAds", "ads_disable"},
        {"Zuka_LeaveRating", "shop_leave_rating"},
        {"Zuka_GetTimer", "get_timer"},
        {"Zuka_GetConfig", "os_get_config"},
        {"Zuka_SelectPicture", "device_ios_get_imagename"},
        {"Zuka_GetPictureSprite", "device_ios_get_image"},
        {"Zuka_OF_StartDashboard", "openfeint_start"},
        {"Zuka_OF_AddAchievement", "achievement_map_achievement"},
        {"Zuka_OF_AddLeaderboard", "achievement_map_leaderboard"},
        {"Zuka_OF_SendChallenge", "openfeint_send_challenge"},
        {"Zuka_OF_SendInvite", "openfeint_send_invite"},
        {"Zuka_OF_SendSocial", "openfeint_send_social"},
        {"Zuka_OF_SetURL", "openfeint_set_url"},
        {"Zuka_OF_AcceptChallenge", "openfeint_accept_challenge"},
        {"Zuka_OF_IsOnline", "achievement_login_status"},
        {"Zuka_OF_SendChallengeResult", "openfeint_send_result"},
        {"Zuka_MouseCheckButton", "device_mouse_check_button"},
        {"Zuka_MouseCheckButtonPressed", "device_mouse_check_button_pressed"},
        {"Zuka_MouseCheckButtonReleased", "device_mouse_check_button_released"},
        {"Zuka_MouseX", "device_mouse_x"},
        {"Zuka_MouseY", "device_mouse_y"},
        {"Zuka_MouseXRaw", "device_mouse_raw_x"},
        {"Zuka_MouseYRaw", "device_mouse_raw_y"},
        {"Zuka_GetTiltX", "device_get_tilt_x"},
        {"Zuka_GetTiltY", "device_get_tilt_y"},
        {"Zuka_GetTiltZ", "device_get_tilt_z"},
        {"Zuka_IsKeypadOpen", "device_is_keypad_open"},
        {"Zuka_OSPauseEvent", "os_is_paused"},
        {"winphone_tile_background_color", "winphone_tile_background_colour"},
};

// Lets a test run alone or after others that have already filled the function table:
// InitZukaFunctions is called when the probe name is missing, so a second call adds nothing.
void EnsureZukaRegistered()
{
    int32_t id = -1;
    // player_run is the last row of kZukaNames, so finding it means registration has reached the
    // end of the family.
    if (!Code_Function_Find("player_run", &id))
        InitZukaFunctions();
}

// Walks the function table from the first name's id and compares it row by row with kZukaNames,
// then checks which names share a handler.
TEST(ZukaFamily, RegistersEveryNameInOrderWithItsCount)
{
    // Adding or dropping a row stops the build until this number is changed too, which keeps a
    // change to the list deliberate.
    static_assert(std::size(kZukaNames) == 193);
    EnsureZukaRegistered();
    int32_t first = -1;
    // The loop adds row numbers to this id, so the test stops here if the first name is not found.
    ASSERT_TRUE(Code_Function_Find(kZukaNames[0].name, &first));
    // A set keeps one copy of a handler however many names lead to it, which gives the number of
    // distinct handlers below.
    std::set<BuiltinHandler> handlers;
    for (size_t i = 0; i < std::size(kZukaNames); ++i) {
        // The family must take up one unbroken run of ids. Row 4, virtual_key_add, has to be at
        // first + 4; a builtin registered in between would shift the rows after it and fail their
        // name checks.
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(i));
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(kZukaNames[i].name);
        EXPECT_STREQ(entry->name, kZukaNames[i].name);
        // The count belongs to the entry and not to the handler: Zuka_DisableAds takes 0 and
        // ads_disable takes 1, yet both reach the same handler.
        EXPECT_EQ(entry->argCount, kZukaNames[i].argCount);
        EXPECT_NE(entry->handler, nullptr);
        handlers.insert(entry->handler);
    }
    // 193 names less the 41 pairs in kSharedHandlers leaves 152. A pair that stops sharing raises
    // the number, and two unrelated names that start sharing lower it.
    EXPECT_EQ(handlers.size(), 152u);
    // The total can't tell which names share, as one split pair and one wrong merge would cancel
    // out. The pairs are therefore compared one by one.
    for (const auto& pair : kSharedHandlers) {
        int32_t older = -1, newer = -1;
        ASSERT_TRUE(Code_Function_Find(pair[0], &older) && Code_Function_Find(pair[1], &newer)) << pair[0];
        EXPECT_EQ(Code_Function_Get(older)->handler, Code_Function_Get(newer)->handler) << pair[0];
    }
}

// Counts the constants of this group on their own by emptying the shared table first, then looks
// up a sample of them by name.
TEST(ZukaFamily, ConstantsCountAndValues)
{
    // Must be read before the table is freed, since it decides at the end whether the full set is
    // defined again.
    const bool wasDefined = Code_Constant_Count() > 0;
    // Constants already defined by other code would otherwise be included in the count of 73.
    Code_Constant_Free();
    Zuka_RegisterOsConstants();
    EXPECT_EQ(Code_Constant_Count(), 73);
    // argCount holds the expected value here. The samples include negative values, zero, numbers
    // above 65536 and two names for one value: os_win32 and os_windows are both 0.
    const ZukaName samples[] = {
        {"os_unknown", -1},           {"os_win32", 0},        {"os_windows", 0},
        {"os_linux", 6},              {"os_win8native", 9},   {"os_llvm_android", 65540},
        {"os_llvm_winphone", 65543},  {"device_emulator", 256}, {"device_tablet", 2},
        {"browser_not_a_browser", -1}, {"browser_ie_mobile", 10}, {"of_challenge_tie", 2},
        {"leaderboard_type_time_mins_secs", 1}, {"achievement_our_info", 1002},
        {"achievement_challenge_launched", 1011}, {"achievement_type_achievement_score", 1},
        {"asset_unknown", -1},        {"asset_timeline", 8},  {"ds_type_map", 1},
        {"ds_type_queue", 4},
    };
    for (const ZukaName& sample : samples) {
        const ScriptValue* value = Code_Constant_Find(sample.name);
        // A missing name ends the test here, before the pointer is read.
        ASSERT_NE(value, nullptr) << sample.name;
        EXPECT_EQ(value->real, sample.argCount) << sample.name;
    }
    // Clears the group registered above so that Code_Constant_Init starts from an empty table. If
    // the table was empty at the start, it is left empty.
    Code_Constant_Free();
    if (wasDefined)
        Code_Constant_Init();
}

// Finds os_type and expects the other five variables in the rows right after it, then calls their
// getters directly without running a script.
TEST(ZukaFamily, OsVariablesAreReadOnlyAndAnswerThisPlatform)
{
    struct Case {
        const char* name;
        double value;
    };
    // The version and the two sizes are asked of the platform layer at run time, so the test holds
    // on different machines; the other three are fixed answers.
    const Case cases[] = {
        {"os_type", 6},
        {"os_device", -1},
        {"os_version", static_cast<double>(Platform_GetOsVersion())},
        {"os_browser", -1},
        {"browser_width", static_cast<double>(Platform_GetDisplayWidth())},
        {"browser_height", static_cast<double>(Platform_GetDisplayHeight())},
    };
    // Built before the first lookup and alive until the test ends, so the row pointers below are
    // used within its lifetime.
    CBuiltinTable table;
    const int32_t first = Variable_FindBuiltIn("os_type");
    // A negative index means the name was not found, and the row numbers computed from it would be
    // meaningless.
    ASSERT_GE(first, 0);
    // With six rows in this group, first + 6 must equal the table's length. A variable added after
    // them fails here, even if the six rows themselves are right.
    EXPECT_EQ(first + 6, Variable_BuiltInCount());  // registered last
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const BuiltinVariable* row = Variable_GetBuiltIn(first + static_cast<int32_t>(i));
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, cases[i].name);
        // Zero marks the row as one scripts can't assign to.
        EXPECT_EQ(row->canSet, 0);
        // A starting value that none of the fixed cases expects, so a getter that reports success
        // without writing a result is noticed.
        ScriptValue value = ScriptValue::Real(-99);
        // No instance and an index of -1 are passed: these variables must answer without belonging
        // to an object or an array.
        ASSERT_TRUE(row->getter(nullptr, -1, &value));
        EXPECT_EQ(value.kind, VALUE_REAL);
        EXPECT_EQ(value.real, cases[i].value);
    }
}

// Keeps the grid and vertex access modes as they were before the test. Both live outside the
// fixture, and a mode left switched would change how later tests run.
class ZukaReleaseModeTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        // Read after the base SetUp, so what is saved is the state the test body starts from.
        m_grid = GridAccessChecked();
        m_vertex = Vertex_HandlersChecked();
    }
    void TearDown() override
    {
        // Both modes go back before the base TearDown runs, the reverse of the order in SetUp.
        SetGridAccessMode(m_grid);
        Vertex_SelectHandlers(m_vertex);
        FunctionTest::TearDown();
    }
    bool m_grid = true;
    bool m_vertex = true;
};

// Calls the handler directly in a fixed sequence of steps. The mode carries over from one step to
// the next, so the expected values depend on the order of the steps.
TEST_F(ZukaReleaseModeTest, SwitchesGridAndVertexFormsAndRefusesAMissingOrTextArgument)
{
    struct Step {
        std::vector<ScriptValue> args;
        // Expected of the grid and the vertex mode alike, as one call must switch both.
        bool checkedAfter;
        // Whether the step must report too few arguments; when false, that message must be absent.
        bool error;
    };
    std::vector<Step> steps;
    // Release mode on turns checking off, and gives the two refused calls that follow a state to
    // preserve.
    steps.push_back({{R(1)}, false, false});
    steps.push_back({{}, false, true});  // the mode stays as it was
    // The text "0" converted to a number would switch checking back on. Checking stays off, which
    // shows that the text was refused and not converted.
    steps.push_back({{S("0")}, false, true});
    // 0.5 still counts as off, so checking returns, while 0.6 in the next step counts as on.
    steps.push_back({{R(0.5)}, true, false});
    steps.push_back({{R(0.6)}, false, false});
    // The step before left checking off, so a plain zero has to make a visible change here.
    steps.push_back({{R(0)}, true, false});
    for (Step& step : steps) {
        // Without this, the message from a refused step would still be found in the steps after it
        // and fail those that expect none.
        Error_ResetState();
        // Taken before std::move hands the arguments over; afterwards the vector's size no longer
        // tells how many were passed.
        const size_t count = step.args.size();
        CValueHolder result(CallHandlerDirect(F_CvlReleaseMode, std::move(step.args)));
        SCOPED_TRACE(count);
        // The result is zero for accepted and refused calls alike, so a script can't tell them
        // apart by it.
        EXPECT_EQ(result->real, 0.0);
        EXPECT_EQ(GridAccessChecked(), step.checkedAfter);
        EXPECT_EQ(Vertex_HandlersChecked(), step.checkedAfter);
        // Comparing the search result with the flag tests both directions: the message must appear
        // in refused steps and must not appear in the others.
        EXPECT_EQ(std::string(Error_GetLastShown()).find("Too few arguments to cvl_release_mode()") !=
                      std::string::npos,
                  step.error);
    }
}

// Scripts that print what they were given (path_print), touch self, and fail.
class ZukaCallbackTest : public ::testing::Test {
protected:
    // Installs the scripts, silences error display and empties the output buffer, so a test can
    // compare the whole output with an exact text.
    void SetUp() override
    {
        std::string error;
        // The tests call these scripts by position: scr_print is 0, scr_self_builtin 1,
        // scr_self_read 2 and scr_fail 3. Reordering the list means changing those numbers too.
        ASSERT_TRUE(m_runner.InstallScripts({{"scr_print", "path_print(argument0); path_print(argument1);"},
                                              {"scr_self_builtin", "x = argument0;"},
                                              {"scr_self_read", "path_print(x);"},
                                              {"scr_fail", "path_print(argument0 + 'a');"}},
                                             &error))
            << error;
        m_showErrors = g_Options.showErrors;
        // Some tests make scripts fail on purpose, so the option is off while they run; TearDown
        // puts the saved value back.
        g_Options.showErrors = 0;
        CodePathOutput().clear();
    }
    void TearDown() override
    {
        // Runs while showErrors is still off, so an error in a leftover call is treated as it was
        // during the test.
        Zuka_RunQueuedCallbacks();  // nothing a test queued is left for the next
        g_Options.showErrors = m_showErrors;
    }
    // Posts a complete call and then frees the arguments here, before a pass has run. The queued
    // call must therefore not depend on the caller's values; the test with the text "first" relies
    // on this.
    static void Post(int32_t script, std::vector<ScriptValue> args)
    {
        Zuka_PostScriptCallback(script, static_cast<int32_t>(args.size()), args.data());
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
    }
    // Puts a single value on the queue without adding anything to it, so a test can build a broken
    // entry by hand. A sound entry is the script index, the argument count and then the arguments.
    static void Raw(ScriptValue value)
    {
        Zuka_EnqueueCallbackValue(&value);
        ScriptValue::Free(&value);
    }

    CBuiltinTable m_table;  // argument0 and x are builtin variables
    // Members are destroyed in reverse order, so the runner goes before the builtin table declared
    // above it.
    CodePathRunner m_runner{CodePath::Bytecode};
    // The showErrors option as it was before the test, put back in TearDown.
    uint8_t m_showErrors = 0;
};

// Follows one call through the queue: nothing at posting, one run in the first pass and none in
// the second.
TEST_F(ZukaCallbackTest, APostedCallRunsOnceInTheNextPassWithItsArguments)
{
    Post(0, {S("first"), R(2.5)});
    // Posting must not run the script at once; the output stays empty until the pass.
    EXPECT_EQ(CodePathOutput(), "");
    Zuka_RunQueuedCallbacks();
    // path_print puts quotes around a text and none around a number, so the output also shows that
    // both arguments kept their kind and order.
    EXPECT_EQ(CodePathOutput(), "\"first\"\n2.5\n");
    Zuka_RunQueuedCallbacks();
    // The buffer is not cleared between the passes, so running the call a second time would add
    // two more lines.
    EXPECT_EQ(CodePathOutput(), "\"first\"\n2.5\n");
}

// Each damaged entry is queued before a good call of scr_print(1, 2).
TEST_F(ZukaCallbackTest, DamagedEntriesAreDroppedAndTheRestRuns)
{
    // Index 0 and a count of 20, followed by the twenty arguments the count promises: a
    // well-formed entry of 22 values that is refused for its size alone.
    std::vector<ScriptValue> twentyArguments = {R(0), R(20)};
    for (int i = 0; i < 20; ++i)
        twentyArguments.push_back(R(i));
    struct Case {
        const char* what;
        std::vector<ScriptValue> values;
        // The whole output expected from the pass. "1\n2\n" means that reading found the start of
        // the good call again.
        const char* printed;
    };
    std::vector<Case> cases;
    // The bad index is a lone value with no count behind it. Dropping one value leaves 0, 2, 1, 2,
    // which is the good call.
    cases.push_back({"a text as the script index", {S("0")}, "1\n2\n"});
    cases.push_back({"a negative index", {R(-1)}, "1\n2\n"});
    // The count must go together with the index. If 99 alone were dropped, the leftover 0 would be
    // taken as an index and the good call's own index as its count.
    cases.push_back({"an index without a script", {R(99), R(0)}, "1\n2\n"});
    cases.push_back({"a negative count", {R(0), R(-3)}, "1\n2\n"});
    cases.push_back({"a text as the count", {R(0), S("2")}, "1\n2\n"});
    // The twenty arguments must be skipped as well. Left in the queue, 0, 1, 2 would be read as a
    // call of script 0 with one argument.
    cases.push_back({"more arguments than a script takes", twentyArguments, "1\n2\n"});
    // Fewer than 1000 values follow, and the good call is among them. It is used up with the
    // damaged entry, so nothing is printed.
    cases.push_back({"a count claiming more than is queued", {R(0), R(1000)}, ""});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodePathOutput().clear();
        for (ScriptValue& value : c.values)
            Raw(value);
        Post(0, {R(1), R(2)});
        // One pass has to get past the damage and run the good call; there is no second chance for
        // it.
        Zuka_RunQueuedCallbacks();
        EXPECT_EQ(CodePathOutput(), c.printed);
    }
}

// A fatal error is caught through the watch flag here, as the run's end would be in a game.
TEST_F(ZukaCallbackTest, ACallWithoutAnInstanceOrWithAnErrorIsReportedAndTheNextRuns)
{
    struct Case {
        int32_t script;
        std::vector<ScriptValue> args;
        // A piece of text that the last error must contain.
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({1, {R(5)}, "x"});  // writes self.x
    cases.push_back({2, {}, "x"});      // reads self.x
    cases.push_back({3, {R(1)}, "DoAdd"});  // adds a text to a real
    for (Case& c : cases) {
        SCOPED_TRACE(c.script);
        CodePathOutput().clear();
        // The case before leaves the flag set, which would let the check below pass without a new
        // error.
        g_WatchError = false;
        // The old error text must go for the same reason, since the first two cases look for the
        // same piece of text.
        VM_ClearLastError();
        Post(c.script, std::move(c.args));
        // Queued behind the failing call and run in the same pass, to show that an error ends one
        // call and not the whole pass.
        Post(0, {R(1), R(2)});
        Zuka_RunQueuedCallbacks();
        EXPECT_TRUE(g_WatchError);
        EXPECT_NE(std::string(VM_LastErrorText()).find(c.error), std::string::npos) << VM_LastErrorText();
        // Exactly the good call's output. In scr_fail the addition fails before path_print is
        // reached, so the failing call adds no line.
        EXPECT_EQ(CodePathOutput(), "1\n2\n");
    }
    // The flag is global, and the last case leaves it set.
    g_WatchError = false;
}

}  // namespace
