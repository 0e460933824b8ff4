// The shader builtins from scripts: uniform arrays in whole registers, lookups, handles, texture
// stages and texel sizes, and a reset that does not flush when nothing changes.
#include "Function/GraphicsScriptTestSupport.h"

#include "Function/Function_Shader.h"
#include "Graphics/Graphics_Shader.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Graphics_API/Graphics_ShaderDevice.h"

#include <memory>

namespace {

constexpr const char* kPlainVertex = R"(
float4x4 cx_Matrices[5];
float4 main(float3 pos : POSITION, inout float4 colour : COLOR0) : POSITION
{
    return mul(cx_Matrices[4], float4(pos, 1.0));
}
)";

// Each uniform takes part in the returned colour, so the compiler has no ground to drop one. The
// name _beta has its underscore on purpose: a lookup test asks for it as "beta".
constexpr const char* kGlobalsFragment = R"(
float4 u_pair[2];
float alpha;
float _beta;
float4 main(float4 colour : COLOR0) : COLOR0
{
    return colour * 0.5 + u_pair[0] * alpha + u_pair[1] * _beta;
}
)";

class ShaderBuiltins : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        // A return from the base SetUp leaves only that function, so the flag has to be tested
        // before anything here touches the graphics device.
        if (!m_started)
            return;
        int32_t id = -1;
        if (!Code_Function_Find("shader_set", &id))
            Shader_Driver()->initFunctions();
        auto record = std::make_unique<CShader>();
        record->name = "shd_globals";
        record->sources[4] = kPlainVertex;
        record->sources[5] = kGlobalsFragment;
        // The list takes over the record, and m_shader is a plain pointer to it that is valid
        // until Shader_FreeAll. The tests then reach this shader from scripts as handle 0.
        m_shader = Shader_Add(std::move(record));
        Graphics::CompileShader(m_shader, m_translator);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp returned early, so m_slot stays -1 until a test creates a
        // texture. The shaders and the texture go before the base class takes down what they were
        // created on.
        Shader_FreeAll();
        if (m_slot >= 0)
            GR_Texture_Free(m_slot);
        GraphicsScriptTest::TearDown();
    }
    // The fragment registers of u_pair as floats.
    std::vector<float> Pair() const
    {
        const int32_t index = Graphics::GetUniformIndex(m_shader, "u_pair");
        std::vector<float> out(8);
        // An ASSERT cannot be used in a function that returns a value, so a missing uniform is
        // recorded as a failure and eight zeros are returned.
        if (index < 0) {
            ADD_FAILURE() << "no u_pair";
            return out;
        }
        // The uniform's byte offset gives the start, and 32 bytes are two registers of four 4-byte
        // floats, the full size of u_pair.
        EXPECT_TRUE(GLDevice_ReadShaderRegisters(
            m_shader->program->device, 1,
            static_cast<size_t>(m_shader->program->uniforms[static_cast<size_t>(index)].byteOffset), out.data(), 32));
        return out;
    }

    CShaderTranslator m_translator;
    CShader* m_shader = nullptr;
    int32_t m_slot = -1;
};

}  // namespace

TEST_F(ShaderBuiltins, FloatArraysGoInWholeRegisters)
{
    ASSERT_TRUE(m_shader->Compiled()) << m_shader->errorText;
    // The array length is divided by 4 to get whole registers. Six values give 1 register, three
    // give none and report an error, and twelve give 3 but stop at the 2 that u_pair has. The two
    // plain shader_set_uniform_f rows show that 1 and 2 fill the first two components, and that a
    // string among the values leaves the registers untouched.
    const struct {
        const char* source;
        std::vector<float> pair;
        const char* error;
    } cases[] = {
        {"var a; a[0] = 1; a[1] = 2; a[2] = 3; a[3] = 4; shader_set_uniform_f_array(u, a);", {1, 2, 3, 4, 0, 0, 0, 0}, ""},
        // Six values: one whole register, the partial group left out.
        {"var a; for (i = 0; i < 6; i += 1) a[i] = 5; shader_set_uniform_f_array(u, a);", {5, 5, 5, 5, 0, 0, 0, 0}, ""},
        {"var a; for (i = 0; i < 3; i += 1) a[i] = 7; shader_set_uniform_f_array(u, a);", {0, 0, 0, 0, 0, 0, 0, 0},
         "Illegal array count"},
        // Twelve values: the array's two registers, no more.
        {"var a; for (i = 0; i < 12; i += 1) a[i] = 8; shader_set_uniform_f_array(u, a);", {8, 8, 8, 8, 8, 8, 8, 8}, ""},
        {"shader_set_uniform_f(u, 1, 2);", {1, 2, 0, 0, 0, 0, 0, 0}, ""},
        {"shader_set_uniform_f(u, 1, \"2\");", {0, 0, 0, 0, 0, 0, 0, 0}, "Illegal argument type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Zeros go in before each row, so values left by the row before cannot pass for its
        // result. The variable u is not declared with var, so it stays on the instance for the
        // row's own script, which also relies on shader 0 still being set.
        Draw("shader_set(0); u = shader_get_uniform(0, \"u_pair\"); var z; "
             "for (i = 0; i < 8; i += 1) z[i] = 0; shader_set_uniform_f_array(u, z);");
        // The error is taken here so that the check after the row's script sees only what that
        // script reported.
        EXPECT_EQ(TakeError(), "");
        Draw(c.source);
        EXPECT_NE(TakeError().find(c.error), std::string::npos);
        EXPECT_EQ(Pair(), c.pair);
    }
    Draw("shader_reset();");
}

TEST_F(ShaderBuiltins, LookupsHandlesAndStages)
{
    ASSERT_TRUE(m_shader->Compiled()) << m_shader->errorText;
    m_slot = GR_Texture_CreateRenderTarget(100, 50, true);
    ASSERT_GE(m_slot, 0);
    const TextureSlot* slot = GR_Texture_GetSlot(m_slot);
    // The expected texel size comes from the size the device reports, not from the 100 by 50 that
    // was asked for. If the device keeps that size, the values are 0.01 and 0.02.
    const double width = 1.0 / slot->device->Width(), height = 1.0 / slot->device->Height();
    const std::string texture = std::to_string(m_slot);
    // An unknown uniform or sampler name answers -1 quietly, while a bad shader handle also
    // reports an error. The three texture_set_stage rows share the result -1, so only the error
    // text sets the sprite-like id 1000 apart. For texel sizes -1 counts as no texture and gives 1
    // without an error, but ids such as 1000 give 1 with one.
    const struct {
        std::string source;
        double result;
        const char* error;
    } cases[] = {
        {"r = shader_get_uniform(0, \"alpha\") >= 0;", 1, ""},
        {"r = shader_get_uniform(0, \"beta\") >= 0;", 1, ""},
        {"r = shader_get_uniform(0, \"gamma\");", -1, ""},
        {"r = shader_get_uniform(7, \"alpha\");", -1, "Illegal shader handle"},
        {"r = shader_get_sampler_index(0, \"cx_BaseTexture\");", -1, ""},
        {"r = shader_is_compiled(0);", 1, ""},
        {"r = shader_is_compiled(1);", 0, "Illegal shader handle"},
        {"r = shader_set(3);", -1, "Illegal shader handle"},
        {"r = shaders_are_supported();", 1, ""},
        {"r = texture_set_stage(9, " + texture + ");", -1, ""},
        {"r = texture_set_stage(1, 1000);", -1, "This looks like a sprite or background ID."},
        {"r = texture_set_stage(1, -1);", -1, ""},
        {"r = texture_get_texel_width(" + texture + ");", width, ""},
        {"r = texture_get_texel_height(" + texture + ");", height, ""},
        {"r = texture_get_texel_width(-1);", 1, ""},
        {"r = texture_get_texel_width(1000);", 1, "texture_get_texel_width: illegal texture provided"},
        {"r = texture_get_texel_height(123456789);", 1, "texture_get_texel_height: illegal texture provided"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Draw(c.source.c_str());
        // Each row assigns r, so the value read here cannot come from the row before.
        EXPECT_EQ(WorldReal(m_self, "r"), c.result);
        const std::string error = TakeError();
        // An empty string in the table demands that nothing was reported, and any other text only
        // has to occur somewhere in the message.
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ShaderBuiltins, ChoosingNoShaderWhenNoneIsActiveDoesNotFlush)
{
    ASSERT_TRUE(m_shader->Compiled()) << m_shader->errorText;
    // The counter is only compared with its own earlier value, so draws made before this point do
    // not matter.
    const uint64_t before = GLDevice_DrawCallCount();
    std::string error;
    ASSERT_TRUE(Run("draw_rectangle(0, 0, 4, 4, false); shader_set(-1);", m_self, &error)) << error;
    EXPECT_EQ(GLDevice_DrawCallCount(), before) << "the rectangle is still in the batch";
    // Going from no shader to shader 0 is a real change. The pending rectangle must be drawn with
    // the old state first, which adds exactly one draw call.
    ASSERT_TRUE(Run("shader_set(0);", m_self, &error)) << error;
    EXPECT_EQ(GLDevice_DrawCallCount(), before + 1) << "a change of shader draws the batch first";
    EXPECT_EQ(Shader_Current(), m_shader);
    Draw("shader_reset();");
    EXPECT_EQ(Shader_Current(), nullptr);
    EXPECT_EQ(TakeError(), "");
}
