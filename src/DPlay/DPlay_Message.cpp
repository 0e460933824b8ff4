// Messages: sending (to a player by name for a string, else by id) and receiving fail for want of
// a transport; the queries answer from the last message received, which stays empty.
#include "DPlay/DPlay_Functions.h"
#include "DPlay/DPlay_Main.h"
#include "DPlay/DPlay_Result.h"

FUNCTION_BUILTIN(F_MplayMessageSend)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayMessageSendGuaranteed)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayMessageReceive)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayMessageId)
{
    DPlay_SetReal(result, DPlay_LastMessage().id);
}

// A copy of the last message's value; its text is a copy of its own, "" when it has none.
FUNCTION_BUILTIN(F_MplayMessageValue)
{
    const ScriptValue* value = DPlay_LastMessage().value;
    if (value->Kind() == VALUE_STRING) {
        DPlay_SetText(result, value->text);
        return;
    }
    result->real = value->real;
    result->kind = value->Kind();
}

FUNCTION_BUILTIN(F_MplayMessagePlayer)
{
    DPlay_SetReal(result, DPlay_LastMessage().playerId);
}

// The sender's name from the player list, else "(unknown)"; a new string on every call.
FUNCTION_BUILTIN(F_MplayMessageName)
{
    const char* name = DPlay_PlayerName(DPlay_LastMessage().playerId);
    DPlay_SetText(result, name != nullptr ? name : "(unknown)");
}

FUNCTION_BUILTIN(F_MplayMessageCount)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayMessageClear) {}
