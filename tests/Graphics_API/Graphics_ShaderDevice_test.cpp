// Games' shaders on the device: drawing through a translated HLSL pair, uniform writes kept to
// their globals' bytes and registers, and the built-in uniforms pushed by the engine.
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/GL/Graphics_StateGL.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Graphics_API/Graphics_ShaderDevice.h"
#include "Graphics_API/Graphics_ShaderWire.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Platform/MemoryManager.h"

#include <sys/resource.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kTintVertex = R"(
float4x4 cx_Matrices[5];
struct VSIn { float4 colour : COLOR0; float3 pos : POSITION; };
struct VSOut { float4 pos : POSITION; float4 colour : COLOR0; float2 spare : TEXCOORD3; };
VSOut main(VSIn i)
{
    VSOut o;
    o.pos = mul(cx_Matrices[4], float4(i.pos, 1.0));
    o.spare = float2(0, 0);
    o.colour = i.colour;
    return o;
}
)";

// Reads its inputs in another order than the vertex stage declares them.
constexpr const char* kTint = R"(
float3 u_tint;
float alpha;
float _beta;
float4 u_array[2];
float4x4 u_mats[2];
float4 u_after;
float4 cx_Lights_Direction[8];
float4 cx_Lights_Colour[8];
float4 cx_AmbientColour;
float4 main(float2 spare : TEXCOORD3, float4 colour : COLOR0) : COLOR0
{
    float4 unused = (alpha + _beta) * (u_array[1] + u_after + mul(u_mats[1], colour) + cx_Lights_Direction[7] +
                    cx_Lights_Colour[7] + cx_AmbientColour) + float4(spare, 0, 0);
    return float4((1 - colour.rgb) * u_tint, 1) + unused * 0.0;
}
)";

std::vector<float> Floats(const CShader* shader, int32_t stage, size_t offset, size_t count)
{
    std::vector<float> out(count);
    EXPECT_TRUE(GLDevice_ReadShaderRegisters(shader->program->device, stage, offset, out.data(), count * 4));
    return out;
}

// The highest resident memory of this process so far, in bytes.
int64_t PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t{usage.ru_maxrss} * 1024;
}

}  // namespace

class GraphicsShaderDevice : public GraphicsDeviceTest {
protected:
    CShader* Make(const char* vertex, const char* fragment)
    {
        auto record = std::make_unique<CShader>();
        record->name = "shd_test";
        record->sources[4] = vertex;
        record->sources[5] = fragment;
        CShader* shader = Shader_Add(std::move(record));
        Graphics::CompileShader(shader, m_translator);
        return shader;
    }
    static void Use(CShader* shader)
    {
        Shader_SetPending(shader);
        if (Shader_IsDirty())
            Shader_SetBuiltinUniforms();
    }
    int32_t Uniform(const CShader* shader, const char* name) { return Graphics::GetUniformIndex(shader, name); }
    void TearDown() override
    {
        Shader_FreeAll();
        GR_Surface_FreeAll();
        GraphicsDeviceTest::TearDown();
    }

    // One child translates every shader of a test, as one does those of a load.
    CShaderTranslator m_translator;
};

TEST_F(GraphicsShaderDevice, TintsBetweenDrawsOfAFrameAndResetDrawsPlainly)
{
    CShader* shader = Make(kTintVertex, kTint);
    ASSERT_TRUE(shader->Compiled()) << shader->errorText;
    GR_SetColour(0x0000FF);  // red
    Use(shader);
    const int32_t tint = Uniform(shader, "u_tint");
    ASSERT_GE(tint, 0);
    EXPECT_TRUE(Graphics::SetUniformF(tint, 3, 0, 1, 1, 0));
    GR_DrawRectangle(0, 0, 7, 7, false);
    Graphics::Flush();
    EXPECT_TRUE(Graphics::SetUniformF(tint, 3, 0, 0, 1, 0));
    GR_DrawRectangle(16, 0, 23, 7, false);
    Use(nullptr);
    GR_DrawRectangle(32, 0, 39, 7, false);
    FlushAll();
    EXPECT_EQ(Pixel(3, 3), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(19, 3), 0xFF0000FFu);
    EXPECT_EQ(Pixel(35, 3), 0xFFFF0000u);
    // Without a current shader nothing is written.
    EXPECT_FALSE(Graphics::SetUniformF(tint, 1, 1, 0, 0, 0));
}

TEST_F(GraphicsShaderDevice, NamesAreFoundWithOrWithoutTheLeadingUnderscore)
{
    CShader* shader = Make(kTintVertex, kTint);
    ASSERT_TRUE(shader->Compiled()) << shader->errorText;
    const struct {
        const char* name;
        const char* entry;
    } cases[] = {{"alpha", "alpha"}, {"beta", "_beta"}, {"_beta", "_beta"}, {"gamma", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        const int32_t index = Uniform(shader, c.name);
        if (c.entry == nullptr) {
            EXPECT_EQ(index, -1) << c.name;
            continue;
        }
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(shader->program->uniforms[static_cast<size_t>(index)].name, c.entry);
    }
    EXPECT_EQ(Graphics::GetSamplerIndex(shader, "cx_BaseTexture"), -1);
    EXPECT_EQ(Uniform(nullptr, "alpha"), -1);
}

TEST_F(GraphicsShaderDevice, WritesKeepToTheirGlobalsBytesAndRegisters)
{
    CShader* shader = Make(kTintVertex, kTint);
    ASSERT_TRUE(shader->Compiled()) << shader->errorText;
    Use(shader);
    const int32_t tint = Uniform(shader, "u_tint"), alpha = Uniform(shader, "alpha");
    const int32_t array = Uniform(shader, "u_array"), mats = Uniform(shader, "u_mats");
    const int32_t after = Uniform(shader, "u_after");
    const int32_t afterOffset = shader->program->uniforms[static_cast<size_t>(after)].byteOffset;
    const int32_t matsOffset = shader->program->uniforms[static_cast<size_t>(mats)].byteOffset;
    ASSERT_TRUE(Graphics::SetUniformF(after, 4, 9, 9, 9, 9));

    // A float and a float3 share a register: each write leaves the other's bytes.
    EXPECT_TRUE(Graphics::SetUniformF(tint, 4, 1, 2, 3, 4));
    EXPECT_TRUE(Graphics::SetUniformF(alpha, 2, 5, 6, 0, 0));
    EXPECT_EQ(Floats(shader, 1, 0, 4), (std::vector<float>{1, 2, 3, 5}));
    // One value makes a register of (x, 0, 0, 0).
    EXPECT_TRUE(Graphics::SetUniformF(tint, 1, 7, 8, 8, 8));
    EXPECT_EQ(Floats(shader, 1, 0, 4), (std::vector<float>{7, 0, 0, 5}));

    // Arrays and matrices stop at their register count; the next global keeps its values.
    const auto arrayOffset = static_cast<size_t>(shader->program->uniforms[static_cast<size_t>(array)].byteOffset);
    const float three[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    EXPECT_TRUE(Graphics::SetUniformFArray(array, 3, three));
    EXPECT_EQ(Floats(shader, 1, arrayOffset, 8), (std::vector<float>{1, 1, 1, 1, 2, 2, 2, 2}));
    std::vector<float> matrices(48, 4.0f);
    EXPECT_TRUE(Graphics::SetUniformMatrix(mats, 3, matrices.data()));
    EXPECT_EQ(Floats(shader, 1, static_cast<size_t>(matsOffset), 32), std::vector<float>(32, 4.0f));
    EXPECT_EQ(Floats(shader, 1, static_cast<size_t>(afterOffset), 4), (std::vector<float>{9, 9, 9, 9}));
    const int32_t ints[4] = {-3, 0, 2, 7};
    EXPECT_TRUE(Graphics::SetUniformIArray(array, 1, ints));
    int32_t back[4] = {};
    ASSERT_TRUE(GLDevice_ReadShaderRegisters(shader->program->device, 1, arrayOffset, back, sizeof back));
    EXPECT_EQ(std::vector<int32_t>(back, back + 4), std::vector<int32_t>(ints, ints + 4));

    const int32_t count = static_cast<int32_t>(shader->program->uniforms.size());
    for (int32_t bad : {-1, count, 1 << 30})
        EXPECT_FALSE(Graphics::SetUniformF(bad, 1, 1, 0, 0, 0)) << bad;
}

TEST_F(GraphicsShaderDevice, MatricesAndLightsArePushedOnShaderChangeAndMatrixSet)
{
    CShader* shader = Make(kTintVertex, kTint);
    ASSERT_TRUE(shader->Compiled()) << shader->errorText;
    Graphics::DefineDirectionalLight(7, 0, 0, 1, 0x00FF00);
    Graphics::EnableLight(7, true);
    Use(shader);
    for (int32_t m = 0; m < 5; ++m) {
        const float* stored = Graphics::GetStoredMatrix(m);
        EXPECT_EQ(Floats(shader, 0, static_cast<size_t>(m) * 64, 16), std::vector<float>(stored, stored + 16)) << m;
    }
    const CShader& s = *shader;
    auto offsetOf = [&s](int32_t builtin) {
        return static_cast<size_t>(s.program->uniforms[static_cast<size_t>(s.builtins[builtin])].byteOffset);
    };
    ASSERT_GE(shader->builtins[kShaderLightsDirection], 0);
    ASSERT_GE(shader->builtins[kShaderLightsColour], 0);
    EXPECT_EQ(Floats(shader, 1, offsetOf(kShaderLightsDirection) + 7 * 16, 3), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(Floats(shader, 1, offsetOf(kShaderLightsColour) + 7 * 16, 3), (std::vector<float>{0, 1, 0}));

    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    float saved[16];
    std::memcpy(saved, Graphics::GetStoredMatrix(2), sizeof saved);
    Graphics::SetMatrix(2, world);
    EXPECT_EQ(Floats(shader, 0, 2 * 64, 16), std::vector<float>(world, world + 16));
    Graphics::SetMatrix(2, saved);
    // A light changed while the shader is active reaches its uniforms at once.
    Graphics::EnableLight(7, false);
    EXPECT_EQ(Floats(shader, 1, offsetOf(kShaderLightsColour) + 7 * 16, 3), (std::vector<float>{0, 0, 0}));
    Graphics::DefineDirectionalLight(7, 1, 0, 0, 0x00FF00);
    EXPECT_EQ(Floats(shader, 1, offsetOf(kShaderLightsDirection) + 7 * 16, 3), (std::vector<float>{1, 0, 0}));
    // So does the ambient colour (a BGR word; the device keeps it as ARGB).
    const uint32_t ambient = Graphics::GetDeviceRenderState(139);
    Graphics::SetAmbientLight(0x0000FF);
    EXPECT_EQ(Floats(shader, 1, offsetOf(kShaderAmbientColour), 3), (std::vector<float>{1, 0, 0}));
    Graphics::SetAmbientLight((ambient & 0xFF00FF00u) | ((ambient >> 16) & 0xFF) | ((ambient & 0xFF) << 16));
    Use(nullptr);
    EXPECT_EQ(Graphics::BaseTextureStage, 0);
}

TEST_F(GraphicsShaderDevice, AShaderThatFailsKeepsItsErrorAndStage)
{
    const char* colour = "float4 main(float4 c : COLOR0) : COLOR0 { return c; }";
    const char* position = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const struct {
        const char* what;
        const char* vertex;
        const char* fragment;
        bool compiled;
        int32_t stage;
    } cases[] = {
        {"both compile (the colour read is never written)", position, colour, true, 0},
        {"fragment does not compile", position, "float4 main() : COLOR0 { return nope; }", false, 1},
        {"vertex does not compile", "float4 main( {", colour, false, 0},
        {"no HLSL pair", nullptr, nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CShader* shader = Make(c.vertex, c.fragment);
        EXPECT_EQ(shader->Compiled(), c.compiled);
        EXPECT_EQ(shader->errorText.empty(), c.compiled || c.vertex == nullptr);
        EXPECT_EQ(shader->errorStage, c.stage);
    }
}

// A stage's globals get a register copy as large as they are. Globals past shader model 3's
// constant registers fail in the translator (the runner cleared 8 GB for the first text); a
// translator's answer of a block the device cannot hold fails the shader with its size and the
// device's limit, before anything is made. The most globals the model holds compile.
TEST_F(GraphicsShaderDevice, GlobalsLargerThanTheModelOrTheDevicesBlockFailBeforeAnyCopy)
{
    const int64_t limit = GLDevice_State().maxUniformBlockBytes;
    const auto fragment = [](const std::string& globals) {
        return globals + "\nfloat4 main(float4 c : COLOR0) : COLOR0 { return c * u[1]; }";
    };
    const std::string vertex = "float4 u[257];\nfloat4 main(float4 p : POSITION) : POSITION { return p + u[1]; }";
    const std::string plainVertex = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const std::string colour = "float4 main(float4 c : COLOR0) : COLOR0 { return c; }";
    const auto past = [](const char* stage, const char* registers, const char* most) {
        return std::string(stage) + ": the globals and constant arrays need " + registers + " registers, more than the " +
               most + " constant registers of shader model 3";
    };
    const auto device = [limit](const char* stage, int64_t bytes) {
        return std::string(stage) + ": the globals take " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(limit) + " bytes of the device's uniform block";
    };
    // A translator that answers a sound translation whose stage `stage` has a block of `bytes`.
    std::vector<std::string> answers;
    const auto answering = [&answers](int32_t stage, int64_t bytes) {
        ShaderTranslation t;
        t.ok = true;
        t.errorStage = kShaderFragment;
        t.stages[stage].blockBytes = bytes;
        const std::string path = "block_answer_" + std::to_string(stage) + "_" + std::to_string(bytes) + ".bin";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << ShaderWire_TranslationFrame(t);
        answers.push_back(path);
        return std::vector<std::string>{"/bin/sh", "sh", "-c", "head -c 12 <&3 >/dev/null; cat '" + path + "' >&3"};
    };
    const struct {
        std::string vertex, fragment;
        std::vector<std::string> translator;  // empty: the real one
        std::string errors;                   // "": compiles
        int32_t stage;
    } cases[] = {
        {plainVertex, fragment("float u[500000000];"), {}, past("fragment", "500,000,000", "224"), kShaderFragment},
        {plainVertex, fragment("float4 u[100000000];"), {}, past("fragment", "100,000,000", "224"), kShaderFragment},
        {vertex, colour, {}, past("vertex", "257", "256"), kShaderVertex},
        {plainVertex, fragment("float4 u[224];"), {}, "", kShaderFragment},
        {plainVertex, colour, answering(kShaderFragment, 8000000000), device("fragment", 8000000000), kShaderFragment},
        {plainVertex, colour, answering(kShaderVertex, limit + 16), device("vertex", limit + 16), kShaderVertex},
    };
    const int64_t peak = PeakMemory();
    CShaderTranslator real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors);
        std::optional<CShaderTranslator> translator;
        if (!c.translator.empty())
            translator.emplace(std::chrono::milliseconds(20000), c.translator);
        auto record = std::make_unique<CShader>();
        record->name = "shd_test";
        record->sources[4] = c.vertex.c_str();
        record->sources[5] = c.fragment.c_str();
        CShader* shader = Shader_Add(std::move(record));
        Graphics::CompileShader(shader, translator ? *translator : real);
        EXPECT_EQ(shader->Compiled(), c.errors.empty()) << shader->errorText;
        if (c.errors.empty())
            continue;
        EXPECT_EQ(shader->errorText, c.errors);
        EXPECT_EQ(shader->errorStage, c.stage);
    }
    EXPECT_LT(PeakMemory() - peak, int64_t{256} << 20);
    for (const std::string& path : answers)
        std::remove(path.c_str());
}

// A fragment stage that writes no render target 0 (only another target, only a depth, a COLOR0
// the code leaves unset) crashed llvmpipe when drawn straight into the window, as the runner draws
// the application surface from the second frame on. Every shape draws there without a crash; one
// that sets COLOR0 draws its colour, and a target the device lacks fails with the driver's reason.
TEST_F(GraphicsShaderDevice, FragmentStagesOfEveryOutputShapeDrawIntoTheWindow)
{
    const struct {
        const char* what;
        const char* fragment;
        bool compiled;
        bool drawsColour;  // the rectangle shows the colour it was drawn with
    } cases[] = {
        {"COLOR0", "float4 main(float4 c : COLOR0) : COLOR0 { return c; }", true, true},
        {"only COLOR1", "float4 main(float4 c : COLOR0) : COLOR1 { return c; }", true, false},
        {"only a depth", "float main() : SV_Depth { return 0.5; }", true, false},
        {"only SV_Target7", "float4 main(float4 c : COLOR0) : SV_Target7 { return c; }", true, false},
        {"only COLOR2, as an out parameter", "void main(float4 c : COLOR0, out float4 o : COLOR2) { o = c; }", true,
         false},
        {"a struct of COLOR1 and a depth",
         "struct O { float4 a : COLOR1; float d : SV_Depth; };\n"
         "O main(float4 c : COLOR0) { O o; o.a = c; o.d = 0.5; return o; }",
         true, false},
        {"a struct of COLOR0 and a depth",
         "struct O { float4 a : COLOR0; float d : SV_Depth; };\n"
         "O main(float4 c : COLOR0) { O o; o.a = c; o.d = 0.5; return o; }",
         true, true},
        {"a struct whose COLOR0 is never set",
         "struct O { float4 a : COLOR0; float4 b : COLOR1; };\nO main(float4 c : COLOR0) { O o; o.b = c; return o; }",
         true, false},
        {"an array at target 0 whose first element is never set",
         "void main(float4 c : COLOR0, out float4 o[2] : SV_Target0) { o[1] = c; }", true, false},
        {"COLOR0 set on one path only",
         "float4 main(float4 c : COLOR0) : COLOR0 { float4 x; if (c.r > 2) x = c; return x; }", true, false},
        {"no output", "void main(float4 c : COLOR0) { clip(c.a - 0.5); }", true, false},
        {"COLOR0 as integers", "int4 main(float4 c : COLOR0) : COLOR0 { return int4(c); }", true, false},
        {"a target past the device's", "float4 main(float4 c : COLOR0) : COLOR12 { return c; }", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShader* shader = Make(kTintVertex, c.fragment);
        ASSERT_EQ(shader->Compiled(), c.compiled) << shader->errorText;
        if (!c.compiled) {
            EXPECT_NE(shader->errorText, "");
            EXPECT_EQ(shader->errorStage, kShaderFragment);
            continue;
        }
        const int32_t surface = ShownSurface();
        ASSERT_TRUE(GR_Surface_SetTarget(surface));
        Graphics::Clear(0xFF000000u, 7);
        if (GLDevice_State().windowCanHold) {
            EXPECT_NE(GLDevice_State().windowImage, nullptr);  // drawn straight into the window
        }
        GR_SetColour(0x0000FF);  // red
        Use(shader);
        GR_DrawRectangle(0, 0, 7, 7, false);
        Use(nullptr);
        GR_Surface_ResetTarget();
        uint32_t* pixel = GR_Surface_GrabRect(surface, 3, 3, 1, 1);
        ASSERT_NE(pixel, nullptr);
        if (c.drawsColour) {
            EXPECT_EQ(*pixel, 0xFFFF0000u);
        }
        MEM_FREE(pixel);
        GR_Surface_Free(surface, true);
    }
}

// Two samplers without `register` take registers 0 and 1 in declaration order, and each reads the
// texture of its own stage: a magenta surface drawn at the base stage, green bound at stage 1, draws
// yellow (the red of the one, the green of the other). Both once read stage 0.
TEST_F(GraphicsShaderDevice, SamplersWithoutARegisterReadTheirOwnStages)
{
    const char* vertex = R"(
float4x4 cx_Matrices[5];
struct VSIn { float3 pos : POSITION; float2 uv : TEXCOORD0; };
struct VSOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VSOut main(VSIn i) { VSOut o; o.pos = mul(cx_Matrices[4], float4(i.pos, 1.0)); o.uv = i.uv; return o; }
)";
    const char* fragment = R"(
sampler2D cx_BaseTexture;
sampler2D u_second;
float4 main(float2 uv : TEXCOORD0) : COLOR0
{
    return float4(tex2D(cx_BaseTexture, uv).r, tex2D(u_second, uv).g, 0, 1);
}
)";
    CShader* shader = Make(vertex, fragment);
    ASSERT_TRUE(shader->Compiled()) << shader->errorText;
    EXPECT_EQ(Graphics::GetSamplerIndex(shader, "cx_BaseTexture"), 0);
    EXPECT_EQ(Graphics::GetSamplerIndex(shader, "u_second"), 1);
    int32_t surfaces[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        surfaces[i] = GR_Surface_Create(8, 8, -1);
        ASSERT_GE(surfaces[i], 0);
        ASSERT_TRUE(GR_Surface_SetTarget(surfaces[i]));
        Graphics::Clear(i == 0 ? 0xFFFF00FFu : 0xFF00FF00u, 7);  // magenta (red and blue), then green
        GR_Surface_ResetTarget();
    }
    Use(shader);
    Graphics::SetTexture(1, GR_Surface_GetDeviceTexture(surfaces[1]));
    GR_Surface_Draw(surfaces[0], 0, 0);
    Use(nullptr);
    Graphics::SetTexture(1, nullptr);
    FlushAll();
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFF00u);
    for (int32_t surface : surfaces)
        GR_Surface_Free(surface, true);
}

// What only the two stages together show is the driver's to refuse: its reason, with the file of
// the stage's text after it on the same line, as every other message of a shader ends.
TEST_F(GraphicsShaderDevice, TheDriversReasonEndsWithTheTextsFile)
{
    const char* vertex = "struct O { float4 p : POSITION; float2 uv : TEXCOORD0; };\n"
                         "O main(float4 p : POSITION) { O o; o.p = p; o.uv = p.xy; return o; }";
    const char* fragment = "float4 main(float4 uv : TEXCOORD0) : COLOR0 { return uv; }";
    auto record = std::make_unique<CShader>();
    record->name = "shd_test";
    record->sources[4] = vertex;
    record->sources[5] = fragment;
    record->textFiles[0] = "shaders/mix.vsh";
    record->textFiles[1] = "shaders/mix.fsh";
    CShader* shader = Shader_Add(std::move(record));
    Graphics::CompileShader(shader, m_translator);
    ASSERT_FALSE(shader->Compiled());
    const std::string& errors = shader->errorText;
    EXPECT_EQ(errors.rfind("link: ", 0), 0u) << errors;
    const std::string end = " (shaders/mix.fsh)";
    ASSERT_GT(errors.size(), end.size()) << errors;
    EXPECT_EQ(errors.substr(errors.size() - end.size()), end) << errors;
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(errors[errors.size() - end.size() - 1]))) << errors;
}
