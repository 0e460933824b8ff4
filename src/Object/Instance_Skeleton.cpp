// The skeleton state an instance keeps for a skeleton sprite.
#include "Object/Instance_Main.h"

#include <algorithm>
#include <iterator>

#include "Code/Code_Operator.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"

// The deletion is placed here, where CSkeletonInstance is a complete type; deleting through a mere
// forward declaration would not run its destructor properly.
void CSkeletonInstanceFree::operator()(CSkeletonInstance* state) const
{
    delete state;
}

// Makes the state on first use and drops it when the sprite is not a loaded skeleton, so a pointer
// from an earlier call may dangle after a sprite change.
CSkeletonInstance* CGameInstance::GetSkeleton()
{
    const CSprite* sprite = Sprite_Get(i_spriteindex);
    if (sprite == nullptr || sprite->kind != CSprite::kKindSkeleton || sprite->skeleton == nullptr ||
        !sprite->skeleton->IsLoaded()) {
        skeleton.reset();
        return nullptr;
    }
    // A state made for another sprite, or for a skeleton since replaced, is made again.
    if (!skeleton || &skeleton->sprite != sprite->skeleton || skeleton->spriteSerial != sprite->skeleton->serial)
        skeleton.reset(new CSkeletonInstance(*sprite->skeleton));
    return skeleton.get();
}

// Being const, this makes no state: it uses the first animation of the sprite unless a state
// matching the sprite and its serial exists.
int32_t CGameInstance::SkeletonImageNumber() const
{
    const CSprite* sprite = Sprite_Get(i_spriteindex);
    if (sprite == nullptr || sprite->skeleton == nullptr)
        return 0;
    const CSkeletonSprite& data = *sprite->skeleton;
    const SkeletonAnimation* animation = data.data.animations.empty() ? nullptr : &data.data.animations.front();
    if (skeleton && &skeleton->sprite == &data && skeleton->spriteSerial == data.serial)
        animation = skeleton->state.Animation(0);
    if (animation == nullptr)
        return 0;
    const CGameRoom* room = Run_CurrentRoom();
    // A duration of 1.25 at room speed 30 gives 37.5, answered as 37. Without a room the speed is
    // taken as 30.
    const double frames = static_cast<double>(animation->duration) * (room != nullptr ? room->speed : 30);
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined; NaN fails the test too and gives 0.
    return frames >= 1 && frames < 2.0e9 ? static_cast<int32_t>(frames) : 0;
}

CSkeletonInstance* CGameInstance::PosedSkeleton()
{
    CSkeletonInstance* state = GetSkeleton();
    if (state == nullptr)
        return nullptr;
    int32_t box[4];
    if (state->GetBoundingBox(box, Code_TruncateToInt32(i_imageindex), i_x, i_y, i_imagescalex, i_imagescaley,
                              i_imageangle)) {
        // Compared before the copy overwrites the old box, so NoteBoxChanged runs only for a real
        // change. If no box could be had, the old one and its dirty flag stay.
        const bool changed = !std::equal(std::begin(box), std::end(box), std::begin(i_bbox));
        std::copy(std::begin(box), std::end(box), std::begin(i_bbox));
        bboxDirty = 0;
        if (changed)
            NoteBoxChanged();
        i_precise = 1;
    }
    return state;
}
