// The dialog builtins of the "Interaction.." family: the splash and show_* builtins, the message,
// question and input dialogs (modal and queued), the error builtin, the legacy builtins that only
// write a console line on this platform, and the file choosers with the lists of the paths picked
// in them, which the file layer lets reads and writes reach. Registered by
// InitInteractionFunctions (Function_InteractionRegister.cpp); the high-score builtins are in
// Function_Highscore.h. Main thread only.
#pragma once

#include "Function/Function_Args.h"

// --- Splash and show_* (the settings live in Run/Run_Splash.h)
FUNCTION_BUILTIN(F_SplashSetCaption);
FUNCTION_BUILTIN(F_SplashSetFullscreen);
FUNCTION_BUILTIN(F_SplashSetBorder);
FUNCTION_BUILTIN(F_SplashSetSize);
FUNCTION_BUILTIN(F_SplashSetAdapt);
FUNCTION_BUILTIN(F_SplashSetTop);
FUNCTION_BUILTIN(F_SplashSetColor);
FUNCTION_BUILTIN(F_SplashSetMain);
FUNCTION_BUILTIN(F_SplashSetScale);
FUNCTION_BUILTIN(F_SplashSetCursor);
FUNCTION_BUILTIN(F_SplashSetInterrupt);
FUNCTION_BUILTIN(F_SplashSetStopKey);
FUNCTION_BUILTIN(F_SplashSetStopMouse);
FUNCTION_BUILTIN(F_SplashShowVideo);
FUNCTION_BUILTIN(F_SplashShowImage);
FUNCTION_BUILTIN(F_SplashShowText);
FUNCTION_BUILTIN(F_ShowImage);
FUNCTION_BUILTIN(F_ShowVideo);
FUNCTION_BUILTIN(F_ShowText);

// --- Messages, questions and input (Dialog/Dialog_InputQuery.h), titled with the dialog caption
FUNCTION_BUILTIN(F_ShowMessage);
FUNCTION_BUILTIN(F_ShowQuestion);
FUNCTION_BUILTIN(F_ShowMessageAsync);
FUNCTION_BUILTIN(F_ShowQuestionAsync);
FUNCTION_BUILTIN(F_ShowError);
FUNCTION_BUILTIN(F_ShowInfo);
FUNCTION_BUILTIN(F_LoadInfo);
FUNCTION_BUILTIN(F_GetInteger);
FUNCTION_BUILTIN(F_GetIntegerAsync);
FUNCTION_BUILTIN(F_GetString);
FUNCTION_BUILTIN(F_GetStringAsync);
FUNCTION_BUILTIN(F_GetLoginAsync);

// --- Legacy builtins: a console line each
FUNCTION_BUILTIN(F_ShowMessageExt);
FUNCTION_BUILTIN(F_MessageBackground);
FUNCTION_BUILTIN(F_MessageButton);
FUNCTION_BUILTIN(F_MessageAlpha);
FUNCTION_BUILTIN(F_MessageTextFont);
FUNCTION_BUILTIN(F_MessageButtonFont);
FUNCTION_BUILTIN(F_MessageInputFont);
FUNCTION_BUILTIN(F_MessageMouseColor);
FUNCTION_BUILTIN(F_MessageInputColor);
FUNCTION_BUILTIN(F_MessagePosition);
FUNCTION_BUILTIN(F_MessageSize);
FUNCTION_BUILTIN(F_MessageCaption);
FUNCTION_BUILTIN(F_ShowMenu);
FUNCTION_BUILTIN(F_ShowMenuPos);
FUNCTION_BUILTIN(F_GetColor);
FUNCTION_BUILTIN(F_GetDirectory);
FUNCTION_BUILTIN(F_GetDirectoryAlt);

// --- File choosers
FUNCTION_BUILTIN(F_GetOpenFilename);
FUNCTION_BUILTIN(F_GetSaveFilename);
FUNCTION_BUILTIN(F_GetOpenFilenameExt);
FUNCTION_BUILTIN(F_GetSaveFilenameExt);
// Empties both picked-path lists (which otherwise only grow during a run).
void FileDialog_ForgetPicked();
