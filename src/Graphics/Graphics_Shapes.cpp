// Circles, ellipses and rounded rectangles from one shared table of sines and cosines.
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_PrimitiveVertex.h"

#include <algorithm>
#include <cmath>

namespace {

// A table of n segments stores n + 1 points, which is why the arrays below have one element more
// than this.
constexpr int32_t kMostSegments = 64;

// A precision of 0 means the table has not been built. Otherwise entries 0 to precision are valid,
// and entries beyond that may be left from a finer table.
struct CircleTable {
    int32_t precision = 0;
    float cosines[kMostSegments + 1] = {};
    float sines[kMostSegments + 1] = {};
};
CircleTable s_circle;

const CircleTable& Table()
{
    // Drawing before GR_InitPrimitives still finds a usable table, built here on first use.
    if (s_circle.precision == 0)
        GR_SetCirclePrecision(24);
    return s_circle;
}

}  // namespace

void GR_InitPrimitives()
{
    GR_SetCirclePrecision(24);
}

void GR_SetCirclePrecision(int32_t n)
{
    // Clamped first, then rounded down to a multiple of four: 30 becomes 28, 3 becomes 4 and 100
    // becomes 64. Rounded rectangles rely on this, since they cut the table into four equal
    // quarters.
    n = std::clamp(n, 4, kMostSegments);
    n = (n / 4) * 4;
    s_circle.precision = n;
    const float pi = 3.1415927f;
    // Includes i == n, a full turn that lands on the first point again up to rounding. Loops can
    // therefore read i + 1 without wrapping round.
    for (int32_t i = 0; i <= n; ++i) {
        const float angle = 2.0f * pi * static_cast<float>(i) / static_cast<float>(n);
        s_circle.cosines[i] = std::cos(angle);
        s_circle.sines[i] = std::sin(angle);
    }
}

int32_t GR_GetCirclePrecision()
{
    return Table().precision;
}

void GR_DrawEllipseShape(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    const CircleTable& t = Table();
    const int32_t n = t.precision;
    const float cx = (x1 + x2) / 2.0f;
    const float cy = (y1 + y2) / 2.0f;
    // The absolute value lets the corners come in either order.
    const float rx = std::fabs(x1 - x2) / 2.0f;
    const float ry = std::fabs(y1 - y2) / 2.0f;
    if (outline) {
        // One vertex more than there are segments: at precision 24 the 25th repeats the first and
        // closes the line. The centre colour plays no part in an outline.
        auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(3, nullptr, 24, n + 1));
        if (v == nullptr)
            return;
        for (int32_t i = 0; i <= n; ++i)
            GR_PutVertex(&v[i], t.cosines[i] * rx + cx, t.sines[i] * ry + cy, edge);
        return;
    }
    // Each segment is its own triangle of the centre and two neighbouring rim points, so precision
    // 24 takes 72 vertices.
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, nullptr, 24, n * 3));
    if (v == nullptr)
        return;
    for (int32_t i = 0; i < n; ++i) {
        GR_PutVertex(&v[i * 3], cx, cy, centre);
        GR_PutVertex(&v[i * 3 + 1], t.cosines[i] * rx + cx, t.sines[i] * ry + cy, edge);
        GR_PutVertex(&v[i * 3 + 2], t.cosines[i + 1] * rx + cx, t.sines[i + 1] * ry + cy, edge);
    }
}

void GR_DrawCircle(float x, float y, float radius, bool outline)
{
    const uint32_t c = GR_GetDrawColourARGB();
    GR_DrawEllipseShape(x - radius, y - radius, x + radius, y + radius, c, c, outline);
}

void GR_DrawCircleColour(float x, float y, float radius, uint32_t centre, uint32_t edge, bool outline)
{
    // The shape function writes its colours as given, so the draw alpha has to be applied by the
    // callers.
    GR_DrawEllipseShape(x - radius, y - radius, x + radius, y + radius, GR_WithDrawAlpha(centre),
                        GR_WithDrawAlpha(edge), outline);
}

void GR_DrawEllipse(float x1, float y1, float x2, float y2, bool outline)
{
    const uint32_t c = GR_GetDrawColourARGB();
    GR_DrawEllipseShape(x1, y1, x2, y2, c, c, outline);
}

void GR_DrawEllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    GR_DrawEllipseShape(x1, y1, x2, y2, GR_WithDrawAlpha(centre), GR_WithDrawAlpha(edge), outline);
}

void GR_DrawRoundRectShape(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t centre, uint32_t edge,
                           bool outline)
{
    const CircleTable& t = Table();
    const int32_t n = t.precision;
    const float width = std::fabs(x2 - x1);
    const float height = std::fabs(y2 - y1);
    // rx and ry act as full corner widths, since the arcs below use half of them. Limiting them to
    // the rectangle's size keeps hx and hy from going negative; at the limit on both axes the
    // corner centres meet and the shape is an ellipse.
    rx = std::fmin(rx, width);
    ry = std::fmin(ry, height);
    // Distance from the middle to a corner's centre. For width 100 and rx 20 it is 50 - 10 = 40,
    // and the arc's own 10 reaches the edge at 50.
    const float hx = width / 2.0f - rx / 2.0f;
    const float hy = height / 2.0f - ry / 2.0f;
    const float cx = (x1 + x2) / 2.0f;
    const float cy = (y1 + y2) / 2.0f;
    // One centre, four arcs of n / 4 + 1 points and one closing point make n + 6: at precision 24
    // that is 1 + 28 + 1 = 30. A change to the loops below has to keep this count.
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(outline ? 3 : 6, nullptr, 24, n + 6));
    if (v == nullptr)
        return;
    int32_t k = 0;
    GR_PutVertex(&v[k++], cx, cy, centre);
    // Listed in the order the table's angles pass through them, beginning where cosine and sine
    // are both positive.
    const float corners[4][2] = {{cx + hx, cy + hy}, {cx - hx, cy + hy}, {cx - hx, cy - hy}, {cx + hx, cy - hy}};
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        // Both ends are included, so neighbouring arcs share a table index but place it at
        // different corners. The step between those two points is the straight side.
        for (int32_t i = quarter * n / 4; i <= (quarter + 1) * n / 4; ++i)
            GR_PutVertex(&v[k++], t.cosines[i] * rx / 2.0f + corners[quarter][0],
                         t.sines[i] * ry / 2.0f + corners[quarter][1], edge);
    }
    // k is n + 5 here, the last allocated vertex. Repeating the first rim point closes the shape.
    v[k] = v[1];
    // Without this the outline would begin with a line from the centre to the rim.
    if (outline)
        v[0] = v[1];
}

void GR_DrawRoundRect(float x1, float y1, float x2, float y2, float rx, float ry, bool outline)
{
    GR_OrderPair(x1, x2);
    GR_OrderPair(y1, y2);
    const uint32_t c = GR_GetDrawColourARGB();
    GR_DrawRoundRectShape(x1, y1, GR_FarEdge(x2), GR_FarEdge(y2), rx, ry, c, c, outline);
}

void GR_DrawRoundRectColour(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t centre, uint32_t edge,
                            bool outline)
{
    GR_OrderPair(x1, x2);
    GR_OrderPair(y1, y2);
    // Both colours go through GR_WithDrawAlpha here, while GR_DrawRoundRect uses the current draw
    // colour for centre and edge alike.
    GR_DrawRoundRectShape(x1, y1, GR_FarEdge(x2), GR_FarEdge(y2), rx, ry, GR_WithDrawAlpha(centre),
                          GR_WithDrawAlpha(edge), outline);
}
