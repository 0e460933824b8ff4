// Virtual buttons: screen rectangles (in GUI coordinates) that act as a key or a mouse button while
// touched. The table holds 128 records; a loaded saved game may replace the count.
#pragma once

#include <cstdint>
#include <vector>

class IBuffer;

constexpr int32_t IO_VIRTUAL_BUTTON_COUNT = 128;

struct VirtualButton {
    int16_t flags = 0;  // bit 0 in use, bit 1 shown
    int16_t index = 0;  // its slot
    int32_t x = 0;
    int32_t y = 0;
    int32_t right = 0;   // x + width
    int32_t bottom = 0;  // y + height
    int32_t width = 0;
    int32_t height = 0;
    int32_t u = 0;
    int32_t v = 0;
    int32_t key = 0;          // key code, 0 none
    int32_t mouseButton = 0;  // 1..3, 0 none
};

// (Re)allocates the table: IO_VIRTUAL_BUTTON_COUNT free records, each holding its own index.
void IO_AllocVirtualButtons();
// Frees the table (count 0).
void IO_FreeVirtualButtons();
// The records and their count (nullptr and 0 when not allocated).
VirtualButton* IO_GetVirtualButtons();
int32_t IO_GetVirtualButtonCount();
// The first record whose flags are 0, or nullptr.
VirtualButton* IO_FindFreeVirtualButton();
// Flags 0 for an index within the count; other indices are ignored.
void IO_DeleteVirtualButton(int32_t index);
// Every record's flags become 0 (at every Room End).
void IO_ReleaseVirtualButtons();
// The saved-game form: tag 851 (s32), the count (s32), then per record flags and index (s16) and
// the ten s32 fields in declaration order.
void IO_SaveVirtualButtons(IBuffer* buffer);
// False, changing nothing, when the tag is not 851 or the record is damaged; otherwise the saved
// records and count replace the table.
bool IO_LoadVirtualButtons(IBuffer* buffer);
// The two halves of IO_LoadVirtualButtons, for a reader that installs nothing before every part
// of its data was read: the saved records into `out` (the table untouched; false as above), and
// the replacement of the table by such records.
bool IO_ReadSavedVirtualButtons(IBuffer* buffer, std::vector<VirtualButton>* out);
void IO_ReplaceVirtualButtons(std::vector<VirtualButton> buttons);
