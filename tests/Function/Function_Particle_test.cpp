// The "Particle.." family: every name registered in order with its argument count, and the
// builtins' conversions and defaults as scripts see them.
#include <gtest/gtest.h>

#include "Function/FunctionTestSupport.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Function/Function_DataInterface.h"
#include "Graphics/Graphics_Interface.h"

namespace {

ScriptValue Num(double x)
{
    return ScriptValue::Real(x);
}

class ParticleFunctionTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        int32_t id = -1;
        // The function table outlives a single test, so the family is registered only when its
        // first name isn't found. A second registration would put the names in again and upset the
        // order test. The id is only there to receive the lookup's answer.
        if (!Code_Function_Find("part_type_create", &id))
            InitParticleFunctions();
    }
    void TearDown() override
    {
        // Ends the particle state before the base class takes down what it set up, the reverse of
        // the order in SetUp.
        Particle_Shutdown();
        FunctionTest::TearDown();
    }
};

TEST_F(ParticleFunctionTest, TheParticleFamilyRegistersEveryNameInOrder)
{
    // The position of a row matters as much as its name and count. The color and colour spellings
    // are entries of their own, and so are the short names such as part_type_color beside
    // part_type_color3. A new builtin needs its row at the place where it is registered.
    const RegisteredBuiltin rows[] = {
        {"part_type_create", 0},
        {"part_type_destroy", 1},
        {"part_type_clear", 1},
        {"part_type_exists", 1},
        {"part_type_shape", 2},
        {"part_type_sprite", 5},
        {"part_type_size", 5},
        {"part_type_scale", 3},
        {"part_type_life", 3},
        {"part_type_step", 3},
        {"part_type_death", 3},
        {"part_type_speed", 5},
        {"part_type_direction", 5},
        {"part_type_orientation", 6},
        {"part_type_gravity", 3},
        {"part_type_color_mix", 3},
        {"part_type_colour_mix", 3},
        {"part_type_color_rgb", 7},
        {"part_type_colour_rgb", 7},
        {"part_type_color_hsv", 7},
        {"part_type_colour_hsv", 7},
        {"part_type_color1", 2},
        {"part_type_colour1", 2},
        {"part_type_color2", 3},
        {"part_type_colour2", 3},
        {"part_type_color3", 4},
        {"part_type_color", 4},
        {"part_type_colour3", 4},
        {"part_type_colour", 4},
        {"part_type_alpha1", 2},
        {"part_type_alpha2", 3},
        {"part_type_alpha3", 4},
        {"part_type_alpha", 4},
        {"part_type_blend", 2},
        {"part_system_create", 0},
        {"part_system_destroy", 1},
        {"part_system_clear", 1},
        {"part_system_exists", 1},
        {"part_system_draw_order", 2},
        {"part_system_depth", 2},
        {"part_system_position", 3},
        {"part_system_automatic_update", 2},
        {"part_system_automatic_draw", 2},
        {"part_system_update", 1},
        {"part_system_drawit", 1},
        {"part_particles_create", 5},
        {"part_particles_create_color", 6},
        {"part_particles_create_colour", 6},
        {"part_particles_clear", 1},
        {"part_particles_count", 1},
        {"part_emitter_create", 1},
        {"part_emitter_destroy", 2},
        {"part_emitter_destroy_all", 1},
        {"part_emitter_exists", 2},
        {"part_emitter_clear", 2},
        {"part_emitter_region", 8},
        {"part_emitter_burst", 4},
        {"part_emitter_stream", 4},
        {"part_attractor_create", 1},
        {"part_attractor_destroy", 2},
        {"part_attractor_destroy_all", 1},
        {"part_attractor_exists", 2},
        {"part_attractor_clear", 2},
        {"part_attractor_position", 4},
        {"part_attractor_force", 6},
        {"part_destroyer_create", 1},
        {"part_destroyer_destroy", 2},
        {"part_destroyer_destroy_all", 1},
        {"part_destroyer_exists", 2},
        {"part_destroyer_clear", 2},
        {"part_destroyer_region", 7},
        {"part_deflector_create", 1},
        {"part_deflector_destroy", 2},
        {"part_deflector_destroy_all", 1},
        {"part_deflector_exists", 2},
        {"part_deflector_clear", 2},
        {"part_deflector_region", 6},
        {"part_deflector_kind", 3},
        {"part_deflector_friction", 3},
        {"part_changer_create", 1},
        {"part_changer_destroy", 2},
        {"part_changer_destroy_all", 1},
        {"part_changer_exists", 2},
        {"part_changer_clear", 2},
        {"part_changer_region", 7},
        {"part_changer_kind", 3},
        {"part_changer_types", 4},
        {"effect_create_below", 5},
        {"effect_create_above", 5},
        {"effect_clear", 0},
    };
    // Stops the build when a row is added or lost by accident; a deliberate change of the table
    // has to change this number too.
    static_assert(sizeof rows / sizeof rows[0] == 90);
    ExpectRegisteredInOrder(rows);
}

TEST_F(ParticleFunctionTest, TypeIdsComeBackAndArgumentsAreConverted)
{
    const double t = Real("part_type_create");
    EXPECT_EQ(Real("part_type_exists", {Num(t)}), 1);
    Call("part_type_destroy", {Num(t)});
    EXPECT_EQ(Real("part_type_exists", {Num(t)}), 0);
    // A destroyed type's id is free again, and the next creation gets it back. A script that keeps
    // an old id may therefore find a different type behind it.
    EXPECT_EQ(Real("part_type_create"), t);
    // Lives are rounded with halves to even; flags are true from 0.5.
    Call("part_type_life", {Num(t), Num(10.5), Num(11.5)});
    // The flags lie on both sides of the limit: 0.4 turns animate off and 0.5 turns stretch on.
    Call("part_type_sprite", {Num(t), Num(3), Num(0.4), Num(0.5), Num(0)});
    // Points at the type's own record, so the calls further down show through it without another
    // lookup. It is good only while the type exists, which is why nothing destroys t after this
    // line.
    const ParticleType* type = ParticleType_Get(static_cast<int32_t>(t));
    ASSERT_NE(type, nullptr);
    // 10.5 lies halfway between 10 and 11 and goes to the even 10; 11.5 goes to the even 12.
    // Rounding halves upwards would give 11 here.
    EXPECT_EQ(type->lifeMin, 10);
    EXPECT_EQ(type->lifeMax, 12);
    EXPECT_EQ(type->animate, 0);
    EXPECT_EQ(type->stretch, 1);
    EXPECT_EQ(type->sprite, 3);
    // The short colour and alpha names are their three-value builtins.
    Call("part_type_color", {Num(t), Num(1), Num(2), Num(3)});
    // The colour mode records which form was set last; the three-colour form leaves 2, and the
    // third argument ends up in the last of the three slots.
    EXPECT_EQ(type->colourMode, 2);
    EXPECT_EQ(type->colour[2], 3u);
    Call("part_type_alpha", {Num(t), Num(0.1), Num(0.2), Num(0.3)});
    EXPECT_FLOAT_EQ(type->alpha2, 0.2f);
    Call("part_type_alpha2", {Num(t), Num(0.2), Num(1)});
    // With two values the middle one is worked out as their mean: (0.2 + 1) / 2 = 0.6. It replaces
    // the 0.2 that the three-value call stored just before.
    EXPECT_FLOAT_EQ(type->alpha2, 0.6f);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ParticleFunctionTest, SystemsParticlesAndPartsThroughTheBuiltins)
{
    const double ps = Real("part_system_create");
    const double t = Real("part_type_create");
    Call("part_particles_create", {Num(ps), Num(10), Num(20), Num(t), Num(3)});
    // The colour stands before the number, so this adds 2 particles of colour 255 to the 3 from
    // the call above, 5 in all.
    Call("part_particles_create_colour", {Num(ps), Num(10), Num(20), Num(t), Num(255), Num(2)});
    EXPECT_EQ(Real("part_particles_count", {Num(ps)}), 5);
    const double e = Real("part_emitter_create", {Num(ps)});
    Call("part_emitter_region", {Num(ps), Num(e), Num(0), Num(8), Num(0), Num(8), Num(1), Num(0)});
    // A burst creates its particles at once: 5 + 5 = 10 without an update in between.
    Call("part_emitter_burst", {Num(ps), Num(e), Num(t), Num(5)});
    EXPECT_EQ(Real("part_particles_count", {Num(ps)}), 10);
    // A stream only notes the type and number. The 2 particles appear with the update below,
    // giving 12, since the ten older ones outlive that single step.
    Call("part_emitter_stream", {Num(ps), Num(e), Num(t), Num(2)});
    Call("part_system_update", {Num(ps)});
    EXPECT_EQ(Real("part_particles_count", {Num(ps)}), 12);
    Call("part_particles_clear", {Num(ps)});
    EXPECT_EQ(Real("part_particles_count", {Num(ps)}), 0);
    // Bad ids answer the defaults, without a run-time error.
    Call("part_system_destroy", {Num(ps)});
    EXPECT_EQ(Real("part_system_exists", {Num(ps)}), 0);
    // ps is now the id of a destroyed system. Each kind of part must answer -1, which a script can
    // tell from a real id, and must not create anything.
    for (const char* creator : {"part_emitter_create", "part_attractor_create", "part_destroyer_create",
                                "part_deflector_create", "part_changer_create"})
        EXPECT_EQ(Real(creator, {Num(ps)}), -1) << creator;
    // The emitter went with its system, so its old number no longer exists either.
    EXPECT_EQ(Real("part_emitter_exists", {Num(ps), Num(e)}), 0);
    EXPECT_EQ(Real("part_particles_count", {Num(-3)}), 0);
    // These two calls have no answer to compare; what counts is that they return and leave no
    // report for the last check.
    Call("part_changer_types", {Num(ps), Num(0), Num(1), Num(2)});
    Call("part_system_drawit", {Num(ps)});
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
