/*
 * Gives the image the sprite's size, then offers its canvas to the painters in turn until one
 * accepts the sprite; the noise hash serves painters that need repeatable variation.
 */
#include "Assets_Art.h"

bool Assets_PaintSprite(const VeldoraSpriteInfo& sprite, int frame, packgame::SPackImage& image)
{
    image = packgame::SPackImage(sprite.width, sprite.height);
    CAssetCanvas canvas(image);
    const std::string name = sprite.name;
    const int ox = sprite.originX;
    const int oy = sprite.originY;
    return Assets_PaintShape(name, frame, canvas) || Assets_PaintActor(sprite, frame, canvas) ||
           Assets_PaintGear(sprite, frame, canvas) || Assets_PaintWeapon(name, canvas, ox, oy) ||
           Assets_PaintEffect(name, frame, canvas, ox, oy) || Assets_PaintItem(name, frame, canvas, ox, oy);
}

uint32_t Assets_Noise(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative positions and overflow are well defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}
