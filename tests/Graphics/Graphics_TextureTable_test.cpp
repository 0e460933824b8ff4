// The texture table: slot reuse, texel scales, the two creation paths of pixels, and texture
// values from scripts (slot ids and page-entry handles, never addresses).
#include "Graphics/Graphics_Texture.h"

#include "Code/Code_Error.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/TextureTestSupport.h"

#include "Base/Base_CommandLineOptions.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_State.h"

#include <cstdint>
#include <string>
#include <vector>

using GraphicsTextureTable = TextureDrawTest;

TEST_F(GraphicsTextureTable, FreedSlotsAreReusedLowestFirstAndTheTableNeverShrinks)
{
    const int32_t before = GR_Texture_Count();
    const int32_t a = SolidSlot(4, 4, 0xFFFFFFFF);
    const int32_t b = SolidSlot(4, 4, 0xFFFFFFFF);
    const int32_t c = SolidSlot(4, 4, 0xFFFFFFFF);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    GR_Texture_Free(b);
    EXPECT_FALSE(GR_Texture_Exists(b));
    GR_Texture_Free(b);  // twice: nothing
    GR_Texture_Free(-1);
    GR_Texture_Free(1 << 20);
    EXPECT_EQ(SolidSlot(4, 4, 0xFFFFFFFF), b);
    EXPECT_EQ(GR_Texture_Count(), before + 3);
}

TEST_F(GraphicsTextureTable, SlotsFreedInMixedOrderComeBackLowestFirst)
{
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < 8; ++i)
        slots.push_back(SolidSlot(2, 2, 0xFFFFFFFF));
    for (const size_t at : {6, 2, 7, 0, 4})
        GR_Texture_Free(slots[at]);
    GR_Texture_Free(slots[4]);  // twice: still free once
    for (const size_t at : {0, 2, 4, 6, 7})
        EXPECT_EQ(SolidSlot(2, 2, 0xFFFFFFFF), slots[at]);
    const int32_t added = SolidSlot(2, 2, 0xFFFFFFFF);
    EXPECT_EQ(added, GR_Texture_Count() - 1);  // every slot in use: a new one at the end
}

TEST_F(GraphicsTextureTable, TexelScalesFollowTheAllocatedSize)
{
    // Raw pixels go to a power-of-two texture: 100 of 128 pixels wide.
    const int32_t raw = SolidSlot(100, 3, 0xFFFFFFFF);
    EXPECT_FLOAT_EQ(GR_Texture_GetWidth(raw), 0.78125f);
    EXPECT_FLOAT_EQ(GR_Texture_GetHeight(raw), 0.75f);
    // An encoded image (any size other than w x h x 4) keeps its own size: the page is covered.
    const std::vector<uint8_t> png = SolidPng(5, 3);
    const int32_t page = GR_Texture_CreateFromPage(png.data(), png.size(), 0, 0);
    EXPECT_FLOAT_EQ(GR_Texture_GetWidth(page), 1.0f);
    EXPECT_EQ(GR_Texture_GetSlot(page)->width, 5);
    const int32_t encoded = GR_Texture_CreateFromPixels(5, 3, png.data(), png.size());
    EXPECT_FLOAT_EQ(GR_Texture_GetWidth(encoded), 1.0f);
    // One pixel of 4 bytes is raw; 5 bytes are no image: a slot without a device texture.
    const uint32_t pixel = 0xFFFFFFFF;
    const int32_t one = GR_Texture_CreateFromPixels(1, 1, &pixel, 4);
    EXPECT_NE(GR_Texture_GetDeviceTexture(one), nullptr);
    const int32_t five = GR_Texture_CreateFromPixels(1, 1, &pixel, 5);
    ASSERT_TRUE(GR_Texture_Exists(five));
    EXPECT_EQ(GR_Texture_GetSlot(five)->width, 1);
    GR_Texture_Free(raw);
    for (int32_t bad : {raw, -1, 12345})
        EXPECT_FLOAT_EQ(GR_Texture_GetWidth(bad), 1.0f) << bad;
}

TEST_F(GraphicsTextureTable, Alpha8MakesWhiteTexelsWithTheGivenAlpha)
{
    const uint8_t alpha[4] = {0, 0x40, 0x80, 0xFF};
    const int32_t slot = GR_Texture_CreateFromAlpha8(2, 2, alpha);
    ASSERT_TRUE(GR_Texture_Exists(slot));
    uint32_t* texels = Graphics::ReadTexturePixels(GR_Texture_GetDeviceTexture(slot), 0, 0, 2, 2);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels[0], 0x00FFFFFFu);
    EXPECT_EQ(texels[3], 0xFFFFFFFFu);
    MemoryManager::Free(texels);
    EXPECT_EQ(GR_Texture_CreateFromAlpha8(2, 2, nullptr), -1);
    EXPECT_FALSE(GR_Texture_Exists(slot + 1));  // the refused slot was given back
}

TEST_F(GraphicsTextureTable, ScriptTextureValuesAreSlotIdsOrLiveEntryHandles)
{
    const int32_t slot = SolidSlot(4, 4, 0xFFFFFFFF);
    TexturePageEntry entry = WholeEntry(slot, 4, 4);
    const int64_t handle = GR_Texture_RegisterEntry(&entry);
    EXPECT_EQ(GR_Texture_EntryHandle(&entry), handle);
    TexturePageEntry other = entry;
    EXPECT_EQ(GR_Texture_EntryHandle(&other), -1);  // never registered

    TextureRef ref;
    EXPECT_TRUE(GR_Texture_Resolve(-1, &ref));
    EXPECT_EQ(ref.slot, -1);
    EXPECT_TRUE(GR_Texture_Resolve(slot, &ref));
    EXPECT_EQ(ref.slot, slot);
    EXPECT_EQ(ref.entry, nullptr);
    ASSERT_TRUE(GR_Texture_Resolve(handle, &ref));
    EXPECT_EQ(ref.entry, &entry);
    EXPECT_EQ(ref.slot, slot);

    // Numbers that name nothing: free slots, stray numbers, addresses, freed entries.
    const int64_t address = static_cast<int64_t>(reinterpret_cast<intptr_t>(&entry));
    GR_Texture_UnregisterEntry(&entry);
    for (int64_t bad : {int64_t{300}, int64_t{-2}, handle, handle + 1, address, int64_t{INT64_MAX}}) {
        EXPECT_FALSE(GR_Texture_Resolve(bad, &ref)) << bad;
        EXPECT_EQ(ref.entry, nullptr);
    }
}

TEST_F(GraphicsTextureTable, FreeingEveryTextureForgetsEveryEntryAndNumbersTheNextFromTheFirst)
{
    const int32_t slot = SolidSlot(4, 4, 0xFFFFFFFF);
    TexturePageEntry data[2] = {WholeEntry(slot, 4, 4), WholeEntry(slot, 2, 2)};
    TexturePageEntry* const pointers[] = {&data[0], &data[1]};
    GR_Texture_SetDataPageEntries(pointers, 2);
    TexturePageEntry runTime = WholeEntry(slot, 4, 4);
    const int64_t runTimeHandle = GR_Texture_RegisterEntry(&runTime);
    const int64_t dataHandle = GR_Texture_EntryHandle(&data[1]);

    GR_Texture_FreeAll();
    for (const int64_t handle : {dataHandle, runTimeHandle})
        EXPECT_FALSE(GR_Texture_Resolve(handle, nullptr)) << handle;
    EXPECT_EQ(GR_Texture_EntryHandle(&runTime), -1);
    // The same data file loaded again takes the same handles: loads in turn do not grow the table.
    GR_Texture_SetDataPageEntries(pointers, 2);
    EXPECT_EQ(GR_Texture_EntryHandle(&data[0]), kTextureEntryHandleTag | 0);
    EXPECT_EQ(GR_Texture_EntryHandle(&data[1]), kTextureEntryHandleTag | 1);
}

TEST_F(GraphicsTextureTable, PrimitivesTakeHandlesAndRefuseNumbersThatNameNothing)
{
    const int32_t slot = SolidSlot(4, 4, 0xFF00FF00);
    TexturePageEntry entry = WholeEntry(slot, 4, 4);
    const int64_t handle = GR_Texture_RegisterEntry(&entry);

    GR_PrimitiveBegin(4, static_cast<intptr_t>(handle));
    GR_VertexTexture(0, 0, 0, 0);
    GR_VertexTexture(20, 0, 1, 0);
    GR_VertexTexture(0, 20, 0, 1);
    GR_PrimitiveEnd();
    FlushAll();
    EXPECT_EQ(Pixel(2, 2), 0xFF00FF00u);
    GR_Texture_UnregisterEntry(&entry);

    // A freed entry's handle and a stray number are refused with the fatal error and nothing is
    // collected.
    const uint8_t showErrors = g_Options.showErrors;
    g_Options.showErrors = 0;
    Error_ResetState();
    testing::internal::CaptureStdout();
    for (intptr_t bad : {static_cast<intptr_t>(handle), intptr_t{300}}) {
        GR_PrimitiveBegin(4, bad);
        GR_Vertex(30, 30);
        GR_Vertex(60, 30);
        GR_Vertex(30, 60);
        GR_PrimitiveEnd();
        EXPECT_NE(std::string(Error_GetLastShown()).find("Illegal texture supplied."), std::string::npos) << bad;
        Error_ResetState();
    }
    testing::internal::GetCapturedStdout();
    g_Options.showErrors = showErrors;
    g_Run.pendingRoom = ROOM_NONE;
    FlushAll();
    EXPECT_EQ(Pixel(35, 35), 0xFF000000u);
}
