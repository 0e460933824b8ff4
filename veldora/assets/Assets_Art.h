// The procedural pixel art of every sprite and of the tile set. Each family of sprites has its own
// painter file; Assets_PaintSprite picks the painter by the sprite's name. Frames are painted at
// the sprite's size with its origin where the list puts it: feet of bodies at the origin, weapons
// pointing along +x with the grip at the origin, walls with their cap above the cell.
#pragma once

#include <cstdint>
#include <string>

#include "Assets_Canvas.h"
#include "Veldora_Assets.h"

// Paints frame `frame` of `sprite` onto `image` (made clear, of the sprite's size). False when no
// painter knows the sprite: a sprite added to the list needs its art.
bool Assets_PaintSprite(const VeldoraSpriteInfo& sprite, int frame, packgame::SPackImage& image);
// The tile set: 320 x 320, 32 x 32 tiles; the top row holds the six floor tiles.
packgame::SPackImage Assets_PaintTileset();

// The painters of each family answer false for a sprite that is not theirs.
bool Assets_PaintActor(const VeldoraSpriteInfo& sprite, int frame, CAssetCanvas& canvas);
bool Assets_PaintGear(const VeldoraSpriteInfo& sprite, int frame, CAssetCanvas& canvas);
bool Assets_PaintWeapon(const std::string& name, CAssetCanvas& canvas, int originX, int originY);
bool Assets_PaintEffect(const std::string& name, int frame, CAssetCanvas& canvas, int originX, int originY);
bool Assets_PaintItem(const std::string& name, int frame, CAssetCanvas& canvas, int originX, int originY);
bool Assets_PaintShape(const std::string& name, int frame, CAssetCanvas& canvas);

// Small deterministic noise for texture: a hash of the position and a seed, 0..255.
uint32_t Assets_Noise(int x, int y, uint32_t seed);
