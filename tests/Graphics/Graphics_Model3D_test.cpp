// 3-D models: the table, drawing through recordings, recolouring, and the model text file.
#include "Graphics/Graphics_Model3D.h"

#include "Graphics/Graphics_3DPrimitive.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Graphics/PixelColours.h"
#include "Graphics/TextureTestSupport.h"
#include "LoadSave/LoadSaveTestAreas.h"

#include <string>

namespace {

class Graphics3DModel : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        Model3D_FreeAll();
        GraphicsDeviceTest::TearDown();
    }

    static void Add(int32_t id, int32_t kind, std::initializer_list<float> values)
    {
        ASSERT_TRUE(Model3D_AddRecord(id, kind, values.begin(), static_cast<int32_t>(values.size())));
    }
    // A triangle covering the screen's top-left half (or bottom-right half), in a colour of its
    // own (0xBBGGRR) or, for -1, in the draw colour.
    static void AddTriangle(int32_t id, int32_t colour, bool bottomRight = false)
    {
        Add(id, 0, {4});
        const float c = bottomRight ? 64.0f : 0.0f;
        for (const auto& [x, y] : {std::pair{c, c}, {64.0f - c, c}, {c, 64.0f - c}}) {
            if (colour >= 0)
                Add(id, 3, {x, y, 0, Model3D_PackColour(colour), 1});
            else
                Add(id, 2, {x, y, 0});
        }
        Add(id, 1, {});
    }
};

TEST_F(Graphics3DModel, IdsReuseTheLowestFreeSlot)
{
    EXPECT_EQ(Model3D_Create(), 0);
    EXPECT_EQ(Model3D_Create(), 1);
    Model3D_Destroy(0);
    EXPECT_FALSE(Model3D_Exists(0));
    EXPECT_EQ(Model3D_Create(), 0);
    for (const int32_t bad : {-1, 2, 1000000}) {
        Model3D_Destroy(bad);
        Model3D_Clear(bad);
        Model3D_Draw(bad, 0, 0, 0, -1);
        EXPECT_FALSE(Model3D_AddRecord(bad, 2, nullptr, 0)) << bad;
        EXPECT_FALSE(Model3D_Save(bad, "x.d3d")) << bad;
        EXPECT_FALSE(Model3D_Load(bad, "x.d3d")) << bad;
    }
}

// Vertices in the draw colour follow it from draw to draw; vertices of their own colour keep it,
// even when it is the draw colour.
TEST_F(Graphics3DModel, DrawColourVerticesFollowTheDrawColourAndOwnColoursStay)
{
    struct Case {
        const char* name;
        int32_t ownColour;  // of the top-left triangle; the bottom-right one takes the draw colour
        uint32_t drawColours[2];
        uint32_t topLeft[2];
        uint32_t bottomRight[2];
    };
    const Case cases[] = {
        {"draw colour only", -1, {0x0000FF, 0x00FF00}, {kDrawnRed, kGreen}, {kDrawnRed, kGreen}},
        {"yellow under red", 0x00FFFF, {0x0000FF, 0xFF0000}, {0xFFFFFF00u, 0xFFFFFF00u}, {kDrawnRed, kBlue}},
        {"red under red, then blue", 0x0000FF, {0x0000FF, 0xFF0000}, {kRed, kRed}, {kDrawnRed, kBlue}},
    };
    for (const Case& c : cases) {
        const int32_t id = Model3D_Create();
        AddTriangle(id, c.ownColour);
        AddTriangle(id, -1, true);
        for (int32_t draw = 0; draw < 2; ++draw) {
            Graphics::Clear(0xFF000000u, 7);
            GR_SetColour(c.drawColours[draw]);
            Model3D_Draw(id, 0, 0, 0, -1);
            FlushAll();
            EXPECT_EQ(Pixel(10, 10), c.topLeft[draw]) << c.name << " draw " << draw;
            EXPECT_EQ(Pixel(54, 54), c.bottomRight[draw]) << c.name << " draw " << draw;
        }
        EXPECT_EQ(Model3D_Get(id)->recordings.size(), 1u) << c.name;
        Model3D_Destroy(id);
    }
}

TEST_F(Graphics3DModel, DrawsAtItsOffsetWithOneRecordingPerTexture)
{
    const int32_t id = Model3D_Create();
    AddTriangle(id, -1);
    Model3D_Draw(id, 32, 32, 0, -1);
    FlushAll();
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(40, 40), kDrawnWhite);
    float world[16];
    Graphics::GetMatrix(2, world);
    EXPECT_EQ(world[12], 0.0f);  // the offset does not stay in the world matrix
    // Records added after a draw show in recordings made later, not in the one made already.
    Add(id, 10, {0, 0, 0, 1, 1, 1, 1, 1});
    Model3D_Draw(id, 0, 0, 0, g_GraphicsDevice.whiteTexture);
    Model3D_Draw(id, 0, 0, 0, -1);
    ASSERT_EQ(Model3D_Get(id)->recordings.size(), 2u);
    EXPECT_EQ(Model3D_Get(id)->recordings[0]->Triangles().size(), 3u);
    EXPECT_EQ(Model3D_Get(id)->recordings[1]->Triangles().size(), 3u + 36u);
    Model3D_Clear(id);
    EXPECT_TRUE(Model3D_Get(id)->recordings.empty());
}

TEST_F(Graphics3DModel, SavedTextIsTheVersionTheCountAndOneLineARecord)
{
    const int32_t id = Model3D_Create();
    Add(id, 3, {0, 0, 0, Model3D_PackColour(16777215), 1});
    EXPECT_EQ(Model3D_SaveText(*Model3D_Get(id)),
              "100\r\n1\r\n3     0.0000     0.0000     0.0000 16777215.0000     1.0000     0.0000     0.0000"
              "     0.0000     0.0000     0.0000\r\n");
}

TEST_F(Graphics3DModel, LoadingReadsWhatTheFileHoldsAndTrustsNoCount)
{
    struct Case {
        const char* name;
        std::string text;
        bool loaded;
        size_t records;
    };
    const Case cases[] = {
        {"good", "100\r\n2\r\n0 4\r\n1\r\n", true, 2},
        {"empty lines skipped", "100\n\n\n2\n\n0 4\n\n\n1", true, 2},
        {"leading zero", "0100\r\n1\r\n1\r\n", false, 0},
        {"trailing blank", "100 \r\n1\r\n1\r\n", false, 0},
        {"empty", "", false, 0},
        {"huge count", "100\r\n2000000000\r\n2 1 2 3\r\n", true, 1},
        {"negative count", "100\r\n-5\r\n2 1 2 3\r\n", true, 0},
        {"count not a number", "100\r\nmany\r\n2 1 2 3\r\n", true, 0},
        {"fewer lines than the count", "100\r\n3\r\n2 1 2 3\r\n", true, 1},
        {"more lines than the count", "100\r\n1\r\n2 1 2 3\r\n2 4 5 6\r\n", true, 1},
        {"NUL ends a line",
         std::string("100\0"
                     "1\0"
                     "2 1 2 3",
                     13),
         true, 1},
    };
    const int32_t id = Model3D_Create();
    for (const Case& c : cases) {
        Add(id, 2, {9, 9, 9});  // what was there goes either way
        EXPECT_EQ(Model3D_LoadText(id, c.text.data(), c.text.size()), c.loaded) << c.name;
        EXPECT_EQ(Model3D_Get(id)->records.size(), c.records) << c.name;
    }
    // A short line gives 0 for what it leaves out; a colour comes back as an integer.
    const std::string text = "100\r\n2\r\n7 1.5 2\r\n3 0 0 0 255.9 0.5 7 7 7 7 7\r\n";
    ASSERT_TRUE(Model3D_LoadText(id, text.data(), text.size()));
    const Model3DRecord& shortLine = Model3D_Get(id)->records[0];
    EXPECT_EQ(shortLine.values[0], 1.5f);
    EXPECT_EQ(shortLine.values[1], 2.0f);
    for (int32_t i = 2; i < 10; ++i)
        EXPECT_EQ(Model3D_UnpackColour(shortLine.values[i]), 0) << i;
    EXPECT_EQ(Model3D_UnpackColour(Model3D_Get(id)->records[1].values[3]), 255);
}

// Numbers no script would store (NaN, huge, unknown kinds) draw what they can and break nothing.
TEST_F(Graphics3DModel, HostileRecordsDrawSafely)
{
    const std::string text = "100\r\n6\r\n11 0 0 0 8 8 8 1 1 1 nan\r\n13 0 0 0 8 8 8 1 1 1e30\r\n0 nan\r\n"
                             "99 1 2 3\r\n0 -1e30\r\n3 0 0 0 -1e30 nan\r\n";
    const int32_t id = Model3D_Create();
    ASSERT_TRUE(Model3D_LoadText(id, text.data(), text.size()));
    EXPECT_EQ(Model3D_Get(id)->records.size(), 6u);
    Model3D_Draw(id, 0, 0, 0, -1);
    // The cylinder with 3 steps and the ellipsoid with 128.
    EXPECT_EQ(Model3D_Get(id)->recordings[0]->Triangles().size(), (4u * 3u + 64u * 2u * 128u) * 3u);
}

TEST_F(Graphics3DModel, SaveThenLoadKeepsTheRecordsAndWhatTheyDraw)
{
    CLoadSaveTestAreas areas;
    const int32_t saved = Model3D_Create();
    Add(saved, 11, {0, 0, 0, 20, 20, 20, 1, 1, 1, 24});  // closed, 24 steps
    Add(saved, 7, {1.25f, -2.5f, 3, 0, 0, 1, Model3D_PackColour(255), 0.5f});
    Add(saved, 13, {0, 0, 0, 8, 8, 8, 2, 2, 6});
    ASSERT_TRUE(Model3D_Save(saved, "models/m.d3d"));
    const int32_t loaded = Model3D_Create();
    ASSERT_TRUE(Model3D_Load(loaded, "models/m.d3d"));
    const auto& a = Model3D_Get(saved)->records;
    const auto& b = Model3D_Get(loaded)->records;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(std::memcmp(a[i].values, b[i].values, sizeof a[i].values), 0) << i;
    }
    Model3D_Draw(saved, 0, 0, 0, -1);
    Model3D_Draw(loaded, 0, 0, 0, -1);
    const auto& drawnA = Model3D_Get(saved)->recordings[0]->Triangles();
    const auto& drawnB = Model3D_Get(loaded)->recordings[0]->Triangles();
    ASSERT_EQ(drawnA.size(), drawnB.size());
    EXPECT_EQ(drawnA.size(), (4u * 24u + 2u * 6u * 3u) * 3u);  // the closed cylinder and 3 ellipsoid rings
    EXPECT_EQ(std::memcmp(drawnA.data(), drawnB.data(), drawnA.size() * sizeof(Vertex3D)), 0);
    EXPECT_FALSE(Model3D_Load(loaded, "models/none.d3d"));
    EXPECT_TRUE(Model3D_Get(loaded)->records.empty());
}

}  // namespace

namespace {

class Graphics3DModelTextures : public TextureDrawTest {
protected:
    void TearDown() override
    {
        Model3D_FreeAll();
        TextureDrawTest::TearDown();
    }
};

// A floor across the screen drawn with a texture whose left half is green and right half blue, with
// a red one, and with a page entry naming only the blue half: one recording a texture, each mapped.
TEST_F(Graphics3DModelTextures, EachTextureKeepsItsOwnMappedRecording)
{
    const int32_t split = SplitSlot(64, 64, kGreen, kBlue);
    const int32_t red = SolidSlot(8, 8, kRed);
    TexturePageEntry entry{{32, 0, 32, 64, 0, 0, 32, 64, 32, 64}, static_cast<int16_t>(split)};
    const int64_t handle = GR_Texture_RegisterEntry(&entry);
    const int32_t id = Model3D_Create();
    const float floor[8] = {0, 0, 0, 64, 64, 0, 1, 1};
    ASSERT_TRUE(Model3D_AddRecord(id, 15, floor, 8));
    struct Case {
        int64_t texture;
        uint32_t left, right;
    };
    const Case cases[] = {{split, kGreen, kBlue}, {red, kDrawnRed, kDrawnRed}, {handle, kBlue, kBlue}};
    for (const Case& c : cases) {
        Graphics::Clear(0xFF000000u, 7);
        Model3D_Draw(id, 0, 0, 0, c.texture);
        FlushAll();
        EXPECT_EQ(Pixel(16, 32), c.left) << c.texture;
        EXPECT_EQ(Pixel(48, 32), c.right) << c.texture;
    }
    EXPECT_EQ(Model3D_Get(id)->recordings.size(), 3u);
    GR_Texture_UnregisterEntry(&entry);
}

}  // namespace
