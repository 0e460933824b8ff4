/*
 * Keeps the list of pads and turns their stored readings into button and axis answers.
 * Gamepad_Init makes the pads before the platform layer detects devices. UpdateValues then moves
 * the current values into the previous ones, and comparing the two gives presses and releases.
 * Values are stored as they come, so the threshold and dead zone apply at query time and a change
 * to either takes effect at once.
 */
#include "IO/Gamepad_Class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Base/Base_Console.h"

namespace {

std::vector<std::unique_ptr<CGamepad>> s_pads;

struct CodeIndex {
    int32_t code;
    int32_t index;
};

constexpr CodeIndex kButtons[] = {
    {32769, 12}, {32770, 13}, {32771, 14}, {32772, 15}, {32773, 8}, {32774, 9}, {32775, 10}, {32776, 11},
    {32777, 5},  {32778, 4},  {32779, 6},  {32780, 7},  {32781, 0}, {32782, 1}, {32783, 2},  {32784, 3},
};

// An entry with GAMEPAD_NEGATE maps to a value above 32767, so a result must not be mapped again:
// 32786 gives 32769, which this table lacks and would turn into 0.
constexpr CodeIndex kAxes[] = {
    {32785, 0},
    {32786, 1 | GAMEPAD_NEGATE},
    {32787, 2},
    {32788, 3 | GAMEPAD_NEGATE},
};

int32_t Lookup(const CodeIndex* table, size_t size, int32_t code)
{
    if (code < 32768)
        return code;
    for (size_t i = 0; i < size; ++i) {
        if (table[i].code == code)
            return table[i].index;
    }
    // The fallback is itself a real index, so an unknown code reads as the first button or axis.
    return 0;
}

}  // namespace

// The counts are declared before the vectors, so they are already clamped to 0 or more when they
// size them.
CGamepad::CGamepad(int32_t buttons, int32_t axes)
    : m_buttonCount(std::max(buttons, 0)), m_axisCount(std::max(axes, 0)),
      m_previousButtons(static_cast<size_t>(m_buttonCount)), m_buttons(static_cast<size_t>(m_buttonCount)),
      m_axes(static_cast<size_t>(m_axisCount)), m_previousAxes(static_cast<size_t>(m_axisCount))
{
    DebugConsole.Output("GAMEPAD: %d buttons, %d axes\n", m_buttonCount, m_axisCount);
}

void CGamepad::SetConnected(bool connected)
{
    m_connected = connected;
    if (!connected) {
        // The previous values go too, so a button held at disconnection does not show up as
        // released at the default threshold.
        for (std::vector<float>* values : {&m_previousButtons, &m_buttons, &m_axes, &m_previousAxes})
            std::fill(values->begin(), values->end(), 0.0f);
    }
}

void CGamepad::SetDescription(const char* text)
{
    if (text == nullptr)
        text = "";
    if (std::strcmp(text, m_description) == 0)
        return;
    // strncpy writes no terminator when the text fills its limit, so the last byte is set
    // separately.
    std::strncpy(m_description, text, sizeof m_description - 1);
    m_description[sizeof m_description - 1] = '\0';
}

int32_t CGamepad::ButtonCount() const
{
    return m_connected ? m_buttonCount : 0;
}

int32_t CGamepad::AxisCount() const
{
    return m_connected ? m_axisCount : 0;
}

float CGamepad::Value(int32_t index, bool previous) const
{
    if (index < 0)
        return 0;
    if ((index & GAMEPAD_FROM_AXIS) != 0) {
        const int32_t axis = index & 0xFFF;
        if (axis >= m_axisCount)
            return 0;
        const float v = (previous ? m_previousAxes : m_axes)[static_cast<size_t>(axis)];
        // With a dead zone of 0.2, an axis at -0.7 gives 0.7 for its negative direction and 0 for
        // its positive one. Unlike in AxisValue, the value is not rescaled.
        if ((index & GAMEPAD_AXIS_NEGATIVE) != 0)
            return v < -m_deadZone ? std::fabs(v) : 0.0f;
        return v > m_deadZone ? v : 0.0f;
    }
    if (index >= m_buttonCount)
        return 0;
    return (previous ? m_previousButtons : m_buttons)[static_cast<size_t>(index)];
}

bool CGamepad::ButtonDown(int32_t index) const
{
    return Value(index, false) >= m_threshold;
}

bool CGamepad::ButtonPressed(int32_t index) const
{
    // Both steps are judged by the present threshold: at 0.5, a value going from 0.4 to 0.6 is a
    // press.
    return Value(index, false) >= m_threshold && Value(index, true) < m_threshold;
}

bool CGamepad::ButtonReleased(int32_t index) const
{
    return Value(index, false) < m_threshold && Value(index, true) >= m_threshold;
}

float CGamepad::ButtonValue(int32_t index) const
{
    return Value(index, false);
}

float CGamepad::AxisValue(int32_t index) const
{
    if (index < 0)
        return 0;
    // The mask drops the flag bits, so the button's value comes back without dead zone or
    // negation.
    if ((index & GAMEPAD_FROM_BUTTON) != 0)
        return Value(index & 0xFFF, false);
    float sign = 1;
    if ((index & GAMEPAD_NEGATE) != 0) {
        sign = -1;
        // The flag is cleared before the range check: 0x8001 becomes axis 1.
        index &= ~GAMEPAD_NEGATE;
    }
    if (index >= m_axisCount)
        return 0;
    const float v = m_axes[static_cast<size_t>(index)];
    const float dz = m_deadZone;
    if (dz <= 0)
        return sign * v;
    // Inside the zone (its edge included) the axis rests; a zone of 1 holds every reading.
    if (std::fabs(v) <= dz || dz >= 1)
        return 0;
    // With a zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so the value grows from
    // 0 at the zone's edge instead of jumping.
    const float scaled = std::min((std::fabs(v) - dz) / (1 - dz), 1.0f);
    return sign * (v < 0 ? -scaled : scaled);
}

void CGamepad::UpdateValues(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount)
{
    // The old values are saved before they are overwritten. A second call with the same readings
    // makes both steps equal, and a press or release not yet queried is lost.
    m_previousButtons = m_buttons;
    m_previousAxes = m_axes;
    for (int32_t i = 0; i < m_buttonCount; ++i)
        m_buttons[static_cast<size_t>(i)] = (buttons != nullptr && i < buttonCount) ? buttons[i] : 0.0f;
    for (int32_t i = 0; i < m_axisCount; ++i)
        m_axes[static_cast<size_t>(i)] = (axes != nullptr && i < axisCount) ? axes[i] : 0.0f;
}

void CGamepad::SetDeadZone(float deadZone)
{
    // NaN becomes 0; the zone is at most the whole range.
    m_deadZone = std::isnan(deadZone) ? 0.0f : std::min(deadZone, GAMEPAD_MAX_DEAD_ZONE);
}

void CGamepad::SetVibration(float left, float right)
{
    // NaN is tested first because std::clamp would let it through.
    m_vibrationLeft = std::isnan(left) ? 0.0f : std::clamp(left, 0.0f, 1.0f);
    m_vibrationRight = std::isnan(right) ? 0.0f : std::clamp(right, 0.0f, 1.0f);
}

void Gamepad_Init()
{
    Gamepad_Release();
    XInput_Load();
    for (int32_t i = 0; i < GAMEPAD_SLOTS; ++i)
        s_pads.push_back(std::make_unique<CGamepad>(GAMEPAD_BUTTONS, GAMEPAD_AXES));
    XInput_DetectPads();
}

void Gamepad_Release()
{
    // Either one is enough to go on, since Gamepad_Init makes the pads even when the platform
    // layer did not start.
    if (s_pads.empty() && !XInput_IsLoaded())
        return;
    XInput_Unload();
    s_pads.clear();
}

CGamepad* Gamepad_Get(int32_t slot)
{
    return (slot >= 0 && slot < static_cast<int32_t>(s_pads.size())) ? s_pads[static_cast<size_t>(slot)].get()
                                                                     : nullptr;
}

int32_t Gamepad_Count()
{
    return static_cast<int32_t>(s_pads.size());
}

int32_t XInput_MapButton(int32_t code)
{
    return Lookup(kButtons, std::size(kButtons), code);
}

int32_t XInput_MapAxis(int32_t code)
{
    return Lookup(kAxes, std::size(kAxes), code);
}

uint16_t Gamepad_MotorSpeed(float strength)
{
    const float clamped = std::isnan(strength) ? 0.0f : std::clamp(strength, 0.0f, 1.0f);
    // The fraction is cut off: 0.5 gives 32767.
    return static_cast<uint16_t>(clamped * 65535.0f);
}

float Gamepad_TriggerValue(int32_t trigger)
{
    // The clamp keeps the product within 32 bits. A trigger at 16384 gives byte 127 and so about
    // 0.496; a full pull gives 255 / 256, just under 1.
    const int32_t byte = std::clamp(trigger, 0, 32767) * 255 / 32767;
    return static_cast<float>(byte) / 256.0f;
}

float Gamepad_StickValue(int32_t reading, bool flipY)
{
    // 32767 gives just under 1 and -32768 exactly -1, so a flipped reading can reach 1 but not -1.
    const float v = static_cast<float>(std::clamp(reading, -32768, 32767)) / 32768.0f;
    return flipY ? std::min(-v, 1.0f) : v;
}
