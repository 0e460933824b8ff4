// The virtual-button table: allocation, free records, release at room end and the saved-game form.
#include "IO/IO_VirtualButtons.h"

#include <utility>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Record.h"

namespace {

// IO_ReadSavedVirtualButtons compares this before anything else, so a new value makes existing
// saves unreadable.
constexpr int32_t kSaveTag = 851;
// A saved record: flags and index (2 bytes each), then ten 4-byte fields.
constexpr int64_t kRecordBytes = 2 + 2 + 10 * 4;

std::vector<VirtualButton> s_buttons;

void PutS16(IBuffer* buffer, int16_t number)
{
    const ScriptValue value = ScriptValue::Real(number);
    buffer->Write(BUFFER_S16, &value);
}

// Once a read has failed, reader->ok stays false and later calls answer 0 without touching the
// buffer, so the caller can check once after its loop.
int16_t GetS16(BufferRecordReader* reader)
{
    if (!reader->ok)
        return 0;
    ScriptValue value = ScriptValue::Undefined();
    reader->ok = reader->buffer->Read(BUFFER_S16, &value) == kBufferOk && value.Kind() == VALUE_REAL;
    // The real member is read only after Kind() confirmed a number; the value is freed on both
    // paths.
    const double number = reader->ok ? value.real : 0;
    ScriptValue::Free(&value);
    return static_cast<int16_t>(number);
}

}  // namespace

void IO_AllocVirtualButtons()
{
    s_buttons.assign(IO_VIRTUAL_BUTTON_COUNT, VirtualButton{});
    for (int32_t i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        s_buttons[static_cast<size_t>(i)].index = static_cast<int16_t>(i);
}

void IO_FreeVirtualButtons()
{
    s_buttons.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back.
    s_buttons.shrink_to_fit();
}

VirtualButton* IO_GetVirtualButtons()
{
    // data() of an empty vector need not be null, so callers' null checks depend on this test.
    return s_buttons.empty() ? nullptr : s_buttons.data();
}

int32_t IO_GetVirtualButtonCount()
{
    return static_cast<int32_t>(s_buttons.size());
}

// Finding a record does not reserve it: until the caller sets flags, the next call answers the
// same one.
VirtualButton* IO_FindFreeVirtualButton()
{
    for (VirtualButton& button : s_buttons) {
        if (button.flags == 0)
            return &button;
    }
    return nullptr;
}

void IO_DeleteVirtualButton(int32_t index)
{
    if (index >= 0 && index < IO_GetVirtualButtonCount())
        s_buttons[static_cast<size_t>(index)].flags = 0;
}

void IO_ReleaseVirtualButtons()
{
    // Only flags are cleared. The index must survive, since IO_ReadVirtualButtons fills the other
    // fields of a reused record but not that one.
    for (VirtualButton& button : s_buttons)
        button.flags = 0;
}

void IO_SaveVirtualButtons(IBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    BufferRecordWriter w{buffer};
    w.Int(kSaveTag);
    w.Int(IO_GetVirtualButtonCount());
    for (const VirtualButton& button : s_buttons) {
        PutS16(buffer, button.flags);
        PutS16(buffer, button.index);
        for (int32_t field : {button.x, button.y, button.right, button.bottom, button.width, button.height, button.u,
                              button.v, button.key, button.mouseButton})
            w.Int(field);
    }
}

bool IO_ReadSavedVirtualButtons(IBuffer* buffer, std::vector<VirtualButton>* out)
{
    if (buffer == nullptr || out == nullptr)
        return false;
    BufferRecordReader r{buffer};
    if (r.Int() != kSaveTag || !r.ok)
        return false;
    const int32_t count = r.Count(kRecordBytes);
    std::vector<VirtualButton> buttons(static_cast<size_t>(count));
    // The order must match IO_SaveVirtualButtons field for field, as the data carries no names.
    for (VirtualButton& button : buttons) {
        button.flags = GetS16(&r);
        button.index = GetS16(&r);
        for (int32_t* field : {&button.x, &button.y, &button.right, &button.bottom, &button.width, &button.height,
                               &button.u, &button.v, &button.key, &button.mouseButton})
            *field = r.Int();
    }
    // One check covers every read above; `out` is written only after it passes.
    if (!r.ok)
        return false;
    *out = std::move(buttons);
    return true;
}

// Pointers from IO_GetVirtualButtons are stale after this. The new count need not be 128, and an
// empty vector leaves the table as if not allocated.
void IO_ReplaceVirtualButtons(std::vector<VirtualButton> buttons)
{
    s_buttons = std::move(buttons);
}

bool IO_LoadVirtualButtons(IBuffer* buffer)
{
    std::vector<VirtualButton> buttons;
    if (!IO_ReadSavedVirtualButtons(buffer, &buttons))
        return false;
    IO_ReplaceVirtualButtons(std::move(buttons));
    return true;
}
