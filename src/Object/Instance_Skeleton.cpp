// The skeleton state an instance keeps for a skeleton sprite.
#include "Object/Instance_Main.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"

void CSkeletonInstanceFree::operator()(CSkeletonInstance* state) const
{
    delete state;
}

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
