// Vector sprites: frames of placed items (shapes of triangle meshes with solid, gradient and bitmap
// fills, and bitmaps), read from the payload of a "SPRT" entry or a ".zks" file. Reading checks
// every count against the bytes left and every mesh index against its vertices; the textures of
// gradients and bitmaps are made from what is kept here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Mask.h"

enum VectorFillType : uint32_t { kFillSolid = 1, kFillGradient = 2, kFillBitmap = 3 };

struct VectorGradientStop {
    uint8_t ratio = 0;    // 0..255
    uint32_t colour = 0;  // ARGB
};

struct VectorFillStyle {
    uint32_t type = 0;          // VectorFillType; other values fill nothing
    uint32_t colour = 0;        // solid: ARGB
    uint32_t gradientKind = 0;  // 0 linear, 1 radial
    std::vector<VectorGradientStop> stops;
    uint32_t bitmapFlags = 0;              // 1 and 3 clamp, 0 and 2 repeat
    int32_t bitmapItem = -1;               // index of the bitmap item, -1 when none
    float matrix[6] = {1, 0, 0, 0, 1, 0};  // a, c, tx, b, d, ty
    int32_t texture = -1;                  // gradient: its texture slot (VectorSprite_CreateTextures)
};

// Indices are 16-bit and lie below their vertex counts (meshes that break this are dropped).
struct VectorMesh {
    int32_t fillStyle = -1;           // negative: no fill
    int32_t lineColour = -1;          // negative: no line
    std::vector<float> vertices;      // x, y pairs in pixels
    std::vector<uint16_t> edges;      // pairs
    std::vector<uint16_t> triangles;  // triples
    std::vector<float> lineVertices;  // x, y pairs in pixels
    std::vector<uint16_t> lineTriangles;
};

struct VectorSubShape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lineColours;  // ARGB
    std::vector<VectorMesh> meshes;
};

// Encoded image of a bitmap item; the blocks point into the payload.
struct VectorBitmap {
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* blocks[3] = {nullptr, nullptr, nullptr};  // A, B, C
    uint32_t lengths[3] = {0, 0, 0};
    int32_t texture = -1;  // slot of the decoded image (stretched to a power-of-two size), -1 when none
    int32_t decodedWidth = 0;
    int32_t decodedHeight = 0;
};

enum VectorItemKind : uint32_t { kItemShape = 1, kItemBitmap = 2 };

struct VectorItem {
    uint32_t kind = 0;  // VectorItemKind; other values are empty items
    uint32_t id = 0;
    std::vector<VectorSubShape> subShapes;
    VectorBitmap bitmap;
};

struct VectorInstance {
    int32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;                   // above 0: a clip shape masking the instances up to that depth
    float colourMultiply[4] = {1, 1, 1, 1};  // red, green, blue, alpha
    float colourAdd[4] = {0, 0, 0, 0};
    float bounds[4] = {0, 0, 0, 0};
    float matrix[6] = {1, 0, 0, 0, 1, 0};  // a, c, tx, b, d, ty; tx and ty in pixels
};

struct VectorFrame {
    float bounds[4] = {0, 0, 0, 0};         // left, right, top, bottom in pixels
    std::vector<VectorInstance> instances;  // present ones only
};

// Texture slots a vector sprite made; freed with it (move-only).
class CVectorTextureSlots {
public:
    CVectorTextureSlots() = default;
    CVectorTextureSlots(CVectorTextureSlots&& other) noexcept;
    CVectorTextureSlots& operator=(CVectorTextureSlots&& other) noexcept;
    CVectorTextureSlots(const CVectorTextureSlots&) = delete;
    CVectorTextureSlots& operator=(const CVectorTextureSlots&) = delete;
    ~CVectorTextureSlots();

    void Add(int32_t slot);
    void FreeAll();
    size_t Count() const { return m_slots.size(); }

private:
    std::vector<int32_t> m_slots;
};

struct CVectorSprite {
    const uint8_t* jpegTables = nullptr;  // shared tables of format-0 bitmaps
    uint32_t jpegTablesLength = 0;
    std::vector<VectorItem> items;
    uint32_t frameCount = 0;
    float bounds[4] = {0, 0, 0, 0};  // left, right, top, bottom in pixels
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    std::vector<VectorFrame> frames;
    std::vector<SpriteMask> masks;  // maskWidth x maskHeight each
    CVectorTextureSlots textures;   // every slot named by a fill or a bitmap item
};

// Bounds (left, right, top, bottom in pixels) truncated towards zero into a rectangle, held inside
// the int32 range (NaN gives 0).
IntRect VectorSprite_BoundsRect(const float bounds[4]);

// Reads a vector payload of `length` bytes. False with a short reason for damaged data; `out` is
// then incomplete.
bool VectorSprite_Parse(const uint8_t* data, size_t length, CVectorSprite* out, const char** reason);

// The gradient's colour at a ratio (clamped to 0..255): the first stop's colour below it, the
// last's above, channels interpolated between neighbours with weights out of 256.
uint32_t VectorGradient_ColourAt(const VectorFillStyle& gradient, int32_t ratio);
// Texels of a gradient's texture: 256 x 1 for a linear one (texel i at ratio i), 64 x 64 for a
// radial one (ratio = distance from (31, 31) / 31 x 255).
std::vector<uint32_t> VectorGradient_Texels(const VectorFillStyle& gradient, int32_t* width, int32_t* height);
// ARGB pixels of a palette (5, 8) or raw (6, 7, 9) bitmap; false when a block is too short, an
// index lies outside the palette, or the format is another one.
bool VectorBitmap_DecodePixels(const VectorBitmap& bitmap, std::vector<uint32_t>* pixels);
// ARGB pixels of a bitmap item of any format (JPEG 0-2, PNG 3, GIF 4, palette and raw 5-9); the
// size is the decoded image's. False for an unknown format or bytes that do not decode.
bool VectorBitmap_Decode(const CVectorSprite& sprite, const VectorBitmap& bitmap, std::vector<uint32_t>* pixels,
                         int32_t* width, int32_t* height);
// Makes the texture of every gradient fill and every bitmap item that decodes (the slots are kept
// in `textures`); items that do not decode keep texture -1.
void VectorSprite_CreateTextures(CVectorSprite* sprite);
