// The working builtins of the "Zuka.." service family: the OS pause event, URLs, configuration,
// locale and network queries, base64, digests, cloud requests, the application surface and the
// switch to another game file. Each comment names the builtin(s) and the argument count each is
// registered with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Function/Function_Args.h"

// "Zuka_OSPauseEvent", "os_is_paused" (0): 1 during the step a pause event was reported in.
FUNCTION_BUILTIN(F_Zuka_OSPauseEvent);
// "Zuka_OpenURL", "url_open" (1); "Zuka_OpenURL_ext", "url_open_ext" (2); "Zuka_OpenURL_full",
// "url_open_full" (3). Web and mail addresses only; the result is 0.
FUNCTION_BUILTIN(F_Zuka_OpenURL);
FUNCTION_BUILTIN(F_Zuka_OpenURL_ext);
FUNCTION_BUILTIN(F_Zuka_OpenURL_full);
// "url_get_domain" (1): "localhost".
FUNCTION_BUILTIN(F_UrlGetDomain);
// "Zuka_GetConfig", "os_get_config" (0): "ZUKA_PAID" for a configuration named "Default...", else
// the configuration's name.
FUNCTION_BUILTIN(F_Zuka_GetConfig);
// "os_get_language" (0), "os_get_region" (0), "os_is_network_connected" (0).
FUNCTION_BUILTIN(F_OsGetLanguage);
FUNCTION_BUILTIN(F_OsGetRegion);
FUNCTION_BUILTIN(F_OsIsNetworkConnected);
// "base64_encode" (1), "base64_decode" (1).
FUNCTION_BUILTIN(F_Base64Encode);
FUNCTION_BUILTIN(F_Base64Decode);
// "md5_string_utf8", "md5_string_unicode", "md5_file", "sha1_string_utf8", "sha1_string_unicode",
// "sha1_file" (1 each): lower-case hexadecimal digests, "" when there is nothing to digest.
FUNCTION_BUILTIN(F_Md5StringUtf8);
FUNCTION_BUILTIN(F_Md5StringUnicode);
FUNCTION_BUILTIN(F_Md5File);
FUNCTION_BUILTIN(F_Sha1StringUtf8);
FUNCTION_BUILTIN(F_Sha1StringUnicode);
FUNCTION_BUILTIN(F_Sha1File);
// "cloud_file_save" (2), "cloud_string_save" (2), "cloud_synchronise" (0): the request id.
FUNCTION_BUILTIN(F_CloudFileSave);
FUNCTION_BUILTIN(F_CloudStringSave);
FUNCTION_BUILTIN(F_CloudSynchronise);
// "application_surface_draw_enable" (1), "application_get_position" (0).
FUNCTION_BUILTIN(F_ApplicationSurfaceDrawEnable);
FUNCTION_BUILTIN(F_ApplicationGetPosition);
// "player_run" (2): ends the run at the end of the frame and runs the other game file.
FUNCTION_BUILTIN(F_PlayerRun);
// "cvl_release_mode" (1): release mode on for an argument above 0.5; the result is 0.
FUNCTION_BUILTIN(F_CvlReleaseMode);

// Installs the checked (true) or the quiet (false) grid and vertex builtins.
void CVL_SetReleaseMode(bool checked);

// Queues a call of script `script` with `argc` arguments (a string as itself, any other value as
// its real) for the next asynchronous pass, where it runs with no self or other instance. For
// platform code, from any thread.
void Zuka_PostScriptCallback(int32_t script, int32_t argc, const ScriptValue* args);
// Appends one raw value to that queue, as another platform's code could; for tests of damaged
// entries.
void Zuka_EnqueueCallbackValue(const ScriptValue* value);

// The OS pause event. Zuka_OnOsPause (Function_MediaInterface.h) marks one pending; the per-step
// report turns it into the step os_is_paused reads 1 in ("Pause event has been registered for
// this frame"), and the step after clears it ("Pause event has been unregistered").
void Zuka_ReportPauseEvent();
// For other platforms' layers: true marks a pause pending; false clears both flags and, without a
// debugger, the game's paused flag.
void Zuka_SetOsPause(bool paused);
// Whether os_is_paused reads 1 now.
bool Zuka_OsPausedThisStep();
// Clears both flags (start and end of a run; tests).
void Zuka_ResetOsPause();

// A finished cloud request as a platform's service hands it back.
struct ZukaCloudResult {
    int32_t id = 0;
    int32_t status = 0;
    const char* response = nullptr;  // bytes, not necessarily zero-terminated
    size_t length = 0;
};
// Builds the completion map of a cloud request ("id", "status", "errorString", "resultString",
// "description"), stores its id in *mapId (-1 when the map table is full) and answers the
// asynchronous event subtype, 67.
int32_t Zuka_CloudResultToAsyncMap(const ZukaCloudResult& request, int32_t* mapId);
