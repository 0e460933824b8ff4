// Animation state of a skeleton: tracks 0 to 15 each playing an animation, mixing from the one
// before it over the duration the mix table gives for the pair.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Sprite/Skeleton/Skeleton_Pose.h"

constexpr int kSkeletonTracks = 16;

// Applies the animation at `time` (looped into its duration when `loop`) to the pose, each value
// moved `alpha` of the way from the current one; rotations take the shorter arc.
void SkeletonAnimation_Apply(const SkeletonAnimation& animation, CSkeletonPose& pose, float time, bool loop,
                             float alpha);

struct SkeletonTrackEntry {
    const SkeletonAnimation* animation = nullptr;
    bool loop = true;
    float time = 0;
};

struct SkeletonTrack {
    SkeletonTrackEntry entry;
    SkeletonTrackEntry from;  // animation null without a mix
    float mixTime = 0, mixDuration = 0;
};

class CSkeletonState {
public:
    SkeletonTrack tracks[kSkeletonTracks];
    // Mix durations in seconds by (from, to) animation names.
    std::map<std::pair<std::string, std::string>, float> mixes;

    float MixDuration(const SkeletonAnimation* from, const SkeletonAnimation* to) const;
    // Plays the animation on the track from its start, mixing from the track's animation; false
    // for a track outside 0 to 15.
    bool SetAnimation(int track, const SkeletonAnimation* animation, bool loop);
    // The track's animation; null for an empty track or one outside 0 to 15.
    const SkeletonAnimation* Animation(int track) const;
    // Moves every track on by `delta` seconds; a mix that has run its duration ends.
    void Update(float delta);
    // Applies the tracks in order to the pose.
    void Apply(CSkeletonPose& pose) const;
};
