// veldora's data file as the build packs it, read back through the loader with a compiled-code
// table installed: the window, the rooms, the objects with their events' code ids, the scripts,
// sprites, sounds, fonts, path and tile set that the game code addresses by index.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Background/Background_Class.h"
#include "Background/Background_Table.h"
#include "Font/Font_Class.h"
#include "Font/Font_Table.h"
#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Path/Path_Class.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Runner/LoaderTestSupport.h"
#include "Script/Script_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Sound/Audio_Asset.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"
#include "Veldora/VeldoraDataFile.h"

namespace {

class VeldoraDataTest : public LoaderTest {
protected:
    // The code table has to be installed before Load, so that events and scripts are loaded with
    // it in place. The packed file is read from the build and asserted not empty, so a missing
    // build product is named directly.
    void SetUp() override
    {
        const std::vector<CompiledCodeEntry>& table = Veldora_NamedCodeTable();
        Code_SetCompiledTable(table.data(), static_cast<int32_t>(table.size()));
        // The texture creator is replaced by one that always returns 0, so loading sprites and
        // fonts needs no graphics device. The hook must be set before Load, which runs it.
        m_beforeMainPass = [] { Runner_SetTextureCreator([](const void*, size_t, int32_t, uint32_t) { return 0; }); };
        m_bytes = ReadFileBytes(Veldora_BuildFile("veldora.win"));
        ASSERT_FALSE(m_bytes.empty()) << "the build packs " << Veldora_BuildFile("veldora.win");
        ASSERT_TRUE(Load(m_bytes)) << m_output;
    }
    // The loaded assets live in tables shared by the whole process, so they are emptied for the
    // next test. The code table is removed last, after everything that was loaded with it is gone.
    void TearDown() override
    {
        Sprite_FreeTable();
        Object_FreeAll();
        Script_FreeAll();
        Path_FreeAll();
        Background_FreeAll();
        Audio_FreeAssets();
        Font_Init();
        LoaderTest::TearDown();
        Code_SetCompiledTable(nullptr, 0);
    }

    std::vector<uint8_t> m_bytes;
};

TEST_F(VeldoraDataTest, WindowRoomOrderAndEmptyCodeChunks)
{
    EXPECT_EQ(g_GameInfo.windowWidth, 640);
    EXPECT_EQ(g_GameInfo.windowHeight, 360);
    EXPECT_NE(g_GameInfo.debugger, 0) << "a zero debugger byte makes the game wait for a debugger";
    EXPECT_EQ(g_GameInfo.roomOrder, (std::vector<int32_t>{VRoom::introroom, VRoom::menuroom, VRoom::gameroom}));
    // The game's code is compiled in, so the file carries these chunks with no content.
    for (const char* id : {"CODE", "VARI", "FUNC"})
        EXPECT_EQ(ChunkSizeOf(m_bytes, id), 0) << id;
}

TEST_F(VeldoraDataTest, RoomsHoldTheirSizeSpeedViewsAndInstances)
{
    struct SPlaced {
        int32_t object, x, y;
    };
    struct SRoomCase {
        int32_t room;
        int32_t width, height;
        bool viewsEnabled;
        std::vector<SPlaced> instances;
    };
    // Only the game room has views enabled, and it is larger than its view. The instance lists are
    // in file order, since they are compared by position.
    const SRoomCase cases[] = {
        {VRoom::introroom, 640, 360, false, {{VObject::obj_intro, 64, 128}}},
        {VRoom::menuroom, 640, 360, false, {{VObject::obj_menu, 288, 128}}},
        {VRoom::gameroom, 3200, 3200, true, {{VObject::control, 32, 64}, {VObject::particle_control, 32, 32}}},
    };
    ASSERT_EQ(Room_Count(), VELDORA_ROOM_COUNT);
    for (const SRoomCase& c : cases) {
        SCOPED_TRACE(kVeldoraRooms[c.room]);
        EXPECT_STREQ(Room_GetName(c.room), kVeldoraRooms[c.room]);
        CGameRoom* room = Room_Get(c.room);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->width, c.width);
        EXPECT_EQ(room->height, c.height);
        EXPECT_EQ(room->speed, 60);
        EXPECT_EQ(room->colour, 0u);
        EXPECT_EQ(room->viewsEnabled != 0, c.viewsEnabled);
        for (int slot = 0; slot < ROOM_SLOTS; ++slot) {
            SCOPED_TRACE("view " + std::to_string(slot));
            const RoomView& v = room->views[slot];
            // Only view 0 of the game room differs from the rest; every other slot, also in rooms
            // without views, must hold the same default values.
            const bool followed = c.viewsEnabled && slot == 0;
            EXPECT_EQ(v.visible != 0, followed);
            EXPECT_EQ(v.viewX, 0);
            EXPECT_EQ(v.viewY, 0);
            EXPECT_EQ(v.viewWidth, 640);
            EXPECT_EQ(v.viewHeight, followed ? 360 : 480);
            EXPECT_EQ(v.portWidth, 640);
            EXPECT_EQ(v.portHeight, followed ? 360 : 480);
            // A border of 320 is half of the 640 wide view, so horizontally there is no free zone
            // in which the player can move without the view following.
            EXPECT_EQ(v.hborder, followed ? 320 : 32);
            EXPECT_EQ(v.vborder, followed ? 320 : 32);
            EXPECT_EQ(v.hspeed, -1);
            EXPECT_EQ(v.vspeed, -1);
            EXPECT_EQ(v.object, followed ? VObject::obj_player : -1);
        }
        ASSERT_NE(room->Entry(), nullptr);
        const std::vector<RoomEntryInstance>& placed = room->Entry()->instances;
        // The counts must match before the loop uses one index for both lists.
        ASSERT_EQ(placed.size(), c.instances.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].object, c.instances[i].object);
            EXPECT_EQ(placed[i].x, c.instances[i].x);
            EXPECT_EQ(placed[i].y, c.instances[i].y);
            // A creation code of -1 means that the placed instance runs no code of its own.
            EXPECT_EQ(placed[i].creationCode, -1);
        }
        EXPECT_TRUE(room->Entry()->tiles.empty());
    }
}

TEST_F(VeldoraDataTest, ObjectsHoldTheirFlagsParentsAndEventCodeIds)
{
    ASSERT_EQ(Object_Count(), VELDORA_OBJECT_COUNT);
    // Counts the events found in the file. The inner search shows that each is in the list, and
    // the total at the end shows that none of the list is missing.
    int32_t events = 0;
    for (int32_t index = 0; index < VELDORA_OBJECT_COUNT; ++index) {
        const VeldoraObjectInfo& expected = kVeldoraObjects[index];
        SCOPED_TRACE(expected.name);
        const CObjectType* object = Object_FindByIndex(index);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetName(), expected.name);
        EXPECT_EQ(object->parentIndex, expected.parent);
        EXPECT_EQ(object->spriteIndex, expected.sprite);
        EXPECT_EQ(object->maskIndex, expected.mask);
        EXPECT_EQ(object->IsVisible(), expected.visible);
        EXPECT_EQ(object->IsSolid(), expected.solid);
        EXPECT_FALSE(object->IsPersistent());
        EXPECT_EQ(object->depth, expected.depth);
        // Every present event is one of the list's, with its code id.
        for (int32_t type = 0; type < OBJECT_EVENT_TYPES; ++type) {
            for (int32_t subtype = 0; subtype < object->SubtypeCount(type); ++subtype) {
                const CEvent* event = object->FindEvent(type, subtype);
                // Subtype numbers may have gaps, so slots without an event or without code are
                // passed over.
                if (event == nullptr || event->code == nullptr)
                    continue;
                ++events;
                // Searched by object, type and subtype together; the assertion after the loop
                // reports which event the list does not know.
                const VeldoraEventInfo* listed = nullptr;
                for (const VeldoraEventInfo& e : kVeldoraEvents) {
                    if (e.object == index && e.type == type && e.subtype == subtype)
                        listed = &e;
                }
                ASSERT_NE(listed, nullptr) << "event " << type << ":" << subtype << " is not in the list";
                EXPECT_EQ(event->code->codeId, listed->codeId) << listed->codeName;
                EXPECT_STREQ(event->code->name, listed->codeName);
            }
        }
    }
    EXPECT_EQ(events, VELDORA_EVENT_COUNT);
}

TEST_F(VeldoraDataTest, ScriptsAreCodeIdsZeroToThirtySix)
{
    ASSERT_EQ(Script_Count(), VELDORA_SCRIPT_COUNT);
    for (int32_t id = 0; id < VELDORA_SCRIPT_COUNT; ++id) {
        EXPECT_STREQ(Script_GetName(id), kVeldoraScripts[id]);
        const CScript* script = Script_GetScript(id);
        ASSERT_NE(script, nullptr);
        // A script's index must equal its code id, because compiled code addresses scripts by that
        // number. Inserting one in the middle would shift all that follow.
        EXPECT_EQ(script->codeId, id) << kVeldoraScripts[id];
    }
}

TEST_F(VeldoraDataTest, SpritesHoldTheirSizeOriginFramesAndMasks)
{
    ASSERT_EQ(Sprite_Count(), VELDORA_SPRITE_COUNT);
    for (int32_t index = 0; index < VELDORA_SPRITE_COUNT; ++index) {
        const VeldoraSpriteInfo& expected = kVeldoraSprites[index];
        SCOPED_TRACE(expected.name);
        const CSprite* sprite = Sprite_Get(index);
        ASSERT_NE(sprite, nullptr);
        EXPECT_STREQ(Sprite_GetName(index), expected.name);
        EXPECT_EQ(sprite->width, expected.width);
        EXPECT_EQ(sprite->height, expected.height);
        EXPECT_EQ(sprite->xOrigin, expected.originX);
        EXPECT_EQ(sprite->yOrigin, expected.originY);
        EXPECT_EQ(sprite->frameCount, expected.frames);
        // A box from the pixels: inside the frame and never the inverted box of an empty sprite.
        EXPECT_EQ(sprite->bboxMode, CSprite::kBboxAutomatic);
        EXPECT_LE(0, sprite->bboxLeft);
        EXPECT_LE(sprite->bboxLeft, sprite->bboxRight);
        EXPECT_LT(sprite->bboxRight, expected.width);
        EXPECT_LE(0, sprite->bboxTop);
        EXPECT_LE(sprite->bboxTop, sprite->bboxBottom);
        EXPECT_LT(sprite->bboxBottom, expected.height);
        EXPECT_TRUE(sprite->HasMasks());
    }

    // Box edges are inclusive: mask_wall_thin runs from row 14 to row 17 and is four pixels high
    // across the full 32 columns.
    struct SShapeCase {
        int32_t sprite;
        bool precise;
        int left, top, right, bottom;
    };
    const SShapeCase shapes[] = {
        {VSprite::mask_humanoid, false, 0, 0, 10, 10},       {VSprite::mask_20x20, false, 0, 0, 19, 19},
        {VSprite::mask_strike, false, 0, 0, 47, 47},         {VSprite::mask_wall1, false, 0, 0, 31, 31},
        {VSprite::mask_wall_thin, false, 0, 14, 31, 17},     {VSprite::mask_48c, true, 0, 0, 47, 47},
        {VSprite::mask_arrow, true, 4, 15, 27, 16},          {VSprite::spr_rainbow, true, 0, 0, 1, 15},
        {VSprite::hitbox_piercing_arrow, true, 0, 0, 1, 31},
    };
    for (const SShapeCase& c : shapes) {
        SCOPED_TRACE(kVeldoraSprites[c.sprite].name);
        const CSprite* sprite = Sprite_Get(c.sprite);
        // Precise sprites collide by their mask, the others by their box alone.
        EXPECT_EQ(sprite->precise != 0, c.precise);
        EXPECT_EQ(sprite->bboxLeft, c.left);
        EXPECT_EQ(sprite->bboxTop, c.top);
        EXPECT_EQ(sprite->bboxRight, c.right);
        EXPECT_EQ(sprite->bboxBottom, c.bottom);
        // Solid exactly inside the box (the disc inside its circle).
        const uint8_t* mask = sprite->FrameMask(0);
        ASSERT_NE(mask, nullptr);
        for (int y = 0; y < sprite->height; ++y) {
            for (int x = 0; x < sprite->width; ++x) {
                bool solid = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                // Tests the pixel's centre against a circle of radius 24 around (24, 24). Pixel
                // (0, 0) gives 552.25 + 552.25 = 1104.5, above 576, and stays empty; pixel (0, 24)
                // gives 552.5 and is solid. The box alone would wrongly expect solid corners.
                if (c.sprite == VSprite::mask_48c)
                    solid = (x + 0.5 - 24) * (x + 0.5 - 24) + (y + 0.5 - 24) * (y + 0.5 - 24) <= 24.0 * 24.0;
                ASSERT_EQ(mask[y * sprite->width + x] != 0, solid) << x << "," << y;
            }
        }
    }
    // The arrow sprite is precise too; every other sprite collides by its box.
    EXPECT_NE(Sprite_Get(VSprite::spr_arrow)->precise, 0);
    // Four of the shapes above are precise and the arrow sprite is the fifth, so any further
    // precise sprite fails this count.
    int precise = 0;
    for (int32_t index = 0; index < VELDORA_SPRITE_COUNT; ++index)
        precise += Sprite_Get(index)->precise != 0 ? 1 : 0;
    EXPECT_EQ(precise, 5);
}

TEST_F(VeldoraDataTest, SoundsFontsPathAndTileset)
{
    ASSERT_EQ(Audio_AssetCount(), VELDORA_SOUND_COUNT);
    for (int32_t i = 0; i < VELDORA_SOUND_COUNT; ++i) {
        const AudioAsset* asset = Audio_GetAsset(i);
        ASSERT_NE(asset, nullptr);
        // Compared as a prefix, so the stored name may carry more after the listed one, such as a
        // file ending.
        EXPECT_EQ(asset->name.rfind(kVeldoraSounds[i], 0), 0u) << asset->name;
        EXPECT_NE(asset->blob, nullptr) << kVeldoraSounds[i];
    }

    ASSERT_EQ(Font_Count(), VELDORA_FONT_COUNT);
    for (int32_t i = 0; i < VELDORA_FONT_COUNT; ++i) {
        SCOPED_TRACE(kVeldoraFonts[i].name);
        EXPECT_STREQ(Font_GetName(i), kVeldoraFonts[i].name);
        const CFontCX* font = Font_Get(i);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetSize(), kVeldoraFonts[i].points);
        EXPECT_EQ(font->GetBold(), kVeldoraFonts[i].bold);
        // The range has 224 codes, but only more than 180 glyphs are required, since not every
        // code in it needs a drawable character.
        EXPECT_EQ(font->GetFirst(), 32);
        EXPECT_EQ(font->GetLast(), 255);
        EXPECT_GT(font->GetGlyphCount(), 180);
    }
    // At 96 dpi: font_small about 11 pixels, font_title about 29; each larger size is taller.
    EXPECT_GE(Font_Get(VFont::font_small)->GetMaxGlyphHeight(), 10);
    EXPECT_LE(Font_Get(VFont::font_small)->GetMaxGlyphHeight(), 16);
    EXPECT_LT(Font_Get(VFont::font_medium)->GetMaxGlyphHeight(), Font_Get(VFont::font_big)->GetMaxGlyphHeight());
    EXPECT_LT(Font_Get(VFont::font_announce)->GetMaxGlyphHeight(), Font_Get(VFont::font_title)->GetMaxGlyphHeight());
    EXPECT_GE(Font_Get(VFont::font_title)->GetMaxGlyphHeight(), 27);

    ASSERT_EQ(Path_Count(), 1);
    EXPECT_STREQ(Path_GetName(VPath::path_itemflip), "path_itemflip");
    const CPathData* path = Path_Get(VPath::path_itemflip);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetKind(), 1);
    EXPECT_FALSE(path->GetClosed());
    EXPECT_EQ(path->GetPrecision(), 4);
    // The number of points is asserted before the points are read by index.
    ASSERT_EQ(path->GetNumber(), 3);
    // The path goes from y 144 up to 48 and back at constant x. Since y grows downwards, that is a
    // rise of 96 pixels and a fall to the start, which is why it is not closed.
    const float ys[] = {144, 48, 144};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(path->GetPoint(i).x, 192);
        EXPECT_EQ(path->GetPoint(i).y, ys[i]);
        EXPECT_EQ(path->GetPoint(i).speed, 100);
    }

    ASSERT_EQ(Background_Count(), 1);
    EXPECT_STREQ(Background_GetName(VBackground::tileset_1), "tileset_1");
    const CBackgroundImage* tileset = Background_Get(VBackground::tileset_1);
    ASSERT_NE(tileset, nullptr);
    EXPECT_EQ(tileset->GetWidth(), 320);
    EXPECT_EQ(tileset->GetHeight(), 320);
}

}  // namespace
