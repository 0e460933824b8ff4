// The names of the code units other than the objects' events (Event_CodeUnitName), one function
// for each kind, so that the run-time compiling a game's source and packgame packing its bytecode
// name every unit alike and the names a debugger is given hold both ways. Every blank of a name is
// written as "_".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The parts joined by ".", every blank written as "_".
std::string Code_JoinUnitName(std::initializer_list<std::string_view> parts);
// "Script.<script>": "Script.scr_move".
std::string Code_ScriptUnitName(std::string_view script);
// "Room.<room>": a room's creation code, "Room.room0".
std::string Code_RoomUnitName(std::string_view room);
// "Instance.<room>.<index>": the creation code of the instance at `index` (from 0) of the room's
// placed instances, "Instance.room0.2".
std::string Code_InstanceUnitName(std::string_view room, size_t index);
// "Timeline.<timeline>.<step>": a timeline's moment, "Timeline.tl_intro.30".
std::string Code_TimelineUnitName(std::string_view timeline, int32_t step);
