// The instance setters that keep derived values consistent: position and shape (bounding box
// dirtiness), speed and direction, alarms and path positions.
#include <algorithm>
#include <cmath>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Angle.h"

namespace {

// Comparing before storing means that writing back the same value neither makes the box stale nor
// reaches NoteBoxChanged.
template <typename T> void StoreDirty(T& field, T value, CGameInstance* instance)
{
    if (field != value) {
        field = value;
        instance->MarkBoxDirty();
    }
}

}  // namespace

// Clears the float residue that trigonometry leaves: 89.99995 becomes 90, while 89.9 stays as it
// is.
float Instance_Snap(float value)
{
    const float nearest = std::round(value);
    return std::fabs(value - nearest) < 0.0001f ? nearest : value;
}

void CGameInstance::SetXScale(float value)
{
    StoreDirty(i_imagescalex, value, this);
}

void CGameInstance::SetYScale(float value)
{
    StoreDirty(i_imagescaley, value, this);
}

void CGameInstance::SetAngle(float value)
{
    StoreDirty(i_imageangle, value, this);
}

void CGameInstance::SetMaskIndex(int32_t index)
{
    StoreDirty(i_maskindex, index, this);
}

void CGameInstance::SetSpriteIndex(int32_t index)
{
    i_spriteindex = index;
    MarkBoxDirty();
    // The fractional part counts as still inside its frame: with 4 images 3.7 is kept, while 4.2
    // restarts at 0.
    if (std::floor(i_imageindex) >= static_cast<float>(GetImageNumber()))
        i_imageindex = 0;
}

void CGameInstance::SetDepth(float value)
{
    i_depth = value;
    // Only i_depth changes here; sortDepth keeps the old value, so the room list stays in order
    // while a pass walks it.
    Instance_AddDepthChange(this);
}

void CGameInstance::SetSpeed(float value)
{
    if (value == i_speed)
        return;
    i_speed = value;
    ComputeHVSpeed();
}

void CGameInstance::SetDirection(float value)
{
    // Bounded: a huge or non-finite value would never come into range by steps of 360.
    if (!std::isfinite(value))
        value = 0;
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    value = std::fmod(value, 360.0f);
    if (value < 0)
        value += 360;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in float; the second fmod
    // turns that into 0.
    i_direction = std::fmod(value, 360.0f);
    ComputeHVSpeed();
}

void CGameInstance::SetHSpeed(float value)
{
    if (value == i_hspeed)
        return;
    i_hspeed = value;
    ComputeSpeedDirection();
}

void CGameInstance::SetVSpeed(float value)
{
    if (value == i_vspeed)
        return;
    i_vspeed = value;
    ComputeSpeedDirection();
}

void CGameInstance::AddMotion(float direction, float speed)
{
    const float d = direction * kPi / 180.0f;
    i_hspeed += speed * std::cos(d);
    // Y grows downwards, so direction 90 (up) at speed 2 lowers vspeed by 2.
    i_vspeed -= speed * std::sin(d);
    ComputeSpeedDirection();
}

void CGameInstance::ComputeSpeedDirection()
{
    const float h = i_hspeed;
    const float v = i_vspeed;
    float direction;
    if (h != 0) {
        const float a = std::atan2(v, h) * 180.0f / kPi;
        // atan2 gives -180 to 180 with y downwards: h = 1, v = 1 gives 45 and so 315; v = -1 gives
        // -45 and so 45.
        direction = a <= 0 ? -a : 360 - a;
    } else {
        // With both components 0 the direction falls back to 0.
        direction = v > 0 ? 270.0f : v < 0 ? 90.0f : 0.0f;
    }
    // Snapping can give 360, which fmod brings back to 0.
    i_direction = std::fmod(Instance_Snap(direction), 360.0f);
    i_speed = Instance_Snap(std::sqrt(h * h + v * v));
    MarkBoxDirty();
}

void CGameInstance::ComputeHVSpeed()
{
    const float d = i_direction * kPi / 180.0f;
    i_hspeed = Instance_Snap(i_speed * std::cos(d));
    i_vspeed = Instance_Snap(-i_speed * std::sin(d));
    MarkBoxDirty();
}

void CGameInstance::ApplyFrictionGravity()
{
    if (i_friction != 0 && i_speed != 0) {
        const float before = i_speed;
        float after = before > 0 ? before - i_friction : before + i_friction;
        // Friction larger than the remaining speed stops the instance instead of reversing it: 0.5
        // less 0.75 gives 0.
        if ((before > 0 && after < 0) || (before < 0 && after > 0))
            after = 0;
        if (after != before) {
            i_speed = after;
            ComputeHVSpeed();
        }
    }
    // Gravity comes after friction, so this call's friction does not reduce the pull just added.
    if (i_gravity != 0)
        AddMotion(i_gravitydir, i_gravity);
}

int32_t CGameInstance::GetAlarm(int32_t i) const
{
    return i >= 0 && i < INSTANCE_ALARMS ? i_timer[i] : -1;
}

void CGameInstance::SetAlarm(int32_t i, int32_t value)
{
    if (i >= 0 && i < INSTANCE_ALARMS)
        i_timer[i] = value;
}

void CGameInstance::SetPathPosition(float value)
{
    // AdvancePath writes the field directly instead, since it needs to see values beyond 0 and 1
    // to detect an end.
    i_pathposition = std::clamp(value, 0.0f, 1.0f);
}

void CGameInstance::SetPathPositionPrevious(float value)
{
    i_pathpositionprevious = std::clamp(value, 0.0f, 1.0f);
}
