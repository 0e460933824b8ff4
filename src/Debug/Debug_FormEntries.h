// The local debug form's entries of the debugger's table. A build without Dear ImGui has no form
// and answers nullptr (the stand-in's entries stay).
#pragma once

union SDL_Event;

struct DebugFormEntries {
    void (*create)();
    void (*update)();
    void (*close)();
    void (*hide)();
    void (*updateWatches)();
    void (*filterMessage)(const SDL_Event* message);
    bool (*exists)();
    void (*echo)(const char* line);
};

const DebugFormEntries* DebugForm_Entries();
