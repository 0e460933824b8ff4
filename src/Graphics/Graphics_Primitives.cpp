// Points, lines, wide lines, triangles, rectangles, arrows, buttons and health bars.
#include "Graphics/Graphics_Primitives.h"

#include "Graphics/Graphics_PrimitiveVertex.h"

#include <cmath>

namespace {

// Turns each 2-D shape into a few vertices written straight into space reserved from the vertex
// batcher. The public functions settle the colours, either the current draw colour or given ones
// with the draw alpha, and pass ARGB words to the shared helpers above them; buttons and health
// bars are built from other shapes here. A reservation that returns null drops that piece without
// an error. The pixel offset is not applied alike everywhere, so check each helper before moving
// coordinates between them.
float OffsetX()
{
    return Graphics::PixelOffset[0];
}

float OffsetY()
{
    return Graphics::PixelOffset[1];
}

// The 16 is the vertex size in bytes and must match Vertex2D, since callers fill the returned
// space as an array of that type.
Vertex2D* Alloc16(int32_t kind, int32_t count)
{
    return static_cast<Vertex2D*>(Graphics::AllocVerts(kind, nullptr, 16, count));
}

// As Alloc16, with the 24-byte vertex that also holds texture coordinates; no texture is bound,
// and GR_PutVertex leaves the coordinates 0.
Vertex2DTextured* Alloc24(int32_t kind, int32_t count)
{
    return static_cast<Vertex2DTextured*>(Graphics::AllocVerts(kind, nullptr, 24, count));
}

void PointColour(float x, float y, uint32_t argb)
{
    if (Vertex2D* v = Alloc16(1, 1))
        GR_PutVertex(v, x + OffsetX(), y + OffsetY(), argb);
}

void LineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2)
{
    if (Vertex2D* v = Alloc16(2, 2)) {
        GR_PutVertex(&v[0], x1 + OffsetX(), y1 + OffsetY(), c1);
        GR_PutVertex(&v[1], x2 + OffsetX(), y2 + OffsetY(), c2);
    }
}

void WideLine(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Written as a negated test so that a NaN length is refused along with zero; both would spoil
    // the division below.
    if (!(length > 0.0f))
        return;
    const float ax = x1 + OffsetX();
    const float ay = y1 + OffsetY();
    const float bx = x2 + OffsetX();
    const float by = y2 + OffsetY();
    // (tx, ty) is half the width laid across the line. From (0,0) to (10,0) with width 4 it is
    // (0,2), so before the pixel offset the corners are (0,2), (10,2), (10,-2) and (0,-2).
    const float tx = (by - ay) * width / 2.0f / length;
    const float ty = (bx - ax) * width / 2.0f / length;
    if (Vertex2D* v = Alloc16(6, 4)) {
        GR_PutVertex(&v[0], ax - tx, ay + ty, c1);
        GR_PutVertex(&v[1], bx - tx, by + ty, c2);
        GR_PutVertex(&v[2], bx + tx, by - ty, c2);
        GR_PutVertex(&v[3], ax + tx, ay - ty, c1);
    }
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
              bool outline)
{
    if (outline) {
        // Three sides drawn as a strip need a fourth vertex that returns to the first corner.
        // Neither form adds the pixel offset.
        if (Vertex2DTextured* v = Alloc24(3, 4)) {
            GR_PutVertex(&v[0], x1, y1, c1);
            GR_PutVertex(&v[1], x2, y2, c2);
            GR_PutVertex(&v[2], x3, y3, c3);
            GR_PutVertex(&v[3], x1, y1, c1);
        }
    } else if (Vertex2DTextured* v = Alloc24(4, 3)) {
        GR_PutVertex(&v[0], x1, y1, c1);
        GR_PutVertex(&v[1], x2, y2, c2);
        GR_PutVertex(&v[2], x3, y3, c3);
    }
}

void Rectangle(float x1, float y1, float x2, float y2, uint32_t colour, bool outline)
{
    // Ordering comes before the offset, so that x2 and y2 are the far edges whichever way round
    // the caller gave the corners.
    GR_OrderPair(x1, x2);
    GR_OrderPair(y1, y2);
    const float ox = OffsetX();
    const float oy = OffsetY();
    if (!outline) {
        // Two triangles that meet on the diagonal from the near corner to the far one. Only the
        // far edges take the pixel offset here, while the outline below shifts all four corners.
        if (Vertex2DTextured* v = Alloc24(4, 6)) {
            GR_PutVertex(&v[0], x1, y1, colour);
            GR_PutVertex(&v[1], x2 + ox, y1, colour);
            GR_PutVertex(&v[2], x2 + ox, y2 + oy, colour);
            GR_PutVertex(&v[3], x2 + ox, y2 + oy, colour);
            GR_PutVertex(&v[4], x1, y2 + oy, colour);
            GR_PutVertex(&v[5], x1, y1, colour);
        }
        return;
    }
    const float l = x1 + ox;
    const float t = y1 + oy;
    const float r = x2 + ox;
    const float b = y2 + oy;
    if (Vertex2DTextured* v = Alloc24(3, 5)) {
        GR_PutVertex(&v[0], l, t, colour);
        GR_PutVertex(&v[1], r, t, colour);
        GR_PutVertex(&v[2], r, b, colour);
        GR_PutVertex(&v[3], l, b, colour);
        GR_PutVertex(&v[4], l, t, colour);
    }
    // The strip leaves corner pixels out; the points set them.
    if (Vertex2DTextured* v = Alloc24(1, 4)) {
        GR_PutVertex(&v[0], l, t, colour);
        GR_PutVertex(&v[1], r, t, colour);
        GR_PutVertex(&v[2], r, b, colour);
        GR_PutVertex(&v[3], l, b, colour);
    }
}

}  // namespace

void GR_DrawPoint(float x, float y)
{
    PointColour(x, y, GR_GetDrawColourARGB());
}

void GR_DrawPointColour(float x, float y, uint32_t colour)
{
    PointColour(x, y, GR_WithDrawAlpha(colour));
}

void GR_DrawLine(float x1, float y1, float x2, float y2)
{
    LineColour(x1, y1, x2, y2, GR_GetDrawColourARGB(), GR_GetDrawColourARGB());
}

void GR_DrawLineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    LineColour(x1, y1, x2, y2, GR_WithDrawAlpha(colour1), GR_WithDrawAlpha(colour2));
}

void GR_DrawLineWidth(float x1, float y1, float x2, float y2, float width)
{
    WideLine(x1, y1, x2, y2, width, GR_GetDrawColourARGB(), GR_GetDrawColourARGB());
}

void GR_DrawLineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2)
{
    WideLine(x1, y1, x2, y2, width, GR_WithDrawAlpha(colour1), GR_WithDrawAlpha(colour2));
}

void GR_DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    const uint32_t c = GR_GetDrawColourARGB();
    Triangle(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void GR_DrawTriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                           uint32_t colour2, uint32_t colour3, bool outline)
{
    Triangle(x1, y1, x2, y2, x3, y3, GR_WithDrawAlpha(colour1), GR_WithDrawAlpha(colour2), GR_WithDrawAlpha(colour3),
             outline);
}

void GR_DrawRectangle(float x1, float y1, float x2, float y2, bool outline)
{
    Rectangle(x1, y1, x2, y2, GR_GetDrawColourARGB(), outline);
}

void GR_DrawRectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                            uint32_t colour3, uint32_t colour4, bool outline)
{
    float r = x2 + OffsetX();
    float b = y2 + OffsetY();
    // Only positions are swapped, not colours: colour1 stays at the top left even when the caller
    // gave the right edge first. The offset was added to x2 and y2 beforehand, so after a swap it
    // sits on the near edge.
    GR_OrderPair(x1, r);
    GR_OrderPair(y1, b);
    // An edge at 20 becomes 20.01, while one at 20.5 is left alone.
    r = GR_FarEdge(r);
    b = GR_FarEdge(b);
    const uint32_t c1 = GR_WithDrawAlpha(colour1);
    // The same five vertices serve both forms. As a strip, the fifth closes the outline; as a fan,
    // it only adds a last triangle of no area.
    if (Vertex2DTextured* v = Alloc24(outline ? 3 : 6, 5)) {
        GR_PutVertex(&v[0], x1, y1, c1);
        GR_PutVertex(&v[1], r, y1, GR_WithDrawAlpha(colour2));
        GR_PutVertex(&v[2], r, b, GR_WithDrawAlpha(colour3));
        GR_PutVertex(&v[3], x1, b, GR_WithDrawAlpha(colour4));
        GR_PutVertex(&v[4], x1, y1, c1);
    }
}

void GR_DrawArrow(float x1, float y1, float x2, float y2, float size)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!(length > 0.0f))
        return;
    // The head is never longer than the line, so its base cannot fall behind the start point.
    size = std::fmin(size, length);
    const uint32_t c = GR_GetDrawColourARGB();
    LineColour(x1, y1, x2, y2, c, c);
    const float dx = size * (x2 - x1) / length;
    const float dy = size * (y2 - y1) / length;
    // The head's base lies `size` back from the tip and reaches a third of `size` to each side.
    // For a line from (0,0) to (30,0) with size 12, the base corners are (18,4) and (18,-4).
    if (Vertex2D* v = Alloc16(4, 3)) {
        GR_PutVertex(&v[0], x2 - dx - dy / 3.0f, y2 - dy + dx / 3.0f, c);
        GR_PutVertex(&v[1], x2, y2, c);
        GR_PutVertex(&v[2], x2 - dx + dy / 3.0f, y2 - dy - dx / 3.0f, c);
    }
}

void GR_DrawButton(float x1, float y1, float x2, float y2, bool up)
{
    const uint32_t light = GR_WithDrawAlpha(0xFFFFFF);
    const uint32_t dark = GR_WithDrawAlpha(0x808080);
    const uint32_t first = up ? light : dark;
    const uint32_t second = up ? dark : light;
    // The two triangles split the button along the diagonal from top right to bottom left. The
    // face drawn over them is inset by 2, which leaves a light and a dark edge showing; swapping
    // the two colours makes the button look pressed.
    Triangle(x1, y1, x2, y1, x1, y2, first, first, first, false);
    Triangle(x1, y2, x2, y1, x2, y2, second, second, second, false);
    Rectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, GR_GetDrawColourARGB(), false);
}

void GR_DrawHealthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minimum,
                      uint32_t middle, uint32_t maximum, int32_t direction, bool showBack, bool showBorder)
{
    if (showBack) {
        GR_DrawRectangleColour(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder)
            GR_DrawRectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // This must come before the clamp: fmin ignores a NaN, so the limit of 100 would win and draw
    // a full bar.
    if (std::isnan(amount))
        amount = 0.0f;
    amount = std::fmax(0.0f, std::fmin(amount, 100.0f));
    // An empty bar still shows the background drawn above, if one was asked for.
    if (amount == 0.0f)
        return;
    const float f = amount / 100.0f;
    // Each direction moves one edge and keeps the opposite one fixed. For a bar from x 0 to 200 at
    // amount 25, the default case ends it at 50 and case 1 starts it at 150.
    switch (direction) {
    case 1:
        x1 = x2 - (x2 - x1) * f;
        break;
    case 2:
        y2 = y1 + (y2 - y1) * f;
        break;
    case 3:
        y1 = y2 - (y2 - y1) * f;
        break;
    default:
        x2 = x1 + (x2 - x1) * f;
        break;
    }
    // Each half of the range has its own blend from 0 to 1: amount 25 is halfway from minimum to
    // middle, and 75 halfway from middle to maximum.
    const uint32_t colour = amount <= 50.0f ? ColourMerge(minimum, middle, amount / 50.0)
                                            : ColourMerge(middle, maximum, (amount - 50.0) / 50.0);
    // All four corners get the one blended colour, so the bar changes shade as a whole and has no
    // gradient along it.
    GR_DrawRectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    if (showBorder)
        GR_DrawRectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}
