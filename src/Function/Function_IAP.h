// The in-app purchase family: the store interface games use. Requests go through a store state
// machine that defers them while the store is busy and refuses them while it is unavailable; the
// store's answers come back as events that reach the game as asynchronous event 66, with the
// result map in async_load.
#pragma once

// Registers the 15 store builtins (in the "Zuka.." family). With a compiled program installed the
// natively built game's six older names take its own handlers at their places.
void InitIAPFunctions();
// Delivers the store's queued events, once a step, first in the asynchronous pass.
void IAP_DispatchStoreEvents();
// Closes the store's connection and forgets the store state, the queues and the tables (the
// program's end; tests).
void IAP_Shutdown();
