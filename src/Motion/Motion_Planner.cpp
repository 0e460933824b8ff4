// The straight and potential-field steps and their settings.
#include "Motion/Motion_Planner.h"

#include <cmath>

#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"
#include "Support/Support_Angle.h"

namespace {

// Moves an instance one step toward a goal, either in a straight line or by trying directions that
// fan out from the goal's direction. Both planners test candidate places with Motion_PlaceFree and
// move the instance only to one that passes. Their result tells whether the goal was within reach,
// not whether the instance moved, so a caller that must notice a blocked step compares positions.
// The potential step also depends on one set of settings shared by all instances.
MotionPotentialSettings s_settings;

float AtLeastOne(float value)
{
    // The comparison is false for NaN, which therefore becomes 1 as well. The floor matters for
    // rotationStep, since a step of 0 would keep the loop in Motion_PotentialStep from ending.
    return value >= 1.0f ? value : 1.0f;
}

float Distance(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float Normalised(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    // fmod keeps the sign of its input, so -370 becomes -10 here and 350 below.
    angle = std::fmod(angle, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}

// Turns toward and moves onto (x, y).
void MoveTo(CGameInstance* instance, float x, float y)
{
    // The direction must be set before the move, as it is measured from the old position;
    // afterwards both points would coincide and give 0.
    instance->SetDirection(Motion_PointDirection(instance->i_x, instance->i_y, x, y));
    instance->SetPosition(x, y);
}

// The try of one direction of the potential step.
bool TryDirection(CGameInstance* instance, float angle, float stepSize, int32_t object, bool checkAll)
{
    // The limit is measured from the current direction: facing 0 with a maxRotation of 30, an
    // angle of 40 is refused and -20 is allowed.
    if (Motion_AngleDifference(angle, instance->i_direction) > s_settings.maxRotation)
        return false;
    const float r = angle * kPi / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const float ahead = s_settings.ahead * stepSize;
    // Two places must be free: the look-ahead one and the step itself. With ahead 3 and a step of
    // 4, these lie 12 and 4 pixels away. y is subtracted because it grows downward while 90
    // degrees points up.
    if (!Motion_PlaceFree(instance, instance->i_x + c * ahead, instance->i_y - s * ahead, object, checkAll))
        return false;
    const float x = instance->i_x + c * stepSize;
    const float y = instance->i_y - s * stepSize;
    if (!Motion_PlaceFree(instance, x, y, object, checkAll))
        return false;
    // The instance changes only after both tests pass, so the next direction is tried from the
    // same state.
    instance->SetDirection(angle);
    instance->SetPosition(x, y);
    return true;
}

}  // namespace

float Motion_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Vertical directions are answered directly, and two equal points give 0.
    if (dx == 0)
        return dy > 0 ? 270.0f : (dy < 0 ? 90.0f : 0.0f);
    // With y growing downward, atan2 turns the opposite way, so the sign is flipped: from (0, 0)
    // to (10, 10) it gives 45 and the result is 315.
    const float a = std::atan2(dy, dx) * 180.0f / kPi;
    return a <= 0 ? -a : 360.0f - a;
}

float Motion_AngleDifference(float a, float b)
{
    // The shorter way round is taken: 350 and 10 differ by 340, which becomes 20.
    const float d = std::fabs(Normalised(b) - Normalised(a));
    return d > 180.0f ? 360.0f - d : d;
}

bool Motion_PlaceFree(CGameInstance* instance, float x, float y, int32_t object, bool checkAll)
{
    // checkAll matters only for TARGET_ALL; a specific object or instance ignores it.
    if (object == TARGET_ALL)
        return Run_PlaceTest(instance, x, y, checkAll);
    return !Run_PlaceMeeting(instance, object, x, y);
}

void Motion_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot)
{
    s_settings.maxRotation = AtLeastOne(maxRotation);
    s_settings.rotationStep = AtLeastOne(rotationStep);
    s_settings.ahead = AtLeastOne(ahead);
    s_settings.onSpot = onSpot;
}

const MotionPotentialSettings& Motion_GetPotentialSettings()
{
    // The reference is to the live settings, so later changes show through it.
    return s_settings;
}

void Motion_ResetPotentialSettings()
{
    s_settings = MotionPotentialSettings{};
}

bool Motion_LinearStep(CGameInstance* instance, float xgoal, float ygoal, float stepSize, int32_t object, bool checkAll)
{
    if (instance == nullptr)
        return false;
    if (instance->i_x == xgoal && instance->i_y == ygoal)
        return true;
    const float dist = Distance(instance->i_x, instance->i_y, xgoal, ygoal);
    float x = xgoal, y = ygoal;
    const bool arrives = stepSize >= dist;
    if (!arrives) {
        // From (0, 0) to (30, 40) with a step of 10, the distance is 50 and the new place is (6,
        // 8).
        x = instance->i_x + (xgoal - instance->i_x) * stepSize / dist;
        y = instance->i_y + (ygoal - instance->i_y) * stepSize / dist;
    }
    // A blocked step leaves position and direction alone, and Motion_LinearPath detects being
    // stuck by the unchanged position.
    if (Motion_PlaceFree(instance, x, y, object, checkAll))
        MoveTo(instance, x, y);
    return arrives;
}

bool Motion_PotentialStep(CGameInstance* instance, float xgoal, float ygoal, float stepSize, int32_t object,
                          bool checkAll)
{
    if (instance == nullptr)
        return false;
    if (instance->i_x == xgoal && instance->i_y == ygoal)
        return true;
    // The final step lands exactly on the goal and is not bound by maxRotation.
    if (Distance(instance->i_x, instance->i_y, xgoal, ygoal) <= stepSize) {
        if (Motion_PlaceFree(instance, xgoal, ygoal, object, checkAll))
            MoveTo(instance, xgoal, ygoal);
        return true;
    }
    const float goal = Motion_PointDirection(instance->i_x, instance->i_y, xgoal, ygoal);
    // With a rotationStep of 10 the order is goal, goal - 10, goal + 10, and so on up to 170
    // either side. The first direction that passes wins, so the smaller angle is preferred at
    // equal deviation.
    for (float m = 0; m < 180.0f; m += s_settings.rotationStep) {
        if (TryDirection(instance, goal - m, stepSize, object, checkAll) ||
            TryDirection(instance, goal + m, stepSize, object, checkAll))
            return false;
    }
    // Turning brings other directions within maxRotation for later steps: facing 0 with a limit of
    // 30, a free direction at 90 is allowed after two such turns.
    if (s_settings.onSpot)
        instance->SetDirection(instance->i_direction + s_settings.maxRotation);
    return false;
}
