// The "ROOM" reader on a game packed by packgame (bytecode and source text, old and new layouts),
// damaged entries refused with a line naming the chunk and the entry, the room table and order,
// and the copies made by duplication and by entering a room sharing one entry.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Code/Code_Compiled.h"
#include "Code/Code_Main.h"
#include "Run/RunTestSupport.h"

namespace {

class RoomLoadTest : public PackedGameTest {
protected:
    uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
    {
        uint32_t value;
        std::memcpy(&value, &bytes[at], 4);
        return value;
    }
    // The image offset of room entry `index`.
    uint32_t EntryOf(const std::vector<uint8_t>& bytes, uint32_t index)
    {
        return WordAt(bytes, PayloadOf(bytes, "ROOM") + 4 + 4 * index);
    }
};

TEST_F(RoomLoadTest, EveryFieldReadsBack)
{
    for (const bool sourceText : {false, true}) {
        SCOPED_TRACE(sourceText ? "source text" : "bytecode");
        ASSERT_TRUE(Load(Pack(sourceText))) << m_output;
        ASSERT_EQ(Room_Count(), 3);
        EXPECT_EQ(Room_Find("room_kept"), 2);
        EXPECT_EQ(Room_Find("nothing"), -1);
        EXPECT_STREQ(Room_GetName(1), "room_start");
        EXPECT_STREQ(Room_GetName(3), "<undefined>");
        EXPECT_FALSE(Room_Exists(-1));

        const CGameRoom* room = Room_Get(0);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->caption, "Order");
        EXPECT_EQ(room->width, 320);
        EXPECT_EQ(room->height, 200);
        EXPECT_EQ(room->speed, 50);
        EXPECT_EQ(room->colour, 1193046u);
        EXPECT_EQ(room->showColour, 0);
        EXPECT_EQ(room->persistent, 0);
        EXPECT_EQ(Room_Get(2)->persistent, 1);
        EXPECT_EQ(room->viewsEnabled, 1);
        EXPECT_EQ(room->clearViewAreas, 1);
        EXPECT_EQ(room->clearDisplay, 0);
        EXPECT_EQ(Room_Get(1)->clearDisplay, 1);
        const RoomView& view = room->views[0];
        EXPECT_EQ(view.visible, 1);
        EXPECT_EQ(view.viewX, 8);
        EXPECT_EQ(view.viewHeight, 100);
        EXPECT_EQ(view.portY, 2);
        EXPECT_EQ(view.portWidth, 160);
        EXPECT_EQ(view.vborder, 5);
        EXPECT_EQ(view.vspeed, 7);
        EXPECT_EQ(view.object, 0);
        EXPECT_EQ(room->views[1].visible, 0);
        EXPECT_EQ(room->views[1].viewWidth, 640);
        EXPECT_EQ(room->physicsEnabled, 1);
        EXPECT_NE(room->PhysicsWorld(), nullptr);
        EXPECT_EQ(room->gravityX, 1);  // truncated toward zero
        EXPECT_EQ(room->gravityY, -2);
        EXPECT_FLOAT_EQ(room->pixelsToMetres, 0.25f);
        EXPECT_EQ(Room_Get(1)->PhysicsWorld(), nullptr);

        ASSERT_TRUE(room->Entry());
        const std::vector<RoomEntryInstance>& placed = room->Entry()->instances;
        ASSERT_EQ(placed.size(), 4u);
        EXPECT_EQ(placed[0].x, 10);
        EXPECT_EQ(placed[0].object, 0);
        EXPECT_EQ(placed[1].id, placed[0].id + 1);
        EXPECT_EQ(placed[0].colour, 255u | (128u << 24));
        EXPECT_NE(Code_GetCode(placed[0].creationCode), nullptr);
        EXPECT_EQ(placed[1].creationCode, -1);
        EXPECT_TRUE(room->hasCreationText);
        EXPECT_NE(Code_GetCode(room->creationCode), nullptr);
        if (sourceText)
            EXPECT_EQ(room->creationText, "run_log('Room0');");
        else
            EXPECT_EQ(room->creationText, "");

        // The room order is the listed order.
        EXPECT_EQ(Room_First(), 0);
        EXPECT_EQ(Room_Last(), 2);
        EXPECT_EQ(Room_Previous(0), -1);
        EXPECT_EQ(Room_Next(0), 1);
        EXPECT_EQ(Room_Previous(2), 1);
        EXPECT_EQ(Room_Next(2), -1);
        Room_FreeAll();
        m_image.reset();
        Runner_ClearImage();
    }
}

// Layouts before 6 have no physics words: no room gets a world.
TEST_F(RoomLoadTest, LayoutFiveReadsNoPhysics)
{
    ASSERT_TRUE(Load(Pack(false))) << m_output;
    ASSERT_NE(Room_Get(0)->PhysicsWorld(), nullptr);
    uint8_t* image = m_image->Data();
    std::vector<uint8_t> bytes(image, image + m_image->Size());
    const size_t payload = PayloadOf(bytes, "ROOM");
    ASSERT_TRUE(Room_LoadChunk(image + payload, WordAt(bytes, payload - 4), image, m_image->Size(), 5));
    ASSERT_NE(Room_Get(0), nullptr);
    EXPECT_EQ(Room_Get(0)->physicsEnabled, 0);
    EXPECT_EQ(Room_Get(0)->PhysicsWorld(), nullptr);
    EXPECT_EQ(Room_Get(0)->width, 320);
}

TEST_F(RoomLoadTest, DamagedEntriesAreRefusedNamingChunkAndEntry)
{
    const std::vector<uint8_t> good = Pack(false);
    const uint32_t entry = EntryOf(good, 1);
    const uint32_t instances = WordAt(good, entry + 48);
    const uint32_t firstInstance = WordAt(good, instances + 4);
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        const char* says;
    };
    const Case cases[] = {
        {"entry outside the image", PayloadOf(good, "ROOM") + 8, 0xFFFFFF00u, "room entry"},
        {"name outside the image", entry, 0xFFFFFF00u, "room name"},
        {"view list of nine views", entry + 44, entry + 8, "view list"},  // the width word counts
        {"instance outside the image", instances + 4, 0xFFFFFFF0u, "instance list"},
        {"instance code id unknown", firstInstance + 16, 99999, "names code id 99999"},
        {"room code id unknown", entry + 32, 99999, "names code id 99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Load(WithWord(good, c.at, c.value)));
        EXPECT_TRUE(Printed("Bad game data in chunk ROOM, entry 1: ")) << m_output;
        EXPECT_TRUE(Printed(c.says)) << m_output;
        EXPECT_EQ(Room_Count(), 0);
        m_image.reset();
        Runner_ClearImage();
    }
}

// Physics gravity words beyond the int range (or NaN) in a damaged file saturate instead of
// converting out of range.
TEST_F(RoomLoadTest, GravityOutOfRangeSaturates)
{
    const std::vector<uint8_t> good = Pack(false);
    const uint32_t entry = EntryOf(good, 0);
    struct Case {
        float x, y;
        int32_t gotX, gotY;
    };
    const Case cases[] = {
        {-6.49e32f, 1.30e10f, INT32_MIN, INT32_MAX},
        {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), INT32_MAX, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), -2.9f, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        uint32_t wx, wy;
        std::memcpy(&wx, &c.x, 4);
        std::memcpy(&wy, &c.y, 4);
        ASSERT_TRUE(Load(WithWord(WithWord(good, entry + 76, wx), entry + 80, wy))) << m_output;
        EXPECT_EQ(Room_Get(0)->gravityX, c.gotX);
        EXPECT_EQ(Room_Get(0)->gravityY, c.gotY);
        Room_FreeAll();
        m_image.reset();
        Runner_ClearImage();
    }
}

// The natively built game's room_add gives the new room the caption "NewRoom"; the runner's
// has none. Both keep the other defaults.
TEST_F(RoomLoadTest, NewRoomsOfTheNativelyBuiltGameCarryACaption)
{
    ASSERT_TRUE(Load(Pack(false))) << m_output;
    CompiledProgram program{};
    for (const bool compiled : {false, true}) {
        Code_SetCompiledProgram(compiled ? &program : nullptr);
        const CGameRoom* room = Room_Get(Room_Add());
        Code_SetCompiledProgram(nullptr);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->caption, compiled ? "NewRoom" : "");
        EXPECT_EQ(room->speed, 30);
        ASSERT_NE(room->Entry(), nullptr);
        EXPECT_TRUE(room->Entry()->instances.empty());
    }
}

TEST_F(RoomLoadTest, RoomsMadeAtRunTimeAndSharedEntries)
{
    ASSERT_TRUE(Load(Pack(false))) << m_output;
    const int32_t added = Room_Add();
    EXPECT_EQ(added, 3);
    EXPECT_STREQ(Room_GetName(added), "__newroom3");
    const CGameRoom* fresh = Room_Get(added);
    EXPECT_EQ(fresh->width, 640);
    EXPECT_EQ(fresh->height, 480);
    EXPECT_EQ(fresh->speed, 30);
    EXPECT_EQ(fresh->colour, 0xC0C0C0u);
    EXPECT_EQ(Room_Previous(added), -1);  // not in the order
    EXPECT_EQ(Room_Next(added), -1);

    EXPECT_EQ(Room_Duplicate(7), -1);
    const int32_t copy = Room_Duplicate(1);
    ASSERT_EQ(copy, 4);
    // The duplicate has a copy of its source's entry: an addition shows in the copy only.
    Instance_SetLastId(200000);
    EXPECT_EQ(Room_Get(copy)->AddInstanceEntry(3.9f, -2.5f, 5), 200001);
    ASSERT_EQ(Room_Get(copy)->Entry()->instances.size(), 3u);
    EXPECT_EQ(Room_Get(copy)->Entry()->instances.back().x, 3);
    EXPECT_EQ(Room_Get(copy)->Entry()->instances.back().y, -2);
    EXPECT_EQ(Room_Get(1)->Entry()->instances.size(), 2u);

    // Replacing a room by a copy of itself keeps it; a missing source is refused.
    EXPECT_TRUE(Room_Assign(1, 1));
    EXPECT_FALSE(Room_Assign(1, 9));
    EXPECT_TRUE(Room_Assign(3, 1));
    EXPECT_NE(Room_Get(3)->Entry(), Room_Get(1)->Entry());
    EXPECT_EQ(Room_Get(3)->Entry()->instances.size(), 2u);
    EXPECT_STREQ(Room_GetName(3), "__newroom3");

    // Freeing the templates while a room state still uses the entry leaves the state sound.
    {
        CGameRoom state;
        Object_InitTable();
        state.Assign(Room_Get(copy), true);
        Room_FreeAll();
        ASSERT_TRUE(state.Entry());
        EXPECT_EQ(state.Entry()->instances.size(), 3u);
    }
}

}  // namespace
