// The 3-D primitive builder and shapes, on the pixels they leave and on the lists a model
// recording makes of them.
#include "Graphics/Graphics_3DPrimitive.h"

#include "Graphics/Graphics_3DShapes.h"
#include "Graphics/Graphics_Model3D.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Graphics/PixelColours.h"

#include <functional>
#include <vector>

namespace {

struct Point {
    float x, y;
};

class Graphics3DPrimitive : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        GR_3D_SetRecording(nullptr);
        GR_3D_PrimitiveBegin(0, -1);
        GraphicsDeviceTest::TearDown();
    }

    // A primitive of `count` vertices, all at a corner but for a few at the given indices.
    static void Draw(int32_t kind, int32_t count, const std::vector<std::pair<int32_t, Point>>& placed)
    {
        GR_3D_PrimitiveBegin(kind, -1);
        for (int32_t i = 0; i < count; ++i) {
            Point p{0.0f, 0.0f};
            for (const auto& [index, at] : placed) {
                if (index == i)
                    p = at;
            }
            GR_3D_Vertex(p.x, p.y, 0.0f);
        }
        GR_3D_PrimitiveEnd();
    }
};

// The few vertices that draw something sit across the batch limits, so the shape shows only when
// each batch goes on from where the last one stopped.
TEST_F(Graphics3DPrimitive, LongStripsAndFansGoOnAcrossBatches)
{
    struct Case {
        const char* name;
        int32_t kind;
        int32_t count;
        std::vector<std::pair<int32_t, Point>> placed;
        std::vector<Point> lit;
    };
    const Case cases[] = {
        {"line strip",
         3,
         2500,
         {{999, {30.5f, 20.5f}}, {1000, {60.5f, 20.5f}}, {1998, {30.5f, 50.5f}}, {1999, {60.5f, 50.5f}}},
         {{45, 20}, {45, 50}}},
        {"triangle strip, even end", 5, 1001, {{998, {8, 8}}, {999, {56, 8}}, {1000, {8, 56}}}, {{16, 16}}},
        {"triangle strip, seam at a triangle", 5, 1002, {{999, {8, 8}}, {1000, {56, 8}}, {1001, {8, 56}}}, {{16, 16}}},
        {"triangle fan", 6, 1001, {{0, {32, 4}}, {999, {4, 60}}, {1000, {60, 60}}}, {{32, 40}}},
    };
    for (const Case& c : cases) {
        for (const bool recorded : {false, true}) {
            Graphics::Clear(0xFF000000u, 7);
            GraphicsRecorder recording(-1);
            if (recorded)
                GR_3D_SetRecording(&recording);
            Draw(c.kind, c.count, c.placed);
            GR_3D_SetRecording(nullptr);
            if (recorded)
                recording.Draw(nullptr);
            FlushAll();
            for (const Point& p : c.lit) {
                const auto x = static_cast<int32_t>(p.x);
                const auto y = static_cast<int32_t>(p.y);
                // A line may fall on the row either side of its centre.
                const bool lit = Pixel(x, y) == kDrawnWhite ||
                                 (c.kind == 3 && (Pixel(x, y - 1) == kDrawnWhite || Pixel(x, y + 1) == kDrawnWhite));
                EXPECT_TRUE(lit) << c.name << (recorded ? " recorded" : "") << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Graphics3DPrimitive, RecordingsTurnStripsAndFansIntoListsKeepingTheirWinding)
{
    Vertex3D v[5] = {};
    const float corners[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
    for (int32_t i = 0; i < 5; ++i) {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
    }
    GraphicsRecorder r(-1);
    r.AddVertices(5, 4, v);  // (0 1 2), (3 2 1) turned back
    r.AddVertices(6, 4, v);  // (0 1 2), (0 2 3)
    r.AddVertices(3, 3, v);  // (0 1), (1 2)
    r.AddVertices(5, 2, v);  // too short: nothing
    r.AddVertices(6, 2, v);
    r.AddVertices(3, 1, v);
    r.AddVertices(1, 2, v);
    const float expectedX[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1};
    const float expectedY[] = {0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1};
    ASSERT_EQ(r.Triangles().size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(r.Triangles()[i].x, expectedX[i]) << i;
        EXPECT_EQ(r.Triangles()[i].y, expectedY[i]) << i;
    }
    EXPECT_EQ(r.Lines().size(), 4u);
    EXPECT_EQ(r.Points().size(), 2u);
}

TEST_F(Graphics3DPrimitive, VertexColoursMarkWhetherTheyWereGiven)
{
    GR_SetColour(0x0000FF);  // red: its low bit is set
    GraphicsRecorder r(-1);
    GR_3D_SetRecording(&r);
    GR_3D_PrimitiveBegin(1, -1);
    GR_3D_Vertex(1, 1, 0);
    GR_3D_VertexColour(2, 2, 0, 0x0000FE, 1.0);
    GR_3D_VertexNormalTextureColour(3, 3, 0, 0, 0, 1, 0, 0, 0x0000FF, 2.0);
    GR_3D_PrimitiveEnd();
    GR_3D_SetRecording(nullptr);
    ASSERT_EQ(r.Points().size(), 3u);
    EXPECT_EQ(r.Points()[0].colour, 0xFFFE0000u);  // draw colour: red bit 0 cleared
    EXPECT_EQ(r.Points()[1].colour, 0xFFFF0000u);  // given: red bit 0 set
    EXPECT_EQ(r.Points()[2].colour, 0xFFFF0000u);
}

TEST_F(Graphics3DPrimitive, KindsOutsideOneToSixDrawNothing)
{
    for (const int32_t kind : {0, 7, -1}) {
        const uint64_t calls = DrawCallsOf([&] { Draw(kind, 3, {{0, {8, 8}}, {1, {56, 8}}, {2, {8, 56}}}); });
        EXPECT_EQ(calls, 0u) << kind;
    }
    EXPECT_EQ(Pixel(16, 16), kBlack);
}

// Shapes drawn into a recording: how many triangles their steps make, and where they lie.
TEST_F(Graphics3DPrimitive, RoundShapesClampTheirStepsAndSplitIntoRings)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        size_t triangleVertices;
    };
    const Case cases[] = {
        // Closed cylinder: a fan of s triangles at each end and 2 s on the side.
        {"cylinder 1 step", [] { GR_3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 1); }, 4 * 3 * 3},
        {"cylinder 500 steps", [] { GR_3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 500); }, 4 * 128 * 3},
        {"open cylinder", [] { GR_3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, 8); }, 2 * 8 * 3},
        {"closed cone", [] { GR_3D_DrawCone(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 8); }, 3 * 8 * 3},
        // Ellipsoid: (s + 1) / 2 strips of 2 (s + 1) vertices.
        {"ellipsoid 4 steps", [] { GR_3D_DrawEllipsoid(0, 0, 0, 10, 10, 10, -1, 1, 1, 4); }, 2 * 8 * 3},
        {"ellipsoid 5 steps", [] { GR_3D_DrawEllipsoid(0, 0, 0, 10, 10, 10, -1, 1, 1, 5); }, 3 * 10 * 3},
        {"block", [] { GR_3D_DrawBlock(0, 0, 0, 10, 10, 10, -1, 1, 1); }, 36},
        {"wall", [] { GR_3D_DrawWall(0, 0, 0, 10, 0, 10, -1, 1, 1); }, 6},
        {"wall of no length", [] { GR_3D_DrawWall(5, 5, 0, 5, 5, 10, -1, 1, 1); }, 0},
    };
    for (const Case& c : cases) {
        GraphicsRecorder r(-1);
        GR_3D_SetRecording(&r);
        c.draw();
        GR_3D_SetRecording(nullptr);
        EXPECT_EQ(r.Triangles().size(), c.triangleVertices) << c.name;
    }
}

TEST_F(Graphics3DPrimitive, ShapesKeepTheirGeometryAndTheRepeatSetting)
{
    GraphicsRecorder r(-1);
    GR_3D_SetRecording(&r);
    GR_3D_DrawFloor(0, 0, 0, 10, 10, 5, -1, 2, 3);  // rises towards x = 10
    GR_SetTextureRepeat(false);
    GR_3D_DrawBlock(0, 0, 0, 1, 1, 1, -1, 1, 1);
    EXPECT_FALSE(GR_GetTextureRepeat());
    GR_3D_SetRecording(nullptr);
    ASSERT_GE(r.Triangles().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Vertex3D& v = r.Triangles()[i];
        EXPECT_EQ(v.z, v.x == 10 ? 5.0f : 0.0f) << i;
        EXPECT_EQ(v.nz, 1.0f);
        EXPECT_EQ(v.u, v.x == 10 ? 2.0f : 0.0f);
        EXPECT_EQ(v.v, v.y == 10 ? 3.0f : 0.0f);
    }
    // The block's first face lies at z1 and faces -z; each face has six corners.
    const Vertex3D& face = r.Triangles()[6];
    EXPECT_EQ(face.z, 0.0f);
    EXPECT_EQ(face.nz, -1.0f);
    EXPECT_EQ(r.Triangles().size(), 6u + 36u);
}

TEST_F(Graphics3DPrimitive, ShapesDrawInTheDrawColour)
{
    GR_SetColour(0xFF0000);  // blue
    GR_3D_DrawFloor(10, 10, 0, 30, 30, 0, -1, 1, 1);
    GR_3D_DrawBlock(40, 40, 0, 60, 60, 0, -1, 1, 1);
    FlushAll();
    EXPECT_EQ(Pixel(20, 20), kBlue);
    EXPECT_EQ(Pixel(50, 50), kBlue);
    EXPECT_EQ(Pixel(35, 35), kBlack);
}

}  // namespace
