/*
 * Turns atlas text into pages and the named regions on them, and works out the texture coordinates
 * of those regions. Read walks the text line by line with two pieces of state: whether a page name
 * is due next, and which region the indented fields belong to. Field values are parsed by
 * AtlasInts, and the coordinates are computed only after the last line, from the size of the page
 * a region lies on. AddRegion appends a page and a region from ready values instead, and
 * FindRegion searches the regions of both origins by name.
 */
#include "Sprite/Skeleton/Skeleton_Atlas.h"

#include <cstdlib>
#include <string_view>

#include "Support/Support_ShownText.h"

namespace {

// Limits parsed integers in both directions, so that a sum such as x plus width stays far below
// the range of an int.
constexpr int kAtlasMaxSize = 1 << 16;

std::string_view AtlasTrim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads "a" or "a, b" of integers in [-limit, limit]; false otherwise.
bool AtlasInts(std::string_view value, int* out, int count)
{
    // strtol needs a terminated string, which a string_view does not promise, hence the copy.
    std::string text(value);
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        // No digits leave end at p. On overflow strtol returns the limit of long, which the range
        // test refuses too.
        if (end == p || n < -kAtlasMaxSize || n > kAtlasMaxSize)
            return false;
        out[i] = static_cast<int>(n);
        p = end;
        while (*p == ' ')
            ++p;
        if (i + 1 < count) {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    while (*p == ' ')
        ++p;
    // Anything after the last number fails the value: with a count of 2, "96, 128" passes and "96,
    // 128, 5" does not, although out is already filled by then.
    return *p == 0;
}

bool AtlasRegionField(SkeletonAtlasRegion& region, std::string_view key, std::string_view value)
{
    int v[2] = {0, 0};
    if (key == "rotate") {
        region.rotate = value == "true";
        return value == "true" || value == "false" || AtlasInts(value, v, 1);
    }
    if (key == "index")
        return AtlasInts(value, &region.index, 1);
    int* pair = nullptr;
    if (key == "xy")
        pair = &region.x;
    else if (key == "size")
        pair = &region.width;
    else if (key == "orig")
        pair = &region.origWidth;
    else if (key == "offset")
        pair = &region.offsetX;
    else
        return true;  // unknown keys are ignored
    if (!AtlasInts(value, v, 2))
        return false;
    // The second number goes to the int declared right after the chosen one, so x and y, width and
    // height, and the other pairs must stay adjacent and in that order in the struct.
    pair[0] = v[0];
    pair[1] = v[1];
    return true;
}

void AtlasSetCoordinates(SkeletonAtlasRegion& region, const SkeletonAtlasPage& page)
{
    // A page without a size divides by 1, which avoids a division by zero and leaves the
    // coordinates in pixels.
    const float w = page.width > 0 ? static_cast<float>(page.width) : 1.0f;
    const float h = page.height > 0 ? static_cast<float>(page.height) : 1.0f;
    // A rotated region is stored turned a quarter: its width runs down the page.
    const int across = region.rotate ? region.height : region.width;
    // For example, a rotated 40 by 20 region at (64, 32) on a 256 by 128 page covers 20 across and
    // 40 down, giving u 0.25, v 0.25, u2 84/256 and v2 72/128.
    const int down = region.rotate ? region.width : region.height;
    region.u = static_cast<float>(region.x) / w;
    region.v = static_cast<float>(region.y) / h;
    region.u2 = static_cast<float>(region.x + across) / w;
    region.v2 = static_cast<float>(region.y + down) / h;
}

}  // namespace

bool CSkeletonAtlas::Read(const char* text, size_t length, std::string& error)
{
    // Earlier content goes first, including regions from AddRegion. A failure further down leaves
    // the part read so far in both lists.
    pages.clear();
    regions.clear();
    std::string_view rest(text, length);
    bool pageNext = true;
    SkeletonAtlasRegion* region = nullptr;
    int lineNumber = 0;
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view raw = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        ++lineNumber;
        // Taken from the raw line, because trimming removes the indentation that marks a region's
        // field.
        const bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
        const std::string_view line = AtlasTrim(raw);
        // A blank line closes the current page, so the next line with text must be a page name.
        // Several blank lines in a row act as one.
        if (line.empty()) {
            pageNext = true;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (pageNext) {
            if (colon != std::string_view::npos) {
                error = "atlas line " + std::to_string(lineNumber) + ": a page name is expected";
                return false;
            }
            pages.push_back({std::string(line), 0, 0, -1});
            pageNext = false;
            continue;
        }
        if (colon == std::string_view::npos) {
            SkeletonAtlasRegion next;
            next.name = std::string(line);
            next.page = static_cast<int>(pages.size()) - 1;
            regions.push_back(next);
            // The pointer is taken anew after each push_back, since growing the vector may move
            // the regions.
            region = &regions.back();
            continue;
        }
        const std::string_view key = AtlasTrim(line.substr(0, colon));
        const std::string_view value = AtlasTrim(line.substr(colon + 1));
        bool ok = true;
        // Indented fields belong to the open region. Before the first region of a page only its
        // size is read, and pages.back() exists there because a page name has already been
        // accepted. Other fields are skipped.
        if (region && indented) {
            ok = AtlasRegionField(*region, key, value);
        } else if (!region && key == "size") {
            int size[2];
            ok = AtlasInts(value, size, 2) && size[0] >= 0 && size[1] >= 0;
            if (ok) {
                pages.back().width = size[0];
                pages.back().height = size[1];
            }
        }
        if (!ok) {
            error = "atlas line " + std::to_string(lineNumber) + ": bad value of \"" + Support_ShownText(key) + "\"";
            return false;
        }
    }
    // Done after the whole text because the fields of a region may come in any order, and the
    // coordinates need position, size and rotation together.
    for (SkeletonAtlasRegion& r : regions) {
        if (r.width < 0 || r.height < 0) {
            error = "atlas region \"" + Support_ShownText(r.name) + "\" has a negative size";
            return false;
        }
        if (r.origWidth == 0 && r.origHeight == 0) {
            r.origWidth = r.width;
            r.origHeight = r.height;
        }
        AtlasSetCoordinates(r, pages[static_cast<size_t>(r.page)]);
    }
    return true;
}

int CSkeletonAtlas::AddRegion(const std::string& name, int texture, int pageWidth, int pageHeight, int width,
                              int height, float u, float v, float u2, float v2)
{
    // Each call makes a page of its own, even for a texture used before. The coordinates are
    // stored as given and not derived from the page size.
    pages.push_back({name, pageWidth, pageHeight, texture});
    SkeletonAtlasRegion region;
    region.name = name;
    region.page = static_cast<int>(pages.size()) - 1;
    region.width = region.origWidth = width;
    region.height = region.origHeight = height;
    region.u = u;
    region.v = v;
    region.u2 = u2;
    region.v2 = v2;
    regions.push_back(region);
    return static_cast<int>(regions.size()) - 1;
}

int CSkeletonAtlas::FindRegion(const std::string& name) const
{
    // Names are not checked for duplicates when regions are added, so the first of several equal
    // names wins.
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].name == name)
            return static_cast<int>(i);
    return -1;
}
