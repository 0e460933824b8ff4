// The settings of veldora's 20 particle types, in the order they are made. A setting a row leaves
// out keeps the value of a new type.
#pragma once

#include "Veldora_Assets.h"

// Each row ties a global, which emitter calls read to get the particle type, to the look and
// motion of that type. The has flags and the two counts say which arrays hold settings. Where a
// flag is false or a count is 0 the array is only zeros, so test the flag or count before using
// the numbers. Rows are filled by position: a field added or moved here must be moved in the rows
// too, or neighbouring doubles shift without a compile error.
struct ParticleTypeRow {
    VGlobal::Id global;
    VSprite::Id sprite;
    // Used as 0 or 1. With randomFrame 1 a particle picks a random frame of its sprite and, since
    // the rows have animate 0, stays on it.
    double animate, stretch, randomFrame;
    // Shortest and longest life in steps. Equal ends fix it, as {10, 10} does for p_slam.
    double life[2];
    bool hasSpeed;
    // Pixels a step, with increase added each step: p_blood's {5, 8, -0.2, 0} has a drop that
    // began at 5 down to 1 after 20 steps.
    double speed[4];  // min, max, increase, wiggle
    bool hasDirection;
    // Degrees counter-clockwise from the right, so p_frostblitz's 45 to 135 is an upward fan.
    double direction[4];  // min, max, increase, wiggle
    bool hasOrientation;
    // With relative 1 the direction of travel is added to the angle: p_frostblitz's {0, 0, 0, 0,
    // 1} points the sprite the way it flies.
    double orientation[5];  // min, max, increase, wiggle, relative
    bool hasSize;
    // p_rainbow's {0.5, 0.5, 0.2, 0} starts at half size and reaches 0.5 + 15 * 0.2 = 3.5 after 15
    // steps, its shortest life.
    double size[4];  // min, max, increase, wiggle
    bool hasScale;
    double scale[2];
    int colourCount;  // 0 to 3 colours over the life
    // Entries past colourCount are 0, which would be black if used.
    double colours[3];
    int alphaCount;  // 1 to 3 alphas over the life
    // Blended evenly over the life: p_thunderstrike's {1, 0, 1} is invisible halfway through and
    // then returns.
    double alphas[3];
};

namespace ParticleColour {
// Packed as blue * 65536 + green * 256 + red: kOrange is 64 * 65536 + 160 * 256 + 255, so red 255,
// green 160, blue 64.
constexpr double kRed = 255, kGreen = 32768, kYellow = 65535, kOrange = 4235519, kFuchsia = 16711935, kPurple = 8388736,
                 kAqua = 16776960, kWhite = 16777215;
}

// clang-format off
inline constexpr ParticleTypeRow kParticleTypes[] = {
    {VGlobal::p_blood, VSprite::spr_blood, 0, 0, 1, {20, 30}, true, {5, 8, -0.2, 0}, true, {0, 359, 0, 0},
     true, {0, 359, 0, 0, 0}, false, {}, false, {}, 0, {}, 2, {0.8, 0}},
    {VGlobal::p_bone, VSprite::spr_bones, 0, 0, 1, {20, 30}, true, {5, 8, -0.2, 0}, true, {0, 359, 0, 0},
     true, {0, 359, 0, 0, 0}, false, {}, false, {}, 0, {}, 2, {0.8, 0}},
    {VGlobal::p_manadrop, VSprite::spr_manadrop, 0, 0, 0, {30, 35}, true, {0.2, 0.5, 0, 0}, true, {90, 90, 0, 0},
     false, {}, false, {}, true, {1, 1}, 0, {}, 3, {0.5, 0.9, 0}},
    {VGlobal::p_healthdrop, VSprite::spr_healthdrop, 0, 0, 0, {30, 35}, true, {0.2, 0.5, 0, 0}, true, {90, 90, 0, 0},
     false, {}, false, {}, true, {0.5, 0.5}, 0, {}, 3, {0.5, 0.9, 0}},
    {VGlobal::p_quality, VSprite::spr_q_beam, 0, 0, 0, {1, 1}, false, {}, false, {},
     false, {}, false, {}, false, {}, 0, {}, 1, {0.9}},
    {VGlobal::p_quality2, VSprite::spr_q_beam_2, 0, 0, 0, {1, 1}, false, {}, false, {},
     false, {}, false, {}, false, {}, 0, {}, 1, {0.9}},
    {VGlobal::p_explosion1, VSprite::spr_explosion_1, 0, 0, 1, {30, 60}, false, {}, true, {0, 359, 1, 0},
     true, {0, 359, 0, 0, 0}, false, {}, false, {}, 3, {ParticleColour::kYellow, ParticleColour::kOrange,
     ParticleColour::kRed}, 3, {0.5, 1, 0}},
    {VGlobal::p_explosion2, VSprite::spr_explosion_2, 0, 0, 1, {25, 30}, true, {2, 3, -0.1, 0}, true, {0, 359, 1, 0},
     true, {0, 359, 0, 0, 0}, false, {}, false, {}, 3, {ParticleColour::kYellow, ParticleColour::kOrange,
     ParticleColour::kRed}, 3, {0.5, 1, 0}},
    {VGlobal::p_shieldtoss, VSprite::spr_shield_toss, 0, 0, 1, {20, 30}, false, {}, false, {},
     true, {0, 359, 1, 0, 1}, false, {}, false, {}, 1, {ParticleColour::kRed}, 2, {0.5, 0}},
    {VGlobal::p_whirlwind, VSprite::spr_whirlwind, 0, 0, 0, {10, 10}, false, {}, true, {-90, 0, 0, 0},
     true, {0, 359, 0, 0, 1}, false, {}, true, {2, 2}, 2, {ParticleColour::kWhite, ParticleColour::kRed},
     2, {1, 0.5}},
    {VGlobal::p_thunderstrike, VSprite::spr_thunderstrike, 0, 0, 0, {5, 5}, false, {}, false, {},
     true, {-15, 15, 0, 0, 0}, false, {}, false, {}, 2, {ParticleColour::kWhite, ParticleColour::kAqua},
     3, {1, 0, 1}},
    {VGlobal::p_slam, VSprite::spr_slam2, 0, 0, 0, {10, 10}, false, {}, false, {},
     false, {}, false, {}, true, {2, 2}, 2, {ParticleColour::kWhite, ParticleColour::kOrange}, 3, {1, 0, 1}},
    {VGlobal::p_slam2, VSprite::spr_slam, 0, 0, 1, {60, 60}, false, {}, false, {},
     false, {}, false, {}, true, {1, 1}, 2, {ParticleColour::kWhite, ParticleColour::kOrange}, 3, {1, 1, 0}},
    {VGlobal::p_volley, VSprite::spr_arrow, 0, 0, 1, {10, 10}, false, {}, false, {},
     true, {0, 359, 0, 0, 1}, false, {}, false, {}, 1, {ParticleColour::kGreen}, 2, {0.5, 0}},
    {VGlobal::p_piercing, VSprite::spr_wind_effect1, 0, 0, 1, {20, 30}, true, {0.2, 1, -0.1, 0}, true, {0, 359, 0, 0},
     true, {0, 359, 1, 0, 1}, false, {}, false, {}, 0, {}, 2, {0.5, 0}},
    {VGlobal::p_frostblitz, VSprite::spr_icicle, 0, 0, 1, {10, 10}, true, {5, 8, -0.2, 0}, true, {45, 135, 0, 0},
     true, {0, 0, 0, 0, 1}, false, {}, false, {}, 2, {ParticleColour::kWhite, ParticleColour::kAqua}, 2, {0.5, 0}},
    {VGlobal::p_magicmissile1, VSprite::spr_magic_missile_hit, 0, 0, 1, {30, 60}, false, {}, true, {0, 359, 1, 0},
     true, {0, 359, 0, 0, 0}, false, {}, false, {}, 3, {ParticleColour::kAqua, ParticleColour::kFuchsia,
     ParticleColour::kPurple}, 3, {0.5, 1, 0}},
    {VGlobal::p_magicmissile2, VSprite::spr_magic_missile, 0, 0, 1, {10, 10}, false, {}, false, {},
     true, {0, 359, 0, 0, 1}, false, {}, false, {}, 1, {ParticleColour::kFuchsia}, 2, {0.5, 0}},
    {VGlobal::p_rainbow, VSprite::spr_rainbow_hit, 0, 0, 1, {15, 30}, false, {}, false, {},
     true, {0, 359, 1, 0, 1}, true, {0.5, 0.5, 0.2, 0}, false, {}, 0, {}, 2, {0.5, 0}},
    {VGlobal::p_rainbow2, VSprite::spr_rainbow_hit_wall, 0, 0, 1, {15, 30}, false, {}, false, {},
     false, {}, true, {0.5, 0.5, 0.2, 0}, false, {}, 0, {}, 2, {0.5, 0}},
};
// clang-format on
