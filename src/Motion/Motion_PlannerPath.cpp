// Paths built by the step planners: the instance is stepped toward the goal, each place it reaches
// becomes a point, and it is put back where it was afterwards. A stop request (Support_Stop.h)
// ends the search with the points found so far.
#include <cmath>
#include <vector>

#include "Motion/Motion_Planner.h"
#include "Object/Instance_Main.h"
#include "Path/Path_Main.h"
#include "Support/Support_Stop.h"

namespace {

constexpr float kPathSpeed = 100.0f;

// Saves the instance's position and direction and puts them back when it goes.
class CSavedPlace {
public:
    explicit CSavedPlace(CGameInstance* instance)
        : m_instance(instance), m_x(instance->i_x), m_y(instance->i_y), m_direction(instance->i_direction)
    {
    }
    ~CSavedPlace()
    {
        m_instance->SetPosition(m_x, m_y);
        m_instance->SetDirection(m_direction);
    }
    CSavedPlace(const CSavedPlace&) = delete;
    CSavedPlace& operator=(const CSavedPlace&) = delete;

private:
    CGameInstance* m_instance;
    float m_x, m_y, m_direction;
};

// Writes the points as a straight open path.
bool Finish(CPathData* path, std::vector<PathPoint>& points, bool found)
{
    path->SetOpenPolyline(std::move(points));
    return found;
}

PathPoint Here(const CGameInstance* instance)
{
    return {instance->i_x, instance->i_y, kPathSpeed};
}

}  // namespace

bool Motion_LinearPath(CGameInstance* instance, int32_t pathIndex, float xgoal, float ygoal, float stepSize,
                       int32_t object, bool checkAll)
{
    CPathData* path = Path_Get(pathIndex);
    if (instance == nullptr || path == nullptr || !(stepSize > 0))
        return false;
    CSavedPlace saved(instance);
    std::vector<PathPoint> points;
    for (;;) {
        if (static_cast<int32_t>(points.size()) >= MOTION_PATH_MAX_POINTS || Support_StopRequested())
            return Finish(path, points, false);
        points.push_back(Here(instance));
        const float x = instance->i_x, y = instance->i_y;
        if (Motion_LinearStep(instance, xgoal, ygoal, stepSize, object, checkAll)) {
            points.push_back({xgoal, ygoal, kPathSpeed});
            return Finish(path, points, true);
        }
        if (instance->i_x == x && instance->i_y == y)
            return Finish(path, points, false);
    }
}

bool Motion_PotentialPath(CGameInstance* instance, int32_t pathIndex, float xgoal, float ygoal, float stepSize,
                          float factor, int32_t object, bool checkAll)
{
    CPathData* path = Path_Get(pathIndex);
    if (instance == nullptr || path == nullptr || !(factor >= 1) || !(stepSize > 0))
        return false;
    CSavedPlace saved(instance);
    const float dx = xgoal - instance->i_x, dy = ygoal - instance->i_y;
    const float limit = std::sqrt(dx * dx + dy * dy) * factor;
    // An instance that turned a whole circle on the spot without moving can never move again: its
    // state repeats. It gives up then, instead of adding the same point for ever.
    const int32_t mostStill = static_cast<int32_t>(std::ceil(360.0f / Motion_GetPotentialSettings().maxRotation)) + 1;
    std::vector<PathPoint> points{Here(instance)};
    float length = 0;
    int32_t still = 0;
    while (static_cast<int32_t>(points.size()) < MOTION_PATH_MAX_POINTS && !Support_StopRequested()) {
        if (Motion_PotentialStep(instance, xgoal, ygoal, stepSize, object, checkAll)) {
            points.push_back({xgoal, ygoal, kPathSpeed});
            return Finish(path, points, true);
        }
        const PathPoint& last = points.back();
        const float step = std::sqrt((instance->i_x - last.x) * (instance->i_x - last.x) +
                                     (instance->i_y - last.y) * (instance->i_y - last.y));
        still = step > 0 ? 0 : still + 1;
        length += step;
        points.push_back(Here(instance));
        if (length > limit || still > mostStill)
            break;
    }
    return Finish(path, points, false);
}
