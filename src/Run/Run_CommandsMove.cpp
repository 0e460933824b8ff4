// Moves of an instance: to contact, out of contact, bounces, grid snapping, wrapping around the
// room and heading for a point. "Free" is place_empty when tested against all instances, else
// place_free (solid instances only). The step-by-step searches end early at a stop request
// (Support_Stop.h), the instance where the last step put it.
#include <algorithm>
#include <cmath>

#include "Object/Instance_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Stop.h"
#include "Support/Support_Angle.h"

namespace {

bool Free(CGameInstance* self, float x, float y, bool againstAll)
{
    return Run_PlaceTest(self, x, y, againstAll);
}

// A move of length one along a direction, and how many times it may be repeated.
struct Step {
    float dx, dy;
    int32_t count;
};

Step StepOf(float direction, float maximum)
{
    // Directions are in degrees and y grows downward, hence the minus on the sine: 90 gives a step
    // of about (0, -1).
    const float d = direction * kPi / 180.0f;
    // Zero, a negative value or NaN means 1000 steps. The cap at 1e9 keeps the rounded count
    // within int32. A maximum of 2.5 gives 3 steps, 0.4 gives none.
    const int32_t count = !(maximum > 0) ? 1000 : static_cast<int32_t>(std::lround(std::min(maximum, 1e9f)));
    return {std::cos(d), -std::sin(d), count};
}

bool AdvancedBounce(CGameInstance* self, bool againstAll, bool blocked)
{
    // The search works in steps of ten degrees around the heading rounded to a multiple of ten: 47
    // becomes 50.
    const float t = std::nearbyint(self->i_direction / 10.0f) * 10.0f;
    const float s = self->i_speed;
    const auto freeAt = [&](float a) {
        const float r = a * kPi / 180.0f;
        return Free(self, self->i_x + std::cos(r) * s, self->i_y - std::sin(r) * s, againstAll);
    };
    // c goes down from t and u goes up, each stopping at the first heading where a move at full
    // speed is free, or 350 degrees away when none is.
    float c = t;
    for (int32_t k = 1; k <= 35; ++k) {
        c = t - 10.0f * static_cast<float>(k);
        if (freeAt(c))
            break;
        blocked = true;
    }
    float u = t;
    for (int32_t k = 1; k <= 35; ++k) {
        u = t + 10.0f * static_cast<float>(k);
        if (freeAt(u)) {
            // Nothing was in the way at the start or on either side, so the direction stays as it
            // is.
            if (!blocked)
                return false;
            break;
        }
        blocked = true;
    }
    // The free headings c and u bound the obstacle, and the old heading is mirrored between them.
    // Falling at 300 onto a flat floor with 180 and 360 free gives 180 + 360 + 180 - 300 = 420,
    // the same heading as 60.
    self->SetDirection(c + u + 180.0f - t);
    return true;
}

void SimpleBounce(CGameInstance* self, bool againstAll)
{
    const float x = self->i_x;
    const float y = self->i_y;
    // All three tests are made before a speed changes, as they must use the incoming motion.
    const bool h = Free(self, x + self->i_hspeed, y, againstAll);
    const bool v = Free(self, x, y + self->i_vspeed, againstAll);
    const bool d = Free(self, x + self->i_hspeed, y + self->i_vspeed, againstAll);
    if (!h) {
        self->SetHSpeed(-self->i_hspeed);
        if (!v)
            self->SetVSpeed(-self->i_vspeed);
    } else if (v) {
        // Each axis is free alone but the diagonal is not, as at an outer corner: both speeds turn
        // round.
        if (!d) {
            self->SetHSpeed(-self->i_hspeed);
            self->SetVSpeed(-self->i_vspeed);
        }
    } else {
        self->SetVSpeed(-self->i_vspeed);
    }
}

float Snap(float value, float cell)
{
    // With a cell of 16, 37 becomes 32; the halfway value 40 also becomes 32, as ties go to the
    // even multiple.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) / cell) * cell);
}

// One axis of the wrap: the new coordinate (unchanged when no wrap applies).
float WrapAxis(float position, float speed, float extent, float size)
{
    // The speed must point outward, so an instance just put beyond the far edge is not sent back.
    // With extent 640 and size 32, -5 moving left becomes 667, and 650 moving right becomes -22.
    if (speed < 0 && position < 0)
        position = extent + position + size;
    if (speed > 0 && position >= extent)
        position = position - extent - size;
    return position;
}

}  // namespace

void Run_MoveContact(CGameInstance* self, float direction, float maximum, bool againstAll)
{
    if (self == nullptr || !Free(self, self->i_x, self->i_y, againstAll))
        return;
    const Step step = StepOf(direction, maximum);
    for (int32_t i = 0; i < step.count && !Support_StopDue(static_cast<uint64_t>(i)); ++i) {
        const float x = self->i_x + step.dx;
        const float y = self->i_y + step.dy;
        // The place is tested before the move, so the instance ends on the last free one.
        if (!Free(self, x, y, againstAll))
            return;
        self->SetPosition(x, y);
    }
}

bool Run_MoveOutside(CGameInstance* self, float direction, float maximum, bool againstAll)
{
    if (self == nullptr)
        return false;
    const Step step = StepOf(direction, maximum);
    for (int32_t i = 0;
         i < step.count && !Support_StopDue(static_cast<uint64_t>(i)) && !Free(self, self->i_x, self->i_y, againstAll);
         ++i)
        self->SetPosition(self->i_x + step.dx, self->i_y + step.dy);
    // The loop may also end by count or stop request with the instance still blocked, so the
    // answer comes from a fresh test.
    return Free(self, self->i_x, self->i_y, againstAll);
}

void Run_Bounce(CGameInstance* self, bool advanced, bool againstAll)
{
    if (self == nullptr)
        return;
    bool blocked = false;
    if (!Free(self, self->i_x, self->i_y, againstAll)) {
        // The bounce is worked out from the previous position; blocked makes the advanced one turn
        // even if the headings nearby are free.
        self->SetPosition(self->i_xprevious, self->i_yprevious);
        blocked = true;
    }
    if (advanced)
        AdvancedBounce(self, againstAll, blocked);
    else
        SimpleBounce(self, againstAll);
}

void Run_SnapInstance(CGameInstance* self, float cellWidth, float cellHeight)
{
    if (self == nullptr)
        return;
    // A cell size of zero or less leaves that axis alone, which also avoids dividing by zero.
    const float x = cellWidth > 0 ? Snap(self->i_x, cellWidth) : self->i_x;
    const float y = cellHeight > 0 ? Snap(self->i_y, cellHeight) : self->i_y;
    self->SetPosition(x, y);
}

void Run_WrapInstance(CGameInstance* self, bool horizontal, bool vertical)
{
    const CGameRoom* room = Run_CurrentRoom();
    if (self == nullptr || room == nullptr)
        return;
    const CSprite* sprite = Sprite_Get(self->i_spriteindex);
    const float w = sprite != nullptr ? static_cast<float>(sprite->width) * self->i_imagescalex : 0.0f;
    const float h = sprite != nullptr ? static_cast<float>(sprite->height) * self->i_imagescaley : 0.0f;
    if (horizontal)
        self->SetPosition(WrapAxis(self->i_x, self->i_hspeed, static_cast<float>(room->width), w), self->i_y);
    // i_x is read again here, so a horizontal wrap just made is kept.
    if (vertical)
        self->SetPosition(self->i_x, WrapAxis(self->i_y, self->i_vspeed, static_cast<float>(room->height), h));
}

void Run_MoveTowardsPoint(CGameInstance* self, float x, float y, float speed)
{
    if (self == nullptr)
        return;
    // The offset to the point gives the heading. The speed comes last, since these two calls would
    // overwrite it.
    self->SetHSpeed(x - self->i_x);
    self->SetVSpeed(y - self->i_y);
    self->SetSpeed(speed);
}
