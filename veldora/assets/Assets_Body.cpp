/*
 * Places a humanoid figure above its feet and paints it. Assets_PoseOf derives the pose from a
 * sprite's name, Assets_BodyFrame turns pose and frame number into part positions, and
 * Assets_PaintBody draws those in the colours of a style. Nothing is kept between calls; all
 * positions travel in SAssetBodyFrame. The painter reads its scale from the style, so the frame
 * must have been built with the same scale and origin.
 */
#include "Assets_Body.h"

#include <cmath>
#include <string>

// Leaves style.legs at its default of true; a figure without legs needs it cleared afterwards.
SAssetBodyStyle Assets_BodyStyle(uint32_t skin, uint32_t shirt, uint32_t trousers, uint32_t boots, double scale,
                                 int limbWidth)
{
    SAssetBodyStyle style;
    style.skin = Asset_Rgb(skin);
    style.shirt = Asset_Rgb(shirt);
    style.trousers = Asset_Rgb(trousers);
    style.boots = Asset_Rgb(boots);
    style.scale = scale;
    style.limbWidth = limbWidth;
    return style;
}

// At rest the hand hangs 6 * scale below the shoulder. At full reach and scale 1 it is 8 pixels
// further forward and 5 higher, almost level with the shoulder. Both pointers must be valid.
void Assets_FrontHand(const SAssetBodyFrame& at, double scale, double* x, double* y)
{
    *x = at.torsoRight + 0.5 + at.armSwing + at.reach * 8 * scale;
    *y = at.torsoTop + 1.5 + 6 * scale - at.reach * 5 * scale;
}

SAssetBodyFrame Assets_BodyFrame(EAssetPose pose, int frame, int frames, int originX, int originY, double scale)
{
    // Zeroed first, so each pose sets just the movements it uses.
    SAssetBodyFrame at{};
    const double t = frames > 0 ? static_cast<double>(frame % frames) / frames : 0.0;
    at.headRadius = 4.0 * scale;
    at.headX = originX + 0.5;
    at.headY = originY - 15.5 * scale;
    // Rounding the half width before adding or subtracting keeps both sides equal: scale 1.5 gives
    // 4.5, rounded to 5 each way.
    at.torsoLeft = originX - static_cast<int>(std::lround(3 * scale));
    at.torsoRight = originX + static_cast<int>(std::lround(3 * scale));
    at.torsoTop = originY - static_cast<int>(std::lround(11 * scale));
    at.torsoBottom = originY - static_cast<int>(std::lround(5 * scale));
    switch (pose) {
    case EAssetPose::Idle:
        at.armSwing = std::sin(2 * M_PI * t) * 0.8;
        // Eyes shut on the last frame but one, such as frame 4 of 6. Testing frames > 2 first also
        // guards the remainder against zero.
        at.blink = frames > 2 && frame % frames == frames - 2;
        break;
    case EAssetPose::Run:
        at.legSwing = std::sin(2 * M_PI * t) * 3.0 * scale;
        at.armSwing = -at.legSwing;
        break;
    case EAssetPose::Attack:
        // Half a sine wave: 0 on the first and last frames, full stretch midway, at frame 2 of 5.
        // A single frame has no midway, so it shows the full stretch.
        at.reach = frames > 1 ? std::sin(M_PI * frame / (frames - 1)) : 1.0;
        break;
    }
    return at;
}

// The order gives the depth: legs and back arm, then the torso over their upper ends, then the
// front arm and the head.
void Assets_PaintBody(CAssetCanvas& canvas, const SAssetBodyFrame& at, const SAssetBodyStyle& style, int originX,
                      int originY)
{
    const double s = style.scale;
    const double w = style.limbWidth * s;
    const double hip = at.torsoBottom + 0.5;
    if (style.legs) {
        // Back leg first, then the front one.
        canvas.ThickLine(originX - 1.0 * s, hip, originX - 1.0 * s - at.legSwing, originY - 0.5, w, style.trousers);
        canvas.ThickLine(originX + 2.0 * s, hip, originX + 2.0 * s + at.legSwing, originY - 0.5, w, style.trousers);
        // The boots take the same swing as their leg, or they would come off the feet.
        canvas.Rect(static_cast<int>(originX - 2 * s - at.legSwing), originY - 1,
                    static_cast<int>(originX - 0 * s - at.legSwing), originY, style.boots);
        canvas.Rect(static_cast<int>(originX + 1 * s + at.legSwing), originY - 1,
                    static_cast<int>(originX + 3 * s + at.legSwing), originY, style.boots);
    }
    const double shoulderY = at.torsoTop + 1.5;
    // Back arm.
    canvas.ThickLine(at.torsoLeft + 0.5, shoulderY, at.torsoLeft + 0.5 - at.armSwing, shoulderY + 6 * s, w,
                     Asset_Shade(style.skin, 0.8));
    canvas.Rect(at.torsoLeft, at.torsoTop, at.torsoRight, at.torsoBottom, style.shirt);
    canvas.Rect(at.torsoLeft, at.torsoBottom, at.torsoRight, at.torsoBottom, Asset_Shade(style.shirt, 0.6));
    // Front arm: swings, or stretches towards +x in an attack.
    double handX = 0, handY = 0;
    Assets_FrontHand(at, s, &handX, &handY);
    canvas.ThickLine(at.torsoRight + 0.5, shoulderY, handX, handY, w, style.skin);
    canvas.Disc(at.headX, at.headY, at.headRadius, style.skin);
    const SAssetColour eye = Asset_Rgb(0x101010);
    const int eyeY = static_cast<int>(at.headY);
    if (at.blink) {
        canvas.Rect(static_cast<int>(at.headX + 1), eyeY, static_cast<int>(at.headX + 3 * s), eyeY, eye);
    } else {
        // Both eyes lie on the +x side of the head's centre, so the figure looks that way.
        canvas.Set(static_cast<int>(at.headX + 1), eyeY, eye);
        canvas.Set(static_cast<int>(at.headX + 1 + 2 * s), eyeY, eye);
    }
}

// The tests run in order, so "_attack" wins over the rest. A six-frame "spr_plate_helm" gives Run,
// while "spr_plate_helm_idle" gives Idle. The name must not be null.
EAssetPose Assets_PoseOf(const char* name, int frames)
{
    const std::string n = name;
    if (n.find("_attack") != std::string::npos)
        return EAssetPose::Attack;
    if (n.find("_run") != std::string::npos || n == "sprite32")
        return EAssetPose::Run;
    if (n.find("_idle") == std::string::npos && frames == 6)
        return EAssetPose::Run;
    return EAssetPose::Idle;
}
