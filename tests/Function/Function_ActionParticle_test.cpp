// The particle actions through the builtin table: the system and slots made when first needed,
// emptied by action_partsyst_create, type settings reaching the particle module, bursts and
// streams from the emitter slots, and numbers outside 0..15 ignored.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Function/Function_Action.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_ActionScore.h"
#include "Function/FunctionTestSupport.h"
#include "Graphics/Graphics_Interface.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"

namespace {

using ::testing::HasSubstr;

constexpr const char* kNoEmitter = "The particle emitter must first be created.";

// Each test starts with no particle system and sixteen empty slots. The slots outlive a test, so
// the fixture empties them both before and after its body.
class ActionParticleTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        int32_t id = -1;
        // Finding one action stands for the whole set, so the set is added only when the table
        // does not hold it yet.
        if (!Code_Function_Find("action_partsyst_create", &id))
            InitActionFunctions();
        Action_ResetParticleSlots();
    }
    void TearDown() override
    {
        // The particle module drops its own state first. The slots hold plain ids, so they are
        // emptied as well, or the next test would begin with numbers from this one.
        Particle_Shutdown();
        Action_ResetParticleSlots();
        FunctionTest::TearDown();
    }

    // The system's id is asked for on each call, so the count stays right after a test has
    // destroyed the system and had it made again.
    static int32_t Count() { return ParticleSystem_ParticleCount(Action_ParticleSystem()); }
    // A failed EXPECT does not leave the function, so a missing type gives the static empty record
    // instead of a null dereference. The reference points into the module's own record and should
    // be read at once, not kept over later actions.
    static const ParticleType& TypeOf(int32_t slot)
    {
        static const ParticleType kNoType;
        const ParticleType* type = ParticleType_Get(Action_ParticleTypeSlot(slot));
        EXPECT_NE(type, nullptr) << "slot " << slot;
        return type != nullptr ? *type : kNoType;
    }
};

TEST_F(ActionParticleTest, TypeActionsMakeTheSystemAndTheSlotsTypeWhenMissing)
{
    // Nothing exists before this call: it has to make the system, make a type and put that type in
    // slot 3 before it can store the shape, the sizes 0.5 to 1.5 and the two colours.
    Call("action_parttype_create_old", {R(3), R(2), R(0.5), R(1.5), R(255), R(0xFF0000)});
    const int32_t system = Action_ParticleSystem();
    EXPECT_TRUE(ParticleSystem_Exists(system));
    const int32_t type = Action_ParticleTypeSlot(3);
    EXPECT_TRUE(ParticleType_Exists(type));
    EXPECT_EQ(TypeOf(3).shape, 2);
    EXPECT_FLOAT_EQ(TypeOf(3).size.min, 0.5f);
    EXPECT_FLOAT_EQ(TypeOf(3).size.max, 1.5f);
    EXPECT_EQ(TypeOf(3).colourMode, 1);
    EXPECT_EQ(TypeOf(3).colour[0], 255u);
    EXPECT_EQ(TypeOf(3).colour[1], 0xFF0000u);

    // The same slot keeps its type; the next one gets another.
    Call("action_parttype_create", {R(3), R(1), R(4), R(0.25), R(2), R(0.1)});
    // Equal ids show that the second action changed the type already in the slot and did not
    // replace it.
    EXPECT_EQ(Action_ParticleTypeSlot(3), type);
    EXPECT_EQ(Action_ParticleSystem(), system);
    EXPECT_EQ(TypeOf(3).sprite, 4);
    EXPECT_EQ(TypeOf(3).animate, 1);
    EXPECT_EQ(TypeOf(3).stretch, 0);
    EXPECT_EQ(TypeOf(3).randomFrame, 0);
    EXPECT_FLOAT_EQ(TypeOf(3).size.increase, 0.1f);
    Call("action_parttype_life", {R(4), R(10.5), R(20)});
    EXPECT_NE(Action_ParticleTypeSlot(4), type);
    // The life is held as a whole number, and 10.5 becomes 10, not 11.
    EXPECT_EQ(TypeOf(4).lifeMin, 10);
    EXPECT_EQ(TypeOf(4).lifeMax, 20);

    // The number after the slot picks the way of mixing: 1 gives colour mode 1 here, while 0 in
    // the next call gives mode 5. The fifth number, 0.5, arrives as the first alpha.
    Call("action_parttype_color", {R(3), R(1), R(1), R(2), R(0.5), R(0)});
    EXPECT_EQ(TypeOf(3).colourMode, 1);
    EXPECT_FLOAT_EQ(TypeOf(3).alpha1, 0.5f);
    Call("action_parttype_colour", {R(3), R(0), R(1), R(2), R(1), R(1)});
    EXPECT_EQ(TypeOf(3).colourMode, 5);  // a random mix
    Call("action_parttype_speed", {R(3), R(1), R(3), R(10), R(80), R(0.25)});
    EXPECT_FLOAT_EQ(TypeOf(3).speed.max, 3.0f);
    // The last argument is an amount of slowing, so it is stored with its sign turned: 0.25
    // becomes an increase of -0.25 a step.
    EXPECT_FLOAT_EQ(TypeOf(3).speed.increase, -0.25f);
    EXPECT_FLOAT_EQ(TypeOf(3).direction.min, 10.0f);
    EXPECT_FLOAT_EQ(TypeOf(3).direction.max, 80.0f);
    Call("action_parttype_gravity", {R(3), R(0.5), R(90)});
    EXPECT_FLOAT_EQ(TypeOf(3).gravityAmount, 0.5f);
    EXPECT_FLOAT_EQ(TypeOf(3).gravityDirection, 90.0f);

    // Secondary types by slot; an empty slot passes no type.
    Call("action_parttype_secondary", {R(3), R(4), R(2), R(9), R(5)});
    EXPECT_EQ(TypeOf(3).stepType, Action_ParticleTypeSlot(4));
    EXPECT_EQ(TypeOf(3).stepCount, 2);
    // Slot 9 was never filled, so the death type is -1, yet the count of 5 that came with it is
    // still stored.
    EXPECT_EQ(TypeOf(3).deathType, -1);
    EXPECT_EQ(TypeOf(3).deathCount, 5);
    // Being named as a secondary type does not fill a slot. Only the slot an action works on gets
    // a type made for it.
    EXPECT_EQ(Action_ParticleTypeSlot(9), -1);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionParticleTest, EmittersBurstAndStreamFromTheirSlots)
{
    // A fixed life of 100 steps keeps the particles alive over the single update below, so the
    // counts depend on the emitter alone.
    Call("action_parttype_life", {R(0), R(100), R(100)});
    Call("action_partemit_burst", {R(2), R(0), R(5)});
    // Unlike types, emitters are not made on demand: a burst from an empty slot is reported and
    // adds no particle. Reading the error also clears it, which the check for no error at the end
    // relies on.
    EXPECT_THAT(TakeError(), HasSubstr(kNoEmitter));
    EXPECT_EQ(Count(), 0);

    Call("action_partemit_create", {R(2), R(1), R(10), R(20), R(30), R(40)});
    const int32_t emitter = Action_ParticleEmitterSlot(2);
    // This has to be an ASSERT, because the next line uses the id as an index into the system's
    // emitters.
    ASSERT_TRUE(ParticleEmitter_Exists(Action_ParticleSystem(), emitter));
    const ParticleEmitter& record = ParticleSystem_Get(Action_ParticleSystem())->emitters[emitter];
    EXPECT_EQ(record.shape, 1);
    // None of the arguments is 0, so the distribution is the action's own choice. The last four
    // numbers are the region, in the order xMin, xMax, yMin, yMax.
    EXPECT_EQ(record.distribution, 0);
    EXPECT_FLOAT_EQ(record.xMax, 20.0f);
    EXPECT_FLOAT_EQ(record.yMin, 30.0f);
    Call("action_partemit_burst", {R(2), R(0), R(5)});
    EXPECT_EQ(Count(), 5);
    Call("action_partemit_stream", {R(2), R(0), R(3)});
    // A stream gives its particles when the system is updated: the 5 from the burst and 3 from one
    // update make 8.
    ParticleSystem_Update(Action_ParticleSystem());
    EXPECT_EQ(Count(), 8);

    // Destroyed, the slot is empty again; creating it makes a new emitter.
    Call("action_partemit_destroy", {R(2)});
    EXPECT_EQ(Action_ParticleEmitterSlot(2), -1);
    // The emitter is looked up by id here, since the reference taken above may no longer name a
    // live record.
    EXPECT_FALSE(ParticleEmitter_Exists(Action_ParticleSystem(), emitter));
    Call("action_partemit_stream", {R(2), R(0), R(3)});
    EXPECT_THAT(TakeError(), HasSubstr(kNoEmitter));
    Call("action_partemit_create", {R(2), R(0), R(0), R(1), R(0), R(1)});
    EXPECT_TRUE(ParticleEmitter_Exists(Action_ParticleSystem(), Action_ParticleEmitterSlot(2)));

    // Clearing removes the particles and keeps the emitters.
    Call("action_partsyst_clear", {});
    EXPECT_EQ(Count(), 0);
    // Only the particles go. The slot still holds the emitter made just before, so a game can go
    // on bursting from it after a clear.
    EXPECT_NE(Action_ParticleEmitterSlot(2), -1);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionParticleTest, SystemCreateEmptiesEverySlotAndDestroyForgetsTheSystem)
{
    Call("action_parttype_life", {R(1), R(100), R(100)});
    // The type's id is kept now because the create action empties the slot, and the test later
    // asks whether the type itself lived on.
    const int32_t type = Action_ParticleTypeSlot(1);
    Call("action_partemit_create", {R(0), R(0), R(0), R(8), R(0), R(8)});
    Call("action_partemit_burst", {R(0), R(1), R(4)});
    const int32_t system = Action_ParticleSystem();
    Call("action_partsyst_create", {R(-10.4)});
    EXPECT_EQ(Action_ParticleSystem(), system);  // kept, emptied
    EXPECT_EQ(Count(), 0);
    // The depth is made whole: -10.4 becomes -10.
    EXPECT_FLOAT_EQ(ParticleSystem_Get(system)->depth, -10.0f);
    for (int32_t n = 0; n < kActionParticleSlots; ++n) {
        EXPECT_EQ(Action_ParticleTypeSlot(n), -1) << n;
        EXPECT_EQ(Action_ParticleEmitterSlot(n), -1) << n;
    }
    EXPECT_TRUE(ParticleType_Exists(type));  // types made earlier stay
    Call("action_partemit_burst", {R(0), R(1), R(4)});
    // Both the emitter slot and the type slot are empty by now. The missing emitter is what gets
    // reported.
    EXPECT_THAT(TakeError(), HasSubstr(kNoEmitter));

    Call("action_partsyst_destroy", {});
    EXPECT_EQ(Action_ParticleSystem(), -1);
    EXPECT_FALSE(ParticleSystem_Exists(system));
    // With no system left, a second destroy and a clear do nothing and report nothing; the last
    // line of the test checks that they left no error.
    Call("action_partsyst_destroy", {});
    Call("action_partsyst_clear", {});
    // Made again when first needed.
    Call("action_partsyst_create", {R(0)});
    EXPECT_TRUE(ParticleSystem_Exists(Action_ParticleSystem()));
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionParticleTest, WhatOtherCodeDestroyedCountsAsEmpty)
{
    Call("action_parttype_life", {R(0), R(100), R(100)});
    Call("action_partemit_create", {R(0), R(0), R(0), R(8), R(0), R(8)});
    // The type and the system are destroyed through the particle module, so the actions are not
    // told. They have to check that an id still exists before using it, and the emitter is lost
    // along with its system.
    ParticleType_Destroy(Action_ParticleTypeSlot(0));
    ParticleSystem_Destroy(Action_ParticleSystem());
    Call("action_partemit_burst", {R(0), R(0), R(4)});
    EXPECT_THAT(TakeError(), HasSubstr(kNoEmitter));
    Call("action_parttype_life", {R(0), R(100), R(100)});
    Call("action_partemit_create", {R(0), R(0), R(0), R(8), R(0), R(8)});
    EXPECT_TRUE(ParticleSystem_Exists(Action_ParticleSystem()));
    EXPECT_TRUE(ParticleType_Exists(Action_ParticleTypeSlot(0)));
    Call("action_partemit_burst", {R(0), R(0), R(4)});
    // Four particles need a live system, a new emitter and a new type together, so this one count
    // covers all three.
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionParticleTest, NumbersOutsideTheSlotsAreIgnored)
{
    // Slot numbers are rounded before the range check, so -0.6 becomes -1 and is refused. In the
    // calls with two or three slots a single bad number is enough: the secondary calls name slot 0
    // correctly, but 16 or -1 after it stops the whole call, and slot 0 gets no type. The last
    // number, 2147483648, is one more than 32 bits can hold.
    const std::vector<std::pair<const char*, std::vector<double>>> calls = {
        {"action_parttype_create_old", {16, 0, 1, 1, 0, 0}},
        {"action_parttype_create", {-1, 0, 0, 1, 1, 0}},
        {"action_parttype_color", {1e10, 1, 0, 0, 1, 1}},
        {"action_parttype_colour", {15.5, 1, 0, 0, 1, 1}},  // rounds to 16
        {"action_parttype_life", {-0.6, 1, 2}},
        {"action_parttype_speed", {100, 1, 2, 0, 0, 0}},
        {"action_parttype_gravity", {-5, 1, 270}},
        {"action_parttype_secondary", {0, 16, 1, 0, 1}},
        {"action_parttype_secondary", {0, 0, 1, -1, 1}},
        {"action_partemit_create", {16, 0, 0, 1, 0, 1}},
        {"action_partemit_destroy", {-1}},
        {"action_partemit_burst", {16, 0, 5}},
        {"action_partemit_burst", {0, 16, 5}},
        {"action_partemit_stream", {-2, 0, 5}},
        {"action_partemit_stream", {0, 2147483648.0, 5}},
    };
    for (const auto& [name, numbers] : calls) {
        std::vector<ScriptValue> args;
        for (double x : numbers)
            args.push_back(R(x));
        Call(name, std::move(args));
        // Emitter slot 0 is empty too, so a burst that got as far as looking for its emitter would
        // report it. No error means the numbers are checked first.
        EXPECT_EQ(TakeError(), "") << name;
        EXPECT_EQ(Action_ParticleSystem(), -1) << name << ": no system is made";
    }
    for (int32_t n = 0; n < kActionParticleSlots; ++n)
        EXPECT_EQ(Action_ParticleTypeSlot(n), -1) << n;
    // NaN names no slot either.
    Call("action_parttype_life", {R(std::nan("")), R(1), R(2)});
    // NaN compares false with everything, so a check written as "below 0 or above 15" would let it
    // through.
    EXPECT_EQ(Action_ParticleSystem(), -1);
    // The slot readers check the range themselves and answer -1, the same as for an empty slot.
    EXPECT_EQ(Action_ParticleTypeSlot(16), -1);
    EXPECT_EQ(Action_ParticleEmitterSlot(-1), -1);
}

}  // namespace
