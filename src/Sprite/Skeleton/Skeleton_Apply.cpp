/*
 * Poses a skeleton at a given time by running each timeline of an animation over it. For a
 * timeline, ApplyKey finds the current key and the eased fraction towards the next, and
 * ApplyTimeline moves the pose towards the resulting value. `alpha` is the share of that move: 1
 * reaches the value, and less blends it with what the pose already holds. The pose is not reset
 * here, so the result depends on its earlier state and on the order of calls.
 */
#include <cmath>

#include "Sprite/Skeleton/Skeleton_State.h"

namespace {

// The key at or before `time` and the fraction of the way to the next, eased by the key's curve.
size_t ApplyKey(const SkeletonTimeline& timeline, float time, float& fraction)
{
    const std::vector<SkeletonKey>& keys = timeline.keys;
    size_t at = 0;
    // Needs at least one key and keys sorted by time. With keys at 0, 1 and 3, time 2 stops at the
    // second key, half way to the third. Of keys with equal times the last is taken.
    while (at + 1 < keys.size() && keys[at + 1].time <= time)
        ++at;
    // Stays 0 on the last key, whose value is then held.
    fraction = 0;
    if (at + 1 < keys.size() && time > keys[at].time) {
        const float span = keys[at + 1].time - keys[at].time;
        fraction = span > 0 ? keys[at].curve.Apply((time - keys[at].time) / span) : 1.0f;
    }
    return at;
}

float ApplyValue(const SkeletonTimeline& timeline, size_t at, float fraction, int i)
{
    const float from = timeline.keys[at].value[i];
    if (at + 1 >= timeline.keys.size())
        return from;
    return from + (timeline.keys[at + 1].value[i] - from) * fraction;
}

// Degrees in (-180, 180].
float ApplyWrap(float degrees)
{
    // fmod keeps the sign, so one turn is enough to correct: 270 becomes -90, -190 becomes 170 and
    // -180 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    return degrees;
}

void ApplyTimeline(const SkeletonTimeline& timeline, CSkeletonPose& pose, float time, float alpha)
{
    if (timeline.keys.empty() || time < timeline.keys.front().time)
        return;  // before its first key a timeline leaves the pose as it is
    float f = 0;
    const size_t at = ApplyKey(timeline, time, f);
    const size_t target = static_cast<size_t>(timeline.target);
    switch (timeline.kind) {
    case ESkeletonTimeline::Rotate: {
        SkeletonBone& bone = pose.bones[target];
        const float setup = pose.data.bones[target].rotation;
        const float from = timeline.keys[at].value[0];
        // Turns the short way between keys: from 350 to 10 the difference -340 wraps to 20, so
        // half way is 360 and not 180. The blend with the bone's present rotation is wrapped in
        // the same way.
        float angle = from;
        if (at + 1 < timeline.keys.size())
            angle = from + ApplyWrap(timeline.keys[at + 1].value[0] - from) * f;
        bone.rotation += ApplyWrap(setup + angle - bone.rotation) * alpha;
        break;
    }
    case ESkeletonTimeline::Translate: {
        SkeletonBone& bone = pose.bones[target];
        const SkeletonBoneData& setup = pose.data.bones[target];
        // Keys are offsets from the setup position: with setup 10, key 5, bone at 0 and alpha 0.5,
        // x becomes 7.5.
        bone.x += (setup.x + ApplyValue(timeline, at, f, 0) - bone.x) * alpha;
        bone.y += (setup.y + ApplyValue(timeline, at, f, 1) - bone.y) * alpha;
        break;
    }
    case ESkeletonTimeline::Scale: {
        SkeletonBone& bone = pose.bones[target];
        const SkeletonBoneData& setup = pose.data.bones[target];
        // Keys are factors of the setup scale, so a key of 1 means the setup size.
        bone.scaleX += (setup.scaleX * ApplyValue(timeline, at, f, 0) - bone.scaleX) * alpha;
        bone.scaleY += (setup.scaleY * ApplyValue(timeline, at, f, 1) - bone.scaleY) * alpha;
        break;
    }
    case ESkeletonTimeline::Color: {
        // Colour keys are absolute values; the setup colour plays no part.
        SkeletonColor& c = pose.slots[target].color;
        c.r += (ApplyValue(timeline, at, f, 0) - c.r) * alpha;
        c.g += (ApplyValue(timeline, at, f, 1) - c.g) * alpha;
        c.b += (ApplyValue(timeline, at, f, 2) - c.b) * alpha;
        c.a += (ApplyValue(timeline, at, f, 3) - c.a) * alpha;
        break;
    }
    case ESkeletonTimeline::Attachment: {
        // An attachment cannot be blended, so the current key's name applies in full whatever the
        // fraction and alpha. An empty name leaves the slot bare.
        const std::string& name = timeline.keys[at].name;
        pose.slots[target].attachment = name.empty() ? nullptr : pose.FindAttachment(timeline.target, name);
        break;
    }
    case ESkeletonTimeline::DrawOrder: {
        const std::vector<int>& order = timeline.keys[at].drawOrder;
        // A list of another length, such as an empty one, means the plain order 0, 1, 2 and so on.
        if (order.size() == pose.drawOrder.size()) {
            pose.drawOrder = order;
        } else {
            for (size_t i = 0; i < pose.drawOrder.size(); ++i)
                pose.drawOrder[i] = static_cast<int>(i);
        }
        break;
    }
    }
}

// One coordinate of a cubic Bezier from 0 to 1 with the control values p1 and p2.
float ApplyBezier(float s, float p1, float p2)
{
    // The start value 0 adds nothing and its term is left out. With s 0.5, p1 0 and p2 1 the sum
    // is 0 + 0.375 + 0.125 = 0.5.
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

}  // namespace

float SkeletonCurve::Apply(float t) const
{
    // A fraction of 0 holds the key's value until the next key is reached.
    if (kind == ESkeletonCurve::Stepped)
        return 0;
    if (kind == ESkeletonCurve::Linear)
        return t;
    // x(s) rises from 0 to 1 as the control x values lie in [0, 1]: find s by halving.
    float low = 0, high = 1;
    // Forty halvings narrow the interval to less than a float near 1 can tell apart, and need no
    // slope, so a flat stretch of the curve does no harm.
    for (int i = 0; i < 40; ++i) {
        const float mid = (low + high) * 0.5f;
        if (ApplyBezier(mid, cx1, cx2) < t)
            low = mid;
        else
            high = mid;
    }
    // The x values gave s for this time; the y values at the same s give the eased fraction.
    return ApplyBezier((low + high) * 0.5f, cy1, cy2);
}

void SkeletonAnimation_Apply(const SkeletonAnimation& animation, CSkeletonPose& pose, float time, bool loop,
                             float alpha)
{
    // With duration 2, time 5 becomes 1 and -0.5 becomes 1.5; exactly 2 becomes 0. A duration of 0
    // is kept away from fmod, which would give NaN. Without looping, a time past the end holds the
    // last keys.
    if (loop && animation.duration > 0) {
        time = std::fmod(time, animation.duration);
        if (time < 0)
            time += animation.duration;
    }
    for (const SkeletonTimeline& timeline : animation.timelines)
        ApplyTimeline(timeline, pose, time, alpha);
}
