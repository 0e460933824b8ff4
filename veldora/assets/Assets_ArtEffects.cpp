// Effect sprites: white or bright on transparent, since the particle types tint them additively;
// and the blood and bone bits an actor sheds when hit.
#include <algorithm>
#include <cmath>

#include "Assets_Art.h"

namespace {

constexpr SAssetColour kWhite = Asset_Rgb(0xFFFFFF);

// The clamp lets callers fade by frame without checking the range: 255 - 30 * 9 is -15, which the
// cast alone would turn into a nearly solid 241.
SAssetColour White(int alpha)
{
    return Asset_Rgb(0xFFFFFF, static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

// Rays from a centre, `count` of them, `length` long.
void Star(CAssetCanvas& canvas, double cx, double cy, int count, double length, double turn)
{
    // Rays are spread evenly from the angle turn, thick and thin in alternation. The disc
    // afterwards covers the place where they meet.
    for (int i = 0; i < count; ++i) {
        const double a = turn + 2 * M_PI * i / count;
        canvas.ThickLine(cx, cy, cx + std::cos(a) * length, cy + std::sin(a) * length, i % 2 == 0 ? 2 : 1, White(230));
    }
    canvas.Disc(cx, cy, 3, kWhite);
}

// A jagged line from (x0, y0) to (x1, y1) with `kinks` sideways jumps of up to `jitter` pixels.
void Zigzag(CAssetCanvas& canvas, double x0, double y0, double x1, double y1, int kinks, double jitter, uint32_t seed,
            double width)
{
    double px = x0, py = y0;
    for (int i = 1; i <= kinks; ++i) {
        const double t = static_cast<double>(i) / kinks;
        // Maps the noise 0..255 to -jitter..jitter. The last point gets no offset, so the line
        // ends exactly at (x1, y1). The same seed gives the same shape.
        const double off = i == kinks ? 0 : (Assets_Noise(i, 0, seed) / 255.0 - 0.5) * 2 * jitter;
        const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        // Moves along the straight line by t and sideways along its unit normal. The division by
        // len means that start and end must differ.
        const double nx = x0 + dx * t - dy / len * off, ny = y0 + dy * t + dx / len * off;
        canvas.ThickLine(px, py, nx, ny, width, kWhite);
        px = nx;
        py = ny;
    }
}

// Places everything round the fixed point (10, 10), not the sprite's origin. The frame feeds the
// noise and adds a drop, so each frame is a different splash: 5 drops on frame 0, 7 on frame 2.
void Blood(CAssetCanvas& canvas, int frame)
{
    const SAssetColour red = Asset_Rgb(0xB01818), dark = Asset_Rgb(0x700C0C);
    canvas.Disc(10, 10, 2.5 + frame % 2, red);
    for (int i = 0; i < 5 + frame; ++i) {
        const double a = Assets_Noise(i, frame, 5) / 255.0 * 2 * M_PI;
        // The remainder gives 0 to 5, so drops land 3 to 8 pixels from the centre.
        const double d = 3 + Assets_Noise(frame, i, 6) % 6;
        canvas.Disc(10 + std::cos(a) * d, 10 + std::sin(a) * d, 0.8 + (i % 3) * 0.4, i % 2 ? red : dark);
    }
}

// A single still picture at fixed pixel positions, so it takes neither frame nor origin.
void Bones(CAssetCanvas& canvas)
{
    const SAssetColour bone = Asset_Rgb(0xE8E2CC);
    canvas.ThickLine(4, 12, 13, 7, 2, bone);
    canvas.Disc(4, 12, 1.6, bone);
    canvas.Disc(13, 7, 1.6, bone);
    canvas.ThickLine(9, 15, 15, 14, 1.5, bone);
    canvas.Disc(6, 5, 2, bone);
    canvas.Outline(Asset_Rgb(0x4A4236));
}

}  // namespace

// Effects are matched by their whole name, unlike the actors. An unknown name returns false before
// anything is painted, which lets the caller go on to the next family.
bool Assets_PaintEffect(const std::string& name, int frame, CAssetCanvas& canvas, int ox, int oy)
{
    const double cx = ox, cy = oy;
    if (name == "spr_frost_blitz") {
        // Ice spikes that grow out of the ground frame by frame.
        const double height = 8 + frame * 5;
        for (int i = -1; i <= 1; ++i) {
            const double h = height * (i == 0 ? 1.0 : 0.6);
            for (int y = 0; y < static_cast<int>(h); ++y) {
                // Each spike is 3 pixels to either side at the ground and narrows to a point. On
                // frame 2 the middle one is 18 high and the outer two 10.8.
                const double half = 3.0 * (1.0 - y / h);
                canvas.Rect(static_cast<int>(cx + i * 6 - half), oy - y, static_cast<int>(cx + i * 6 + half), oy - y,
                            Asset_Rgb(y % 5 == 0 ? 0xFFFFFF : 0xD8F4FF));
            }
        }
    } else if (name == "spr_explosion_1") {
        // Painted from the widest and faintest disc to the smallest and solid one, so the bright
        // core stays on top.
        canvas.Disc(cx, cy, 12 + frame * 2, White(110));
        canvas.Disc(cx, cy, 8 + frame * 2, White(200));
        canvas.Disc(cx, cy, 4 + frame, kWhite);
    } else if (name == "spr_explosion_2") {
        // The ring moves outwards as it fades: on frame 3 it spans 4.9 to 6.4 pixels at alpha 165.
        canvas.Ring(cx, cy, 1.0 + frame * 1.3, 2.5 + frame * 1.3, White(255 - frame * 30));
        if (frame < 2)
            canvas.Disc(cx, cy, 2, kWhite);
    } else if (name == "spr_wind_effect1") {
        // Three flattened arcs with radii 5, 9 and 13, fainter further out. Each frame turns them
        // by 0.8 radians.
        for (int i = 0; i < 3; ++i) {
            const double r = 5 + i * 4;
            for (double a = 0; a < M_PI * 1.2; a += 0.05) {
                const double t = a + frame * 0.8 + i;
                canvas.Blend(static_cast<int>(cx + std::cos(t) * r), static_cast<int>(cy + std::sin(t) * r * 0.6),
                             White(200 - i * 40));
            }
        }
    } else if (name == "spr_icicle") {
        // A shard along +x, longer each frame.
        const int length = 8 + frame * 3;
        for (int x = 0; x <= length; ++x) {
            // Whole-number division makes steps: at length 8 the half height runs 2, 1, 1, 1, 1,
            // 0, 0, 0, 0 towards the tip.
            const int half = (length - x) / 4;
            canvas.Rect(ox - length / 2 + x, oy - half, ox - length / 2 + x, oy + half,
                        Asset_Rgb(x % 3 == 0 ? 0xFFFFFF : 0xE0F8FF));
        }
    } else if (name == "spr_rainbow_hit") {
        Star(canvas, cx, cy, 8, 10, 0);
    } else if (name == "spr_rainbow_hit_wall") {
        Star(canvas, cx, cy, 6, 12, M_PI / 6);
        canvas.Rect(ox - 12, oy + 6, ox + 12, oy + 7, White(160));
    } else if (name == "spr_electric_line") {
        // Both ends lie at y 14.5, so pieces laid end to end meet.
        Zigzag(canvas, 0, 14.5, 10, 14.5, 4, 2.5, 9, 1.5);
    } else if (name == "spr_slam") {
        // The outer edge grows faster than the inner, so the ring thickens: 13 to 16 pixels on
        // frame 5.
        canvas.Ring(cx, cy, 2 + frame * 2.2, 4 + frame * 2.4, White(255 - frame * 25));
    } else if (name == "spr_slam2") {
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + frame * 0.3;
            // The frame is part of the seed, so the bolts change shape as they grow and turn.
            Zigzag(canvas, cx, cy, cx + std::cos(a) * (6 + frame * 4), cy + std::sin(a) * (6 + frame * 4), 3, 1.5,
                   i + frame, 1);
        }
    } else if (name == "spr_whirlwind") {
        // Two full turns outwards, the radius going from 2 to about 15.8 while alpha falls from
        // 255 to about 104. A quarter turn per frame brings it round after four.
        for (double t = 0; t < 4 * M_PI; t += 0.04) {
            const double r = 2 + t * 1.1;
            canvas.Blend(static_cast<int>(cx + std::cos(t + frame * M_PI / 2) * r),
                         static_cast<int>(cy + std::sin(t + frame * M_PI / 2) * r * 0.7),
                         White(static_cast<int>(255 - t * 12)));
        }
    } else if (name == "spr_thunderstrike") {
        // Both passes use the same seed and so follow the same path.
        Zigzag(canvas, cx + 4, 0, cx, cy, 7, 4, 17, 3);
        Zigzag(canvas, cx + 4, 0, cx, cy, 7, 4, 17, 1);
        canvas.Disc(cx, cy, 4, White(200));
    } else if (name == "spr_magic_missile") {
        // The tail runs back along -x, shrinking from radius 3.5 to 0.8 and fading from alpha 220
        // to 58.
        for (int i = 0; i < 10; ++i)
            canvas.Disc(cx - i * 1.2, cy, 3.5 - i * 0.3, White(220 - i * 18));
        canvas.Disc(cx + 1, cy, 4, kWhite);
    } else if (name == "spr_magic_missile_hit") {
        Star(canvas, cx, cy, 6 + frame * 2, 6 + frame * 4, frame * 0.4);
    } else if (name == "spr_q_beam" || name == "spr_q_beam_2") {
        const double half = name == "spr_q_beam" ? 6 : 3.5;
        for (int y = 0; y <= oy; ++y) {
            for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
                // Measured from the pixel's centre. Dividing by half + 1 keeps the rim faintly
                // visible: in the wide beam, alpha goes from 236 at cx to 18 at cx + 6.
                const double edge = 1.0 - std::fabs(x + 0.5 - cx) / (half + 1);
                canvas.Blend(x, y, White(static_cast<int>(255 * edge)));
            }
        }
        canvas.Disc(cx, cy, half + 2, White(220));
    } else if (name == "spr_blood") {
        Blood(canvas, frame);
    } else if (name == "spr_bones") {
        Bones(canvas);
    } else {
        return false;
    }
    return true;
}
