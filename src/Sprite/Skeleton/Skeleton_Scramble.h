// The keystream that hides the skeleton texts in a data file: byte i is XORed with the high byte
// of a 32-bit state that starts at the text's length and steps before each byte. Its own inverse.
#pragma once

#include <cstddef>
#include <cstdint>

void Skeleton_Scramble(uint8_t* text, size_t length);
