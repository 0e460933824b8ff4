// The player's body and hair and the six monster kinds, each told apart by silhouette and hue:
// bone-white skeleton, grey-green zombie, large brown-green orc, pale translucent ghost, small
// green archer elf, purple hooded wraith.
#include <cmath>
#include <cstring>

#include "Assets_Art.h"
#include "Assets_Body.h"

namespace {

// The twelve hair colours, frame n of the hair sprite.
constexpr uint32_t kHairColours[12] = {0x2A1A10, 0x5A3A1E, 0x8A5A2A, 0xC89A50, 0xE8D080, 0xB03A1A,
                                       0x7A1E10, 0x202020, 0x909090, 0xF0F0F0, 0x3A5AC0, 0x40A050};

// A name shorter than the prefix does not match, as compare stops at the name's end.
bool StartsWith(const std::string& name, const char* prefix)
{
    return name.compare(0, std::strlen(prefix), prefix) == 0;
}

// Both styles share the first colour, so the body looks the same with and without clothes; only
// the other three differ.
SAssetBodyStyle PlayerStyle(bool clothed)
{
    return clothed ? Assets_BodyStyle(0xE8B890, 0x7A6A58, 0x4A3A2E, 0x3A2618)
                   : Assets_BodyStyle(0xE8B890, 0xD8C8B0, 0xC8A888, 0xB89070);
}

// Everything is placed from the head's position and radius, so the hair fits the body that
// Assets_BodyFrame lays out. The figure faces +x: the long strand hangs on the left and the fringe
// is on the right.
void Hair(CAssetCanvas& canvas, const SAssetBodyFrame& at, SAssetColour colour)
{
    const int top = static_cast<int>(at.headY - at.headRadius);
    const int cx = static_cast<int>(at.headX);
    canvas.Rect(cx - 3, top - 1, cx + 3, top - 1, colour);
    canvas.Rect(cx - 4, top, cx + 4, top + 1, colour);
    canvas.Rect(cx - 5, top + 1, cx - 2, top + 6, colour);  // down the back of the head
    canvas.Set(cx + 4, top + 2, colour);                    // a fringe over the brow
}

void Skeleton(CAssetCanvas& canvas, EAssetPose pose, int frame, int frames, int ox, int oy)
{
    const SAssetBodyStyle style = Assets_BodyStyle(0xE6E0C8, 0xE6E0C8, 0xE6E0C8, 0xE6E0C8, 1.0, 1);
    const SAssetBodyFrame at = Assets_BodyFrame(pose, frame, frames, ox, oy, 1.0);
    SAssetBodyFrame body = at;
    Assets_PaintBody(canvas, body, style, ox, oy);
    // Ribs and empty eye sockets.
    for (int y = at.torsoTop + 1; y < at.torsoBottom; y += 2)
        canvas.Rect(at.torsoLeft + 1, y, at.torsoRight - 1, y, Asset_Rgb(0x5A5448));
    // The spine is drawn after the ribs so that it crosses over them.
    canvas.Rect(ox, at.torsoTop, ox, at.torsoBottom, Asset_Rgb(0xB8B098));
    const int eyeY = static_cast<int>(at.headY);
    canvas.Rect(ox + 1, eyeY - 1, ox + 1, eyeY, Asset_Rgb(0x000000));
    canvas.Rect(ox + 3, eyeY - 1, ox + 3, eyeY, Asset_Rgb(0x000000));
    canvas.Rect(ox + 1, eyeY + 2, ox + 3, eyeY + 2, Asset_Rgb(0x5A5448));
    // The outline comes last, here and in the other painters that use one, so that it goes round
    // everything painted before it.
    canvas.Outline(Asset_Rgb(0x302A20));
}

void Zombie(CAssetCanvas& canvas, EAssetPose pose, int frame, int frames, int ox, int oy)
{
    const SAssetBodyStyle style = Assets_BodyStyle(0x7E9A70, 0x5A5040, 0x3E4A3A, 0x6E8A60);
    SAssetBodyFrame at = Assets_BodyFrame(pose, frame, frames, ox, oy, 1.0);
    // Changed before the body is painted, since the painter reads the arm's reach from the frame.
    // Taking the larger value still lets a pose stretch the arms beyond 0.6.
    at.reach = std::max(at.reach, 0.6);  // arms held out in front
    Assets_PaintBody(canvas, at, style, ox, oy);
    // Torn shirt and sunken eyes.
    canvas.Set(at.torsoLeft + 1, at.torsoBottom - 1, style.skin);
    canvas.Set(at.torsoRight - 1, at.torsoTop + 3, style.skin);
    canvas.Set(ox + 2, static_cast<int>(at.headY), Asset_Rgb(0xD0E040));
    canvas.Outline(Asset_Rgb(0x1E261A));
}

// The scale of 1.4 in the style is also passed to the frame and to the hand lookup; the three must
// agree or the club leaves the hand.
void Orc(CAssetCanvas& canvas, EAssetPose pose, int frame, int frames, int ox, int oy)
{
    const SAssetBodyStyle style = Assets_BodyStyle(0x6E7A38, 0x6A4A2A, 0x4A3A22, 0x2E2216, 1.4, 3);
    const SAssetBodyFrame at = Assets_BodyFrame(pose, frame, frames, ox, oy, style.scale);
    Assets_PaintBody(canvas, at, style, ox, oy);
    // Tusks and a club that swings through the attack.
    const int mouthY = static_cast<int>(at.headY + 2);
    canvas.Set(ox + 2, mouthY, Asset_Rgb(0xF0F0E0));
    canvas.Set(ox + 4, mouthY, Asset_Rgb(0xF0F0E0));
    // With y growing downwards, -90 degrees points up. An attack of 5 frames swings through -90,
    // -45, 0, 45 and 90 degrees; other poses hold the club 60 degrees below forward. The max keeps
    // a one-frame attack from dividing by zero.
    const double angle = pose == EAssetPose::Attack ? -M_PI / 2 + M_PI * frame / std::max(1, frames - 1) : M_PI / 3;
    double handX = 0, handY = 0;
    // Taken from the same frame as the body, so the club follows the arm.
    Assets_FrontHand(at, style.scale, &handX, &handY);
    canvas.ThickLine(handX, handY, handX + std::cos(angle) * 12, handY + std::sin(angle) * 12, 3, Asset_Rgb(0x5A3A1A));
    canvas.Disc(handX + std::cos(angle) * 12, handY + std::sin(angle) * 12, 3, Asset_Rgb(0x4A2E14));
    canvas.Outline(Asset_Rgb(0x1A1E0A));
}

// Built from plain shapes without the body helpers. The colours are translucent, and no outline is
// drawn.
void Ghost(CAssetCanvas& canvas, EAssetPose pose, int frame, int frames, int ox, int oy)
{
    // Divides by frames and not frames - 1, so the last frame leads on to frame 0 without showing
    // the same position twice.
    const double t = static_cast<double>(frame) / std::max(1, frames);
    const double bob = std::sin(2 * M_PI * t) * 1.5;
    // Half a sine wave, out and back: 5 attack frames move it about 0, 12.7, 18, 12.7 and 0 pixels
    // along +x. At 18 the wisps trail 4.5, 9 and 13.5 pixels behind, each smaller and fainter.
    const double lunge = pose == EAssetPose::Attack ? std::sin(M_PI * frame / std::max(1, frames - 1)) * 18 : 0;
    const SAssetColour body = Asset_Rgb(0xDDE6FF, 170);
    const double cx = ox + 0.5 + lunge, cy = oy - 14 + bob;
    // Wisps left behind while it lunges.
    for (int i = 1; i <= 3 && lunge > 0; ++i)
        canvas.Disc(cx - i * lunge / 4, cy + 2, 5 - i, Asset_Rgb(0xDDE6FF, static_cast<uint8_t>(90 - 20 * i)));
    canvas.Disc(cx, cy, 7, body);
    canvas.Rect(static_cast<int>(cx - 7), static_cast<int>(cy), static_cast<int>(cx + 6), static_cast<int>(cy + 8),
                body);
    // Clears every third pixel of the body's bottom row. Adding the frame shifts the gaps one
    // pixel to the left each time, so the hem seems to ripple.
    for (int x = -7; x <= 6; ++x) {  // ragged hem
        if ((x + frame) % 3 == 0)
            canvas.Clear(static_cast<int>(cx) + x, static_cast<int>(cy + 8));
    }
    canvas.Rect(static_cast<int>(cx + 1), static_cast<int>(cy - 2), static_cast<int>(cx + 2), static_cast<int>(cy),
                Asset_Rgb(0x202040, 220));
    canvas.Rect(static_cast<int>(cx + 4), static_cast<int>(cy - 2), static_cast<int>(cx + 5), static_cast<int>(cy),
                Asset_Rgb(0x202040, 220));
    canvas.Rect(static_cast<int>(cx + 2), static_cast<int>(cy + 3), static_cast<int>(cx + 4), static_cast<int>(cy + 4),
                Asset_Rgb(0x202040, 200));
}

void Elf(CAssetCanvas& canvas, EAssetPose pose, int frame, int frames, int ox, int oy)
{
    const SAssetBodyStyle style = Assets_BodyStyle(0xF0D0A0, 0x2E8B3A, 0x3A6A2A, 0x5A3A1E, 0.8);
    // While attacking, the body keeps the idle pose, so that the shot shows only in the bow and
    // the arm.
    SAssetBodyFrame at =
        Assets_BodyFrame(pose == EAssetPose::Attack ? EAssetPose::Idle : pose, frame, frames, ox, oy, style.scale);
    if (pose == EAssetPose::Attack)
        at.reach = 1.0;  // the bow is held out through the whole shot
    Assets_PaintBody(canvas, at, style, ox, oy);
    // Green hood and pointed ear.
    canvas.Rect(static_cast<int>(at.headX - 3), static_cast<int>(at.headY - 4), static_cast<int>(at.headX + 2),
                static_cast<int>(at.headY - 2), Asset_Rgb(0x247A2E));
    canvas.Set(static_cast<int>(at.headX - 4), static_cast<int>(at.headY - 1), style.skin);
    canvas.Set(static_cast<int>(at.headX - 5), static_cast<int>(at.headY - 2), style.skin);
    // The bow before the body, drawn further the later the attack frame.
    const double bowX = at.torsoRight + 0.5 + 8 * style.scale;
    const double bowY = at.torsoTop + 1.5 + 2;
    // How far the string is drawn back, from 0 on the first attack frame to 3 pixels on the last:
    // 0, 1, 2, 3 for 4 frames.
    const double pull = pose == EAssetPose::Attack ? 3.0 * frame / std::max(1, frames - 1) : 0;
    // The curve is a parabola: the middle of the bow stands at bowX + 2, and at i = 6 or -6 it has
    // come back 36 / 12 = 3 pixels to bowX - 1, where the two halves of the string are tied.
    for (int i = -6; i <= 6; ++i)
        canvas.Set(static_cast<int>(bowX + 2 - i * i / 12.0), static_cast<int>(bowY + i), Asset_Rgb(0x8A5A2A));
    canvas.Line(bowX - 1 - pull, bowY, bowX - 1, bowY - 6, Asset_Rgb(0xE0E0E0));
    canvas.Line(bowX - 1 - pull, bowY, bowX - 1, bowY + 6, Asset_Rgb(0xE0E0E0));
    canvas.Outline(Asset_Rgb(0x10200E));
}

// Painted from rows and discs without the body helpers. Later shapes cover earlier ones, so the
// robe comes first, then the hood, the dark face and the eyes.
void Wraith(CAssetCanvas& canvas, EAssetPose pose, int frame, int frames, int ox, int oy)
{
    const double t = static_cast<double>(frame) / std::max(1, frames);
    const SAssetColour robe = Asset_Rgb(0x5A2D82);
    const double cx = ox + 0.5;
    // Robe to the ground, its hem fluttering, and the hood.
    for (int y = oy - 14; y <= oy; ++y) {
        // The robe widens downwards, from 3 pixels each side at the top row to 3 + 14 * 0.35 = 7.9
        // at the ground.
        const double half = 3 + (y - (oy - 14)) * 0.35;
        canvas.Rect(static_cast<int>(cx - half), y, static_cast<int>(cx + half), y, Asset_Shade(robe, 0.9));
    }
    // Cuts gaps in the ground row only. The wave runs through two whole periods over the frames,
    // so the flutter joins up when the animation repeats.
    for (int x = -8; x <= 8; ++x) {
        if (std::sin(x + 2 * M_PI * t * 2) > 0.3)
            canvas.Clear(static_cast<int>(cx) + x, oy);
    }
    canvas.Disc(cx, oy - 16, 5, robe);
    canvas.Disc(cx + 1, oy - 15.5, 3, Asset_Rgb(0x0A0410));
    const SAssetColour glow = Asset_Rgb(0xFF70FF);
    canvas.Set(static_cast<int>(cx), oy - 16, glow);
    canvas.Set(static_cast<int>(cx + 2), oy - 16, glow);
    // Arms rise with a purple glow as it casts.
    const double raise = pose == EAssetPose::Attack ? std::sin(M_PI * frame / std::max(1, frames - 1)) : 0;
    // The raise goes from 0 to 1 and back over the attack. At its peak the hand is 3 pixels
    // further out and 8 higher than at rest.
    const double handX = cx + 5 + raise * 3, handY = oy - 8 - raise * 8;
    canvas.ThickLine(cx + 3, oy - 10, handX, handY, 2, Asset_Shade(robe, 1.2));
    // The threshold leaves the hand dark at rest and at the ends of the cast. At full raise the
    // glow has a radius of 3.5.
    if (raise > 0.2)
        canvas.Disc(handX, handY, 1 + raise * 2.5, Asset_Rgb(0xE080FF, 200));
    canvas.Outline(Asset_Rgb(0x140A20));
}

}  // namespace

// Chooses the painter by the start of the name, so the variants of one monster share it, and the
// pose comes from the full name and the frame count. For a name that is not an actor it returns
// false with the canvas untouched, and the caller tries the next family.
bool Assets_PaintActor(const VeldoraSpriteInfo& sprite, int frame, CAssetCanvas& canvas)
{
    const std::string name = sprite.name;
    const int frames = sprite.frames;
    const int originX = sprite.originX;
    const int originY = sprite.originY;
    const EAssetPose pose = Assets_PoseOf(name.c_str(), frames);
    if (StartsWith(name, "spr_base_char") || StartsWith(name, "spr_player_idle") ||
        StartsWith(name, "spr_player_run") || name == "sprite32") {
        const SAssetBodyFrame at = Assets_BodyFrame(pose, frame, frames, originX, originY, 1.0);
        // Only names starting with spr_player get the clothed style; spr_base_char and sprite32
        // get the bare one.
        Assets_PaintBody(canvas, at, PlayerStyle(StartsWith(name, "spr_player")), originX, originY);
        canvas.Outline(Asset_Rgb(0x20140C));
    } else if (name == "spr_player_hair") {
        // Here the frame picks a colour and not a step of movement, so the head is fixed at the
        // first idle frame. The index wraps: frame 13 takes entry 1.
        Hair(canvas, Assets_BodyFrame(EAssetPose::Idle, 0, 1, originX, originY, 1.0),
             Asset_Rgb(kHairColours[frame % 12]));
    } else if (StartsWith(name, "spr_skeleton")) {
        Skeleton(canvas, pose, frame, frames, originX, originY);
    } else if (StartsWith(name, "spr_zombie")) {
        Zombie(canvas, pose, frame, frames, originX, originY);
    } else if (StartsWith(name, "spr_orc")) {
        Orc(canvas, pose, frame, frames, originX, originY);
    } else if (StartsWith(name, "spr_ghost")) {
        Ghost(canvas, pose, frame, frames, originX, originY);
    } else if (StartsWith(name, "spr_elf")) {
        Elf(canvas, pose, frame, frames, originX, originY);
    } else if (StartsWith(name, "spr_wraith")) {
        Wraith(canvas, pose, frame, frames, originX, originY);
    } else {
        return false;
    }
    return true;
}
