// The skeleton of a skeleton sprite (kind 2): its atlas with the page textures it made, and its
// data. Drawing poses a state: the instance's own when the instance draws its sprite, else a
// temporary one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Sprite/Skeleton/Skeleton_Atlas.h"
#include "Sprite/Skeleton/Skeleton_Data.h"

class CSkeletonBounds;
class CSkeletonPose;

// An embedded atlas page: a PNG image and the page's size.
struct SkeletonPageImage {
    const uint8_t* png = nullptr;
    size_t length = 0;
    int32_t width = 0, height = 0;
};

class CSkeletonSprite {
public:
    CSkeletonAtlas atlas;
    CSkeletonData data;
    // Different for every skeleton made in the process: a state made for a skeleton since freed
    // is told from one of a new skeleton at the same address.
    const uint64_t serial;

    CSkeletonSprite();
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // Reads the atlas and JSON texts; the first page's texture is made from `page` when given,
    // every page's otherwise from the file the page names in `folder`. A page file whose PNG header
    // declares a side beyond CSprite::kLargestFrame is refused before it is decoded, with a line,
    // and like a page that does not decode is left without a texture. Writes the atlas's first
    // region and page, then "Default skin name: %s" or "Error: %s" to the debug console; false
    // when the texts do not read.
    bool Load(const char* json, size_t jsonLength, const char* atlasText, size_t atlasLength,
              const SkeletonPageImage* page, const std::string& folder);
    // "<folder><base>.json" and "<folder><base>.atlas" of a path "<folder><base>.json", each from
    // the save folder first, then the program's folder.
    bool LoadFromFile(const char* path);
    bool IsLoaded() const { return m_loaded; }

    // Draws at frame `frame`: the drawing instance's own state when it draws its skeleton sprite,
    // else the first animation with the default skin. Colours 0x00BBGGRR.
    void Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
              float alpha) const;
    // A temporary state with the named animation (none or unknown: the first) and skin (none or
    // unknown: the default) posed at the frame and drawn.
    void DrawAnimation(const std::string& animation, const std::string& skin, int32_t frame, float x, float y,
                       float xscale, float yscale, float angle, uint32_t colour, float alpha) const;
    // The same, drawing the bounds in the colour.
    void DrawCollision(const std::string& animation, int32_t frame, float x, float y, float xscale, float yscale,
                       float angle, uint32_t colour) const;
    // Queues each region attachment in draw order as two textured triangles.
    static void DrawSkeleton(const CSkeletonPose& pose, uint32_t colour, float alpha);
    // Lines along the box of the bounds and along every edge of every polygon.
    static void DrawBounds(const CSkeletonBounds& bounds, uint32_t colour);

private:
    bool m_loaded = false;
    void FreePages();
};
