// The multiplayer back end. It holds no transport: nothing connects, no session or player is ever
// found and no message arrives, so the statuses stay 0 and the last message stays empty. Games
// written against the multiplayer builtins run with multiplayer absent. Main thread only.
#pragma once

#include <cstdint>

struct ScriptValue;

// The last message received: its id, the id of the player who sent it and its value.
struct DPlayMessage {
    int32_t id;
    int32_t playerId;
    const ScriptValue* value;
};

int32_t DPlay_ConnectStatus();
int32_t DPlay_SessionStatus();
// The session mode that scripts set: true for a mode above 0.
bool DPlay_SessionMode();
void DPlay_SetSessionMode(bool mode);
DPlayMessage DPlay_LastMessage();
// The name of a known player; nullptr for an id not in the player list.
const char* DPlay_PlayerName(int32_t playerId);
// Back to the start state: all zero, no players (start of a run, tests).
void DPlay_Reset();
