// The room and game actions: requests acted on at the end of the frame, as room_goto and its
// kin make them (a room outside the order ends the run), the questions on the room order, and
// saving and loading the game. The transition arguments are accepted and not used: the room
// changes without a transition.
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Function/Function_Game.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_Save.h"
#include "Run/Run_State.h"

namespace {

// The text of a file-name argument; nullptr (and nothing done) for any other kind.
const char* FileNameOf(const ScriptValue* args)
{
    return Function_TextOf(&args[0]);
}

}  // namespace

void F_ActionAnotherRoom(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (ActionGame_NumbersAt(args, {0}))
        Run_RoomGoto(ActionGame_RoundArg(args, 0), Function_Name(), Function_Real(args, 0));
}

void F_ActionCurrentRoom(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Game_RoomRestart();
}

void F_ActionPreviousRoom(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Game_RoomGotoPrevious();
}

void F_ActionNextRoom(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Fast_ActionNextRoom();
}

void F_ActionIfPreviousRoom(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, Run_CurrentRoomIndex() != Room_First());
}

void F_ActionIfNextRoom(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, Run_CurrentRoomIndex() != Room_Last());
}

void F_ActionEndGame(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Fast_ActionEndGame();
}

void F_ActionRestartGame(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Fast_ActionRestartGame();
}

void F_ActionSaveGame(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (const char* name = FileNameOf(args))
        Run_SaveGameFile(name);
}

void F_ActionLoadGame(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (const char* name = FileNameOf(args))
        Run_LoadGameFile(name);
}

void Fast_ActionNextRoom()
{
    Game_RoomGotoNext();
}

void Fast_ActionEndGame()
{
    Game_GameEnd();
}

void Fast_ActionRestartGame()
{
    Game_GameRestart();
}
