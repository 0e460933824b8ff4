// The stand-in achievement service of this platform: achievements are not available and nothing
// is sent or shown.
#include "Function/Zuka_Achievement.h"

namespace {

const AchievementPlatform kNoAchievementService = {
    [] { Zuka_SetAchievementsAvailable(false); },
    []() -> const char* { return "player"; },
    [](int32_t, const char*, int32_t) { return false; },
    [](int32_t, const char*, float) { return false; },
    [] {},
    [](const char*, float) {},
    [](const char*, float) {},
    [](const char*, int64_t) {},
    [](const char*, int32_t, const ScriptValue*) {},
};

}  // namespace

CSocket<AchievementPlatform> g_AchievementPlatform(&kNoAchievementService);
