// The frame record of an input recording: the live state of one step in 17 raw little-endian
// blocks, 3034 bytes, no header. Per-device mouse positions are not part of it.
#pragma once

#include <cstdint>

#include "IO/IO_Main.h"

constexpr int32_t IO_FRAME_BYTES = 3034;

// Byte offsets of the blocks in a frame record.
enum IO_FrameOffset : int32_t {
    IO_FRAME_LAST_CHAR = 0,                                                     // u16
    IO_FRAME_TEXT = IO_FRAME_LAST_CHAR + 2,                                     // 1025 u16
    IO_FRAME_LAST_KEY = IO_FRAME_TEXT + 2 * IO_TEXT_UNITS,                      // s32
    IO_FRAME_CURRENT_KEY = IO_FRAME_LAST_KEY + 4,                               // s32
    IO_FRAME_KEY_DOWN = IO_FRAME_CURRENT_KEY + 4,                               // 256 bytes
    IO_FRAME_KEY_RELEASED = IO_FRAME_KEY_DOWN + IO_KEY_COUNT,                   // 256 bytes
    IO_FRAME_KEY_PRESSED = IO_FRAME_KEY_RELEASED + IO_KEY_COUNT,                // 256 bytes
    IO_FRAME_LAST_BUTTON = IO_FRAME_KEY_PRESSED + IO_KEY_COUNT,                 // 10 s32
    IO_FRAME_HELD_BUTTON = IO_FRAME_LAST_BUTTON + 4 * IO_MOUSE_DEVICES,         // 10 s32
    IO_FRAME_BUTTON_DOWN = IO_FRAME_HELD_BUTTON + 4 * IO_MOUSE_DEVICES,         // 10 x 3 bytes
    IO_FRAME_BUTTON_RELEASED = IO_FRAME_BUTTON_DOWN + 3 * IO_MOUSE_DEVICES,     // 10 x 3 bytes
    IO_FRAME_BUTTON_PRESSED = IO_FRAME_BUTTON_RELEASED + 3 * IO_MOUSE_DEVICES,  // 10 x 3 bytes
    IO_FRAME_WHEEL_UP = IO_FRAME_BUTTON_PRESSED + 3 * IO_MOUSE_DEVICES,         // 10 bytes
    IO_FRAME_WHEEL_DOWN = IO_FRAME_WHEEL_UP + IO_MOUSE_DEVICES,                 // 10 bytes
    IO_FRAME_CURSOR = IO_FRAME_WHEEL_DOWN + IO_MOUSE_DEVICES,                   // 2 s32
    IO_FRAME_WINDOW_MOUSE_X = IO_FRAME_CURSOR + 8,                              // s32
    IO_FRAME_WINDOW_MOUSE_Y = IO_FRAME_WINDOW_MOUSE_X + 4,                      // s32
    IO_FRAME_END = IO_FRAME_WINDOW_MOUSE_Y + 4,
};
static_assert(IO_FRAME_END == IO_FRAME_BYTES);

// The live state's blocks as a frame record.
void IO_EncodeFrame(const IO_LiveState& state, uint8_t (&frame)[IO_FRAME_BYTES]);
// A frame record into the state. The text is kept terminated and its count is its length.
void IO_DecodeFrame(const uint8_t (&frame)[IO_FRAME_BYTES], IO_LiveState* state);
