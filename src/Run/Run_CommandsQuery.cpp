// Queries of instances by point, shape, distance and placement. None of them runs an event.
#include <limits>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_CommandsTarget.h"

namespace {

// The first instance of the target that the test accepts; self is skipped when excluded.
template <typename Test> CGameInstance* FindShape(CGameInstance* self, int32_t target, bool excludeSelf, Test test)
{
    // The exclusion is checked before the test, so an excluded self never has its shape tested.
    // Matches come in the target's search order, so the answer is the first hit met, not the
    // closest one.
    return Run_FindInTarget(
        target, [&](CGameInstance* instance) { return !(excludeSelf && instance == self) && test(instance); });
}

// Places self at (x, y) for the test and puts it back afterwards.
template <typename Test> auto AtPlace(CGameInstance* self, float x, float y, Test test)
{
    // The old position is saved before the move, and the result is held in a local so that self is
    // back in place before the caller gets it.
    const float oldX = self->i_x;
    const float oldY = self->i_y;
    self->SetPosition(x, y);
    auto result = test();
    self->SetPosition(oldX, oldY);
    return result;
}

// Compares squared distances between (x, y) and each instance's own position, not its bounding
// box, which spares a square root. The comparison is strict, so on a tie the first instance met
// stays. From (0, 0), instances at (3, 4) and (6, 8) give 25 and 100: the first is the nearest,
// the second the furthest.
CGameInstance* Extreme(float x, float y, int32_t target, bool nearest)
{
    // Only targets below INSTANCE_ID_FIRST are measured; a single instance's id gets nullptr, even
    // if that instance is live.
    if (target >= INSTANCE_ID_FIRST)
        return nullptr;
    // Any distance counts: the first instance tested sets the best one.
    double best = nearest ? std::numeric_limits<double>::infinity() : -1.0;
    CGameInstance* found = nullptr;
    Run_FindInTarget(target, [&](CGameInstance* instance) {
        const double dx = static_cast<double>(instance->i_x) - x;
        const double dy = static_cast<double>(instance->i_y) - y;
        const double d = dx * dx + dy * dy;
        if (nearest ? d < best : d > best) {
            best = d;
            found = instance;
        }
        // False keeps the walk going to the end of the target; the answer is taken from found, not
        // from the walk's own result.
        return false;
    });
    return found;
}

}  // namespace

// Here and in the three shape queries below, self is only compared by address and never read or
// moved, so it may be null.
CGameInstance* Run_CollisionPoint(CGameInstance* self, float x, float y, int32_t target, bool precise, bool excludeSelf)
{
    return FindShape(self, target, excludeSelf,
                     [&](CGameInstance* at) { return at->ContainsPoint(x, y, precise ? 1 : 0); });
}

CGameInstance* Run_CollisionRectangle(CGameInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool excludeSelf)
{
    return FindShape(self, target, excludeSelf,
                     [&](CGameInstance* at) { return at->IntersectsRectangle(x1, y1, x2, y2, precise ? 1 : 0); });
}

CGameInstance* Run_CollisionEllipse(CGameInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool excludeSelf)
{
    return FindShape(self, target, excludeSelf,
                     [&](CGameInstance* at) { return at->IntersectsEllipse(x1, y1, x2, y2, precise ? 1 : 0); });
}

CGameInstance* Run_CollisionLine(CGameInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool excludeSelf)
{
    return FindShape(self, target, excludeSelf,
                     [&](CGameInstance* at) { return at->IntersectsLine(x1, y1, x2, y2, precise ? 1 : 0); });
}

// There is no self to exclude here, and the precise argument is fixed at 1.
CGameInstance* Run_InstancePosition(float x, float y, int32_t target)
{
    return Run_FindInTarget(target, [&](CGameInstance* at) { return at->ContainsPoint(x, y, 1); });
}

bool Run_PositionMeeting(float x, float y, int32_t target)
{
    return Run_InstancePosition(x, y, target) != nullptr;
}

int32_t Run_InstanceNumber(int32_t target)
{
    // The instances a with block would visit now: changed into the object or activated during the
    // pass too, each once; counted as they change, not walked.
    return Instance_TargetCount(target);
}

CGameInstance* Run_InstanceNearest(float x, float y, int32_t target)
{
    return Extreme(x, y, target, true);
}

CGameInstance* Run_InstanceFurthest(float x, float y, int32_t target)
{
    return Extreme(x, y, target, false);
}

// Tries self at (x, y) against the target. An object with settled boxes is searched through that
// list; any other target goes through the ordinary walk.
CGameInstance* Run_InstancePlace(CGameInstance* self, float x, float y, int32_t target)
{
    if (self == nullptr)
        return nullptr;
    return AtPlace(self, x, y, [&] {
        // Read inside AtPlace, so this is the box at the tried position. The edges are widened to
        // 64 bits so that right + 1 and bottom + 1 cannot overflow.
        const int32_t* mine = self->BoundingBox();
        const int64_t left = mine[0], top = mine[1], right = mine[2], bottom = mine[3];
        // Boxes apart never collide: most of a long list is turned away without the full test.
        const auto apart = [&](const int32_t* box) {
            // The edges are inclusive, hence the + 1: with right at 20, a box starting at 20 still
            // overlaps (20 < 21), while one starting at 21 is apart.
            return !(box[0] < right + 1 && left < box[2] + 1 && box[1] < bottom + 1 && top < box[3] + 1);
        };
        CObjectType* object = target >= 0 && target < INSTANCE_ID_FIRST ? Object_FindByIndex(target) : nullptr;
        if (const std::vector<ObjectInstanceBox>* boxes = object != nullptr ? object->SettledBoxes() : nullptr) {
            for (const ObjectInstanceBox& at : *boxes) {
                // The cheap box test goes first and Collides last. Liveness has to be checked here
                // because this path bypasses Run_FindInTarget, which visits live instances only.
                if (!apart(at.box) && Run_TargetLive(at.instance) && self->Collides(at.instance, 1))
                    return at.instance;
            }
            // A list without a hit is the final answer, with no second walk. The cast gives this
            // return the same type as the others, which the lambda's deduced return type needs.
            return static_cast<CGameInstance*>(nullptr);
        }
        return Run_FindInTarget(target, [&](CGameInstance* at) { return !apart(at->BoundingBox()) && self->Collides(at, 1); });
    });
}

// Takes the target before the position, whereas Run_InstancePlace takes it last.
bool Run_PlaceMeeting(CGameInstance* self, int32_t target, float x, float y)
{
    return Run_InstancePlace(self, x, y, target) != nullptr;
}

// Tests self against the whole active list rather than a target, so solid and non-solid instances
// both count.
bool Run_PlaceEmpty(CGameInstance* self, float x, float y)
{
    if (self == nullptr)
        return true;
    return AtPlace(self, x, y, [&] {
        return Run_FindOnActiveList([&](CGameInstance* at) { return self->Collides(at, 1); }) == nullptr;
    });
}

// Like Run_PlaceEmpty, but only solid instances block; i_solid is read first, which saves the
// collision test for the rest.
bool Run_PlaceFree(CGameInstance* self, float x, float y)
{
    if (self == nullptr)
        return true;
    return AtPlace(self, x, y, [&] {
        return Run_FindOnActiveList([&](CGameInstance* at) { return at->i_solid && self->Collides(at, 1); }) == nullptr;
    });
}

bool Run_PlaceTest(CGameInstance* self, float x, float y, bool againstAll)
{
    return againstAll ? Run_PlaceEmpty(self, x, y) : Run_PlaceFree(self, x, y);
}
