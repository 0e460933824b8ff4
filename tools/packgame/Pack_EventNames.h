// Names that an event key of game.json may give where the engine wants a number: a key by its vk_
// constant, a mouse or other event by its ev_ constant. The numbers come from the builtin constant
// table that the game's code reads, so that what packgame answers and what code compares agree.
#pragma once

#include <string>

namespace packgame {

// What a name stands for: the constant (or the letter) and its number; -1 when it names none.
struct SPackNamedNumber {
    std::string constant;
    int number = -1;
};

// The key that `name` names, in any letter case: a letter A to Z (its upper case code), a vk_
// constant with or without its "vk_", blanks, "_" and "-" left out ("Page Up" is vk_pageup), or
// another name of docs/events.md's key table ("Ctrl" is vk_control, "Caps Lock" 20, ";" 186).
SPackNamedNumber Pack_KeyOfName(const std::string& name);

// The subtype of a mouse (6) or other (7) event that `name` names, in any letter case: an ev_
// constant of that type's subtypes with or without its "ev_" (blanks and "-" read as "_"), else the
// first of them whose name begins with the name as a word ("left" is ev_left_button), else for an
// other event the name docs/events.md gives it ("User Defined 3" is ev_user3, "Outside View 2" is
// 42, with no constant).
SPackNamedNumber Pack_EventSubtypeOfName(int type, const std::string& name);

// For a name that names no key, the key it most likely means: the name of the key table nearest to
// it as a typo is ("Spcae" is vk_space, "lft" vk_left), else the first that begins with it, when it
// has 3 characters at least ("esc" is vk_escape); -1 for none.
SPackNamedNumber Pack_KeyNearestName(const std::string& name);
// The same for the subtypes of a mouse (6) or other (7) event ("leftt" is ev_left_button,
// "roomstart" ev_room_start).
SPackNamedNumber Pack_EventSubtypeNearestName(int type, const std::string& name);

// The mouse event that anywhere in the room is what `over` is over the instance (ev_global_left_button
// for ev_left_button); -1 when it has none.
SPackNamedNumber Pack_GlobalMouseEvent(const SPackNamedNumber& over);

}  // namespace packgame
