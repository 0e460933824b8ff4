// The skeleton state of one instance: its pose, its animation tracks and mixes, the bounds of its
// last pose and the attachments made for it at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Sprite/Skeleton/Skeleton_Atlas.h"
#include "Sprite/Skeleton/Skeleton_Bounds.h"
#include "Sprite/Skeleton/Skeleton_State.h"

class CGameInstance;
class CSkeletonSprite;

// Values of a bone exchanged with scripts.
struct SkeletonBoneValues {
    float x = 0, y = 0, angle = 0, xscale = 1, yscale = 1;
    float worldX = 0, worldY = 0, worldAngle = 0, worldScaleX = 1, worldScaleY = 1;
    std::string parent;  // "" for a root
};

// A texture region made into an attachment: the texture slot, its size and the region on it.
struct SkeletonRegionSource {
    int32_t texture = -1;
    int32_t pageWidth = 0, pageHeight = 0;
    int32_t width = 0, height = 0;  // of the attachment
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class CSkeletonInstance {
public:
    explicit CSkeletonInstance(const CSkeletonSprite& sprite);
    // A copy poses like the original: frame, collision drawing, tracks, mixes and pose; the
    // attachments made for the original are not copied and leave the copy's slots.
    CSkeletonInstance(const CSkeletonInstance& other);
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    const CSkeletonSprite& sprite;
    const uint64_t spriteSerial;  // the sprite's serial when the state was made
    CSkeletonPose pose;
    CSkeletonState state;
    CSkeletonBounds bounds;
    int32_t lastFrame = 0;
    bool drawCollision = false;

    // The named animation (empty: the first) on track 0, looping, from frame 0; false, nothing
    // changed, for an unknown name.
    bool SetAnimation(const std::string& name);
    // The named animation on the track, looping (empty on track 0: the first); on track 0 it also
    // restarts the frame. False for an unknown name or a track outside 0 to 15.
    bool SetAnimationExt(const std::string& name, int32_t track);
    void SetMix(const std::string& from, const std::string& to, float duration);
    // The named skin (empty: the default one), then the slots to their setup pose; false for an
    // unknown name.
    bool SetSkin(const std::string& name);
    // The slot's attachment by name from the skins in order, then the made attachments; an empty
    // name clears it. False for an unknown slot or attachment.
    bool SetAttachment(const std::string& slot, const std::string& name);
    // Makes a region attachment of that name for every slot (from the texture region, placed by
    // the offsets, scales and angle).
    void CreateAttachment(const std::string& name, const SkeletonRegionSource& source, float x, float y, float xscale,
                          float yscale, float angle);
    std::string GetSkin() const;
    std::string GetAnimation(int32_t track) const;
    std::string GetAttachment(const std::string& slot) const;
    bool GetBoneData(const std::string& bone, SkeletonBoneValues& out) const;
    bool GetBoneState(const std::string& bone, SkeletonBoneValues& out) const;
    // Each value given (null: kept) replaces the setup, or current, value.
    bool SetBoneData(const std::string& bone, const SkeletonBoneValues& values, const bool given[5]);
    bool SetBoneState(const std::string& bone, const SkeletonBoneValues& values, const bool given[5]);

    // Poses the skeleton at the frame (see Skeleton_Instance.cpp), performing the Animation Update
    // event of `performer` when given, and updates the bounds.
    void Pose(int32_t frame, float x, float y, float xscale, float yscale, float angle,
              CGameInstance* performer = nullptr);
    // The bounds' box rounded to integers after posing; false when there is no polygon.
    bool GetBoundingBox(int32_t out[4], int32_t frame, float x, float y, float xscale, float yscale, float angle);

private:
    bool m_posed = false;
    CSkeletonAtlas m_createdAtlas;
    std::vector<std::unique_ptr<SkeletonAttachment>> m_created;
    void Reset();
};
