/*
 * Keeps the animated state of one skeleton sprite and turns a frame number and a placement into a
 * finished pose. The setters choose animations, skins, attachments and bone values; Pose then
 * advances or jumps the tracks, writes the placement into the root bone, lets scripts adjust bones
 * and recomputes world transforms and bounds. Animations and skin attachments are pointers into
 * the sprite's data, so the sprite must outlive the state. Bone and bounds queries reflect the
 * last transform update, so they depend on Pose or SetBoneState having run.
 */
#include "Sprite/Skeleton/Skeleton_Instance.h"

#include <algorithm>
#include <cmath>

#include "Object/Event_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"

namespace {

// Frames a second when no room runs.
constexpr int32_t kInstanceDefaultSpeed = 30;
// The "other" event performed after posing, where scripts adjust bones.
constexpr int32_t kInstanceAnimationUpdate = 58;

}  // namespace

CSkeletonInstance::CSkeletonInstance(const CSkeletonSprite& owner) : sprite(owner), spriteSerial(owner.serial), pose(owner.data)
{
    Reset();
}

// The copied pose may point at attachments owned by the original's m_created, which would dangle
// once the original is gone. They are recognised by their atlas, the original's m_createdAtlas,
// and cleared; attachments from the sprite's skins stay valid for both.
CSkeletonInstance::CSkeletonInstance(const CSkeletonInstance& other)
    : sprite(other.sprite), spriteSerial(other.spriteSerial), pose(other.pose), state(other.state), bounds(other.bounds), lastFrame(other.lastFrame),
      drawCollision(other.drawCollision), m_posed(other.m_posed)
{
    for (SkeletonSlot& slot : pose.slots)
        if (slot.attachment && slot.attachment->atlas == &other.m_createdAtlas)
            slot.attachment = nullptr;
}

// Starts the first animation on track 0, if there is one, and puts bones and slots to their setup
// values. Tracks other than 0 are not touched.
void CSkeletonInstance::Reset()
{
    if (!sprite.data.animations.empty())
        state.SetAnimation(0, &sprite.data.animations.front(), true);
    lastFrame = 0;
    pose.SetBonesToSetupPose();
    pose.SetSlotsToSetupPose();
}

bool CSkeletonInstance::SetAnimation(const std::string& name)
{
    return SetAnimationExt(name, 0);
}

bool CSkeletonInstance::SetAnimationExt(const std::string& name, int32_t track)
{
    const SkeletonAnimation* animation = nullptr;
    // An empty name means the first animation on track 0 only; on another track it is looked up
    // like any other name.
    if (name.empty() && track == 0)
        animation = sprite.data.animations.empty() ? nullptr : &sprite.data.animations.front();
    else
        animation = sprite.data.FindAnimation(name);
    // Both failures return before lastFrame and m_posed change, so a rejected call does not force
    // a new pose.
    if (!animation || !state.SetAnimation(track, animation, true))
        return false;
    // Pose measures its steps from lastFrame for track 0's animation, so starting an animation on
    // another track must leave it alone.
    if (track == 0)
        lastFrame = 0;
    // The next pose applies the new animation even at the frame posed last.
    m_posed = false;
    return true;
}

void CSkeletonInstance::SetMix(const std::string& from, const std::string& to, float duration)
{
    // The pair is ordered: a mix from "walk" to "run" does not set the one from "run" to "walk".
    // Setting the same pair again replaces its duration.
    state.mixes[{from, to}] = duration;
}

bool CSkeletonInstance::SetSkin(const std::string& name)
{
    const int skin = name.empty() ? sprite.data.defaultSkin : sprite.data.FindSkin(name);
    // An unknown name fails before the pose is touched. An empty name succeeds even without a
    // default skin and then leaves the pose with no skin.
    if (!name.empty() && skin < 0)
        return false;
    pose.skin = skin < 0 ? nullptr : &sprite.data.skins[static_cast<size_t>(skin)];
    // Slots hold pointers to attachments, so they must be looked up again in the new skin. This
    // also resets slot colours and the draw order, and drops attachments set by SetAttachment.
    pose.SetSlotsToSetupPose();
    return true;
}

bool CSkeletonInstance::SetAttachment(const std::string& slotName, const std::string& name)
{
    const int slot = sprite.data.FindSlot(slotName);
    if (slot < 0)
        return false;
    SkeletonSlot& target = pose.slots[static_cast<size_t>(slot)];
    if (name.empty()) {
        target.attachment = nullptr;
        return true;
    }
    // All skins are searched, not just the current one, and the first match wins. A made
    // attachment is reached only if no skin has that name for this slot; among made ones with
    // equal names the oldest is used.
    for (const SkeletonSkin& skin : sprite.data.skins)
        if (const SkeletonAttachment* found = skin.Find(slot, name)) {
            target.attachment = found;
            return true;
        }
    for (const std::unique_ptr<SkeletonAttachment>& made : m_created)
        if (made->name == name) {
            target.attachment = made.get();
            return true;
        }
    return false;
}

void CSkeletonInstance::CreateAttachment(const std::string& name, const SkeletonRegionSource& source, float x, float y,
                                         float xscale, float yscale, float angle)
{
    auto made = std::make_unique<SkeletonAttachment>();
    made->name = name;
    made->x = x;
    made->y = y;
    made->scaleX = xscale;
    made->scaleY = yscale;
    made->rotation = angle;
    made->width = static_cast<float>(source.width);
    made->height = static_cast<float>(source.height);
    // This pointer also marks the attachment as made at run time: the copy constructor compares
    // against it.
    made->atlas = &m_createdAtlas;
    made->region = m_createdAtlas.AddRegion(name, source.texture, source.pageWidth, source.pageHeight, source.width,
                                            source.height, source.u, source.v, source.u2, source.v2);
    // Slots keep raw pointers to made attachments. Holding each through a unique_ptr keeps its
    // address fixed when the vector grows. No slot shows it until SetAttachment selects it.
    m_created.push_back(std::move(made));
}

std::string CSkeletonInstance::GetSkin() const
{
    return pose.skin ? pose.skin->name : std::string();
}

std::string CSkeletonInstance::GetAnimation(int32_t track) const
{
    const SkeletonAnimation* animation = state.Animation(track);
    return animation ? animation->name : std::string();
}

std::string CSkeletonInstance::GetAttachment(const std::string& slotName) const
{
    const int slot = sprite.data.FindSlot(slotName);
    if (slot < 0)
        return {};
    const SkeletonAttachment* attachment = pose.slots[static_cast<size_t>(slot)].attachment;
    return attachment ? attachment->name : std::string();
}

bool CSkeletonInstance::GetBoneData(const std::string& name, SkeletonBoneValues& out) const
{
    const int bone = sprite.data.FindBone(name);
    if (bone < 0)
        return false;
    const SkeletonBoneData& setup = sprite.data.bones[static_cast<size_t>(bone)];
    // Clears the caller's old values, so the world fields hold their defaults (0, and 1 for
    // scales) when only setup data are asked for.
    out = SkeletonBoneValues();
    out.x = setup.x;
    out.y = setup.y;
    out.angle = setup.rotation;
    out.xscale = setup.scaleX;
    out.yscale = setup.scaleY;
    out.parent = setup.parent < 0 ? std::string() : sprite.data.bones[static_cast<size_t>(setup.parent)].name;
    return true;
}

bool CSkeletonInstance::GetBoneState(const std::string& name, SkeletonBoneValues& out) const
{
    // Checks the name and fills in the parent; the setup values it writes are replaced by the
    // current ones below.
    if (!GetBoneData(name, out))
        return false;
    const int bone = sprite.data.FindBone(name);
    const SkeletonBone& current = pose.bones[static_cast<size_t>(bone)];
    out.x = current.x;
    out.y = current.y;
    out.angle = current.rotation;
    out.xscale = current.scaleX;
    out.yscale = current.scaleY;
    // The bone's origin in screen space, including the skeleton's position and flips, as of the
    // last transform update.
    const SkeletonPoint world = pose.ToScreen(bone, 0, 0);
    out.worldX = world.x;
    out.worldY = world.y;
    out.worldAngle = pose.WorldAngle(bone);
    out.worldScaleX = pose.WorldScaleX(bone);
    out.worldScaleY = pose.WorldScaleY(bone);
    return true;
}

bool CSkeletonInstance::SetBoneData(const std::string& name, const SkeletonBoneValues& values, const bool given[5])
{
    const int bone = sprite.data.FindBone(name);
    if (bone < 0)
        return false;
    // The setup values are the sprite's: every instance of it sees the change.
    SkeletonBoneData& setup = const_cast<CSkeletonData&>(sprite.data).bones[static_cast<size_t>(bone)];
    float* fields[5] = {&setup.x, &setup.y, &setup.rotation, &setup.scaleX, &setup.scaleY};
    const float from[5] = {values.x, values.y, values.angle, values.xscale, values.yscale};
    for (int i = 0; i < 5; ++i)
        if (given[i])
            *fields[i] = from[i];
    return true;
}

bool CSkeletonInstance::SetBoneState(const std::string& name, const SkeletonBoneValues& values, const bool given[5])
{
    const int bone = sprite.data.FindBone(name);
    if (bone < 0)
        return false;
    SkeletonBone& current = pose.bones[static_cast<size_t>(bone)];
    // The order of the fields, of `from` and of the `given` flags must match: x, y, angle, x
    // scale, y scale.
    float* fields[5] = {&current.x, &current.y, &current.rotation, &current.scaleX, &current.scaleY};
    const float from[5] = {values.x, values.y, values.angle, values.xscale, values.yscale};
    for (int i = 0; i < 5; ++i)
        if (given[i])
            *fields[i] = from[i];
    // World transforms and bounds follow at once, so children move with the bone without waiting
    // for Pose. On the first bone, scale and rotation last only until the next full Pose writes
    // its own.
    pose.UpdateWorldTransform();
    bounds.Update(pose);
    return true;
}

// Posing at a frame: a step of fewer than 3 frames (modulo the animation's frame count m) advances
// the tracks by that time; a larger jump applies track 0's animation directly at the frame's time.
// With no animation, or one shorter than half a frame, the animation is left as it is.
void CSkeletonInstance::Pose(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                             CGameInstance* performer)
{
    if (pose.bones.empty())
        return;  // nothing to pose or draw
    SkeletonBone& root = pose.bones.front();
    // Repeating the same frame and placement must neither advance the tracks nor perform the event
    // again. The root's values are compared too, so a script that changed its scale or rotation
    // causes a new pose.
    if (m_posed && frame == lastFrame && pose.x == x && pose.y == y && root.scaleX == std::fabs(xscale) &&
        root.scaleY == std::fabs(yscale) && root.rotation == angle && pose.flipX == (xscale < 0) &&
        pose.flipY == (yscale < 0))
        return;
    const CGameRoom* room = Run_CurrentRoom();
    const double speed = room && room->speed > 0 ? room->speed : kInstanceDefaultSpeed;
    const SkeletonAnimation* animation = state.Animation(0);
    const double duration = animation ? animation->duration : 0;
    // Frame count rounded to the nearest whole: 30 frames a second for 1.5 seconds is 45. A
    // duration of 0.01 gives 0, and the test below then avoids a remainder and a division by zero.
    const int64_t m = static_cast<int64_t>(speed * duration + 0.5);
    if (animation && m > 0) {
        // Widening before the subtraction keeps distant frame numbers from overflowing. With m at
        // 45, going from frame 10 to 12 is a step of 2, or 2 / 45 * 1.5 = 0.067 seconds.
        const int64_t step = (static_cast<int64_t>(frame) - lastFrame) % m;
        if (step < 3) {
            state.Update(static_cast<float>(static_cast<double>(step) / static_cast<double>(m) * duration));
            state.Apply(pose);
        } else {
            const float time = static_cast<float>(static_cast<double>(frame) / static_cast<double>(m) * duration);
            // Storing the time lets later small steps continue from the place jumped to. Frame 20
            // after frame 10 in the same animation jumps to 20 / 45 * 1.5 = 0.667 seconds.
            state.tracks[0].entry.time = time;
            SkeletonAnimation_Apply(*animation, pose, time, true, 1);
        }
    }
    lastFrame = frame;
    m_posed = true;
    pose.x = x;
    pose.y = y;
    pose.flipX = xscale < 0;
    pose.flipY = yscale < 0;
    // The root carries the draw's scale and angle, with the signs held in the flips. These lines
    // come after the animation is applied, so they replace what it gave the root for scale and
    // rotation.
    root.scaleX = std::fabs(xscale);
    root.scaleY = std::fabs(yscale);
    root.rotation = angle;
    // The event runs before the world transforms are computed, so bones moved by scripts show in
    // this same pose. Frame and placement are already stored, so a Pose with the same arguments
    // from inside the event returns early unless the root was changed.
    if (performer)
        Event_Perform(performer, performer, EVENT_OTHER, kInstanceAnimationUpdate);
    pose.UpdateWorldTransform();
    bounds.Update(pose);
}

bool CSkeletonInstance::GetBoundingBox(int32_t out[4], int32_t frame, float x, float y, float xscale, float yscale,
                                       float angle)
{
    // No performer is passed, so asking for the box runs no event, though it does move the state
    // to this frame and placement.
    Pose(frame, x, y, xscale, yscale, angle);
    if (bounds.polygons.empty())
        return false;
    const float box[4] = {bounds.minX, bounds.minY, bounds.maxX, bounds.maxY};
    // Adding a half before truncating takes 10.6 to 11 and 10.4 to 10. The clamp keeps huge
    // coordinates within the range of int32_t.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<int32_t>(std::trunc(std::clamp(box[i] + 0.5f, -2.0e9f, 2.0e9f)));
    return true;
}
