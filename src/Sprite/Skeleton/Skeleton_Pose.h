// One skeleton's current pose: local bone values, slot colours and attachments, draw order, and
// the world transforms on screen (y down, the skeleton standing upright at its position).
#pragma once

#include <string>
#include <vector>

#include "Sprite/Skeleton/Skeleton_Data.h"

struct SkeletonBone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform in the skeleton's y-up space: (a b; c d) and the position.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct SkeletonSlot {
    SkeletonColor color;
    const SkeletonAttachment* attachment = nullptr;
};

// A point on screen.
struct SkeletonPoint {
    float x = 0, y = 0;
};

class CSkeletonPose {
public:
    explicit CSkeletonPose(const CSkeletonData& data);

    const CSkeletonData& data;
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<int> drawOrder;
    const SkeletonSkin* skin = nullptr;
    SkeletonColor color;
    float x = 0, y = 0;
    bool flipX = false, flipY = false;

    void SetBonesToSetupPose();
    // Colours, setup attachments (from the skin, then the default skin) and the draw order.
    void SetSlotsToSetupPose();
    // The attachment of that name for the slot in the skin, then the default skin; null without.
    const SkeletonAttachment* FindAttachment(int slot, const std::string& name) const;
    // Computes every bone's world transform, parents first.
    void UpdateWorldTransform();
    // A point of a bone's space on screen.
    SkeletonPoint ToScreen(int bone, float localX, float localY) const;
    // The four screen corners of a region attachment on its slot's bone: bottom-left, top-left,
    // top-right, bottom-right of the region as authored.
    void RegionCorners(int slot, const SkeletonAttachment& region, SkeletonPoint corners[4]) const;
    // World angle on screen of a bone (degrees, counterclockwise) and its world scales.
    float WorldAngle(int bone) const;
    float WorldScaleX(int bone) const;
    float WorldScaleY(int bone) const;
};
