// The service builtins of services this platform lacks: each handler's answer and console line,
// the count, kind and advertising-slot errors, and calls with no or wrong arguments that must
// neither crash nor read past the arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Code/Code_Compiled.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Zuka_Other.h"

namespace {

// Arguments written as one character each: a digit is that real, '-' the real -1, '.' the real
// 0.7, 's' the string "x", 'i' the 32-bit integer 3, 'u' an undefined value.
ScriptValue ArgOf(char c)
{
    // The digits have consecutive codes, so '7' gives the real 7. One character is one argument:
    // "s10" is the string "x", the real 1 and the real 0, not the real 10.
    if (c >= '0' && c <= '9')
        return R(c - '0');
    switch (c) {
    case '-':
        // The table uses this as the value just below the lowest slot.
        return R(-1);
    case '.':
        // A fraction with no exact slot of its own; the table expects F_Zuka_DisableAds to accept
        // it without a slot error.
        return R(0.7);
    case 's':
        return S("x");
    case 'i':
        // A number that is not of the real kind, which separates handlers that insist on a real
        // (F_AdsEnable reports a type error for "1i2") from those that take other numbers too
        // (F_Zuka_OF_SendChallengeResult accepts "i1").
        return OfKind(VALUE_INT32, 3);
    default:
        // Any character not listed above ends here as well as 'u', so a mistyped letter in a table
        // row becomes an undefined value without notice.
        return ScriptValue::Undefined();
    }
}

// What a call gave: the result's kind and real or text, the console and the error it reported.
struct OtherAnswer {
    // One of the VALUE_ constants; it decides which of the next two fields means something.
    uint32_t kind;
    // Copied whatever the kind is, so it holds a meaningful number only when kind is VALUE_REAL.
    double real;
    // Stays empty unless the result is a string with a non-null pointer, so a null text and an
    // empty one look the same here.
    std::string text;
    std::string console;
    std::string error;
    // Kept apart from the error text because a handler may report an ordinary error, but in these
    // tests never a fatal one.
    bool fatal;
};

// Adds a single way of calling a handler to the common function fixture. CallWith is static and
// keeps nothing of its own between calls, so one test can run many handlers in a row through it.
class ZukaOther : public FunctionTest {
protected:
    // Calls the handler with an argument block of exactly the values written (none: no block), so
    // that a read past them is an out-of-bounds read, and frees them.
    static OtherAnswer CallWith(BuiltinHandler handler, const char* argsText)
    {
        // The terminator is not counted, so n is both the size of the block and the argument count
        // passed to the handler; "" gives 0.
        const size_t n = std::char_traits<char>::length(argsText);
        // With no arguments the pointer is null rather than a block of length zero, so a handler
        // that reads its first argument without looking at the count fails at once.
        std::unique_ptr<ScriptValue[]> block(n > 0 ? new ScriptValue[n] : nullptr);
        for (size_t i = 0; i < n; ++i)
            block[i] = ArgOf(argsText[i]);
        OtherAnswer answer;
        // The result starts as the real 7, which no table row expects. A handler that never writes
        // its result therefore shows up as 7 instead of passing for one that answered 0.
        CValueHolder result(ScriptValue::Real(7));
        // Only the handler call lies between the start and the end of the capture. GoogleTest
        // allows one stdout capture at a time, so each call has to end its own before the next
        // begins.
        testing::internal::CaptureStdout();
        // The second and third parameters are null for each handler, so these tests cover only
        // answers that can be made without them.
        handler(result.get(), nullptr, nullptr, static_cast<int32_t>(n), block.get());
        answer.console = testing::internal::GetCapturedStdout();
        answer.kind = result->Kind();
        answer.real = result->real;
        // A std::string must not be assigned from a null pointer, hence the second test. The
        // assignment copies the characters, so the answer stays valid after the result holder is
        // gone.
        if (answer.kind == VALUE_STRING && result->text != nullptr)
            answer.text = result->text;
        // The unique_ptr gives back only the array, so each value is released here by hand. This
        // comes after the result text was copied, so a result that shared an argument's text would
        // still have been readable.
        for (size_t i = 0; i < n; ++i)
            ScriptValue::Free(&block[i]);
        // Error and fatal mark are taken as part of each call because the table mixes failing and
        // clean rows: F_AdsEnable with "1i2" expects a type error and the row after it expects
        // none, so a message left over would fail that row.
        answer.error = TakeError();
        answer.fatal = TakeFatal();
        return answer;
    }
};

// One call: the handler, its arguments, the answer (a text when `text` is set, else `real`), a
// text the console must show ("" for none) and the error it reports ("" for none).
struct OtherCase {
    BuiltinHandler handler;
    // Written in the letters of ArgOf; its length is the argument count.
    const char* args;
    // Compared only when text is null; rows that expect a text put 0 here.
    double real;
    // Null and "" differ: null expects a real, while "" expects a string result that is empty.
    const char* text;
    // Compared as a whole, line end included, so extra output fails the row too.
    const char* console;
    // Only a part of the message is needed, since it is searched for in the reported text; ""
    // demands that nothing was reported.
    const char* error;
};

// This and the next two are fragments of longer messages and are matched by search, unlike kTile,
// which must equal the console output exactly.
constexpr const char* kCount = "Illegal argument count";
constexpr const char* kType = "Illegal argument type";
constexpr const char* kSlot = "Illegal advertising slot number";
constexpr const char* kTile = "Windows Phone functionality not supported on this platform\n";

// Error rows expect an answer too, and it can differ from the normal one: F_Zuka_GetDevice gives
// -1, but 0 after a count error. Slots 0 to 4 pass while 5 and -1 fail. F_Zuka_OF_AddLeaderboard
// takes two or three arguments, so "s10" passes and "s10s" does not. F_AnalyticsEventExt reports a
// malformed pair for "s12" and "ss1ss", yet stays silent for "ss1s" and for a first argument that
// is no string. Some tile handlers only print their usage line, others also report an error; such
// rows fill both columns.
const OtherCase kCases[] = {
    // Advertising: counts, kinds and slots.
    {F_Zuka_EnableAds, "12345", 0, nullptr, "", ""},
    {F_Zuka_EnableAds, "123", 0, nullptr, "", kCount},
    {F_Zuka_EnableAds, "1234s", 0, nullptr, "", kType},
    {F_AdsEnable, "129", 0, nullptr, "", ""},
    {F_AdsEnable, "12", 0, nullptr, "", kCount},
    {F_AdsEnable, "1s2", 0, nullptr, "", kType},
    {F_AdsEnable, "1i2", 0, nullptr, "", kType},
    {F_Zuka_DisableAds, "4", 0, nullptr, "", ""},
    {F_Zuka_DisableAds, "0", 0, nullptr, "", ""},
    {F_Zuka_DisableAds, ".", 0, nullptr, "", ""},
    {F_Zuka_DisableAds, "5", 0, nullptr, "", kSlot},
    {F_Zuka_DisableAds, "-", 0, nullptr, "", kSlot},
    {F_Zuka_DisableAds, "", 0, nullptr, "", kCount},
    {F_Zuka_DisableAds, "s", 0, nullptr, "", kType},
    {F_AdsMove, "124", 0, nullptr, "", ""},
    {F_AdsMove, "125", 0, nullptr, "", kSlot},
    {F_AdsMove, "s25", 0, nullptr, "", kType},
    {F_AdsGetDisplayWidth, "3", 0, nullptr, "", ""},
    {F_AdsGetDisplayWidth, "9", 0, nullptr, "", kSlot},
    {F_AdsGetDisplayHeight, "-", 0, nullptr, "", kSlot},
    {F_AdsGetDisplayHeight, "", 0, nullptr, "", kCount},
    {F_AdsEvent, "s", 0, nullptr, "", ""},
    {F_AdsEvent, "", 0, nullptr, "", kCount},
    {F_AdsEventPreload, "ss", 0, nullptr, "", kCount},
    {F_AdsInterstitialAvailable, "", 0, nullptr, "", ""},
    {F_AdsInterstitialDisplay, "", 0, nullptr, "", ""},
    {F_AdsEngagementAvailable, "1", 0, nullptr, "", ""},
    {F_AdsEngagementActive, "1", 0, nullptr, "", ""},
    {F_AdsEngagementLaunch, "1", 0, nullptr, "", ""},
    {F_AdsSetup, "s1", 0, nullptr, "", ""},
    {F_AdsSetRewardCallback, "1", 0, nullptr, "", ""},
    {F_PlayhavenAddNotificationBadge, "s1234", 0, nullptr, "", ""},
    {F_PlayhavenPositionNotificationBadge, "1234", 0, nullptr, "", ""},
    {F_ClickableAdd, "123456", 0, nullptr, "", ""},
    {F_ClickableExists, "1", 0, nullptr, "", ""},
    // Store rating and online storage.
    {F_Zuka_LeaveRating, "ssss", 0, nullptr, "", ""},
    {F_Zuka_LeaveRating, "sss1", 0, nullptr, "", kType},
    {F_Zuka_LeaveRating, "sss", 0, nullptr, "", kCount},
    {F_tombforgerLogin, "ss", 0, "", "", ""},
    {F_tombforgerIsLoaded, "", 0, "", "", ""},
    // Game and social networks.
    {F_Zuka_OF_StartDashboard, "", 0, nullptr, "", ""},
    {F_Zuka_OF_StartDashboard, "1", 0, nullptr, "", kCount},
    {F_Zuka_OF_AddAchievement, "s1", 0, nullptr, "", ""},
    {F_Zuka_OF_AddAchievement, "s", 0, nullptr, "", kCount},
    {F_Zuka_OF_AddAchievement, "1u", 0, nullptr, "", ""},
    {F_Zuka_OF_AddLeaderboard, "s1", 0, nullptr, "", ""},
    {F_Zuka_OF_AddLeaderboard, "s10", 0, nullptr, "", ""},
    {F_Zuka_OF_AddLeaderboard, "s10s", 0, nullptr, "", kCount},
    {F_Zuka_OF_AddLeaderboard, "s1s", 0, nullptr, "", ""},
    {F_Zuka_OF_AddLeaderboard, "s", 0, nullptr, "", kCount},
    {F_Zuka_OF_SendChallenge, "ss1", 0, nullptr, "", ""},
    {F_Zuka_OF_SendSocial, "ss", 0, nullptr, "", kCount},
    {F_Zuka_OF_SendInvite, "s", 0, nullptr, "", ""},
    {F_Zuka_OF_SetURL, "", 0, nullptr, "", kCount},
    {F_Zuka_OF_AcceptChallenge, "", 0, "", "", ""},
    {F_Zuka_OF_AcceptChallenge, "1", 0, "", "", kCount},
    {F_Zuka_OF_IsOnline, "", 0, nullptr, "", ""},
    {F_Zuka_OF_SendChallengeResult, "2s", 0, nullptr, "", ""},
    {F_Zuka_OF_SendChallengeResult, "i1", 0, nullptr, "", ""},
    {F_Zuka_OF_SendChallengeResult, "ss", 0, nullptr, "", kType},
    {F_Zuka_OF_SendChallengeResult, "2", 0, nullptr, "", kCount},
    {F_FacebookInit, "", 0, nullptr, "", ""},
    {F_FacebookLogin, "s", 0, nullptr, "", ""},
    {F_FacebookLogin, "", 0, nullptr, "", kCount},
    {F_FacebookStatus, "", 0, "IDLE", "", ""},
    {F_FacebookGraphRequest, "ssss", 0, nullptr, "", ""},
    {F_FacebookGraphRequest, "sss", 0, nullptr, "", kCount},
    {F_FacebookDialog, "sss", 0, nullptr, "", ""},
    {F_FacebookPostMessage, "sssssss", 0, nullptr, "", ""},
    {F_FacebookPostMessage, "ssssss", 0, nullptr, "", kCount},
    {F_FacebookSendInvite, "sssss", 0, nullptr, "", ""},
    {F_FacebookLogout, "", 0, nullptr, "", ""},
    {F_FacebookLogout, "1", 0, nullptr, "", kCount},
    {F_FacebookUserId, "", 0, "", "", ""},
    {F_FacebookUserId, "1", 0, "", "", kCount},
    {F_FacebookAccesstoken, "", 0, "", "", ""},
    {F_FacebookLaunchOfferwall, "1", 0, nullptr, "", ""},
    // Device queries and sensors.
    {F_Zuka_GetPlatform, "", 0, nullptr, "", ""},
    {F_Zuka_GetPlatform, "1", 0, nullptr, "", kCount},
    {F_Zuka_GetDevice, "", -1, nullptr, "", ""},
    {F_Zuka_GetDevice, "1", 0, nullptr, "", kCount},
    {F_Zuka_GetCPUDetails, "", 0, nullptr, "", ""},
    {F_OsGetInfo, "", -1, nullptr, "", ""},
    {F_CodeIsCompiled, "", 0, nullptr, "", ""},
    {F_DisplayGetDpiX, "", 96, nullptr, "", ""},
    {F_DisplayGetDpiY, "", 96, nullptr, "", ""},
    {F_WindowHasFocus, "", 1, nullptr, "", ""},
    {F_Zuka_GetTiltX, "", 0, nullptr, "", ""},
    {F_Zuka_GetTiltY, "", 0, nullptr, "", ""},
    {F_Zuka_GetTiltZ, "1", 0, nullptr, "", kCount},
    {F_Zuka_IsKeypadOpen, "", 0, nullptr, "", ""},
    {F_Zuka_SelectPicture, "", -1, nullptr, "", ""},
    {F_Zuka_GetPictureSprite, "", -1, nullptr, "", ""},
    {F_Zuka_GetPictureSprite, "1", 0, nullptr, "", kCount},
    {F_OsPowersaveEnable, "1", 0, nullptr, "", ""},
    {F_OsPowersaveEnable, "s", 0, nullptr, "", ""},
    {F_OsLockOrientation, "", 0, nullptr, "", ""},
    {F_AnalyticsEvent, "s", 0, "", "", ""},
    {F_AnalyticsEvent, "1", 0, "", "", ""},
    {F_AnalyticsEventExt, "ss1s", 0, "", "", ""},
    {F_AnalyticsEventExt, "s", 0, "", "", ""},
    {F_AnalyticsEventExt, "s12", 0, "", "", "malformed analytics parameter must be string, number pair"},
    {F_AnalyticsEventExt, "ss1ss", 0, "", "", "malformed analytics parameter must be string, number pair"},
    {F_AnalyticsEventExt, "1s1", 0, "", "", ""},
    {F_AnalyticsEventExt, "", 0, "", "", ""},
    {F_ImmersionPlayEffect, "2", 0, nullptr, "", ""},
    {F_ImmersionPlayEffect, "", 0, nullptr, "", "Too few arguments to immersion_play()"},
    {F_ImmersionPlayEffect, "s", 0, nullptr, "", kType},
    {F_ImmersionStop, "", 0, nullptr, "", ""},
    // Phone tiles.
    {F_WinphoneTileTitle, "s", 0, nullptr, kTile, ""},
    {F_WinphoneTileTitle, "1", 0, nullptr, "incorrect arguments to winphone_tile_title( title )\n", ""},
    {F_WinphoneTileCount, "3", 0, nullptr, kTile, ""},
    {F_WinphoneTileCount, "s", 0, nullptr, "incorrect arguments to winphone_tile_count( count )\n", ""},
    {F_WinphoneTileCount, "", 0, nullptr, "incorrect arguments to winphone_tile_count( count )\n", ""},
    {F_WinphoneTileBackContentWide, "ss", 0, nullptr,
     "incorrect arguments to winphone_tile_back_content_wide( content )\n", ""},
    {F_WinphoneTileBackgroundColor, "5", 0, nullptr, kTile, ""},
    {F_WinphoneTileBackgroundColor, "s", 0, nullptr, "incorrect arguments to winphone_tile_background_color( color )\n",
     ""},
    {F_WinphoneTileSmallBackgroundImage, "s", 0, nullptr, kTile, ""},
    {F_WinphoneTileWideContent, "s1", 0, nullptr, kTile, ""},
    {F_WinphoneTileWideContent, "11", 0, nullptr, kTile, ""},
    {F_WinphoneTileWideContent, "ss", 0, nullptr, kTile, ""},
    {F_WinphoneTileWideContent, "1s", 0, nullptr,
     "incorrect arguments to winphone_tile_wide_content( content, index )\n", kType},
    {F_WinphoneTileWideContent, "s", 0, nullptr,
     "incorrect arguments to winphone_tile_wide_content( content, index )\n", kCount},
    {F_WinphoneTileCycleImages, "s", 0, nullptr, kTile, ""},
    {F_WinphoneTileCycleImages, "sssssssss", 0, nullptr, kTile, ""},
    {F_WinphoneTileCycleImages, "ssssssssss", 0, nullptr,
     "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n", kCount},
    {F_WinphoneTileCycleImages, "", 0, nullptr,
     "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n", kCount},
    {F_WinphoneTileCycleImages, "1s", 0, nullptr,
     "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n", kCount},
};

// Runs each row through CallWith and checks kind, value, console and error separately with EXPECT,
// so one bad row does not hide the ones after it.
TEST_F(ZukaOther, AnswersPrintsAndReportsAsTabled)
{
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const OtherCase& c = kCases[i];
        // The trace lasts for one pass of the loop and names the row by its index from zero and
        // its arguments; the first row reads "case 0 (12345)".
        SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.args << ")");
        const OtherAnswer answer = CallWith(c.handler, c.args);
        // The text column chooses the expected kind, and the kind is checked before the value,
        // since an unexpected kind leaves the other field empty or without meaning.
        if (c.text != nullptr) {
            EXPECT_EQ(answer.kind, VALUE_STRING);
            EXPECT_EQ(answer.text, c.text);
        } else {
            EXPECT_EQ(answer.kind, VALUE_REAL);
            EXPECT_EQ(answer.real, c.real);
        }
        EXPECT_EQ(answer.console, c.console);
        // The empty case needs its own branch: searching for "" succeeds at position 0 in any
        // text, so an unwanted message would slip through the search below.
        if (*c.error == '\0')
            EXPECT_EQ(answer.error, "");
        else
            EXPECT_NE(answer.error.find(c.error), std::string::npos) << answer.error;
        // Holds for the error rows as well: a wrong count or kind is reported but must not count
        // as fatal.
        EXPECT_FALSE(answer.fatal);
    }
}

// Every handler, called with no arguments and with one to ten of each kind, answers a real or a
// text, reports nothing fatal and reads no value it was not given (ASan sees the exact block).
TEST_F(ZukaOther, NoArgumentsOrWrongKindsNeverBreakAHandler)
{
    // The list is kept by hand, so a new handler is covered only once it is added here. It also
    // holds handlers without a table row, such as F_PocketchangeDisplayShop.
    const BuiltinHandler handlers[] = {
        F_Zuka_EnableAds,
        F_AdsEnable,
        F_Zuka_DisableAds,
        F_AdsMove,
        F_AdsGetDisplayWidth,
        F_AdsGetDisplayHeight,
        F_AdsEvent,
        F_AdsEventPreload,
        F_AdsInterstitialAvailable,
        F_AdsInterstitialDisplay,
        F_AdsEngagementAvailable,
        F_AdsEngagementLaunch,
        F_AdsEngagementActive,
        F_AdsSetup,
        F_AdsSetRewardCallback,
        F_PlayhavenAddNotificationBadge,
        F_PlayhavenHideNotificationBadge,
        F_PlayhavenUpdateNotificationBadge,
        F_PlayhavenPositionNotificationBadge,
        F_PocketchangeDisplayReward,
        F_PocketchangeDisplayShop,
        F_ClickableAdd,
        F_ClickableAddExt,
        F_ClickableChange,
        F_ClickableChangeExt,
        F_ClickableDelete,
        F_ClickableExists,
        F_ClickableSetStyle,
        F_Zuka_LeaveRating,
        F_tombforgerLogin,
        F_tombforgerSave,
        F_tombforgerLoad,
        F_tombforgerIsLoggedIn,
        F_tombforgerIsLoaded,
        F_Zuka_OF_StartDashboard,
        F_Zuka_OF_AddAchievement,
        F_Zuka_OF_AddLeaderboard,
        F_Zuka_OF_SendChallenge,
        F_Zuka_OF_SendInvite,
        F_Zuka_OF_SendSocial,
        F_Zuka_OF_SetURL,
        F_Zuka_OF_AcceptChallenge,
        F_Zuka_OF_IsOnline,
        F_Zuka_OF_SendChallengeResult,
        F_FacebookInit,
        F_FacebookLogin,
        F_FacebookStatus,
        F_FacebookGraphRequest,
        F_FacebookDialog,
        F_FacebookLogout,
        F_FacebookUserId,
        F_FacebookAccesstoken,
        F_FacebookLaunchOfferwall,
        F_FacebookPostMessage,
        F_FacebookSendInvite,
        F_Zuka_GetPlatform,
        F_Zuka_GetDevice,
        F_Zuka_GetCPUDetails,
        F_OsGetInfo,
        F_CodeIsCompiled,
        F_DisplayGetDpiX,
        F_DisplayGetDpiY,
        F_WindowHasFocus,
        F_Zuka_GetTiltX,
        F_Zuka_GetTiltY,
        F_Zuka_GetTiltZ,
        F_Zuka_IsKeypadOpen,
        F_Zuka_SelectPicture,
        F_Zuka_GetPictureSprite,
        F_OsPowersaveEnable,
        F_OsLockOrientation,
        F_AnalyticsEvent,
        F_AnalyticsEventExt,
        F_ImmersionPlayEffect,
        F_ImmersionStop,
        F_WinphoneTileTitle,
        F_WinphoneTileCount,
        F_WinphoneTileBackTitle,
        F_WinphoneTileBackContent,
        F_WinphoneTileBackContentWide,
        F_WinphoneTileFrontImage,
        F_WinphoneTileFrontImageSmall,
        F_WinphoneTileFrontImageWide,
        F_WinphoneTileBackImage,
        F_WinphoneTileBackImageWide,
        F_WinphoneTileBackgroundColor,
        F_WinphoneTileIconImage,
        F_WinphoneTileSmallIconImage,
        F_WinphoneTileWideContent,
        F_WinphoneTileCycleImages,
        F_WinphoneTileSmallBackgroundImage,
    };
    // Strings come in lengths 1 to 8 and 10, undefined values in 1, 2, 4 and 9, integers in 1 and
    // 3. The ten reals let handlers that want numbers get past their kind checks, and ten strings
    // are one more than F_WinphoneTileCycleImages accepts.
    const char* const calls[] = {"",        "s",        "u",         "i",          "ss",        "uu",
                                 "sss",     "iii",      "ssss",      "uuuu",       "sssss",     "ssssss",
                                 "sssssss", "ssssssss", "uuuuuuuuu", "ssssssssss", "1111111111"};
    // Each handler gets all 17 argument texts, each in a freshly allocated block of its own.
    for (const BuiltinHandler handler : handlers) {
        for (const char* args : calls) {
            SCOPED_TRACE(args);
            const OtherAnswer answer = CallWith(handler, args);
            // Only the kind is checked, because value, console line and error differ between
            // handlers; the table above pins those down.
            EXPECT_TRUE(answer.kind == VALUE_REAL || answer.kind == VALUE_STRING);
            EXPECT_FALSE(answer.fatal);
        }
    }
}

// The natively built game, whose code is compiled into the program, answers 1; the runner 0.
TEST_F(ZukaOther, CodeIsCompiledOnlyInTheNativelyBuiltGame)
{
    // No program has been set at this point, which is the runner's situation.
    EXPECT_EQ(CallWith(F_CodeIsCompiled, "").real, 0);
    // All members are zeroed, so the changed answer comes from a program being set and not from
    // anything inside it.
    CompiledProgram program{};
    // The program is a local variable and its address is handed over, so it has to be withdrawn
    // before this test returns.
    Code_SetCompiledProgram(&program);
    const OtherAnswer compiled = CallWith(F_CodeIsCompiled, "");
    // Withdrawn before the result is checked, so later tests neither meet a pointer to a dead
    // local nor get 1 where the table expects 0.
    Code_SetCompiledProgram(nullptr);
    EXPECT_EQ(compiled.real, 1);
}

}  // namespace
