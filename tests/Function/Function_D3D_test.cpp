// The "3D.." builtins driven from scripts: the transform stack, matrices and the frustum, their
// fatal argument faults, lights, culling and depth on the back buffer, and models with their file.
#include "Function/GraphicsScriptTestSupport.h"

#include "Function/Function_D3D.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_3DPrimitive.h"
#include "Graphics/Graphics_3DLights.h"
#include "Graphics/Graphics_Model3D.h"
#include "Graphics/Graphics_RenderStates.h"
#include "LoadSave/LoadSaveTestAreas.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs short scripts on one instance, reads the results back from its variables, and checks the
// error text, the depth, the light tables, the pixels on the screen or the saved model files. The
// 3-D state is global: the matrices, the transform stack, the lights, culling and the models
// outlive a script run. Some case lists build on this and must keep their order, while the drawing
// test resets what its cases change. After a test the fixture puts the shared state back before
// the base class shuts down.
class FunctionD3D : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        // The family is registered only when a lookup fails, because the fixture is set up anew
        // for each test while registered builtins stay.
        int32_t id = -1;
        if (!Code_Function_Find("d3d_start", &id))
            InitD3DFunctions();
    }
    void TearDown() override
    {
        // Nothing is reset when m_started is not set, but the base TearDown still runs.
        if (m_started) {
            GR_3D_SetMode(false);
            // Begins an empty primitive, so that vertices from a script that stopped between begin
            // and end cannot be drawn by a later test.
            GR_3D_PrimitiveBegin(0, -1);
            GR_3D_TransformStackClear();
            GR_3D_TransformSetIdentity();
            // Switches the lights off one by one through Graphics; the tables that record the
            // lights are separate and are reset below.
            for (int32_t i = 0; i < kLightCount; ++i)
                Graphics::EnableLight(i, false);
            GR_3D_SetLighting(false);
            GR_3D_LightDefineAmbient(0);
            GR_3D_ResetLightTables();
            // The case with texture 4096 creates a model and never destroys it. Left alive, it
            // could hold id 0, which the model test expects to be free.
            Model3D_FreeAll();
            D3D_ResetFrustum();
        }
        // Comes last, so the resets above run before the base class takes its part down.
        GraphicsScriptTest::TearDown();
    }

    // Runs the source and returns one variable of the instance. A failed run is recorded but does
    // not stop the test, so the number returned may then be left over from an earlier script.
    // Variables persist between calls, which the model test uses to keep its model in m.
    double Number(const char* source, const char* name)
    {
        std::string error;
        EXPECT_TRUE(Run(source, m_self, &error)) << error;
        return WorldReal(m_self, name);
    }
};

TEST_F(FunctionD3D, ScriptsReadTheStackMatricesAndFrustum)
{
    // Each source leaves its answer in r. Several numbers are often packed into one: the point (1,
    // 2, 3) moved by 10 along x is (11, 2, 3) and gives 11 * 100 + 2 * 10 + 3 = 1123.
    struct Case {
        const char* source;
        double expected;
    };
    // The order matters. The stack takes 51 matrices, so the 52nd push adds 0; the pops then empty
    // it, again with one failure, and the next case finds it empty. In the identity matrix the
    // ones sit at 0, 5, 10 and 15, hence 1 + 6 + 11 + 16, and a translation sits at 12 to 14. The
    // type 2.7 is cut to 2, since 3 is refused, and reads the translation that was just set. In
    // the frustum case the sphere inside counts 10 and the one at x 5 with radius 1 counts 0.
    const Case cases[] = {
        {"r = 0; repeat (52) r += d3d_transform_stack_push();", 51},
        {"r = 0; repeat (52) r += d3d_transform_stack_pop();", 51},
        {"r = d3d_transform_stack_empty();", 1},
        {"m = matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1); r = 0; for (i = 0; i < 16; i += 1) r += m[i] * (i + 1);",
         1 + 6 + 11 + 16},
        {"m = matrix_build(5, 6, 7, 0, 0, 0, 1, 1, 1); r = m[12] * 100 + m[13] * 10 + m[14] + m[15] * 1000;", 1567},
        {"a = matrix_build(1, 2, 3, 10, 20, 30, 2, 3, 4); b = matrix_multiply(a, matrix_build(0, 0, 0, 0, 0, 0, 1, 1, "
         "1));"
         "r = 1; for (i = 0; i < 16; i += 1) if (a[i] != b[i]) r = 0;",
         1},
        {"d3d_transform_set_translation(10, 0, 0); p = d3d_transform_vertex(1, 2, 3); r = p[0] * 100 + p[1] * 10 + "
         "p[2];",
         1123},
        {"d3d_transform_set_translation(10, 0, 0); m = matrix_get(2.7); r = m[12];", 10},
        {"matrix_set(2, matrix_build(4, 0, 0, 0, 0, 0, 1, 1, 1)); p = d3d_transform_vertex(0, 0, 0); r = p[0];", 4},
        // Identity view and projection: the box -1..1 in x and y, 0..1 in z.
        {"i = matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1); matrix_set(0, i); matrix_set(1, i); frustum_build();"
         "r = frustum_test_sphere(0, 0, 0.5, 0) * 10 + frustum_test_sphere(5, 0, 0.5, 1);",
         10},
        {"r = d3d_light_define_direction(0, 0, 0, 1, c_white);", -1},
        {"d3d_start(); d3d_set_depth(20000); r = 0;", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Number(c.source, "r"), c.expected) << c.source;
        EXPECT_EQ(TakeError(), "") << c.source;
    }
    // The last case asked for a depth of 20000, which is limited to 16000.
    EXPECT_EQ(GR_3D_GetDepth(), 16000.0f);
    // Leaving 3-D mode puts later 2-D drawing back at z 0.
    EXPECT_DOUBLE_EQ(Number("d3d_end(); r = 0;", "r"), 0);
    EXPECT_EQ(GR_3D_GetDepth(), 0.0f);
}

TEST_F(FunctionD3D, BadMatrixArgumentsEndTheRunAndBadLightsAreReported)
{
    struct Case {
        const char* source;
        const char* message;
        // True where the fault also stops the game; false where it is only reported.
        bool fatal;
    };
    // The numeric cases sit just outside what is accepted: types -1 and 3 next to 0 to 2, and an
    // array filled up to index 14, which has 15 elements where a matrix needs 16. In the model
    // case the block is added without a texture, so the bad number first matters when the model is
    // drawn.
    const Case cases[] = {
        {"matrix_get(3);", "Illegal matrix type", true},
        {"matrix_get(-1);", "Illegal matrix type", true},
        {"a = 0; a[14] = 0; matrix_set(2, a);", "Illegal matrix", true},
        {"matrix_multiply(1, 2);", "Illegal argument type", true},
        {"matrix_set(\"2\", 1);", "Illegal argument type", true},
        {"d3d_transform_vertex(\"x\", 0, 0);", "Illegal argument type", true},
        {"r = d3d_light_define_point(8, 0, 0, 0, 10, c_white);", "Light index out of range", false},
        {"r = d3d_light_enable(-1, 1);", "Light index out of range", false},
        {"draw_enable_alphablend(\"yes\");", "Illegal argument type: true/false expected", false},
        // A number that names no texture is never taken for an address.
        {"d3d_draw_block(0, 0, 0, 8, 8, 8, 123456, 1, 1);", "Illegal texture supplied.", true},
        {"d3d_primitive_begin_texture(pr_trianglelist, 99999); d3d_vertex(0, 0, 0); d3d_primitive_end();",
         "Illegal texture supplied.", true},
        {"m = d3d_model_create(); d3d_model_block(m, 0, 0, 0, 8, 8, 8, 1, 1); d3d_model_draw(m, 0, 0, 0, 4096);",
         "Illegal texture supplied.", true},
    };
    for (const Case& c : cases) {
        // The result of the run is ignored, since the fatal cases are meant to fail.
        Run(c.source, m_self);
        // Read before the error text is taken, so that taking it cannot change the answer.
        const bool quitting = Error_IsQuitting();
        const std::string error = TakeError();
        EXPECT_NE(error.find(c.message), std::string::npos) << c.source << ": " << error;
        EXPECT_EQ(quitting, c.fatal) << c.source;
    }
    // The refused call for light -1 must not have ended up in the first slot.
    EXPECT_EQ(GR_3D_GetLightTables().enabled[0], 0.0f);
}

// 3-D drawing on the back buffer, seen flat from in front (the eye at z -16000 looking along +z).
TEST_F(FunctionD3D, DepthCullingAndLightsShowOnTheScreen)
{
    // The projection spans 64 by 64 units from the origin, so the x and y of a vertex can be
    // compared directly with the probe positions.
    const char* view = "d3d_start(); d3d_set_projection_ortho(0, 0, 64, 64, 0);";
    // The red and lime triangles are wound in opposite directions, so culling removes exactly one
    // of them; the probes (8, 8) and (40, 40) lie inside the red and the lime one. In the lighting
    // case a normal of -z points against the light and gets its full white, while +z points along
    // it and gets nothing.
    const ScreenCase cases[] = {
        // A near red floor drawn before a far blue one stays in front.
        {"d3d_primitive_begin(pr_trianglefan); d3d_vertex_color(0, 0, 10, c_red, 1); d3d_vertex_color(64, 0, 10, "
         "c_red, 1);"
         "d3d_vertex_color(64, 64, 10, c_red, 1); d3d_vertex_color(0, 64, 10, c_red, 1); d3d_primitive_end();"
         "draw_set_colour(c_blue); d3d_draw_floor(0, 0, 100, 64, 64, 100, -1, 1, 1);",
         {{32, 32, 0xFF0000}}},
        // With culling, one of a square and its mirror image shows; without, both.
        {"d3d_set_culling(true); d3d_draw_wall(0, 0, 0, 0, 0, 0, -1, 1, 1);"
         "d3d_primitive_begin(pr_trianglelist); d3d_vertex_color(0, 0, 0, c_red, 1); d3d_vertex_color(32, 0, 0, c_red, "
         "1);"
         "d3d_vertex_color(0, 32, 0, c_red, 1); d3d_vertex_color(32, 32, 0, c_lime, 1); d3d_vertex_color(32, 64, 0, "
         "c_lime, 1);"
         "d3d_vertex_color(64, 32, 0, c_lime, 1); d3d_primitive_end();",
         {{8, 8, 0xFF0000}, {40, 40, 0x000000}}},
        {"d3d_set_culling(false);"
         "d3d_primitive_begin(pr_trianglelist); d3d_vertex_color(0, 0, 0, c_red, 1); d3d_vertex_color(32, 0, 0, c_red, "
         "1);"
         "d3d_vertex_color(0, 32, 0, c_red, 1); d3d_vertex_color(32, 32, 0, c_lime, 1); d3d_vertex_color(32, 64, 0, "
         "c_lime, 1);"
         "d3d_vertex_color(64, 32, 0, c_lime, 1); d3d_primitive_end();",
         {{8, 8, 0xFF0000}, {40, 40, 0x00FF00}}},
        // A light along +z lights a floor facing the eye and leaves one facing away black.
        {"d3d_set_lighting(true); d3d_light_define_direction(0, 0, 0, 1, c_white); d3d_light_enable(0, true);"
         "d3d_primitive_begin(pr_trianglefan); d3d_vertex_normal_color(0, 0, 0, 0, 0, -1, c_white, 1);"
         "d3d_vertex_normal_color(32, 0, 0, 0, 0, -1, c_white, 1); d3d_vertex_normal_color(32, 64, 0, 0, 0, -1, "
         "c_white, 1);"
         "d3d_vertex_normal_color(0, 64, 0, 0, 0, -1, c_white, 1); d3d_primitive_end();"
         "d3d_primitive_begin(pr_trianglefan); d3d_vertex_normal_color(32, 0, 0, 0, 0, 1, c_white, 1);"
         "d3d_vertex_normal_color(64, 0, 0, 0, 0, 1, c_white, 1); d3d_vertex_normal_color(64, 64, 0, 0, 0, 1, c_white, "
         "1);"
         "d3d_vertex_normal_color(32, 64, 0, 0, 0, 1, c_white, 1); d3d_primitive_end();",
         {{16, 32, 0xFFFFFF}, {48, 32, 0x000000}}},
        // A zero light direction lights nothing and breaks nothing.
        {"d3d_set_lighting(true); d3d_light_define_direction(0, 0, 0, 0, c_white); d3d_light_enable(0, true);"
         "d3d_draw_floor(0, 0, 0, 64, 64, 0, -1, 1, 1);",
         {{32, 32, 0x000000}}},
    };
    for (const ScreenCase& c : cases) {
        RestartScene();
        Draw((std::string(view) + c.source).c_str());
        ExpectProbes(c.probes, 2);
        EXPECT_EQ(TakeError(), "") << c.source;
        // Lighting, light 0, culling and the drawing colour would otherwise carry over into the
        // next case; the first case, for one, leaves the colour blue.
        Run("d3d_set_lighting(false); d3d_light_enable(0, false); d3d_set_culling(false); draw_set_colour(c_white); "
            "d3d_end();",
            m_self);
    }
}

TEST_F(FunctionD3D, ModelsAreSavedAndLoadedAsText)
{
    CLoadSaveTestAreas areas;
    const std::string save = areas.Save();
    // Its heading is "0100" instead of "100", and the load answers 0: an equal number is not
    // enough. The other file announces 2000000000 lines but holds far fewer, and still has to load
    // with 1. The two lie in different areas, yet both are loaded by their bare names.
    CLoadSaveTestAreas::Put(save + "/zero.d3d", "0100\r\n1\r\n2 0 0 0\r\n");
    CLoadSaveTestAreas::Put(areas.Game() + "/huge.d3d", "100\r\n2000000000\r\n0 4\r\n1\r\n");
    EXPECT_EQ(Number("m = d3d_model_create(); d3d_model_vertex_color(m, 0, 0, 0, c_white, 1);"
                     "r = d3d_model_save(m, \"one.d3d\");",
                     "r"),
              1);
    // The whole file is compared: the heading 100, the number of lines, then the kind 3 followed
    // by ten numbers with four decimals, padded to a width of 10. White is written as
    // 16777215.0000, which is wider than its column and is not cut. Lines end in CR LF.
    EXPECT_EQ(CLoadSaveTestAreas::Get(save + "/one.d3d").value_or(""),
              "100\r\n1\r\n3     0.0000     0.0000     0.0000 16777215.0000     1.0000     0.0000     0.0000     "
              "0.0000     0.0000     0.0000\r\n");
    // Loading answers 1 on success, 0 for a file that is missing or refused, and -1 when the name
    // is not a text. The destroy comes last because the loads need m; the next model then gets id
    // 0.
    const std::pair<const char*, double> cases[] = {
        {"r = d3d_model_load(m, \"one.d3d\");", 1},
        {"r = d3d_model_load(m, \"zero.d3d\");", 0},
        {"r = d3d_model_load(m, \"none.d3d\");", 0},
        {"r = d3d_model_load(m, \"huge.d3d\");", 1},
        {"r = d3d_model_load(m, 5);", -1},
        {"r = d3d_model_save(m + 1, \"x.d3d\");", 0},
        {"d3d_model_destroy(m); r = d3d_model_create();", 0},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Number(source, "r"), expected) << source;
    // None of the refused loads and saves above reports an error; the return value is the only
    // sign.
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
