/*
 * XORs a whole buffer in place; since its length seeds the state, pieces processed separately come
 * out different.
 */
#include "Sprite/Skeleton/Skeleton_Scramble.h"

void Skeleton_Scramble(uint8_t* text, size_t length)
{
    uint32_t state = static_cast<uint32_t>(length);
    for (size_t i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        text[i] ^= static_cast<uint8_t>(state >> 24);
    }
}
