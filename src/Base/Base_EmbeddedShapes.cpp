/*
 * Computes the alpha of each pixel from formulas on its distance and angle from the image centre.
 * EmbeddedShapes_RawBlock walks the pixels row by row and asks EmbeddedShapes_Alpha, which checks
 * the range, moves the origin to the centre and lets ShapeAlpha choose the formula. The shapes are
 * mostly combined from Fade, Gauss and Ray, taking the maximum to join parts and multiplying to
 * cut them off. Nothing is kept between calls.
 */
#include "Base/Base_EmbeddedShapes.h"
#include "Support/Support_Angle.h"

#include <algorithm>
#include <cmath>

namespace {

// This is 32, the border between pixels 31 and 32, so with the half-pixel shift the offsets run
// evenly from -31.5 to 31.5.
constexpr float kCentre = kEmbeddedShapeSide / 2.0f;

// 1 at or below `inner`, 0 at or beyond `outer`, a smooth ramp between.
float Fade(float d, float inner, float outer)
{
    if (d <= inner)
        return 1.0f;
    if (d >= outer)
        return 0.0f;
    const float t = (d - inner) / (outer - inner);
    // The curve is flat at both ends, so no visible edge appears there: t = 0.25 gives about 0.84
    // and t = 0.5 gives 0.5.
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

float Gauss(float d, float width)
{
    // Falls to about 0.37 at d = width and ignores the sign of d, which Ray and the soft ring rely
    // on.
    return std::exp(-(d / width) * (d / width));
}

// A ray of the given half-width along the direction `angle`, fading out by `length`.
float Ray(float dx, float dy, float angle, float halfWidth, float length)
{
    const float along = dx * std::cos(angle) + dy * std::sin(angle);
    const float across = -dx * std::sin(angle) + dy * std::cos(angle);
    // Because `along` is taken without its sign, one ray runs both ways from the centre, so two of
    // them make a cross.
    return Gauss(across, halfWidth) * std::max(0.0f, 1.0f - std::fabs(along) / length);
}

float Star(float d, float angle)
{
    // Five points: the edge swings between 11 and 30 pixels from the centre.
    const float point = std::pow(std::fabs(std::cos(2.5f * (angle + kPi / 2.0f))), 4.0f);
    // At a tip the star is solid to 28 and gone by 30; between tips it is solid to 10 and gone by
    // 12. The cosine repeats every 72 degrees, so the outline also closes where atan2 jumps from
    // pi to -pi.
    return Fade(d, 10.0f + 18.0f * point, 12.0f + 18.0f * point);
}

float Flare(float dx, float dy, float d)
{
    const float glow = Gauss(d, 7.0f);
    const float rays = std::max(Ray(dx, dy, 0.0f, 1.3f, 30.0f), Ray(dx, dy, kPi / 2.0f, 1.3f, 30.0f));
    // Gauss never reaches zero by itself, so this fade clears the glow before the image's edge.
    return std::max(glow, rays * 0.9f) * Fade(d, 28.0f, 31.0f);
}

float Spark(float dx, float dy, float d)
{
    float rays = 0.0f;
    // Even steps give the long rays along the axes, odd steps the shorter, thinner diagonals.
    for (int32_t i = 0; i < 4; ++i)
        rays = std::max(rays, Ray(dx, dy, static_cast<float>(i) * kPi / 4.0f, i % 2 == 0 ? 1.0f : 0.7f,
                                  i % 2 == 0 ? 28.0f : 16.0f));
    return std::max(Gauss(d, 3.5f), rays) * Fade(d, 26.0f, 29.0f);
}

float Explosion(float d, float angle)
{
    // The edge stays between 17 and 29 pixels. Whole multiples of the angle keep it free of a seam
    // where atan2 jumps.
    const float edge = 23.0f + 4.0f * std::sin(5.0f * angle) + 2.0f * std::sin(11.0f * angle + 1.0f);
    const float body = Fade(d, edge - 12.0f, edge);
    // Brighter lumps inside the body.
    const float lumps = 0.85f + 0.15f * std::sin(0.7f * d + 3.0f * angle);
    // Near the centre the angle changes sharply between neighbouring pixels, so the lumps are left
    // out there.
    return d < 6.0f ? body : body * lumps;
}

float Cloud(float dx, float dy)
{
    struct Puff {
        float x, y, r;
    };
    static constexpr Puff kPuffs[] = {{0, 0, 15}, {-12, 4, 11}, {12, 3, 11}, {-4, -8, 10}, {7, -7, 9}};
    float sum = 0.0f;
    for (const Puff& p : kPuffs) {
        const float q = std::hypot(dx - p.x, dy - p.y) / p.r;
        // Each puff adds 1 at its middle and nothing from its radius on; overlaps add up and are
        // capped below.
        sum += std::max(0.0f, 1.0f - q * q);
    }
    return std::min(1.0f, sum);
}

float Smoke(float d, float angle)
{
    // The distance term twists the four lobes into a spiral. The factor reaches 1.12, hence the
    // cap at 1.
    const float wisps = 1.0f + 0.12f * std::sin(4.0f * angle + 0.2f * d);
    return std::min(1.0f, Gauss(d, 13.0f) * wisps) * Fade(d, 28.0f, 31.0f);
}

float Snow(float dx, float dy, float d)
{
    float arms = 0.0f;
    // Three rays give six arms, since each runs both ways; the branches need six steps, one for
    // each arm.
    for (int32_t i = 0; i < 3; ++i)
        arms = std::max(arms, Ray(dx, dy, static_cast<float>(i) * kPi / 3.0f, 1.4f, 27.0f));
    // Short branches across each arm, two thirds of the way out.
    float branches = 0.0f;
    for (int32_t i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kPi / 3.0f;
        const float bx = dx - 17.0f * std::cos(a);
        const float by = dy - 17.0f * std::sin(a);
        branches = std::max(branches,
                            std::max(Ray(bx, by, a + kPi / 3.0f, 1.1f, 7.0f), Ray(bx, by, a - kPi / 3.0f, 1.1f, 7.0f)));
    }
    return std::max({Fade(d, 4.0f, 5.5f), arms, branches});
}

float ShapeAlpha(int32_t shape, float dx, float dy)
{
    const float d = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);
    switch (shape) {
    case 0:  // pixel
        return Fade(d, 2.5f, 3.5f);
    case 1:  // disk
        return Fade(d, 30.0f, 31.5f);
    case 2:  // square: the whole image
        return 1.0f;
    case 3:  // line: a horizontal bar
        return Fade(std::fabs(dx), 30.0f, 31.5f) * Fade(std::fabs(dy), 1.6f, 3.0f);
    case 4:
        return Star(d, angle);
    case 5:  // circle: a thin ring at the edge
        // The second factor hollows out the disk, leaving it solid from 26.5 to 30.5.
        return Fade(d, 30.5f, 31.5f) * (1.0f - Fade(d, 24.0f, 26.5f));
    case 6:  // ring: a soft ring
        return Gauss(d - 24.0f, 3.5f) * Fade(d, 29.0f, 31.5f);
    case 7:  // sphere
        return std::clamp(1.0f - (d / 31.0f) * (d / 31.0f), 0.0f, 1.0f);
    case 8:
        return Flare(dx, dy, d);
    case 9:
        return Spark(dx, dy, d);
    case 10:
        return Explosion(d, angle);
    case 11:
        return Cloud(dx, dy);
    case 12:
        return Smoke(d, angle);
    case 13:
        return Snow(dx, dy, d);
    default:
        return 0.0f;
    }
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

uint8_t EmbeddedShapes_Alpha(int32_t shape, int32_t x, int32_t y)
{
    if (shape < 0 || shape >= kEmbeddedShapeCount || x < 0 || y < 0 || x >= kEmbeddedShapeSide ||
        y >= kEmbeddedShapeSide)
        return 0;
    // Distances are measured from the pixel's centre.
    const float a = ShapeAlpha(shape, static_cast<float>(x) + 0.5f - kCentre, static_cast<float>(y) + 0.5f - kCentre);
    // Clamping keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

std::vector<uint8_t> EmbeddedShapes_RawBlock(int32_t shape)
{
    std::vector<uint8_t> block;
    block.reserve(16 + static_cast<size_t>(kEmbeddedShapeSide) * kEmbeddedShapeSide * 4);
    block.insert(block.end(), {'R', 'A', 'W', ' '});
    PutU32(block, kEmbeddedShapeSide);
    PutU32(block, kEmbeddedShapeSide);
    PutU32(block, 0);
    for (int32_t y = 0; y < kEmbeddedShapeSide; ++y) {
        for (int32_t x = 0; x < kEmbeddedShapeSide; ++x)
            block.insert(block.end(), {255, 255, 255, EmbeddedShapes_Alpha(shape, x, y)});
    }
    return block;
}
