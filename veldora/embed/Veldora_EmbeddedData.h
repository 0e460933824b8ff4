// veldora.win as the build packed it, built into the program: its bytes (read-only, 16-byte
// aligned) and their number.
#pragma once

#include <cstdint>

extern "C" {
extern const uint8_t veldora_data_start[];
extern const uint64_t veldora_data_size;
}
