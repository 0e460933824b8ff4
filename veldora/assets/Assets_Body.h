// The figure every humanoid sprite is drawn on, and where its parts stand in each frame, so that
// the helm, hair and armour overlays of the player land on the body of the same frame: the head
// and the torso keep their place in every frame, the arms and legs move.
#pragma once

#include "Assets_Canvas.h"

enum class EAssetPose { Idle, Run, Attack };

struct SAssetBodyStyle {
    SAssetColour skin;
    SAssetColour shirt;
    SAssetColour trousers;
    SAssetColour boots;
    double scale = 1.0;  // 1: head radius 4, feet to crown 20 pixels
    int limbWidth = 2;
    bool legs = true;
};

// A style from 0xRRGGBB colours.
SAssetBodyStyle Assets_BodyStyle(uint32_t skin, uint32_t shirt, uint32_t trousers, uint32_t boots, double scale = 1.0,
                                 int limbWidth = 2);

// Where the parts of a body stand, from its feet (the sprite's origin).
struct SAssetBodyFrame {
    double headX, headY, headRadius;
    int torsoLeft, torsoTop, torsoRight, torsoBottom;
    double legSwing;  // pixels the front leg moves forward
    double armSwing;  // pixels the front hand moves forward
    double reach;     // 0..1: how far an attacking arm is stretched towards +x
    bool blink;
};

SAssetBodyFrame Assets_BodyFrame(EAssetPose pose, int frame, int frames, int originX, int originY, double scale);
// Where the front hand is in a frame (what a monster holds, it holds there).
void Assets_FrontHand(const SAssetBodyFrame& at, double scale, double* x, double* y);
// Paints the body (limbs, torso, head with eyes) of the frame.
void Assets_PaintBody(CAssetCanvas& canvas, const SAssetBodyFrame& at, const SAssetBodyStyle& style, int originX,
                      int originY);
// The pose and frame count an overlay or body sprite is aligned to, from its name and frame count:
// "_run" and six-frame overlays to the run, "_attack" to the attack, the rest to the idle.
EAssetPose Assets_PoseOf(const char* name, int frames);
