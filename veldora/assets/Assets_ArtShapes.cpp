// Sprites whose pixels are also their collision shape (masks, arrows, the rainbow strip), the
// walls and the tile set.
#include <algorithm>
#include <cmath>

#include "Assets_Art.h"

namespace {

constexpr SAssetColour kMaskColour = Asset_Rgb(0x808080);

void FillAll(CAssetCanvas& canvas, SAssetColour c)
{
    canvas.Rect(0, 0, canvas.Width() - 1, canvas.Height() - 1, c);
}

// The arrow along +x: the shaft fills rows 15-16 from x 4 to 27; the sprite adds a head and
// fletching, the mask is the shaft alone.
void ArrowShaft(CAssetCanvas& canvas, SAssetColour c)
{
    canvas.Rect(4, 15, 27, 16, c);
}

void Arrow(CAssetCanvas& canvas)
{
    ArrowShaft(canvas, Asset_Rgb(0x9A6B3C));
    canvas.Rect(4, 15, 27, 15, Asset_Rgb(0xB8844F));
    for (int x = 24; x <= 30; ++x) {
        const int half = (30 - x) / 2;
        canvas.Rect(x, 15 - half, x, 16 + half, Asset_Rgb(x == 30 ? 0xF0F0F0 : 0xC8CCD4));
    }
    for (int i = 0; i < 5; ++i) {
        canvas.Set(4 + i, 14 - i / 2, Asset_Rgb(0xE04040));
        canvas.Set(4 + i, 17 + i / 2, Asset_Rgb(0xE04040));
        canvas.Set(5 + i, 14 - i / 2, Asset_Rgb(0xF2F2F2));
        canvas.Set(5 + i, 17 + i / 2, Asset_Rgb(0xF2F2F2));
    }
}

// Stone texture: a base colour scaled up and down by noise (dark stone stays dark).
void Stone(CAssetCanvas& canvas, int left, int top, int right, int bottom, uint32_t base, uint32_t seed, double spread)
{
    const SAssetColour c = Asset_Rgb(base);
    auto scaled = [](uint8_t v, double f) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double f = 1.0 + (Assets_Noise(x, y, seed) / 255.0 - 0.5) * spread;
            canvas.Set(x, y, SAssetColour{scaled(c.r, f), scaled(c.g, f), scaled(c.b, f), 255});
        }
    }
}

// Rows of bricks between `top` and `bottom`, offset every other row; `variant` changes the
// colour, the brick length, cracks and moss.
void Bricks(CAssetCanvas& canvas, int top, int bottom, int variant)
{
    static const uint32_t kBrickColours[] = {0x6E5A4A, 0x74665A, 0x5E5550, 0x7A5E46, 0x666A70, 0x6A5242, 0x72705E};
    const uint32_t base = kBrickColours[variant % 7];
    const int length = variant % 2 == 0 ? 12 : 16;
    Stone(canvas, 0, top, 31, bottom, base, 100 + variant, 0.25);
    const SAssetColour mortar = Asset_Rgb(0x2A2420);
    int row = 0;
    for (int y = top; y <= bottom; y += 6, ++row) {
        canvas.Rect(0, y, 31, y, mortar);
        for (int x = (row % 2) * (length / 2); x < 32; x += length)
            canvas.Rect(x, y, x, std::min(bottom, y + 5), mortar);
    }
    if (variant % 3 == 1) {  // a crack
        for (int i = 0; i < 8; ++i)
            canvas.Set(8 + variant % 5 + i / 2, top + 4 + i, Asset_Rgb(0x1E1A18));
    }
    if (variant % 4 == 2) {  // moss along the foot
        for (int x = 0; x < 32; ++x) {
            if (Assets_Noise(x, 0, 7 + variant) > 90)
                canvas.Rect(x, bottom - static_cast<int>(Assets_Noise(x, 1, variant) % 4), x, bottom,
                            Asset_Rgb(0x3E6A32));
        }
    }
}

// The top face of a wall: a lighter slab with an edge.
void Cap(CAssetCanvas& canvas, int top, int bottom, uint32_t seed)
{
    Stone(canvas, 0, top, 31, bottom, 0x8C8478, seed, 0.2);
    canvas.Rect(0, bottom, 31, bottom, Asset_Rgb(0x4A4440));
    canvas.Rect(0, top, 31, top, Asset_Rgb(0xA8A094));
}

void Wall(CAssetCanvas& canvas, int frame)
{
    Cap(canvas, 0, 15, 11);
    if (frame == 0)
        Stone(canvas, 0, 16, 31, 47, 0x3A3632, 12, 0.6);  // bare rock
    else
        Bricks(canvas, 16, 47, frame - 1);
}

// A low wall whose foot fills rows 14-17 of the cell (image rows 30-33): cap above, face below.
void ThinWall(CAssetCanvas& canvas, int frame)
{
    Cap(canvas, 14, 17, 21);
    if (frame == 0)
        Bricks(canvas, 18, 33, 3);
    else
        Stone(canvas, 0, 18, 31, 33, 0x3A3632, 22, 0.6);
}

}  // namespace

bool Assets_PaintShape(const std::string& name, int frame, CAssetCanvas& canvas)
{
    if (name == "mask_humanoid" || name == "mask_20x20" || name == "mask_strike" || name == "mask_wall1") {
        FillAll(canvas, kMaskColour);
    } else if (name == "mask_wall_thin") {
        canvas.Rect(0, 14, 31, 17, kMaskColour);
    } else if (name == "mask_48c") {
        canvas.Disc(24, 24, 24, kMaskColour);
    } else if (name == "mask_arrow") {
        ArrowShaft(canvas, kMaskColour);
    } else if (name == "spr_arrow") {
        Arrow(canvas);
    } else if (name == "hitbox_piercing_arrow") {
        FillAll(canvas, Asset_Rgb(0xFFFFFF));
    } else if (name == "spr_rainbow") {
        static const uint32_t kBands[] = {0xFF3030, 0xFF9020, 0xFFE030, 0x40E040,
                                          0x30A0FF, 0x5050F0, 0xB040F0, 0xB040F0};
        for (int y = 0; y < 16; ++y)
            canvas.Rect(0, y, 1, y, Asset_Rgb(kBands[y / 2]));
    } else if (name == "spr_wall1") {
        Wall(canvas, frame);
    } else if (name == "spr_wall_thin") {
        ThinWall(canvas, frame);
    } else {
        return false;
    }
    return true;
}

packgame::SPackImage Assets_PaintTileset()
{
    packgame::SPackImage image(320, 320);
    CAssetCanvas canvas(image);
    // Black rock everywhere the floor is not.
    Stone(canvas, 0, 0, 319, 319, 0x141212, 31, 0.8);
    static const uint32_t kFloors[] = {0x6A625A, 0x5E5A54, 0x6E6452, 0x5A5E60, 0x66605E, 0x726A5C};
    for (int tile = 0; tile < 6; ++tile) {
        const int left = tile * 32;
        Stone(canvas, left, 0, left + 31, 31, kFloors[tile], 40 + tile, 0.3);
        // Slab joints, a different layout on each tile.
        const SAssetColour joint = Asset_Shade(Asset_Rgb(kFloors[tile]), 0.6);
        const int split = 10 + 4 * (tile % 3);
        canvas.Rect(left, split, left + 31, split, joint);
        canvas.Rect(left + (tile % 2 == 0 ? 16 : 8), 0, left + (tile % 2 == 0 ? 16 : 8), split, joint);
        canvas.Rect(left + 20 - tile, split, left + 20 - tile, 31, joint);
        if (tile >= 4) {  // pebbles
            for (int i = 0; i < 5; ++i)
                canvas.Set(left + 3 + static_cast<int>(Assets_Noise(i, tile, 9) % 26),
                           3 + static_cast<int>(Assets_Noise(tile, i, 9) % 26), Asset_Rgb(0x8A8276));
        }
    }
    return image;
}
