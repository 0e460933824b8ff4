// The images of sprites, backgrounds and fonts gathered for the texture pages, then placed on
// pages whose sides are powers of two.
#pragma once

#include <cstddef>
#include <vector>

#include "packgame/Pack_Image.h"
#include "packgame/Pack_Shelf.h"

namespace packgame {

constexpr int kPackPageMaxSide = 2048;
constexpr int kPackPagePadding = 1;  // empty pixels around every image, so filtering never bleeds
// Largest image side that fits a page with its padding.
constexpr int kPackImageMaxSide = kPackPageMaxSide - 2 * kPackPagePadding;

class CPackAtlas {
public:
    // Index of the image among the atlas' items; an image equal to one added before shares its
    // item. -1 when a side is 0 or above kPackImageMaxSide.
    int Add(SPackImage image);
    size_t Count() const { return m_items.size(); }
    const SPackImage& Image(int item) const { return m_items[item]; }

    // Places every item and draws the pages (transparent where no image lies). Always succeeds
    // for the images Add accepted.
    void Build();
    const std::vector<SPackImage>& Pages() const { return m_pages; }
    const SPackPlace& Place(int item) const { return m_places[item]; }

private:
    std::vector<SPackImage> m_items;
    std::vector<SPackPlace> m_places;
    std::vector<SPackImage> m_pages;
};

}  // namespace packgame
