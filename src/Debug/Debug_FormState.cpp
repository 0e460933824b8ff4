/*
 * Keeps the debug form's own state, apart from any drawing: which windows are shown, where they
 * lie, which instance each locals window follows, and the watch list. Opening a locals window goes
 * from text to instance, then to a window record, then to ShowWindow, which places it. Settings go
 * to and from an ini file whose section names are the windows' names, so a renamed window no
 * longer finds what was saved for it.
 */
#include "Debug/Debug_FormState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Base/IniFile.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_World.h"
#include "Run/Run_Commands.h"
#include "Run/Run_CommandsTarget.h"

namespace {

constexpr const char* kFormSection = "DebugForm";

bool ReadFlag(const IniFile& ini, const char* section, const char* key)
{
    const char* value = ini.ReadString(section, key, nullptr);
    return value != nullptr && strcmp(value, "true") == 0;
}

bool ReadInt(const IniFile& ini, const char* section, const char* key, int32_t* out)
{
    // Looked up first because ReadInt's fallback of 0 could not be told from a saved 0; a missing
    // key leaves out untouched.
    if (ini.FindKey(section, key) == nullptr)
        return false;
    *out = ini.ReadInt(section, key, 0);
    return true;
}

void WriteInt(IniFile* ini, const char* section, const char* key, int32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    ini->WriteString(section, key, text);
}

}  // namespace

CGameInstance* DebugForm_FindInstance(int32_t id, const char* text)
{
    return Run_FindInTarget(TARGET_ALL, [&](CGameInstance* at) {
        // An id match wins before the name is looked at, which is why OpenLocals passes -1 when it
        // searches by name.
        if (at->i_id == id)
            return true;
        const char* name = text != nullptr ? Object_GetName(at->i_objindex) : nullptr;
        return name != nullptr && strcmp(name, text) == 0;
    });
}

void DebugForm_AddMessage(std::vector<std::string>* rows, std::set<int32_t>* selected, const char* line)
{
    if (line == nullptr)
        return;
    rows->insert(rows->begin(), line);
    if (rows->size() > kDebugMessageRows)
        rows->pop_back();
    // Rows move down by one, so the selection does as well: with enough rows {0, 3} becomes {1,
    // 4}, and a row pushed off the end is deselected. A new set is filled because inserting row +
    // 1 while walking the old one would meet it again.
    std::set<int32_t> moved;
    for (const int32_t row : *selected) {
        if (row >= 0 && static_cast<size_t>(row) + 1 < rows->size())
            moved.insert(row + 1);
    }
    *selected = std::move(moved);
}

CDebugFormState::CDebugFormState()
{
    windows[kDebugGlobalsWindow].name = "GlobalsWindow";
    windows[kDebugInstancesWindow].name = "InstancesWindow";
    windows[kDebugMessagesWindow].name = "MessagesWindow";
    windows[kDebugMessagesWindow].multiSelect = true;
    for (int32_t record = kDebugFirstLocalsWindow; record < kDebugWindowRecords; ++record)
        windows[record].name = "LocalsWindow" + std::to_string(record);
    windows[kDebugGlobalsWindow].title = "Global Variables";
    windows[kDebugInstancesWindow].title = "Instances";
    windows[kDebugMessagesWindow].title = "Messages";
}

// Three choices in order: the window already showing this instance, the first hidden one and, with
// none free, the last one, whose instance is replaced.
int32_t CDebugFormState::ChooseLocalsRecord(int32_t instanceId) const
{
    for (int32_t record = kDebugFirstLocalsWindow; record <= kDebugLastLocalsWindow; ++record) {
        if (windows[record].visible && windows[record].instanceId == instanceId)
            return record;
    }
    for (int32_t record = kDebugFirstLocalsWindow; record <= kDebugLastLocalsWindow; ++record) {
        if (!windows[record].visible)
            return record;
    }
    return kDebugLastLocalsWindow;
}

bool CDebugFormState::OpenLocals(const char* text, int32_t record)
{
    if (text == nullptr)
        return false;
    int32_t id = atoi(text);
    // "obj_ball" gives 0 from atoi and doesn't start with '0', so it is a name; "0" is the id 0
    // and "100012" an id.
    const bool byName = text[0] != '0' && id == 0;
    if (byName)
        id = -1;
    const CGameInstance* instance = DebugForm_FindInstance(id, byName ? text : nullptr);
    if (instance == nullptr)
        return false;
    if (record < kDebugFirstLocalsWindow || record > kDebugLastLocalsWindow)
        record = ChooseLocalsRecord(instance->i_id);
    DebugInfoWindow& window = windows[record];
    // Opened again for what it shows (a Ctrl+click held down), the window keeps its selection.
    if (!window.visible || window.instanceId != instance->i_id)
        window.selectedRow = -1;
    window.instanceId = instance->i_id;
    const char* object = Object_GetName(instance->i_objindex);
    char title[300];
    snprintf(title, sizeof(title), "Instance Var: %s (%d)", object != nullptr ? object : "Unknown", instance->i_id);
    window.title = title;
    // Does nothing when the window is already visible, so a reused window keeps its place while
    // its instance and title change.
    ShowWindow(record);
    return true;
}

void CDebugFormState::ShowWindow(int32_t record)
{
    if (record < 0 || record >= kDebugWindowRecords)
        return;
    DebugInfoWindow& window = windows[record];
    if (window.visible)
        return;
    if (window.hasSaved) {
        window.rect = window.saved;
    } else {
        // A cascade: with two other windows shown the count is 3, and the new one is offset by 3
        // steps from the form's top left corner, at the form's size. This window is still hidden
        // and doesn't count itself.
        int32_t shown = 1;  // the form counts as one
        for (const DebugInfoWindow& other : windows)
            shown += other.visible ? 1 : 0;
        const int32_t width = form.right - form.left;
        const int32_t height = form.bottom - form.top;
        window.rect.left = form.left + kDebugWindowStepX * shown;
        window.rect.top = form.top + kDebugWindowStepY * shown;
        window.rect.right = window.rect.left + width;
        window.rect.bottom = window.rect.top + height;
    }
    window.visible = true;
}

void CDebugFormState::LoadSettings(const IniFile& ini)
{
    const char* fps = ini.ReadString(kFormSection, "FPSVisible", nullptr);
    if (fps != nullptr && strcmp(fps, "false") == 0)
        fpsVisible = false;
    bool shown[kDebugWindowRecords] = {};
    for (int32_t record = 0; record < kDebugWindowRecords; ++record) {
        DebugInfoWindow& window = windows[record];
        const char* section = window.name.c_str();
        shown[record] = ReadFlag(ini, section, "Visible");
        DebugRect rect;
        // All four edges must be present; one missing drops the saved place, and ShowWindow falls
        // back to its cascade.
        window.hasSaved = ReadInt(ini, section, "left", &rect.left) && ReadInt(ini, section, "top", &rect.top) &&
                          ReadInt(ini, section, "right", &rect.right) &&
                          ReadInt(ini, section, "bottom", &rect.bottom);
        if (window.hasSaved)
            window.saved = rect;
    }
    for (int32_t record = 0; record < kDebugFirstLocalsWindow; ++record) {
        if (shown[record])
            ShowWindow(record);
    }
    for (int32_t record = kDebugFirstLocalsWindow; record <= kDebugLastLocalsWindow; ++record) {
        const char* id = ini.ReadString(windows[record].name.c_str(), "InstanceID", nullptr);
        // Needs a live instance to match, so settings loaded before the room's instances exist
        // reopen no locals window.
        if (shown[record] && id != nullptr)
            OpenLocals(id, record);
    }
    const int32_t count = ini.ReadInt(kFormSection, "NumWatches", 0);
    // The cap bounds the loop if the file holds an absurd count; a number without a key is
    // skipped. Watches are appended, so a second load would list them twice.
    for (int32_t i = 0; i < count && i < 100000; ++i) {
        const std::string key = "Watch" + std::to_string(i);
        if (const char* expression = ini.ReadString(kFormSection, key.c_str(), nullptr))
            watches.push_back(DebugWatch{expression, ""});
    }
}

void CDebugFormState::SaveSettings(IniFile* ini) const
{
    ini->WriteString(kFormSection, "FPSVisible", fpsVisible ? "true" : "false");
    int32_t written = 0;
    for (const DebugWatch& watch : watches) {
        if (watch.expression.empty())
            continue;
        // Numbered by what was written, not by list place, so no gaps arise: "a", "" and "b"
        // become Watch0=a and Watch1=b, with NumWatches 2.
        const std::string key = "Watch" + std::to_string(written);
        if (ini->WriteString(kFormSection, key.c_str(), watch.expression.c_str()))
            ++written;
    }
    WriteInt(ini, kFormSection, "NumWatches", written);
    for (int32_t record = 0; record <= kDebugLastLocalsWindow; ++record) {
        const DebugInfoWindow& window = windows[record];
        const char* section = window.name.c_str();
        // A hidden window writes only its flag: no place and no instance.
        if (!window.visible) {
            ini->WriteString(section, "Visible", "false");
            continue;
        }
        ini->WriteString(section, "Visible", "true");
        WriteInt(ini, section, "bottom", window.rect.bottom);
        WriteInt(ini, section, "top", window.rect.top);
        WriteInt(ini, section, "left", window.rect.left);
        WriteInt(ini, section, "right", window.rect.right);
        WriteInt(ini, section, "InstanceID", window.instanceId);
    }
}
