// Registration of the "Zuka.." service family: its locks and achievement list first, the
// achievement cache, the store's builtins and the platform's services, then every name of the
// family in its fixed order with its argument count (-1: any number). Older "Zuka_" names and
// their newer names share one handler.
#include "Code/Code_Function.h"
#include "Function/Function_IAP.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Zuka_Achievement.h"
#include "Function/Zuka_Functions.h"
#include "Function/Zuka_FunctionsService.h"
#include "Function/Zuka_Host.h"
#include "Function/Zuka_Other.h"

namespace {

// One row of the registration table. The rows are filled by position, so the order of the fields
// is part of the table's format: a field put in between would shift the values of the rows below
// it, and one added at the end is zero in rows that don't give it. The table is constexpr, so the
// members have to stay types that can be built at compile time, which rules out std::string for
// the name on many library versions.
struct ZukaBuiltin {
    // The name scripts call. The rows point at string literals, which live as long as the program,
    // so the pointer stays valid after registration whether or not the registry copies the text.
    const char* name;
    // Several rows may carry the same handler: F_Zuka_GetTimer serves both "Zuka_GetTimer" and
    // "get_timer", so a change to a handler changes its older and newer names together.
    BuiltinHandler handler;
    // Belongs to the name, not to the handler: F_Zuka_DisableAds is registered with 0 as
    // "Zuka_DisableAds" and with 1 as "ads_disable". It is signed because of the -1 rows, such as
    // "analytics_event_ext", whose handlers have to judge argc themselves.
    int32_t argCount;
};

// display_set_gui_maximise takes 0 to 4 arguments, so it accepts any count. Zuka_DisableAds keeps
// the count 0 that games were compiled against, though its handler needs the slot.
constexpr ZukaBuiltin kZukaBuiltins[] = {
    {"Zuka_AddVirtualKey", F_Zuka_AddVirtualKey, 5},
    {"Zuka_DeleteVirtualKey", F_Zuka_DeleteVirtualKey, 1},
    {"Zuka_ShowVirtualKey", F_Zuka_ShowVirtualKey, 1},
    {"Zuka_HideVirtualKey", F_Zuka_HideVirtualKey, 1},
    {"virtual_key_add", F_Zuka_AddVirtualKey, 5},
    {"virtual_key_delete", F_Zuka_DeleteVirtualKey, 1},
    {"virtual_key_show", F_Zuka_ShowVirtualKey, 1},
    {"virtual_key_hide", F_Zuka_HideVirtualKey, 1},
    // Achievements.
    {"Zuka_LoginAchievements", F_Zuka_LoginAchievements, 0},
    {"Zuka_LogoutAchievements", F_Zuka_LogoutAchievements, 0},
    {"Zuka_PostAchievement", F_Zuka_PostAchievement, 2},
    {"Zuka_PostScore", F_Zuka_PostScore, 2},
    {"Zuka_AchievementsAvailable", F_Zuka_AchievementsAvailable, 0},
    {"achievement_available", F_Zuka_AchievementsAvailable, 0},
    {"achievement_post_score", F_Zuka_PostScore, 2},
    {"achievement_post", F_Zuka_PostAchievement, 2},
    {"achievement_increment", F_Zuka_AchievementIncrement, 2},
    {"achievement_event", F_Zuka_AchievementEvent, 1},
    {"achievement_login", F_Zuka_LoginAchievements, 0},
    {"achievement_logout", F_Zuka_LogoutAchievements, 0},
    {"achievement_reset", F_Zuka_AchievementReset, 0},
    {"achievement_show_achievements", F_Zuka_AchievementShowAchievements, 0},
    {"achievement_show", F_Zuka_AchievementShow, 2},
    {"achievement_show_leaderboards", F_Zuka_AchievementShowLeaderboards, 0},
    {"achievement_load_friends", F_Zuka_AchievementLoadFriends, 0},
    {"achievement_load_leaderboard", F_Zuka_AchievementLoadLeaderboard, 4},
    {"achievement_get_pic", F_Zuka_AchievementGetPic, 1},
    {"achievement_get_info", F_Zuka_AchievementGetInfo, 1},
    {"achievement_load_progress", F_Zuka_AchievementLoadProgress, 0},
    {"achievement_send_challenge", F_Zuka_AchievementSendChallenge, 5},
    {"achievement_get_challenges", F_Zuka_AchievementGetChallenges, 0},
    {"achievement_show_challenge_notifications", F_Zuka_AchievementShowChallengeNotifications, 3},
    // Cloud and URLs.
    {"cloud_file_save", F_CloudFileSave, 2},
    {"cloud_string_save", F_CloudStringSave, 2},
    {"cloud_synchronise", F_CloudSynchronise, 0},
    {"Zuka_OpenURL", F_Zuka_OpenURL, 1},
    {"Zuka_OpenURL_ext", F_Zuka_OpenURL_ext, 2},
    {"Zuka_OpenURL_full", F_Zuka_OpenURL_full, 3},
    {"url_open", F_Zuka_OpenURL, 1},
    {"url_open_ext", F_Zuka_OpenURL_ext, 2},
    {"url_open_full", F_Zuka_OpenURL_full, 3},
    {"url_get_domain", F_UrlGetDomain, 1},
    // Advertising and the store rating.
    {"Zuka_EnableAds", F_Zuka_EnableAds, 5},
    {"Zuka_DisableAds", F_Zuka_DisableAds, 0},
    {"Zuka_LeaveRating", F_Zuka_LeaveRating, 4},
    {"ads_enable", F_AdsEnable, 3},
    {"ads_disable", F_Zuka_DisableAds, 1},
    {"ads_event", F_AdsEvent, 1},
    {"ads_event_preload", F_AdsEventPreload, 1},
    {"ads_get_display_width", F_AdsGetDisplayWidth, 1},
    {"ads_get_display_height", F_AdsGetDisplayHeight, 1},
    {"ads_move", F_AdsMove, 3},
    {"ads_interstitial_available", F_AdsInterstitialAvailable, 0},
    {"ads_interstitial_display", F_AdsInterstitialDisplay, 0},
    {"ads_engagement_available", F_AdsEngagementAvailable, 1},
    {"ads_engagement_launch", F_AdsEngagementLaunch, 1},
    {"ads_engagement_active", F_AdsEngagementActive, 1},
    {"ads_setup", F_AdsSetup, 2},
    {"ads_set_reward_callback", F_AdsSetRewardCallback, 1},
    {"playhaven_add_notification_badge", F_PlayhavenAddNotificationBadge, 5},
    {"playhaven_hide_notification_badge", F_PlayhavenHideNotificationBadge, 0},
    {"playhaven_update_notification_badge", F_PlayhavenUpdateNotificationBadge, 0},
    {"playhaven_position_notification_badge", F_PlayhavenPositionNotificationBadge, 4},
    {"pocketchange_display_reward", F_PocketchangeDisplayReward, 0},
    {"pocketchange_display_shop", F_PocketchangeDisplayShop, 0},
    {"clickable_add", F_ClickableAdd, 6},
    {"clickable_add_ext", F_ClickableAddExt, 8},
    {"clickable_change", F_ClickableChange, 4},
    {"clickable_change_ext", F_ClickableChangeExt, 5},
    {"clickable_delete", F_ClickableDelete, 1},
    {"clickable_exists", F_ClickableExists, 1},
    {"clickable_set_style", F_ClickableSetStyle, 2},
    {"shop_leave_rating", F_Zuka_LeaveRating, 4},
    // Timer, platform, configuration and display.
    {"Zuka_GetTimer", F_Zuka_GetTimer, 0},
    {"Zuka_GetPlatform", F_Zuka_GetPlatform, 0},
    {"Zuka_GetDevice", F_Zuka_GetDevice, 0},
    {"Zuka_GetCPUDetails", F_Zuka_GetCPUDetails, 0},
    {"Zuka_GetConfig", F_Zuka_GetConfig, 0},
    {"get_timer", F_Zuka_GetTimer, 0},
    {"os_get_config", F_Zuka_GetConfig, 0},
    {"os_get_info", F_OsGetInfo, 0},
    {"os_get_language", F_OsGetLanguage, 0},
    {"os_get_region", F_OsGetRegion, 0},
    {"code_is_compiled", F_CodeIsCompiled, 0},
    {"display_get_dpi_x", F_DisplayGetDpiX, 0},
    {"display_get_dpi_y", F_DisplayGetDpiY, 0},
    {"display_set_gui_size", F_DisplaySetGuiSize, 2},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, -1},
    {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
    {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1},
    {"Zuka_SelectPicture", F_Zuka_SelectPicture, 0},
    {"Zuka_GetPictureSprite", F_Zuka_GetPictureSprite, 0},
    {"device_ios_get_imagename", F_Zuka_SelectPicture, 0},
    {"device_ios_get_image", F_Zuka_GetPictureSprite, 0},
    // Game networks.
    {"Zuka_OF_StartDashboard", F_Zuka_OF_StartDashboard, 0},
    {"Zuka_OF_AddAchievement", F_Zuka_OF_AddAchievement, 2},
    {"Zuka_OF_AddLeaderboard", F_Zuka_OF_AddLeaderboard, 3},
    {"Zuka_OF_SendChallenge", F_Zuka_OF_SendChallenge, 3},
    {"Zuka_OF_SendInvite", F_Zuka_OF_SendInvite, 1},
    {"Zuka_OF_SendSocial", F_Zuka_OF_SendSocial, 3},
    {"Zuka_OF_SetURL", F_Zuka_OF_SetURL, 1},
    {"Zuka_OF_AcceptChallenge", F_Zuka_OF_AcceptChallenge, 0},
    {"Zuka_OF_IsOnline", F_Zuka_OF_IsOnline, 0},
    {"Zuka_OF_SendChallengeResult", F_Zuka_OF_SendChallengeResult, 2},
    {"openfeint_start", F_Zuka_OF_StartDashboard, 0},
    {"achievement_map_achievement", F_Zuka_OF_AddAchievement, 2},
    {"achievement_map_leaderboard", F_Zuka_OF_AddLeaderboard, 3},
    {"openfeint_send_challenge", F_Zuka_OF_SendChallenge, 3},
    {"openfeint_send_invite", F_Zuka_OF_SendInvite, 1},
    {"openfeint_send_social", F_Zuka_OF_SendSocial, 3},
    {"openfeint_set_url", F_Zuka_OF_SetURL, 1},
    {"openfeint_accept_challenge", F_Zuka_OF_AcceptChallenge, 0},
    {"achievement_login_status", F_Zuka_OF_IsOnline, 0},
    {"openfeint_send_result", F_Zuka_OF_SendChallengeResult, 2},
    // Device mouse and sensors.
    {"Zuka_MouseCheckButton", F_Zuka_MouseCheckButton, 2},
    {"Zuka_MouseCheckButtonPressed", F_Zuka_MouseCheckButtonPressed, 2},
    {"Zuka_MouseCheckButtonReleased", F_Zuka_MouseCheckButtonReleased, 2},
    {"Zuka_MouseX", F_Zuka_MouseX, 1},
    {"Zuka_MouseY", F_Zuka_MouseY, 1},
    {"Zuka_MouseXRaw", F_Zuka_MouseXRaw, 1},
    {"Zuka_MouseYRaw", F_Zuka_MouseYRaw, 1},
    {"Zuka_GetTiltX", F_Zuka_GetTiltX, 0},
    {"Zuka_GetTiltY", F_Zuka_GetTiltY, 0},
    {"Zuka_GetTiltZ", F_Zuka_GetTiltZ, 0},
    {"Zuka_IsKeypadOpen", F_Zuka_IsKeypadOpen, 0},
    {"device_mouse_check_button", F_Zuka_MouseCheckButton, 2},
    {"device_mouse_check_button_pressed", F_Zuka_MouseCheckButtonPressed, 2},
    {"device_mouse_check_button_released", F_Zuka_MouseCheckButtonReleased, 2},
    {"device_mouse_x", F_Zuka_MouseX, 1},
    {"device_mouse_y", F_Zuka_MouseY, 1},
    {"device_mouse_raw_x", F_Zuka_MouseXRaw, 1},
    {"device_mouse_raw_y", F_Zuka_MouseYRaw, 1},
    {"device_get_tilt_x", F_Zuka_GetTiltX, 0},
    {"device_get_tilt_y", F_Zuka_GetTiltY, 0},
    {"device_get_tilt_z", F_Zuka_GetTiltZ, 0},
    {"device_is_keypad_open", F_Zuka_IsKeypadOpen, 0},
    // Social network.
    {"facebook_init", F_FacebookInit, 0},
    {"facebook_login", F_FacebookLogin, 1},
    {"facebook_status", F_FacebookStatus, 0},
    {"facebook_graph_request", F_FacebookGraphRequest, 4},
    {"facebook_dialog", F_FacebookDialog, 3},
    {"facebook_logout", F_FacebookLogout, 0},
    {"facebook_user_id", F_FacebookUserId, 0},
    {"facebook_accesstoken", F_FacebookAccesstoken, 0},
    {"facebook_launch_offerwall", F_FacebookLaunchOfferwall, 1},
    {"facebook_post_message", F_FacebookPostMessage, 7},
    {"facebook_send_invite", F_FacebookSendInvite, 5},
    // Pause, focus, encodings and digests, device settings.
    {"Zuka_OSPauseEvent", F_Zuka_OSPauseEvent, 0},
    {"os_is_paused", F_Zuka_OSPauseEvent, 0},
    {"window_has_focus", F_WindowHasFocus, 0},
    {"base64_encode", F_Base64Encode, 1},
    {"base64_decode", F_Base64Decode, 1},
    {"md5_string_unicode", F_Md5StringUnicode, 1},
    {"md5_string_utf8", F_Md5StringUtf8, 1},
    {"md5_file", F_Md5File, 1},
    {"sha1_string_unicode", F_Sha1StringUnicode, 1},
    {"sha1_string_utf8", F_Sha1StringUtf8, 1},
    {"sha1_file", F_Sha1File, 1},
    {"os_is_network_connected", F_OsIsNetworkConnected, 0},
    {"os_powersave_enable", F_OsPowersaveEnable, 1},
    {"os_lock_orientation", F_OsLockOrientation, 1},
    {"analytics_event", F_AnalyticsEvent, 1},
    {"analytics_event_ext", F_AnalyticsEventExt, -1},
    // Phone tiles.
    {"winphone_tile_title", F_WinphoneTileTitle, 1},
    {"winphone_tile_count", F_WinphoneTileCount, 1},
    {"winphone_tile_back_title", F_WinphoneTileBackTitle, 1},
    {"winphone_tile_back_content", F_WinphoneTileBackContent, 1},
    {"winphone_tile_back_content_wide", F_WinphoneTileBackContentWide, 1},
    {"winphone_tile_front_image", F_WinphoneTileFrontImage, 1},
    {"winphone_tile_front_image_small", F_WinphoneTileFrontImageSmall, 1},
    {"winphone_tile_front_image_wide", F_WinphoneTileFrontImageWide, 1},
    {"winphone_tile_back_image", F_WinphoneTileBackImage, 1},
    {"winphone_tile_back_image_wide", F_WinphoneTileBackImageWide, 1},
    {"winphone_tile_background_color", F_WinphoneTileBackgroundColor, 1},
    {"winphone_tile_background_colour", F_WinphoneTileBackgroundColor, 1},
    {"winphone_tile_icon_image", F_WinphoneTileIconImage, 1},
    {"winphone_tile_small_icon_image", F_WinphoneTileSmallIconImage, 1},
    {"winphone_tile_wide_content", F_WinphoneTileWideContent, 2},
    {"winphone_tile_cycle_images", F_WinphoneTileCycleImages, -1},
    {"winphone_tile_small_background_image", F_WinphoneTileSmallBackgroundImage, 1},
    // Online storage, haptics, release mode, the application surface and other games.
    {"tombforgerLogin", F_tombforgerLogin, 2},
    {"tombforgerSave", F_tombforgerSave, 2},
    {"tombforgerLoad", F_tombforgerLoad, 1},
    {"tombforgerIsLoggedIn", F_tombforgerIsLoggedIn, 0},
    {"tombforgerIsLoaded", F_tombforgerIsLoaded, 0},
    {"immersion_play_effect", F_ImmersionPlayEffect, 1},
    {"immersion_stop", F_ImmersionStop, 0},
    {"cvl_release_mode", F_CvlReleaseMode, 1},
    {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1},
    {"application_get_position", F_ApplicationGetPosition, 0},
    {"player_run", F_PlayerRun, 2},
};

// Dividing the table's size by that of its first row gives the number of rows, padding included in
// both. A row added or lost by accident stops the build, and a deliberate change must alter the
// 193 as well. It checks the count alone: two rows swapped, or a wrong handler or argument count,
// still compile.
static_assert(sizeof kZukaBuiltins / sizeof kZukaBuiltins[0] == 193);

// Set by the registration, which reads the achievement cache: a run that ends before it, or whose
// data file failed to load after it, must not overwrite the cache (or make the save folder).
bool s_cacheLoaded = false;

}  // namespace

// Brings up the family in an order that matters: the achievement list has to be empty before the
// cache is read, and read before the platform's services can add to it or report on it. Running it
// again drops the list in memory and reads it back from the file.
void InitZukaFunctions()
{
    // Clears memory and leaves the cache file alone. The load below returns at once when the list
    // is not empty, so without this step requests left from an earlier run would keep the file
    // from being read. The availability flag is not reset here.
    Zuka_ResetAchievements();
    // The result is false whatever happens, so there is nothing to test. The file's name comes
    // from the platform's userName(), which must therefore work before initServices has run:
    // "player" gives "playerachievementcache.dat". With a null name or no file the list stays
    // empty and nothing is written; otherwise the decoded records are written straight back.
    Zuka_LoadAchievementCache();
    // Set even when no file was found, so it means that the load was tried, not that it found
    // something. A first run without a cache file thus still writes one at shutdown.
    s_cacheLoaded = true;
    // Comes before the loop below, so the store's builtins are set up ahead of the table's names.
    InitIAPFunctions();
    // Runs after the reset and the load, so a request the service queues here joins the loaded
    // ones and a state it sets is not wiped. The call is made without the queue's lock, which lets
    // the service call Zuka_SetAchievementsAvailable, which takes that lock. Until it reports true
    // the queue step sends nothing and requests just collect.
    Zuka_InitAchievementServices();
    // Walks the rows from top to bottom, so the table's order is the order of registration. The
    // row for "url_open_ext", for example, becomes a call with that name, F_Zuka_OpenURL_ext and
    // 2.
    for (const ZukaBuiltin& builtin : kZukaBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}

// Makes the next Zuka_Shutdown skip its save. It must be called after InitZukaFunctions, which
// sets the flag again. Only the save at shutdown looks at the flag; those made when a request is
// queued or a queue step changes the list do not.
void Zuka_KeepAchievementCacheFile()
{
    // The list itself stays in memory; just the permission to write it at shutdown is withdrawn.
    s_cacheLoaded = false;
}

// May run without a completed InitZukaFunctions: the flag is then still false and the cache is
// left as it is. A second call likewise skips the save but calls IAP_Shutdown again.
void Zuka_Shutdown()
{
    // Queueing, sending and failing already save the list, so this mostly writes the same records
    // once more, which also makes up for an earlier write that failed. A reset does not save by
    // itself, so a list emptied that way reaches the file here, as an empty one. The result is
    // ignored: a null user name or a failed write does not hold up the shutdown.
    if (s_cacheLoaded)
        Zuka_SaveAchievementCache();
    // Another shutdown before the next InitZukaFunctions then finds nothing to save and cannot
    // replace the file with a later state of the list.
    s_cacheLoaded = false;
    // Outside the condition, so the store is shut down even when the cache was not to be written.
    IAP_Shutdown();
}
