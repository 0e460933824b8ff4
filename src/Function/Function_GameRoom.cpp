// Room and game requests and the room order queries.
#include "Function/Function_Game.h"
#include "Function/Function_Misc.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"

// Turns script calls about rooms and the game's end or restart into Run_ commands, and answers the
// room order queries from Room_Previous and Room_Next. The handlers without arguments check the
// count and go through a Game_ function, which other C++ code can call without script values.
void F_RoomGoto(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t room = 0;
    // The count is tested first, so args[0] is not touched when the script passed nothing.
    if (!Function_ArgCountIs(argc, 1) || !Function_IntArg(args, 0, &room))
        return;
    // The converted room number goes along with the builtin's name and the argument as a real
    // number.
    Run_RoomGoto(room, Function_Name(), Function_Real(args, 0));
}

void F_RoomGotoPrevious(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_RoomGotoPrevious();
}

void Game_RoomGotoPrevious()
{
    Run_RoomGotoPrevious();
}

void F_RoomGotoNext(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_RoomGotoNext();
}

void Game_RoomGotoNext()
{
    Run_RoomGotoNext();
}

void F_RoomPrevious(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t room = 0;
    if (!Function_ArgCountIs(argc, 1) || !Function_IntArg(args, 0, &room))
        return;
    // Written only after both checks pass; a refused call leaves result as it came in.
    Function_SetReal(result, Room_Previous(room));
}

void F_RoomNext(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t room = 0;
    if (!Function_ArgCountIs(argc, 1) || !Function_IntArg(args, 0, &room))
        return;
    Function_SetReal(result, Room_Next(room));
}

void F_RoomRestart(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_RoomRestart();
}

void Game_RoomRestart()
{
    Run_RoomRestart();
}

void F_GameEnd(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_GameEnd();
}

void Game_GameEnd()
{
    Run_RequestGameEnd();
}

void F_GameRestart(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_GameRestart();
}

void Game_GameRestart()
{
    Run_GameRestart();
}
