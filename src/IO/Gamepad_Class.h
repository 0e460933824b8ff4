// Gamepads: four device-neutral records of button and axis values with the values of the step
// before, a button threshold and an axis dead zone. The platform half (XInput_*) fills them once a
// step; the gamepad builtins query them. Script constants gp_face1 .. gp_axisrv translate to
// button and axis indices here.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t GAMEPAD_SLOTS = 4;
constexpr int32_t GAMEPAD_BUTTONS = 16;
constexpr int32_t GAMEPAD_AXES = 4;
constexpr int32_t GAMEPAD_DESCRIPTION_BYTES = 512;

// Index encodings.
constexpr int32_t GAMEPAD_FROM_AXIS = 0x1000;      // button index: derived from an axis
constexpr int32_t GAMEPAD_AXIS_NEGATIVE = 0x2000;  // ... its negative direction
constexpr int32_t GAMEPAD_AXIS_POSITIVE = 0x4000;  // ... its positive direction (the default)
constexpr int32_t GAMEPAD_FROM_BUTTON = 0x1000;    // axis index: the value of a button
constexpr int32_t GAMEPAD_NEGATE = 0x8000;         // axis index: the value negated

// The largest dead zone: the whole range, where every reading rests at 0.
constexpr float GAMEPAD_MAX_DEAD_ZONE = 1.0f;

class CGamepad {
public:
    CGamepad(int32_t buttons, int32_t axes);

    bool IsConnected() const { return m_connected; }
    // Disconnecting zeroes every current and previous value.
    void SetConnected(bool connected);
    const char* Description() const { return m_description; }
    // Copies at most 511 bytes (the record keeps its terminator).
    void SetDescription(const char* text);

    // The counts when connected, else 0.
    int32_t ButtonCount() const;
    int32_t AxisCount() const;

    bool ButtonDown(int32_t index) const;
    bool ButtonPressed(int32_t index) const;
    bool ButtonReleased(int32_t index) const;
    float ButtonValue(int32_t index) const;
    float AxisValue(int32_t index) const;

    // Previous values become the current ones, then the new values are current. Missing entries
    // (fewer values than the counts) read 0.
    void UpdateValues(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount);

    float Threshold() const { return m_threshold; }
    void SetThreshold(float threshold) { m_threshold = threshold; }
    float DeadZone() const { return m_deadZone; }
    // At most GAMEPAD_MAX_DEAD_ZONE. A reading whose size is at most the zone rests at 0; beyond
    // it the rest of the range is rescaled to 0..1.
    void SetDeadZone(float deadZone);
    // Each clamped to 0..1 and kept for the next poll.
    void SetVibration(float left, float right);
    float VibrationLeft() const { return m_vibrationLeft; }
    float VibrationRight() const { return m_vibrationRight; }

private:
    // The current (or previous) value of a button index, derived buttons included; 0 outside.
    float Value(int32_t index, bool previous) const;

    bool m_connected = false;
    int32_t m_buttonCount;
    int32_t m_axisCount;
    std::vector<float> m_previousButtons;
    std::vector<float> m_buttons;
    std::vector<float> m_axes;
    std::vector<float> m_previousAxes;
    float m_threshold = 0.5f;
    float m_deadZone = 0;
    float m_vibrationLeft = 0;
    float m_vibrationRight = 0;
    char m_description[GAMEPAD_DESCRIPTION_BYTES] = {};
};

// Makes the four pads (after loading the platform layer) and detects the present ones. Called at
// the end of the gamepad builtins' registration; a second call starts over.
void Gamepad_Init();
// Frees every pad and releases the platform layer; a second call does nothing.
void Gamepad_Release();
// The pad of a slot 0..3; nullptr outside or before Gamepad_Init.
CGamepad* Gamepad_Get(int32_t slot);
int32_t Gamepad_Count();

// Script constants to indices; values below 32768 pass unchanged, unknown ones give 0.
int32_t XInput_MapButton(int32_t code);
int32_t XInput_MapAxis(int32_t code);
// A vibration strength 0..1 as a motor speed 0..65535.
uint16_t Gamepad_MotorSpeed(float strength);
// The platform's trigger reading 0..32767 as a button value: the byte 0..255 it stands for / 256.
float Gamepad_TriggerValue(int32_t trigger);
// A platform stick reading -32768..32767 as an axis value; `flipY` turns a down-positive reading
// into the up-positive one the pads keep.
float Gamepad_StickValue(int32_t reading, bool flipY);

// The platform half (over SDL's game controllers in place of XInput).
// Starts the controller layer; nothing when it cannot start.
void XInput_Load();
bool XInput_IsLoaded();
void XInput_Unload();
// Reports "xinput1_3.dll not found. Gamepad support disabled" once when the layer is missing.
void XInput_ReportMissing();
// Connects newly present pads and disconnects missing ones (start and device changes).
void XInput_DetectPads();
// Reads every connected pad once a step and sends its vibration.
void XInput_Poll();
