// Pure helpers on packed colours (red in bits 0-7, green 8-15, blue 16-23; the top byte is not
// used and comes out 0): hue/saturation/value conversion and the linear merge of two colours.
#pragma once

#include <array>
#include <cstdint>

// Three bytes in a row. Read as a packed colour a triple holds blue, green, red; an HSV triple
// holds hue, saturation, value, each 0 to 255.
using ColourTriple = std::array<uint8_t, 3>;

// Stores first, second, third in that order / in reverse order.
void Colour_MakeTriple(ColourTriple& triple, uint8_t first, uint8_t second, uint8_t third);
void Colour_MakeTripleReversed(ColourTriple& triple, uint8_t first, uint8_t second, uint8_t third);
// first << 16 | second << 8 | third.
uint32_t Colour_FromTriple(const ColourTriple& triple);

// The HSV triple of a packed colour (hue 0..255 covering 0..360 degrees).
ColourTriple Colour_ToHSV(uint32_t colour);
// The packed colour of an HSV triple.
uint32_t Colour_FromHSV(const ColourTriple& hsv);

// Per channel round(c1 * (1 - amount) + c2 * amount), halves to even. Amounts outside 0..1
// extrapolate, each channel clamped to 0..255; a NaN amount gives colour1.
uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, double amount);
