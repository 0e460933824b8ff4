// What the local debug form holds apart from its drawing: the watch list with the values last
// shown, ten info-window records (0 globals, 1 instances, 2 messages, 3 to 8 locals windows; 9
// never shown), the frame-rate display switch and the message rows, with the settings kept in
// "Debug.ini". Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CGameInstance;
class IniFile;

constexpr int32_t kDebugGlobalsWindow = 0;
constexpr int32_t kDebugInstancesWindow = 1;
constexpr int32_t kDebugMessagesWindow = 2;
constexpr int32_t kDebugFirstLocalsWindow = 3;
constexpr int32_t kDebugLastLocalsWindow = 8;
constexpr int32_t kDebugWindowRecords = 10;
// Window positions when none was saved: the form's moved by this much per window already shown.
constexpr int32_t kDebugWindowStepX = 8;
constexpr int32_t kDebugWindowStepY = 32;

struct DebugRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct DebugInfoWindow {
    std::string name;  // also its "Debug.ini" section
    std::string title;
    DebugRect saved;  // from "Debug.ini"
    bool hasSaved = false;
    DebugRect rect;  // where it is now
    int32_t instanceId = -1;
    int32_t selectedRow = -1;
    bool visible = false;
    bool multiSelect = false;
};

struct DebugWatch {
    std::string expression;
    std::string value;
    // It ran past what was left of its frame's turn and was stopped: it is not run again (its value
    // says so) until its expression is set again, which makes a new record.
    bool ranOut = false;
};

class CDebugFormState {
public:
    CDebugFormState();

    // The locals record for an instance: the one already showing it, else the first hidden one,
    // else the last.
    int32_t ChooseLocalsRecord(int32_t instanceId) const;
    // Opens a locals window for an instance id or an object name: the first live instance of the
    // current room with that id, or of an object of that name. `record` -1 chooses the record.
    // False (nothing changed) when no instance matches.
    bool OpenLocals(const char* text, int32_t record = -1);
    // Shows a window: at its saved rectangle, else beside the form, one step per window shown.
    void ShowWindow(int32_t record);

    // "Debug.ini": the frame-rate switch, the windows (locals windows reopen for their saved
    // instance id) and the watches.
    void LoadSettings(const IniFile& ini);
    void SaveSettings(IniFile* ini) const;

    std::vector<DebugWatch> watches;
    DebugInfoWindow windows[kDebugWindowRecords];
    DebugRect form;
    bool fpsVisible = true;
    std::vector<std::string> messages;  // newest first
};

// The messages window's rows kept: beyond this the oldest go.
constexpr size_t kDebugMessageRows = 5000;

// A console line becomes the messages window's first row (newest first); the selected rows stay
// selected on the rows they were, and the oldest row beyond the limit goes.
void DebugForm_AddMessage(std::vector<std::string>* rows, std::set<int32_t>* selected, const char* line);

// The first live instance of the current room (neither marked nor deactivated) whose id is `id`
// or whose object is named `text` exactly; nullptr when none.
CGameInstance* DebugForm_FindInstance(int32_t id, const char* text);
