// A sprite: equally sized frames with an origin, a bounding box, flags and optional collision
// masks. Data-file sprites draw through texture-page entries that point into the loaded game
// data; the sprite table (Sprite_Table.h) owns every sprite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Graphics/Graphics_ContentGeneration.h"

class CBitmap32;
class CImageReader;
class CStream;
class IBitmapLoader;
class TBitmap;
struct CVectorSprite;
class CSkeletonSprite;
struct SkeletonRegionSource;
struct IntRect;
struct TexturePageEntry;
enum class ImageFormat;

class CSprite {
public:
    static constexpr int32_t kKindBitmap = 0;
    static constexpr int32_t kKindVector = 1;
    static constexpr int32_t kKindSkeleton = 2;
    // Frame count of a skeleton sprite.
    static constexpr int32_t kSkeletonFrames = 2147483647;
    // The largest side of a run-time frame: a frame must fit one texture (and a page entry's 16-bit
    // fields).
    static constexpr int32_t kLargestFrame = 4096;

    enum BboxMode : int32_t { kBboxAutomatic = 0, kBboxFullImage = 1, kBboxManual = 2 };

    int32_t bboxMode = kBboxAutomatic;
    int32_t bboxLeft = 0;  // bounding box in sprite pixels, inclusive
    int32_t bboxTop = 0;
    int32_t bboxRight = 0;
    int32_t bboxBottom = 0;
    int32_t frameCount = 0;  // kSkeletonFrames for a skeleton sprite
    int32_t width = 1;
    int32_t height = 1;
    int32_t xOrigin = 0;
    int32_t yOrigin = 0;
    int32_t boundingRadius = 0;  // largest distance from the origin to a frame corner
    uint8_t precise = 1;         // 1: precise (mask) collision wanted
    uint8_t transparent = 1;
    uint8_t smooth = 0;
    uint8_t preload = 1;
    int32_t kind = kKindBitmap;
    // Renewed when the content is replaced; a web load fills only the content it was started for.
    CContentGeneration generation;
    uint8_t fromDataFile = 0;  // the vector payload came from the data file
    // One per frame (null: none): into the loaded game data (never freed here), or into
    // localEntries when the sprite owns its entries.
    std::vector<TexturePageEntry*> pageEntries;
    // Run-time frames: one bitmap each, its texture slot (-1: none) and its own page entry.
    std::vector<std::unique_ptr<CBitmap32>> frameBitmaps;
    std::vector<int32_t> textureSlots;
    std::vector<TexturePageEntry> localEntries;
    CSkeletonSprite* skeleton = nullptr;
    std::unique_ptr<CVectorSprite> vectorData;  // items and frames of a vector sprite
    const char* name = nullptr;                 // owned by the sprite table
    int32_t index = 0;

    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Frees what the sprite holds and restores the empty state (name and index stay).
    void Clear();
    // Fills the sprite from the "SPRT" entry at image offset `entry`, which must lie inside the
    // chunk [first, end). False, with a failure line from the reader, for a damaged entry.
    bool LoadFromChunk(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end);
    // The skeleton payload of an entry (Sprite_Skeleton.cpp): false for lengths or a page size the
    // entry cannot hold; texts that do not read leave a skeleton sprite that draws nothing.
    bool LoadSkeletonPayload(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end);
    // A skeleton from "<base>.json", "<base>.atlas" and its pages beside `path`; false, the sprite
    // unchanged, when they do not load.
    bool LoadSkeletonFile(const char* path);
    // The texture region of a bitmap frame (0 to frameCount - 1) for a skeleton attachment made
    // from it, the attachment sized as the sprite; false for another frame, a sprite of another
    // kind or a frame without a page entry on a texture.
    bool GetSkeletonRegion(int32_t frame, SkeletonRegionSource* out) const;
    // Makes this a vector sprite of the given items, frames and masks; the origin is used unless
    // the sprite came from the data file and is not precise (it then keeps its entry's box and
    // origin).
    void TakeVectorData(std::unique_ptr<CVectorSprite> data, int32_t xorigin, int32_t yorigin);
    // Copies a bitmap source (vector and skeleton sources leave this sprite unchanged): size,
    // box, flags, origin, frames (sharing data-file page entries) and masks.
    void Copy(const CSprite& source);

    // Whether the frames are data-file page entries (no frame bitmaps to rebuild them from).
    bool UsesDataFileEntries() const { return !pageEntries.empty() && localEntries.empty(); }
    // Frees the texture slots of the run-time frames (ids become -1).
    void FreeTextures();
    // One texture slot per frame bitmap, unless the frames are data-file page entries.
    void InitTexture();
    // One own page entry per frame bitmap (the whole bitmap on its slot), unless the frames are
    // data-file page entries.
    void InitLocalTPE();
    // sprite_get_texture: -1 for a vector or skeleton sprite or one without frames; the handle of
    // a data-file frame's page entry; else the frame's texture slot id.
    int64_t GetTexture(int32_t frame) const;
    // Rebuilds the frame bitmaps from the page textures; false (frames unchanged) when a read fails,
    // there are no page entries or the frame size is too large for a bitmap.
    bool ExtractFrames();
    // Fills the sprite from its stream form: tag 542 (size, box, flags, origin, frame bitmaps; masks
    // made from the frames) or tag 800 (origin, frame bitmaps, then one mask per frame or one for
    // all). Clears first; false, leaving the sprite empty, for another tag, a damaged record or a
    // frame side beyond kLargestFrame.
    bool LoadFromStream(CStream* stream);
    // Reads one mask record (tag 800, width, height, four unused ints, width x height int32 bools)
    // into mask `index` (MaskCount() appends); false, masks unchanged, for another tag, a size other
    // than the sprite's, a record cut short or an index beyond the masks.
    bool LoadMaskFromStream(int32_t index, CStream* stream);

    // Run-time creation (each clears first and rebuilds textures, entries, box and masks).
    // `frames` cuts a strip into that many frames (at least 1); keepAlpha keeps the image's alpha.
    bool LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise, bool transparent,
                        bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    bool LoadStrip(const IBitmapLoader& loader, bool transparent, bool smooth, int32_t frames, bool keepAlpha);
    // Whether an image of imageWidth x imageHeight cut into `frames` (fewer than 1 count as 1) makes
    // frames of 1 to kLargestFrame pixels a side; when not, says so on the debug console.
    static bool StripFits(int32_t imageWidth, int32_t imageHeight, int32_t frames);
    // Encoded bytes decoded as `format` (PNG, JPEG or GIF); false when they do not decode. An image
    // whose header declares frames that do not fit (StripFits) is refused before it is decoded.
    bool LoadEncoded(ImageFormat format, const void* bytes, size_t length, int32_t frames, bool precise,
                     bool transparent, bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // LoadEncoded as PNG.
    bool LoadPNG(const void* bytes, size_t length, int32_t frames, bool precise, bool transparent, bool smooth,
                 int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // A file from the save folder, else the program's folder: PNG, JPEG or GIF, told by its first
    // bytes.
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                      int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // One frame from a platform bitmap (the screen or a surface).
    bool CreateFromBitmap(TBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload, int32_t xorigin,
                          int32_t yorigin, bool keepAlpha);

    // Appends a frame made from a platform bitmap, resized to the sprite's size (a sprite without
    // frames takes the bitmap's); false for a sprite whose frames are data-file page entries.
    bool AddFromBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    // Appends copies of the source's frame bitmaps resized to this sprite's size; both sprites must
    // hold frame bitmaps (a run-time error otherwise, nothing changed).
    void Merge(const CSprite& source);
    // Frame i takes its alpha from the source's frame i modulo its frame count; both sprites must
    // hold frame bitmaps (a run-time error otherwise, nothing changed).
    void SetAlphaFromSprite(const CSprite& source);

    // A frame number taken modulo `count` (above 0), a negative remainder made positive.
    static int32_t WrapFrame(int32_t frame, int32_t count)
    {
        const int32_t r = frame % count;
        return r < 0 ? r + count : r;
    }
    // Page entry of a frame taken modulo the frame count (negative made positive); nullptr for a
    // sprite without frames or entries, or a vector or skeleton sprite.
    TexturePageEntry* GetPageEntry(int32_t frame) const;
    // (left, top, right, bottom) of a frame's image inside the frame; all zero out of range or
    // without a page entry.
    IntRect GetFrameBounds(int32_t frame) const;

    // Masks: each is width x height bytes, row-major, 1 = solid; frame f uses mask f modulo the
    // mask count.
    bool HasMasks() const { return !m_masks.empty(); }
    int32_t MaskCount() const { return static_cast<int32_t>(m_masks.size()); }
    // The mask of a frame; nullptr without masks.
    const uint8_t* FrameMask(int32_t frame) const;
    // Takes the masks; false (masks unchanged) when one of them is not width x height bytes.
    bool SetMasks(std::vector<std::vector<uint8_t>>&& masks);
    void FreeMasks();
    // Rebuilds the masks from the run-time frames; a sprite without run-time frames (its frames are
    // data-file page entries) keeps the masks it loaded, which cannot be made again.
    void CreateMask();
    // sprite_collision_mask: nothing for vector and skeleton sprites; frees the masks; a sprite
    // whose frames are data-file page entries then keeps none (its tests see the whole frame).
    void SetCollisionMask(bool separate, int32_t mode, const IntRect& box, int32_t maskKind, uint32_t tolerance);

    // Box and bounding radius.
    void ComputeBoundingRadius();
    void ComputeBoundingBox();
    void SetBboxMode(int32_t mode);
    // Stored only in manual mode.
    void SetBbox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetPrecise(bool on);

    // Precise tests against the frame's mask. The point, rectangle, ellipse and line tests are true
    // at once without masks and false without frames; angles are in degrees; a scale of 0 makes
    // nothing solid.
    bool CollisionPoint(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                        float angle, int32_t px, int32_t py);
    bool CollisionRectangle(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                            float angle, const IntRect* rectangle);
    bool CollisionEllipse(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, const IntRect* rectangle);
    bool CollisionLine(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale, float angle,
                       int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // True when some room pixel of the two boxes' overlap is solid in both sprites.
    bool CollisionSprite(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                         float angle, CSprite* other, int32_t otherFrame, const IntRect* otherBox, int32_t otherX,
                         int32_t otherY, float otherXscale, float otherYscale, float otherAngle);

    // Drawing: the frame is taken modulo the frame count; angles in degrees; colours 0x00BBGGRR.
    // Draw and DrawExt skip a frame wholly outside the view being drawn (see Sprite_Draw.h).
    void Draw(int32_t frame, float x, float y);
    void DrawExt(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                 float alpha);
    void DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                     float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t colour4,
                     float alpha);
    // False without page entries.
    bool DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left,
                   float top, float width, float height, uint32_t colour, float alpha);
    // Vector frames: solid fills (with each instance's colour transform), gradient and bitmap fills
    // and lines; clip instances mask the instances up to their clip depth through the stencil
    // buffer. The stencil, colour-write and depth-write states and stage 0's addressing are as
    // before afterwards.
    void DrawVector(int32_t frame, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha);
    // The frame repeated over the area in both directions; nothing for a scale of 0.
    void DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, float left, float top,
                         float width, float height, uint32_t colour, float alpha);

private:
    // The rectangle and ellipse tests: a solid mask pixel inside the rectangle (and its ellipse).
    bool AnySolidIn(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale, float angle,
                    const IntRect* rectangle, bool ellipse);
    // Frees own page entries (their handles too).
    void FreeLocalEntries();
    // Sets origin, box mode, flags and rebuilds after the frame bitmaps were made.
    void FinishRunTimeFrames(bool precise, int32_t xorigin, int32_t yorigin);
    // The frame count from the frame bitmaps, then their textures, own page entries, box and masks.
    void RebuildFromFrames();
    // "Error attempting to draw sprite %s" when a drawer refused the frame.
    void ReportDrawError() const;

    std::vector<std::vector<uint8_t>> m_masks;
};
