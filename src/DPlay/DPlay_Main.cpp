/*
 * Holds the multiplayer state as one static record and hands it out through small accessors. The
 * session mode is the one field set on its own; a reset swaps in a fresh record, so the other
 * fields keep their starting zeros and empty lists.
 */
#include "DPlay/DPlay_Main.h"

#include <string>
#include <vector>

#include "Value/Code_Value.h"

namespace {

struct DPlayState {
    int32_t connectStatus = 0;
    int32_t sessionStatus = 0;
    bool sessionMode = false;
    int32_t messageId = 0;
    int32_t messagePlayer = 0;
    ScriptValue messageValue = ScriptValue::Real(0);  // never a text: nothing arrives
    std::vector<int32_t> playerIds;                   // parallel to playerNames
    std::vector<std::string> playerNames;
};

DPlayState g_dplay;

}  // namespace

int32_t DPlay_ConnectStatus()
{
    return g_dplay.connectStatus;
}

int32_t DPlay_SessionStatus()
{
    return g_dplay.sessionStatus;
}

bool DPlay_SessionMode()
{
    return g_dplay.sessionMode;
}

void DPlay_SetSessionMode(bool mode)
{
    g_dplay.sessionMode = mode;
}

DPlayMessage DPlay_LastMessage()
{
    // The value pointer aims into the static record: a reset changes what it reads, not its
    // address.
    return DPlayMessage{g_dplay.messageId, g_dplay.messagePlayer, &g_dplay.messageValue};
}

const char* DPlay_PlayerName(int32_t playerId)
{
    for (size_t i = 0; i < g_dplay.playerIds.size(); ++i) {
        if (g_dplay.playerIds[i] == playerId)
            return g_dplay.playerNames[i].c_str();
    }
    return nullptr;
}

void DPlay_Reset()
{
    g_dplay = DPlayState();
}
