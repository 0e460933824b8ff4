// The saved-game record of a room: every field, tile and instance reads back into a new room, the
// tile id counter is left alone, the id table is entered only when asked, and a cut record is
// refused wherever it ends.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Code/Code_Error.h"
#include "Code/Code_Variable.h"
#include "Base/Base_CommandLineOptions.h"
#include "Object/Instance_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Services/Physics.h"
#include "Variable/Variable_Main.h"

namespace {

CGameInstance* AddTo(InstanceList* list, float x, int32_t id, float depth, double hp, bool deactivated)
{
    auto* instance = new CGameInstance(x, 2 * x, id, 7, false);
    instance->i_depth = depth;
    instance->SetDeactivated(deactivated ? 1 : 0);
    const ScriptValue value = ScriptValue::Real(hp);
    instance->GetVariables()->SetVar(Code_Variable_FindOrAdd("room_save_hp"), -1, &value);
    if (deactivated)
        InstanceList_Append(list, instance);
    else
        InstanceList_InsertByDepth(list, instance);
    return instance;
}

// A room with a value in every field the record holds.
void Fill(CGameRoom* room)
{
    room->SetCaption("Caption");
    room->width = 300;
    room->height = 200;
    room->speed = 45;
    room->persistent = 1;
    room->colour = 0x123456;
    room->showColour = 0;
    room->creationText = "x = 1;";
    room->hasCreationText = true;
    RoomBackground& b = room->backgrounds[2];
    b.visible = 1;
    b.foreground = 1;
    b.index = 4;
    b.x = 1.5f;
    b.y = -2.5f;
    b.tileHorizontally = 0;
    b.hspeed = 0.25f;
    b.xscale = 2;
    b.blend = 0x00FF00;
    b.alpha = 0.5f;
    room->viewsEnabled = 1;
    RoomView& v = room->views[1];
    v.visible = 1;
    v.viewX = 10;
    v.portHeight = 99;
    v.angle = 30;
    v.hborder = 3;
    v.object = 100005;
    v.surface = 7;
    RoomTile tile;
    tile.x = 8;
    tile.background = 3;
    tile.width = 16;
    tile.depth = 1000;
    tile.id = 500;
    tile.alpha = 0.25f;
    tile.visible = 0;
    room->tiles.Append(tile);
    tile.id = 501;
    room->tiles.Append(tile);
    AddTo(&room->instances.active, 10, 100001, 5, 3, false);
    AddTo(&room->instances.active, 20, 100002, -5, 4, false);
    AddTo(&room->instances.deactivated, 30, 100003, 0, 5, true);
}

std::vector<uint8_t> Saved(const CGameRoom& room)
{
    Buffer_Standard buffer(16, BUFFER_GROW, 1);
    room.Save(&buffer);
    return std::vector<uint8_t>(buffer.data, buffer.data + buffer.position);
}

bool Restore(const std::vector<uint8_t>& bytes, CGameRoom* room, bool addToHash)
{
    Buffer_Standard buffer(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
    if (!bytes.empty())
        std::memcpy(buffer.data, bytes.data(), bytes.size());
    return room->Restore(&buffer, addToHash);
}

double Hp(const CGameInstance* instance)
{
    ScriptValue value = ScriptValue::Undefined();
    instance->GetVariables()->GetVar(Code_Variable_FindOrAdd("room_save_hp"), -1, &value);
    return value.real;
}

TEST(RoomSaveTest, EveryFieldTileAndInstanceReadsBack)
{
    CGameRoom source;
    Fill(&source);
    const std::vector<uint8_t> bytes = Saved(source);
    const int32_t lastTileId = Room_GetLastTileId();

    CGameRoom room;
    ASSERT_TRUE(Restore(bytes, &room, false));
    EXPECT_TRUE(room.hasCaption);
    EXPECT_EQ(room.caption, "Caption");
    EXPECT_EQ(room.width, 300);
    EXPECT_EQ(room.height, 200);
    EXPECT_EQ(room.speed, 45);
    EXPECT_EQ(room.persistent, 1);
    EXPECT_EQ(room.colour, 0x123456u);
    EXPECT_EQ(room.showColour, 0);
    EXPECT_TRUE(room.hasCreationText);
    EXPECT_EQ(room.creationText, "x = 1;");
    const RoomBackground& b = room.backgrounds[2];
    EXPECT_EQ(b.visible, 1);
    EXPECT_EQ(b.foreground, 1);
    EXPECT_EQ(b.index, 4);
    EXPECT_FLOAT_EQ(b.x, 1.5f);
    EXPECT_FLOAT_EQ(b.y, -2.5f);
    EXPECT_EQ(b.tileHorizontally, 0);
    EXPECT_EQ(b.tileVertically, 1);
    EXPECT_FLOAT_EQ(b.hspeed, 0.25f);
    EXPECT_FLOAT_EQ(b.xscale, 2);
    EXPECT_EQ(b.blend, 0x00FF00);
    EXPECT_FLOAT_EQ(b.alpha, 0.5f);
    EXPECT_EQ(room.backgrounds[0].index, -1);
    EXPECT_EQ(room.viewsEnabled, 1);
    const RoomView& v = room.views[1];
    EXPECT_EQ(v.visible, 1);
    EXPECT_EQ(v.viewX, 10);
    EXPECT_EQ(v.portHeight, 99);
    EXPECT_FLOAT_EQ(v.angle, 30);
    EXPECT_EQ(v.hborder, 3);
    EXPECT_EQ(v.object, 100005);
    EXPECT_EQ(v.surface, 7);

    // Tiles keep their ids and the counter is not moved.
    ASSERT_EQ(room.TileCount(), 2);
    EXPECT_EQ(room.GetTile(0)->id, 500);
    EXPECT_EQ(room.GetTile(1)->id, 501);
    EXPECT_FLOAT_EQ(room.GetTile(1)->x, 8);
    EXPECT_EQ(room.GetTile(1)->background, 3);
    EXPECT_FLOAT_EQ(room.GetTile(1)->depth, 1000);
    EXPECT_FLOAT_EQ(room.GetTile(1)->alpha, 0.25f);
    EXPECT_EQ(room.GetTile(1)->visible, 0);
    EXPECT_EQ(Room_GetLastTileId(), lastTileId);

    // The active list in depth order, the deactivated one as saved; none in the id table.
    std::vector<int32_t> ids;
    std::vector<double> hps;
    for (const CGameInstance* at = room.instances.active.first; at != nullptr; at = at->next) {
        ids.push_back(at->i_id);
        hps.push_back(Hp(at));
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{100002, 100001}));
    EXPECT_EQ(hps, (std::vector<double>{4, 3}));
    ASSERT_EQ(room.instances.deactivated.count, 1);
    EXPECT_EQ(room.instances.deactivated.first->i_id, 100003);
    EXPECT_EQ(room.instances.deactivated.first->i_deactivated, 1);
    EXPECT_EQ(Hp(room.instances.deactivated.first), 5);
    EXPECT_FLOAT_EQ(room.instances.deactivated.first->i_x, 30);
    for (int32_t id : {100001, 100002, 100003})
        EXPECT_EQ(Instance_FindById(id), nullptr) << id;

    // Asked to, the restore enters both lists in the id table (the room takes them out again).
    {
        CGameRoom hashed;
        ASSERT_TRUE(Restore(bytes, &hashed, true));
        EXPECT_EQ(Instance_FindById(100001), hashed.instances.active.last);
        EXPECT_EQ(Instance_FindById(100003), hashed.instances.deactivated.first);
    }
    EXPECT_EQ(Instance_FindById(100001), nullptr);

    // A room without caption or creation text keeps them missing.
    CGameRoom plain;
    CGameRoom plainRead;
    ASSERT_TRUE(Restore(Saved(plain), &plainRead, false));
    EXPECT_FALSE(plainRead.hasCaption);
    EXPECT_FALSE(plainRead.hasCreationText);
    EXPECT_EQ(plainRead.width, 640);
}

// Tiles removed before the save leave no trace in it: the record is the one of a room that only
// ever held the tiles left, and they read back in their order with their ids.
TEST(RoomSaveTest, RemovedTilesAreNotSaved)
{
    CGameRoom source;
    CGameRoom kept;
    for (int32_t id = 1; id <= 9; ++id) {
        RoomTile tile;
        tile.id = id;
        tile.x = static_cast<float>(id);
        source.tiles.Append(tile);
        if (id % 3 == 1)
            kept.tiles.Append(tile);
    }
    for (int32_t id : {9, 2, 5, 3, 8, 6})
        ASSERT_TRUE(source.DeleteTile(id)) << id;
    ASSERT_NE(source.GetTile(2), nullptr);
    const std::vector<uint8_t> bytes = Saved(source);
    EXPECT_EQ(bytes, Saved(kept));
    CGameRoom room;
    ASSERT_TRUE(Restore(bytes, &room, false));
    ASSERT_EQ(room.TileCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(room.GetTile(i)->id, 1 + 3 * i);
        EXPECT_EQ(room.FindTile(1 + 3 * i), room.GetTile(i));
    }
}

TEST(RoomSaveTest, CutRecordsAreRefusedWhereverTheyEnd)
{
    CGameRoom source;
    Fill(&source);
    const std::vector<uint8_t> bytes = Saved(source);
    // The record: caption and settings (39 bytes), backgrounds (to 455), views enabled, views (to
    // 971), the tile count, two tiles (to 1087), the active count, two instances, the deactivated
    // count and its instance. Cut in each part:
    for (size_t size : {size_t{0}, size_t{4}, size_t{60}, size_t{457}, size_t{500}, size_t{973}, size_t{1000},
                        size_t{1089}, size_t{1200}, bytes.size() - 20, bytes.size() - 1}) {
        SCOPED_TRACE(size);
        ASSERT_LT(size, bytes.size());
        CGameRoom room;
        EXPECT_FALSE(
            Restore(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size)), &room, true));
    }
}

TEST(RoomSaveTest, SavingARoomThatUsesPhysicsIsAFatalError)
{
    const uint8_t showErrors = g_Options.showErrors;
    g_Options.showErrors = 0;
    Error_ResetState();
    CGameRoom room;
    Saved(room);
    EXPECT_FALSE(Error_IsQuitting());
    room.SetPhysicsWorld(g_PhysicsDriver->worldCreate(0.1f, 30));
    testing::internal::CaptureStdout();
    Saved(room);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_NE(std::string(Error_GetLastShown()).find("ERROR: game_save unavailable for rooms using physics"),
              std::string::npos);
    Error_ResetState();
    g_Run.pendingRoom = ROOM_NONE;
    g_Options.showErrors = showErrors;
}

}  // namespace
