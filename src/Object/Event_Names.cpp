// Display names of events, keys, mouse, other and asynchronous subtypes.
#include <cstdio>
#include <cstring>

#include "Code/Code_UnitNames.h"
#include "Object/Event_Main.h"
#include "Object/Instance_World.h"

namespace {

// The last resort of the key, mouse, other and async lookups, which go the same way: first the
// table, then ranges of numbered codes (async has none), then this. It is a constant, so a later
// call doesn't overwrite it.
constexpr const char* kUnknown = "<unknown>";

struct NamedCode {
    int32_t code;
    const char* name;
};

// A linear search in which the first match wins. A miss answers nullptr rather than the unknown
// text, so that a caller can still try its numbered ranges.
const char* Lookup(const NamedCode* table, size_t count, int32_t code)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].code == code)
            return table[i].name;
    }
    return nullptr;
}

// Takes the length from the array's type, so a table can gain rows without a count to keep in
// step.
template <size_t N> const char* Lookup(const NamedCode (&table)[N], int32_t code)
{
    return Lookup(table, N, code);
}

// Only keys with a name of their own. Digits, letters, keypad digits and function keys are formed
// in Event_GetKeyName, and their ranges leave 106 to 111 free for the keypad signs here.
constexpr NamedCode kKeys[] = {
    {0, "<no key>"},   {1, "<any key>"},    {8, "<Backspace>"}, {9, "<Tab>"},      {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},      {18, "<Alt>"},      {27, "<Escape>"},  {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},      {36, "<Home>"},    {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},     {40, "<Down>"},     {45, "<Insert>"},  {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"},   {109, "Keypad -"},  {110, "Keypad ."}, {111, "Keypad /"},
};

// The gaps at 21 to 28 and 36 to 43 are the joystick buttons, which Event_GetMouseEventName
// numbers.
constexpr NamedCode kMouse[] = {
    {0, "Left Button"},           {1, "Right Button"},         {2, "Middle Button"},       {3, "No Button"},
    {4, "Left Pressed"},          {5, "Right Pressed"},        {6, "Middle Pressed"},      {7, "Left Released"},
    {8, "Right Released"},        {9, "Middle Released"},      {10, "Mouse Enter"},        {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},      {17, "Joystick 1 Right"},    {18, "Joystick 1 Up"},      {19, "Joystick 1 Down"},
    {31, "Joystick 2 Left"},      {32, "Joystick 2 Right"},    {33, "Joystick 2 Up"},      {34, "Joystick 2 Down"},
    {50, "Glob Left Button"},     {51, "Glob Right Button"},   {52, "Glob Middle Button"}, {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"},   {55, "Glob Middle Pressed"}, {56, "Glob Left Released"}, {57, "Glob Right Released"},
    {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},      {61, "Mouse Wheel Down"},
};

// Codes from 60 up belong to kAsync; callers choose the table by that limit.
constexpr NamedCode kOther[] = {
    {0, "Outside Room"}, {1, "Intersect Boundary"}, {2, "Game Start"},    {3, "Game End"},
    {4, "Room Start"},   {5, "Room End"},           {6, "No More Lives"}, {7, "Animation End"},
    {8, "End Of Path"},  {9, "No More Health"},     {30, "Close Button"}, {58, "Animation Update"},
};

constexpr NamedCode kAsync[] = {
    {60, "Image Loaded"}, {61, "Sound Loaded"}, {62, "HTTP"},  {63, "Dialog"}, {66, "IAP"},
    {67, "Cloud"},        {68, "Networking"},   {69, "Steam"}, {70, "Social"}, {71, "Push"},
};

}  // namespace

const char* Event_GetKeyName(int32_t key)
{
    // Each function formats into a buffer of its own, so a name made here can be an argument when
    // Event_GetName or EventShortName formats its text. Sharing one buffer would make source and
    // destination overlap.
    static char text[64];
    if (const char* name = Lookup(kKeys, key))
        return name;
    // These codes equal the ASCII digits and capitals, so the code prints as its own character: 65
    // gives "A-key". Keypad digits count from 0 (96 gives "Keypad-0") and function keys from 1
    // (112 gives "F1", 123 gives "F12").
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90))
        std::snprintf(text, sizeof text, "%c-key", static_cast<char>(key));
    else if (key >= 96 && key <= 105)
        std::snprintf(text, sizeof text, "Keypad-%d", key - 96);
    else if (key >= 112 && key <= 123)
        std::snprintf(text, sizeof text, "F%d", key - 111);
    else
        return kUnknown;
    return text;
}

const char* Event_GetMouseEventName(int32_t subtype)
{
    static char text[64];
    if (const char* name = Lookup(kMouse, subtype))
        return name;
    // Buttons count from 1 on both joysticks: 21 gives "Joystick 1 Button 1" and 43 gives
    // "Joystick 2 Button 8".
    if (subtype >= 21 && subtype <= 28)
        std::snprintf(text, sizeof text, "Joystick 1 Button %d", subtype - 20);
    else if (subtype >= 36 && subtype <= 43)
        std::snprintf(text, sizeof text, "Joystick 2 Button %d", subtype - 35);
    else
        return kUnknown;
    return text;
}

const char* Event_GetOtherEventName(int32_t subtype)
{
    static char text[64];
    if (const char* name = Lookup(kOther, subtype))
        return name;
    // These count from 0: 10 gives "User Defined 0", 25 gives "User Defined 15" and 47 gives
    // "Outside View 7". 58, just past the boundary views, was already answered by the table.
    if (subtype >= 10 && subtype <= 25)
        std::snprintf(text, sizeof text, "User Defined %d", subtype - 10);
    else if (subtype >= 40 && subtype <= 47)
        std::snprintf(text, sizeof text, "Outside View %d", subtype - 40);
    else if (subtype >= 50 && subtype <= 57)
        std::snprintf(text, sizeof text, "Boundary View %d", subtype - 50);
    else
        return kUnknown;
    return text;
}

const char* Event_GetAsyncEventName(int32_t subtype)
{
    // No async name is formatted, so the result is a constant that needs no buffer.
    const char* name = Lookup(kAsync, subtype);
    return name != nullptr ? name : kUnknown;
}

const char* Event_GetName(int32_t type, int32_t subtype)
{
    // Fixed names are returned as literals and leave this buffer alone; the others are formatted
    // here and cut at 511 characters.
    static char text[512];
    switch (type) {
    case EVENT_CREATE:
        return "Create Event";
    case EVENT_DESTROY:
        return "Destroy Event";
    case EVENT_ALARM:
        std::snprintf(text, sizeof text, "Alarm Event for alarm %d", subtype);
        break;
    case EVENT_STEP:
        std::snprintf(text, sizeof text, " Step Event%d", subtype);
        break;
    case EVENT_COLLISION:
        std::snprintf(text, sizeof text, " Step Event%s", Object_GetName(subtype));
        break;
    case EVENT_KEYBOARD:
        std::snprintf(text, sizeof text, "Keyboard Event for %s Key", Event_GetKeyName(subtype));
        break;
    case EVENT_MOUSE:
        std::snprintf(text, sizeof text, "Mouse Event for %s", Event_GetMouseEventName(subtype));
        break;
    case EVENT_OTHER:
        // EVENT_OTHER holds two families split at 60: 4 gives "Other Event: Room Start", 62 gives
        // "Async Event: HTTP".
        if (subtype < 60)
            std::snprintf(text, sizeof text, "Other Event: %s", Event_GetOtherEventName(subtype));
        else
            std::snprintf(text, sizeof text, "Async Event: %s", Event_GetAsyncEventName(subtype));
        break;
    case EVENT_DRAW:
        return "Draw Event";
    case EVENT_KEYPRESS:
        std::snprintf(text, sizeof text, "Key Press Event for %s Key", Event_GetKeyName(subtype));
        break;
    case EVENT_KEYRELEASE:
        std::snprintf(text, sizeof text, "Key Release Event for %s Key", Event_GetKeyName(subtype));
        break;
    default:
        return "<Unknown Event>";
    }
    return text;
}

namespace {

// The short name of an event; a collision event takes the name given.
const char* EventShortName(int32_t type, int32_t subtype, const char* collisionObject)
{
    // These texts also become part of code unit names through Event_CodeUnitName, so changing one
    // renames the units of that event.
    static char text[512];
    switch (type) {
    case EVENT_CREATE:
        return "Create";
    case EVENT_DESTROY:
        return "Destroy";
    case EVENT_ALARM:
        std::snprintf(text, sizeof text, "Alarm %d", subtype);
        break;
    case EVENT_STEP:
        // Subtype 1 gives "BeginStep", 2 gives "EndStep", and any other value plain "Step".
        std::snprintf(text, sizeof text, "%sStep", subtype == 1 ? "Begin" : subtype == 2 ? "End" : "");
        break;
    case EVENT_COLLISION:
        // Handed back as given, nullptr included; Event_CodeUnitName turns a null into an empty
        // part.
        return collisionObject;
    case EVENT_KEYBOARD:
        // This points into the buffer of Event_GetKeyName, so the next key name formatted
        // overwrites it, even without another call of this function. The mouse and other names
        // behave alike.
        return Event_GetKeyName(subtype);
    case EVENT_MOUSE:
        return Event_GetMouseEventName(subtype);
    case EVENT_OTHER:
        return subtype >= 60 ? Event_GetAsyncEventName(subtype) : Event_GetOtherEventName(subtype);
    case EVENT_DRAW:
        return "Draw";
    case EVENT_KEYPRESS:
        // The prefix keeps the three key events of one key apart: for 65 they are "A-key", "press
        // A-key" and "release A-key".
        std::snprintf(text, sizeof text, "press %s", Event_GetKeyName(subtype));
        break;
    case EVENT_KEYRELEASE:
        std::snprintf(text, sizeof text, "release %s", Event_GetKeyName(subtype));
        break;
    default:
        return "<Unknown Event>";
    }
    return text;
}

}  // namespace

const char* Event_GetShortName(int32_t type, int32_t subtype)
{
    // Only a collision's subtype is an object index, so the object's name is looked up for that
    // type alone.
    return EventShortName(type, subtype, type == EVENT_COLLISION ? Object_GetName(subtype) : nullptr);
}

// The caller supplies the collision object's name, so no object is looked up here. The result is a
// string of its own, which later name calls can't change. Alarm 3 of obj_ctrl gives
// "Object.obj_ctrl.Alarm_3.0".
std::string Event_CodeUnitName(const char* object, int32_t type, int32_t subtype, const char* collisionObject)
{
    const char* shortName = EventShortName(type, subtype, collisionObject);
    // The action number is always 0: an event holds one piece of code.
    return Code_JoinUnitName({"Object", object != nullptr ? object : "", shortName != nullptr ? shortName : "", "0"});
}
