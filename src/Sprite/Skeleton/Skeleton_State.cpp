/*
 * Plays and blends skeleton animations on a fixed set of tracks. SetAnimation replaces a track's
 * entry and keeps the old one as outgoing when the pair has a mix duration. Update advances the
 * clocks and drops finished mixes. Apply then writes the tracks to the pose in index order, so
 * later tracks work on the results of earlier ones.
 */
#include "Sprite/Skeleton/Skeleton_State.h"

#include <algorithm>

float CSkeletonState::MixDuration(const SkeletonAnimation* from, const SkeletonAnimation* to) const
{
    if (!from || !to)
        return 0;
    const auto it = mixes.find({from->name, to->name});
    return it == mixes.end() ? 0.0f : it->second;
}

bool CSkeletonState::SetAnimation(int track, const SkeletonAnimation* animation, bool loop)
{
    if (track < 0 || track >= kSkeletonTracks)
        return false;
    SkeletonTrack& t = tracks[track];
    // Looked up before the entry is overwritten below, as it needs the outgoing animation.
    const float mix = MixDuration(t.entry.animation, animation);
    // One outgoing entry is kept: a change during a mix drops the older animation at once.
    t.from = mix > 0 ? t.entry : SkeletonTrackEntry();
    t.mixTime = 0;
    t.mixDuration = mix > 0 ? mix : 0;
    t.entry = {animation, loop, 0};
    return true;
}

const SkeletonAnimation* CSkeletonState::Animation(int track) const
{
    return track < 0 || track >= kSkeletonTracks ? nullptr : tracks[track].entry.animation;
}

void CSkeletonState::Update(float delta)
{
    for (SkeletonTrack& t : tracks) {
        t.entry.time += delta;
        if (!t.from.animation)
            continue;
        t.from.time += delta;
        t.mixTime += delta;
        if (t.mixTime >= t.mixDuration)
            t.from = SkeletonTrackEntry();
    }
}

void CSkeletonState::Apply(CSkeletonPose& pose) const
{
    for (const SkeletonTrack& t : tracks) {
        if (!t.entry.animation)
            continue;
        float alpha = 1;
        // The outgoing animation goes on at full strength, then the new one moves the pose towards
        // itself: 0.1 s into a 0.4 s mix gives alpha 0.25. SetAnimation sets `from` only with a
        // duration above 0, so the divisor is not zero.
        if (t.from.animation) {
            SkeletonAnimation_Apply(*t.from.animation, pose, t.from.time, t.from.loop, 1);
            alpha = std::clamp(t.mixTime / t.mixDuration, 0.0f, 1.0f);
        }
        SkeletonAnimation_Apply(*t.entry.animation, pose, t.entry.time, t.entry.loop, alpha);
    }
}
