// The physics block of the instance record the debugger reads: an instance with a body shows the
// body's values, not zeros (the rows that need no room world: the room here has none).
#include <gtest/gtest.h>

#include <cstring>

#include "Buffer/Buffer_Standard.h"
#include "Debug/Debug_VMState.h"
#include "Object/Object_Main.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_Driver.h"
#include "Physics/Physics_InstanceValues.h"
#include "Services/SocketTestSupport.h"
#include "Sprite/Sprite_Table.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

// The physics block follows the id, the object and the 39 motion, image, alarm and path fields.
constexpr int32_t kPhysicsBlockAt = 4 * (2 + 39);

uint32_t RecordWord(const Buffer_Standard& record, int32_t field)
{
    uint32_t word = 0;
    memcpy(&word, record.data + kPhysicsBlockAt + 4 * field, 4);
    return word;
}

float RecordFloat(const Buffer_Standard& record, int32_t field)
{
    float value = 0;
    memcpy(&value, record.data + kPhysicsBlockAt + 4 * field, 4);
    return value;
}

class DebugInstanceBodyTest : public PhysicsWorldTest {
protected:
    void TearDown() override
    {
        PhysicsWorldTest::TearDown();
        Sprite_FreeTable();
    }
};

TEST_F(DebugInstanceBodyTest, PhysicsFieldsCarryTheBodysValues)
{
    CInstalled<PhysicsDriver> real(g_PhysicsDriver, Physics_Driver());
    const CBuiltinTable table;
    CObjectType& object = *Object_FindByIndex(MakeObject("ball", -1));
    object.usesPhysics = 1;
    object.spriteIndex = Sprite_AddEmpty();
    object.shapeKind = 0;
    object.shapePoints = {{0, 0}, {8, 0}};
    CGameInstance* ball = Create(object.index, 30, 40);
    PhysicsInstance_CreateBody(m_world.get(), ball);
    ASSERT_NE(ball->physicsObject, nullptr);

    Buffer_Standard record;
    VM_DebugWriteInstance(&record, ball);
    ASSERT_EQ(record.used, 4 * (2 + 39 + 18 + 5) + 4);
    EXPECT_EQ(RecordWord(record, 0), 1u);          // phy_active
    EXPECT_EQ(RecordWord(record, 13), 1u);         // phy_dynamic
    EXPECT_GT(RecordFloat(record, 16), 0);         // phy_mass
}

}  // namespace
