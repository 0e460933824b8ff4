/*
 * Holds the current bone and slot values of a skeleton and computes where they end up on screen.
 * Setup values are copied in first, animations or scripts change them, and UpdateWorldTransform
 * then combines each bone with its parent into a 2x2 matrix and a position. ToScreen,
 * RegionCorners and the world queries read those results, so they are stale until it runs again.
 * The skeleton's own position and flips are applied on the way to the screen, not in the matrices.
 */
#include "Sprite/Skeleton/Skeleton_Pose.h"

#include <cmath>

namespace {

constexpr float kPoseRadians = 3.14159265358979f / 180.0f;

}  // namespace

CSkeletonPose::CSkeletonPose(const CSkeletonData& skeletonData)
    : data(skeletonData), bones(skeletonData.bones.size()), slots(skeletonData.slots.size())
{
    // The skin must be chosen before the slots are set up, because their attachments are looked up
    // through it.
    if (data.defaultSkin >= 0)
        skin = &data.skins[static_cast<size_t>(data.defaultSkin)];
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void CSkeletonPose::SetBonesToSetupPose()
{
    for (size_t i = 0; i < bones.size(); ++i) {
        const SkeletonBoneData& setup = data.bones[i];
        SkeletonBone& bone = bones[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
}

// Restores colours, attachments and the plain draw order 0, 1, 2 and so on. A setup attachment
// found in neither the current nor the default skin leaves the slot empty.
void CSkeletonPose::SetSlotsToSetupPose()
{
    drawOrder.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SkeletonSlotData& setup = data.slots[i];
        slots[i].color = setup.color;
        slots[i].attachment = setup.attachment.empty() ? nullptr : FindAttachment(static_cast<int>(i), setup.attachment);
        drawOrder.push_back(static_cast<int>(i));
    }
}

const SkeletonAttachment* CSkeletonPose::FindAttachment(int slot, const std::string& name) const
{
    if (skin)
        if (const SkeletonAttachment* found = skin->Find(slot, name))
            return found;
    // A skin may define only what differs; names it lacks come from the default skin.
    if (data.defaultSkin >= 0)
        return data.skins[static_cast<size_t>(data.defaultSkin)].Find(slot, name);
    return nullptr;
}

// A single forward pass is enough because parents are stored before their children, so a parent's
// matrix is already current when a child reads it.
void CSkeletonPose::UpdateWorldTransform()
{
    for (size_t i = 0; i < bones.size(); ++i) {
        SkeletonBone& bone = bones[i];
        const SkeletonBoneData& setup = data.bones[i];
        const float r = bone.rotation * kPoseRadians;
        // The columns (a, c) and (b, d) are the bone's x and y axes. A rotation of 90 with scales
        // 2 and 1 gives a = 0, c = 2, b = -1, d = 0: the x axis points up with length 2.
        const float la = std::cos(r) * bone.scaleX, lb = -std::sin(r) * bone.scaleY;
        const float lc = std::sin(r) * bone.scaleX, ld = std::cos(r) * bone.scaleY;
        if (setup.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const SkeletonBone& parent = bones[static_cast<size_t>(setup.parent)];
        // The position uses the parent's full matrix even when rotation or scale is not inherited;
        // those flags affect just the bone's own axes.
        bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
        bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
        float pa = parent.a, pb = parent.b, pc = parent.c, pd = parent.d;
        if (!setup.inheritRotation || !setup.inheritScale) {
            // The parent's transform without what the bone does not inherit.
            const float sx = std::hypot(pa, pc), sy = std::hypot(pb, pd);
            // For a parent turned by 90 and scaled by 2, a bone without inherited rotation gets
            // the matrix 2, 0, 0, 2: the size is kept and the turn dropped.
            const float pr = setup.inheritRotation ? std::atan2(pc, pa) : 0.0f;
            const float ux = setup.inheritScale ? sx : 1.0f, uy = setup.inheritScale ? sy : 1.0f;
            pa = std::cos(pr) * ux;
            pb = -std::sin(pr) * uy;
            pc = std::sin(pr) * ux;
            pd = std::cos(pr) * uy;
        }
        // Parent times local, so the bone's own scale and rotation act before the parent's.
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
    }
}

// With the skeleton at (100, 200), a world point (10, 30) lands at (110, 170), or at (110, 230)
// with flipY.
SkeletonPoint CSkeletonPose::ToScreen(int boneIndex, float localX, float localY) const
{
    const SkeletonBone& bone = bones[static_cast<size_t>(boneIndex)];
    const float wx = bone.a * localX + bone.b * localY + bone.worldX;
    const float wy = bone.c * localX + bone.d * localY + bone.worldY;
    // Flips mirror the skeleton's space; y up becomes y down on screen.
    return {x + (flipX ? -wx : wx), y - (flipY ? -wy : wy)};
}

void CSkeletonPose::RegionCorners(int slot, const SkeletonAttachment& region, SkeletonPoint corners[4]) const
{
    const float r = region.rotation * kPoseRadians;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scaling acts about the region's centre, before its rotation and offset. Corners run
    // bottom-left, top-left, top-right, bottom-right, an order the drawing code's texture
    // coordinates rely on.
    const float hw = region.width * 0.5f * region.scaleX, hh = region.height * 0.5f * region.scaleY;
    const float local[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    const int bone = data.slots[static_cast<size_t>(slot)].bone;
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i][0] * cs - local[i][1] * sn + region.x;
        const float ly = local[i][0] * sn + local[i][1] * cs + region.y;
        corners[i] = ToScreen(bone, lx, ly);
    }
}

float CSkeletonPose::WorldAngle(int bone) const
{
    const SkeletonBone& b = bones[static_cast<size_t>(bone)];
    // The x axis is mirrored as on screen but still measured y-up: an unturned bone reads 180
    // degrees with flipX.
    const float c = flipY ? -b.c : b.c, a = flipX ? -b.a : b.a;
    return std::atan2(c, a) / kPoseRadians;
}

float CSkeletonPose::WorldScaleX(int bone) const
{
    const SkeletonBone& b = bones[static_cast<size_t>(bone)];
    // The length of the bone's x axis, including inherited scale. It is not negative, so mirroring
    // does not show in it.
    return std::hypot(b.a, b.c);
}

float CSkeletonPose::WorldScaleY(int bone) const
{
    const SkeletonBone& b = bones[static_cast<size_t>(bone)];
    return std::hypot(b.b, b.d);
}
