#include "packgame/Pack_Shelf.h"

#include <algorithm>
#include <numeric>

namespace packgame {

namespace {

struct SShelf {
    int y;
    int height;
    int used;  // width taken so far
};

struct SPage {
    std::vector<SShelf> shelves;
    int used = 0;  // height taken by the shelves
};

// Puts a cell of w x h on the first page with room, opening shelves and pages as needed.
SPackPlace PlaceCell(std::vector<SPage>& pages, int w, int h, int pageSide)
{
    for (size_t p = 0; p <= pages.size(); ++p) {
        if (p == pages.size())
            pages.emplace_back();
        SPage& page = pages[p];
        for (SShelf& shelf : page.shelves) {
            if (shelf.height >= h && shelf.used + w <= pageSide) {
                const SPackPlace place{static_cast<int>(p), shelf.used, shelf.y};
                shelf.used += w;
                return place;
            }
        }
        if (page.used + h <= pageSide) {
            page.shelves.push_back(SShelf{page.used, h, w});
            page.used += h;
            return SPackPlace{static_cast<int>(p), 0, page.shelves.back().y};
        }
    }
    return SPackPlace{};  // not reached: a new page always takes a cell that fits a page
}

}  // namespace

bool Pack_ShelfPlace(const std::vector<SPackSize>& sizes, int pageSide, int padding, std::vector<SPackPlace>& places,
                     std::vector<SPackPageExtent>& extents)
{
    places.assign(sizes.size(), SPackPlace{});
    extents.clear();
    for (const SPackSize& size : sizes) {
        if (size.width < 0 || size.height < 0 || size.width + 2 * padding > pageSide ||
            size.height + 2 * padding > pageSide)
            return false;
    }
    // Tallest first keeps shelves full; ties keep their given order so output is reproducible.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height)
            return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });

    std::vector<SPage> pages;
    for (size_t index : order) {
        const int w = sizes[index].width + 2 * padding;
        const int h = sizes[index].height + 2 * padding;
        const SPackPlace cell = PlaceCell(pages, w, h, pageSide);
        places[index] = SPackPlace{cell.page, cell.x + padding, cell.y + padding};
        if (static_cast<size_t>(cell.page) >= extents.size())
            extents.resize(cell.page + 1);
        SPackPageExtent& extent = extents[cell.page];
        extent.width = std::max(extent.width, cell.x + w);
        extent.height = std::max(extent.height, cell.y + h);
    }
    return true;
}

int Pack_PowerOfTwo(int value)
{
    int side = 1;
    while (side < value && side < (1 << 30))
        side <<= 1;
    return side;
}

}  // namespace packgame
