/*
 * Collects images, sharing equal ones, then places them on pages and copies their pixels in. Add
 * returns the index that Place takes later. Build has to follow the last Add, because it fills
 * m_places and m_pages from the items present at that moment.
 */
#include "packgame/Pack_Atlas.h"

namespace packgame {

int CPackAtlas::Add(SPackImage image)
{
    if (image.width <= 0 || image.height <= 0 || image.width > kPackImageMaxSide || image.height > kPackImageMaxSide)
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == image)
            return static_cast<int>(i);
    }
    m_items.push_back(std::move(image));
    return static_cast<int>(m_items.size() - 1);
}

void CPackAtlas::Build()
{
    std::vector<SPackSize> sizes;
    sizes.reserve(m_items.size());
    for (const SPackImage& image : m_items)
        sizes.push_back(SPackSize{image.width, image.height});
    std::vector<SPackPageExtent> extents;
    Pack_ShelfPlace(sizes, kPackPageMaxSide, kPackPagePadding, m_places, extents);

    // Emptied first, so that building again does not append to old pages.
    m_pages.clear();
    for (const SPackPageExtent& extent : extents)
        m_pages.emplace_back(Pack_PowerOfTwo(extent.width), Pack_PowerOfTwo(extent.height));
    for (size_t i = 0; i < m_items.size(); ++i)
        m_pages[m_places[i].page].Blit(m_items[i], m_places[i].x, m_places[i].y);
}

}  // namespace packgame
