// Texture atlas text of a skeleton: pages (one texture each) and named regions on them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SkeletonAtlasPage {
    std::string name;
    int width = 0, height = 0;
    int texture = -1;  // texture slot, -1 while the page has none
};

struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;
    bool rotate = false;
    int x = 0, y = 0, width = 0, height = 0;
    int origWidth = 0, origHeight = 0, offsetX = 0, offsetY = 0;
    int index = -1;
    // Texture coordinates of the region's corners on its page.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class CSkeletonAtlas {
public:
    std::vector<SkeletonAtlasPage> pages;
    std::vector<SkeletonAtlasRegion> regions;

    // Reads the atlas text. False with the reason in `error` for a text that does not read.
    bool Read(const char* text, size_t length, std::string& error);
    // Adds a page and one region covering (u, v)-(u2, v2) of it; the region's index.
    int AddRegion(const std::string& name, int texture, int pageWidth, int pageHeight, int width, int height,
                  float u, float v, float u2, float v2);
    int FindRegion(const std::string& name) const;
};
