// The service builtins of services this platform does not have: advertising (Zuka_OtherAds.cpp),
// social networks and game networks (Zuka_OtherSocial.cpp), phone tiles (Zuka_OtherTiles.cpp),
// device queries, sensors, analytics and haptics (Zuka_OtherDevice.cpp), and the store rating and
// online storage service (Zuka_OtherOnline.cpp). Each checks its arguments, reporting "Illegal
// argument count", "Illegal argument type" or "Illegal advertising slot number" as a run-time error
// that is not fatal, then answers a fixed value, prints a console line or calls a platform hook of
// Zuka_Host.h (which does nothing here). The comment beside each handler gives the name(s) and
// argument count it is registered under; a handler never reads an argument that was not passed.
#pragma once

#include "Function/Function_Args.h"

// Advertising.
FUNCTION_BUILTIN(F_Zuka_EnableAds);  // "Zuka_EnableAds" 5
FUNCTION_BUILTIN(F_AdsEnable);       // "ads_enable" 3
// "Zuka_DisableAds" 0 and "ads_disable" 1: the handler takes exactly one argument (the slot), so
// "Zuka_DisableAds" called as registered reports "Illegal argument count".
FUNCTION_BUILTIN(F_Zuka_DisableAds);
FUNCTION_BUILTIN(F_AdsMove);                             // "ads_move" 3
FUNCTION_BUILTIN(F_AdsGetDisplayWidth);                  // "ads_get_display_width" 1
FUNCTION_BUILTIN(F_AdsGetDisplayHeight);                 // "ads_get_display_height" 1
FUNCTION_BUILTIN(F_AdsEvent);                            // "ads_event" 1
FUNCTION_BUILTIN(F_AdsEventPreload);                     // "ads_event_preload" 1
FUNCTION_BUILTIN(F_AdsInterstitialAvailable);            // "ads_interstitial_available" 0
FUNCTION_BUILTIN(F_AdsInterstitialDisplay);              // "ads_interstitial_display" 0
FUNCTION_BUILTIN(F_AdsEngagementAvailable);              // "ads_engagement_available" 1
FUNCTION_BUILTIN(F_AdsEngagementLaunch);                 // "ads_engagement_launch" 1
FUNCTION_BUILTIN(F_AdsEngagementActive);                 // "ads_engagement_active" 1
FUNCTION_BUILTIN(F_AdsSetup);                            // "ads_setup" 2
FUNCTION_BUILTIN(F_AdsSetRewardCallback);                // "ads_set_reward_callback" 1
FUNCTION_BUILTIN(F_PlayhavenAddNotificationBadge);       // "playhaven_add_notification_badge" 5
FUNCTION_BUILTIN(F_PlayhavenHideNotificationBadge);      // "playhaven_hide_notification_badge" 0
FUNCTION_BUILTIN(F_PlayhavenUpdateNotificationBadge);    // "playhaven_update_notification_badge" 0
FUNCTION_BUILTIN(F_PlayhavenPositionNotificationBadge);  // "playhaven_position_notification_badge" 4
FUNCTION_BUILTIN(F_PocketchangeDisplayReward);           // "pocketchange_display_reward" 0
FUNCTION_BUILTIN(F_PocketchangeDisplayShop);             // "pocketchange_display_shop" 0
FUNCTION_BUILTIN(F_ClickableAdd);                        // "clickable_add" 6
FUNCTION_BUILTIN(F_ClickableAddExt);                     // "clickable_add_ext" 8
FUNCTION_BUILTIN(F_ClickableChange);                     // "clickable_change" 4
FUNCTION_BUILTIN(F_ClickableChangeExt);                  // "clickable_change_ext" 5
FUNCTION_BUILTIN(F_ClickableDelete);                     // "clickable_delete" 1
FUNCTION_BUILTIN(F_ClickableExists);                     // "clickable_exists" 1
FUNCTION_BUILTIN(F_ClickableSetStyle);                   // "clickable_set_style" 2

// Store rating and the online storage service; the storage builtins answer an empty text.
FUNCTION_BUILTIN(F_Zuka_LeaveRating);      // "Zuka_LeaveRating" 4, "shop_leave_rating" 4
FUNCTION_BUILTIN(F_tombforgerLogin);       // "tombforgerLogin" 2
FUNCTION_BUILTIN(F_tombforgerSave);        // "tombforgerSave" 2
FUNCTION_BUILTIN(F_tombforgerLoad);        // "tombforgerLoad" 1
FUNCTION_BUILTIN(F_tombforgerIsLoggedIn);  // "tombforgerIsLoggedIn" 0
FUNCTION_BUILTIN(F_tombforgerIsLoaded);    // "tombforgerIsLoaded" 0

// Game networks and social networks.
FUNCTION_BUILTIN(F_Zuka_OF_StartDashboard);       // "Zuka_OF_StartDashboard" 0, "openfeint_start" 0
FUNCTION_BUILTIN(F_Zuka_OF_AddAchievement);       // "Zuka_OF_AddAchievement" 2, "achievement_map_achievement" 2
FUNCTION_BUILTIN(F_Zuka_OF_AddLeaderboard);       // "Zuka_OF_AddLeaderboard" 3, "achievement_map_leaderboard" 3
FUNCTION_BUILTIN(F_Zuka_OF_SendChallenge);        // "Zuka_OF_SendChallenge" 3, "openfeint_send_challenge" 3
FUNCTION_BUILTIN(F_Zuka_OF_SendInvite);           // "Zuka_OF_SendInvite" 1, "openfeint_send_invite" 1
FUNCTION_BUILTIN(F_Zuka_OF_SendSocial);           // "Zuka_OF_SendSocial" 3, "openfeint_send_social" 3
FUNCTION_BUILTIN(F_Zuka_OF_SetURL);               // "Zuka_OF_SetURL" 1, "openfeint_set_url" 1
FUNCTION_BUILTIN(F_Zuka_OF_AcceptChallenge);      // "Zuka_OF_AcceptChallenge" 0, "openfeint_accept_challenge" 0
FUNCTION_BUILTIN(F_Zuka_OF_IsOnline);             // "Zuka_OF_IsOnline" 0, "achievement_login_status" 0
FUNCTION_BUILTIN(F_Zuka_OF_SendChallengeResult);  // "Zuka_OF_SendChallengeResult" 2, "openfeint_send_result" 2
FUNCTION_BUILTIN(F_FacebookInit);                 // "facebook_init" 0
FUNCTION_BUILTIN(F_FacebookLogin);                // "facebook_login" 1
FUNCTION_BUILTIN(F_FacebookStatus);               // "facebook_status" 0
FUNCTION_BUILTIN(F_FacebookGraphRequest);         // "facebook_graph_request" 4
FUNCTION_BUILTIN(F_FacebookDialog);               // "facebook_dialog" 3
FUNCTION_BUILTIN(F_FacebookLogout);               // "facebook_logout" 0
FUNCTION_BUILTIN(F_FacebookUserId);               // "facebook_user_id" 0
FUNCTION_BUILTIN(F_FacebookAccesstoken);          // "facebook_accesstoken" 0
FUNCTION_BUILTIN(F_FacebookLaunchOfferwall);      // "facebook_launch_offerwall" 1
FUNCTION_BUILTIN(F_FacebookPostMessage);          // "facebook_post_message" 7
FUNCTION_BUILTIN(F_FacebookSendInvite);           // "facebook_send_invite" 5

// Device queries, sensors, analytics and haptics.
FUNCTION_BUILTIN(F_Zuka_GetPlatform);       // "Zuka_GetPlatform" 0
FUNCTION_BUILTIN(F_Zuka_GetDevice);         // "Zuka_GetDevice" 0
FUNCTION_BUILTIN(F_Zuka_GetCPUDetails);     // "Zuka_GetCPUDetails" 0
FUNCTION_BUILTIN(F_OsGetInfo);              // "os_get_info" 0
FUNCTION_BUILTIN(F_CodeIsCompiled);         // "code_is_compiled" 0
FUNCTION_BUILTIN(F_DisplayGetDpiX);         // "display_get_dpi_x" 0
FUNCTION_BUILTIN(F_DisplayGetDpiY);         // "display_get_dpi_y" 0
FUNCTION_BUILTIN(F_WindowHasFocus);         // "window_has_focus" 0
FUNCTION_BUILTIN(F_Zuka_GetTiltX);          // "Zuka_GetTiltX" 0, "device_get_tilt_x" 0
FUNCTION_BUILTIN(F_Zuka_GetTiltY);          // "Zuka_GetTiltY" 0, "device_get_tilt_y" 0
FUNCTION_BUILTIN(F_Zuka_GetTiltZ);          // "Zuka_GetTiltZ" 0, "device_get_tilt_z" 0
FUNCTION_BUILTIN(F_Zuka_IsKeypadOpen);      // "Zuka_IsKeypadOpen" 0, "device_is_keypad_open" 0
FUNCTION_BUILTIN(F_Zuka_SelectPicture);     // "Zuka_SelectPicture" 0, "device_ios_get_imagename" 0
FUNCTION_BUILTIN(F_Zuka_GetPictureSprite);  // "Zuka_GetPictureSprite" 0, "device_ios_get_image" 0
FUNCTION_BUILTIN(F_OsPowersaveEnable);      // "os_powersave_enable" 1
FUNCTION_BUILTIN(F_OsLockOrientation);      // "os_lock_orientation" 1
FUNCTION_BUILTIN(F_AnalyticsEvent);         // "analytics_event" 1
FUNCTION_BUILTIN(F_AnalyticsEventExt);      // "analytics_event_ext" -1
FUNCTION_BUILTIN(F_ImmersionPlayEffect);    // "immersion_play_effect" 1
FUNCTION_BUILTIN(F_ImmersionStop);          // "immersion_stop" 0

// Phone tiles: each prints "Windows Phone functionality not supported on this platform" on the
// debug console when its arguments are right, else its own "incorrect arguments to ..." line.
FUNCTION_BUILTIN(F_WinphoneTileTitle);            // "winphone_tile_title" 1
FUNCTION_BUILTIN(F_WinphoneTileCount);            // "winphone_tile_count" 1
FUNCTION_BUILTIN(F_WinphoneTileBackTitle);        // "winphone_tile_back_title" 1
FUNCTION_BUILTIN(F_WinphoneTileBackContent);      // "winphone_tile_back_content" 1
FUNCTION_BUILTIN(F_WinphoneTileBackContentWide);  // "winphone_tile_back_content_wide" 1
FUNCTION_BUILTIN(F_WinphoneTileFrontImage);       // "winphone_tile_front_image" 1
FUNCTION_BUILTIN(F_WinphoneTileFrontImageSmall);  // "winphone_tile_front_image_small" 1
FUNCTION_BUILTIN(F_WinphoneTileFrontImageWide);   // "winphone_tile_front_image_wide" 1
FUNCTION_BUILTIN(F_WinphoneTileBackImage);        // "winphone_tile_back_image" 1
FUNCTION_BUILTIN(F_WinphoneTileBackImageWide);    // "winphone_tile_back_image_wide" 1
// "winphone_tile_background_color" 1, "winphone_tile_background_colour" 1
FUNCTION_BUILTIN(F_WinphoneTileBackgroundColor);
FUNCTION_BUILTIN(F_WinphoneTileIconImage);             // "winphone_tile_icon_image" 1
FUNCTION_BUILTIN(F_WinphoneTileSmallIconImage);        // "winphone_tile_small_icon_image" 1
FUNCTION_BUILTIN(F_WinphoneTileWideContent);           // "winphone_tile_wide_content" 2
FUNCTION_BUILTIN(F_WinphoneTileCycleImages);           // "winphone_tile_cycle_images" -1
FUNCTION_BUILTIN(F_WinphoneTileSmallBackgroundImage);  // "winphone_tile_small_background_image" 1
