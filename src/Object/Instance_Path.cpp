// Following a path: the instance keeps a position from 0 to 1 along the path's length and moves,
// each step, to the path's point there, placed at the path origin, rotated by the orientation and
// scaled. The move goes through hspeed and vspeed so that the direction follows the path while
// the instance's own speed stays 0.
#include <cmath>

#include "Object/Instance_Main.h"
#include "Path/Path_Main.h"

namespace {

constexpr double kPathPi = 3.141592653589793;

// The path being followed when it can be followed (present and of non-zero length).
CPathData* FollowedPath(int32_t index)
{
    if (index < 0)
        return nullptr;
    CPathData* path = Path_Get(index);
    return path != nullptr && path->GetLength() > 0 ? path : nullptr;
}

}  // namespace

void CGameInstance::StartPath(int32_t index, float speed, float scale, float orientation, bool relative,
                              int32_t endAction)
{
    i_pathindex = index;
    if (index < 0)
        return;
    CPathData* path = FollowedPath(index);
    if (path == nullptr) {
        i_pathindex = -1;
        return;
    }
    i_pathspeed = speed;
    i_pathposition = speed >= 0 ? 0.0f : 1.0f;
    i_pathpositionprevious = i_pathposition;
    i_pathscale = scale;
    if (scale < 0)
        return;
    i_pathorientation = orientation;
    i_pathend = endAction;
    if (!relative) {
        const PathPosition at = path->GetPosition(i_pathposition);
        SetPosition(at.x, at.y);
    }
    i_pathxstart = i_x;
    i_pathystart = i_y;
}

bool CGameInstance::AdvancePath()
{
    CPathData* path = FollowedPath(i_pathindex);
    if (path == nullptr)
        return false;
    const double a = i_pathorientation * kPathPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const float length = path->GetLength();
    const float factor = path->GetSpeed(i_pathposition);
    // At scale 0 the path has no extent: the position stays (no division by zero).
    const float divisor = i_pathscale * 100.0f;
    if (divisor != 0)
        i_pathposition += i_pathspeed * (factor / divisor) / length;

    bool reachedEnd = false;
    // A paused instance (path speed 0) at an end is left there: restarting, continuing or
    // reversing would make it jump between the ends every step.
    const bool paused = i_pathspeed == 0 && i_pathend >= 1 && i_pathend <= 3;
    if ((i_pathposition >= 1 || i_pathposition <= 0) && !paused) {
        reachedEnd = i_pathspeed != 0;
        // Exactly 0 counts as the start when moving backwards (it came from above).
        const bool atStart = i_pathposition < 0 || (i_pathposition == 0 && i_pathspeed < 0);
        switch (i_pathend) {
        case 1:
            i_pathposition += atStart ? 1.0f : -1.0f;
            break;
        case 2: {
            const double dx = static_cast<double>(path->GetX(1)) - path->GetX(0);
            const double dy = static_cast<double>(path->GetY(1)) - path->GetY(0);
            const float mx = static_cast<float>((dx * c + dy * s) * i_pathscale);
            const float my = static_cast<float>((dy * c - dx * s) * i_pathscale);
            if (atStart) {
                i_pathxstart -= mx;
                i_pathystart -= my;
                i_pathposition += 1;
            } else {
                i_pathxstart += mx;
                i_pathystart += my;
                i_pathposition -= 1;
            }
            break;
        }
        case 3:
            if (atStart) {
                i_pathspeed = std::fabs(i_pathspeed);
                i_pathposition = -i_pathposition;
            } else {
                i_pathspeed = -std::fabs(i_pathspeed);
                i_pathposition = 2 - i_pathposition;
            }
            break;
        default:
            if (i_pathend == 0 && i_pathspeed == 0)
                break;
            i_pathposition = 1;
            i_pathindex = -1;
            break;
        }
    }

    const PathPosition at = path->GetPosition(i_pathposition);
    const double px = static_cast<double>(at.x) - path->GetX(0);
    const double py = static_cast<double>(at.y) - path->GetY(0);
    const float tx = static_cast<float>(i_pathxstart + (px * c + py * s) * i_pathscale);
    const float ty = static_cast<float>(i_pathystart + (py * c - px * s) * i_pathscale);
    SetHSpeed(tx - i_x);
    SetVSpeed(ty - i_y);
    if (i_speed != 0) {
        i_speed = 0;
        ComputeHVSpeed();
    }
    SetPosition(tx, ty);
    return reachedEnd;
}
