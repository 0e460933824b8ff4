/*
 * Turns builtin variables, graphics counters and the instance count into the label texts of the
 * debug form. One helper appends the numbers as unsigned decimals, and builtins are read through
 * the row code's getter on a scratch instance.
 */
#include "Debug/Debug_FormLabels.h"

#include <cmath>

#include "Debug/Debug_FormRows.h"
#include "Debug/Debug_FormState.h"
#include "Graphics_API/Graphics_Device.h"
#include "IO/IO_Main.h"
#include "Object/Instance_Main.h"
#include "Value/Code_Value.h"

namespace {

constexpr int32_t kControlKey = 17;

// A real as the labels print it: truncated, then as an unsigned 32-bit number; what no 32-bit
// number holds (and NaN) shows 0.
uint32_t LabelNumber(double x)
{
    // Negated so that NaN, which fails both comparisons, also returns 0. -2147483648.5 passes
    // because it truncates to -2147483648.
    if (!(x > -2147483649.0 && x < 4294967296.0))
        return 0;
    const double whole = std::trunc(x);
    // Negatives go through int32_t, as casting a negative double straight to unsigned is
    // undefined: -1.5 becomes -1 and shows 4294967295, while 59.94 shows 59.
    return whole < 0 ? static_cast<uint32_t>(static_cast<int32_t>(whole)) : static_cast<uint32_t>(whole);
}

std::string Label(const char* text, uint32_t number)
{
    return text + std::to_string(number);
}

double BuiltinReal(CGameInstance* self, const char* name)
{
    // Real 0 stands if the name is unknown, since the getter then leaves the value untouched.
    ScriptValue value = ScriptValue::Real(0);
    DebugForm_BuiltinValue(self, name, &value);
    const double real = Value_NumberAsReal(&value);
    ScriptValue::Free(&value);
    return real;
}

}  // namespace

DebugFormLabels DebugForm_Labels(CGameInstance* scratch)
{
    DebugFormLabels labels;
    labels.roomSpeed = Label("Room Speed: ", LabelNumber(BuiltinReal(scratch, "fps")));
    labels.frameRate = Label("FPS: ", LabelNumber(BuiltinReal(scratch, "fps_real")));
    labels.textureSwaps =
        Label("Num Tex Swaps: ", static_cast<uint32_t>(Graphics::GetLastFrameTextureChangeCount()));
    labels.vertexBatches =
        Label("Num Vertex Batches: ", static_cast<uint32_t>(Graphics::GetLastFrameDrawCallCount()));
    labels.instances = Label("inst: ", static_cast<uint32_t>(DebugForm_ActiveInstanceCount()));
    return labels;
}

std::string DebugForm_UpdateMouseInfo(CDebugFormState* state, CGameInstance* scratch)
{
    const CGameInstance* under = DebugForm_InstanceUnderMouse();
    if (under == nullptr)
        return "mouse id: ";
    // True on every call while both are held; OpenLocals then finds the window already showing
    // this instance and reuses it.
    if (BuiltinReal(scratch, "mouse_button") > 0 && IO_KeyDown(kControlKey))
        state->OpenLocals(std::to_string(under->i_id).c_str());
    return Label("mouse id: ", static_cast<uint32_t>(under->i_id));
}
