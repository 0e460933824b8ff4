// HLSL stages through the real glslang and SPIRV-Cross, in this process (valid and ordinary faulty
// texts only; the hostile ones go through the translator process): registers of the globals,
// sampler units, the locations that join the stages by semantic, and failures reported with their
// stage.
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>


namespace {

constexpr const char* kVertex = R"(
float4x4 cx_Matrices[5];
struct VSIn { float4 colour : COLOR0; float3 pos : POSITION; float2 uv : TEXCOORD0; };
struct VSOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 colour : COLOR0; };
VSOut main(VSIn i)
{
    VSOut o;
    o.pos = mul(cx_Matrices[4], float4(i.pos, 1.0));
    o.uv = i.uv;
    o.colour = i.colour;
    return o;
}
)";

// Reads its inputs in the other order than the vertex stage writes them.
constexpr const char* kFragment = R"(
float3 u_tint;
float alpha;
float4 u_array[3];
float4x4 u_matrix[2];
sampler2D u_second : register(s2);
sampler2D cx_BaseTexture;
float4 main(float4 colour : COLOR0, float2 uv : TEXCOORD0) : COLOR0
{
    float4 t = tex2D(cx_BaseTexture, uv) + tex2D(u_second, uv);
    return float4((1 - colour.rgb * t.rgb) * u_tint, alpha) + u_array[2] + mul(u_matrix[1], colour);
}
)";

// The location a stage's GLSL gives the variable of that direction and name.
int Location(const std::string& glsl, const char* direction, const char* name)
{
    const std::regex pattern(std::string("layout\\(location = (\\d+)\\) ") + direction + " \\w+ " + name + ";");
    std::smatch match;
    return std::regex_search(glsl, match, pattern) ? std::stoi(match[1]) : -1;
}

}  // namespace

TEST(GraphicsShaderTranslate, GlobalsTakeRegistersAndSamplersUnits)
{
    const ShaderTranslation t = Graphics_TranslateShader(kVertex, kFragment);
    ASSERT_TRUE(t.ok) << t.errors;
    const ShaderStageGlsl& fragment = t.stages[kShaderFragment];
    struct Row {
        const char* name;
        int32_t first, count, offset, size;
    };
    // A float3 and a float share a register; arrays and matrices take whole registers each.
    const Row expected[] = {{"u_tint", 0, 1, 0, 12},
                            {"alpha", 0, 1, 12, 4},
                            {"u_array", 1, 3, 16, 48},
                            {"u_matrix", 4, 8, 64, 128}};
    ASSERT_EQ(fragment.uniforms.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fragment.uniforms[i].name, expected[i].name);
        EXPECT_EQ(fragment.uniforms[i].firstRegister, expected[i].first);
        EXPECT_EQ(fragment.uniforms[i].registerCount, expected[i].count);
        EXPECT_EQ(fragment.uniforms[i].byteOffset, expected[i].offset);
        EXPECT_EQ(fragment.uniforms[i].byteSize, expected[i].size);
    }
    EXPECT_EQ(fragment.blockBytes, 12 * 16);
    EXPECT_NE(fragment.glsl.find("binding = 2, std140"), std::string::npos) << fragment.glsl;
    const ShaderStageGlsl& vertex = t.stages[kShaderVertex];
    ASSERT_EQ(vertex.uniforms.size(), 1u);
    EXPECT_EQ(vertex.uniforms[0].name, "cx_Matrices");
    EXPECT_EQ(vertex.uniforms[0].registerCount, 20);
    EXPECT_NE(vertex.glsl.find("binding = 1, std140"), std::string::npos) << vertex.glsl;

    // A register given keeps its unit; the other sampler takes the lowest free one.
    ASSERT_EQ(fragment.samplers.size(), 2u);
    for (const ShaderSamplerInfo& sampler : fragment.samplers)
        EXPECT_EQ(sampler.unit, sampler.name == "u_second" ? 2 : 0) << sampler.name;
}

// SPIR-V's offsets and strides are 32-bit and SPIRV-Cross multiplies a stride by a length in 32
// bits: past 4 GiB a stage's globals were measured wrapped (a 4 GiB array took no register, 8 GB
// had a negative size). They are measured in 64 bits, each global's figures kept within int32.
TEST(GraphicsShaderTranslate, GlobalsPastFourGibibytesAreMeasuredWhole)
{
    const struct {
        const char* globals;
        const char* read;  // one value of u
        int64_t bytes;
    } cases[] = {
        {"float u[500000000];", "u[1]", 8000000000},
        {"float4 u[100000000];", "u[1]", 1600000000},
        {"float u[268435456]; float4 v;", "u[1] + v", int64_t{1} << 32},
        {"float4 u[65536][65536]; float4 v;", "u[1][2] + v", int64_t{1} << 36},
        {"float4 u[2147483647]; float4 v;", "u[1] + v", int64_t{2147483647} * 16},
        {"struct S { float4 a[65536]; float b; }; S u[70000]; float4 v;", "u[1].a[2] + v",
         int64_t{70000} * (65536 * 16 + 16)},
    };
    const char* vertex = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.globals);
        const std::string fragment = std::string(c.globals) + "\nfloat4 main(float4 c : COLOR0) : COLOR0 { return c * (" +
                                     c.read + "); }";
        const ShaderTranslation t = Graphics_TranslateShader(vertex, fragment.c_str());
        ASSERT_TRUE(t.ok) << t.errors;
        const ShaderStageGlsl& stage = t.stages[kShaderFragment];
        EXPECT_EQ(stage.blockBytes, c.bytes);
        ASSERT_FALSE(stage.uniforms.empty());
        EXPECT_EQ(stage.uniforms[0].byteSize, std::min<int64_t>(c.bytes, INT32_MAX));
        for (const ShaderUniformInfo& u : stage.uniforms)
            EXPECT_TRUE(u.firstRegister >= 0 && u.registerCount > 0 && u.byteOffset >= 0 && u.byteSize > 0) << u.name;
    }
}

TEST(GraphicsShaderTranslate, StagesMeetBySemanticAndPositionIsTheClipPosition)
{
    const ShaderTranslation t = Graphics_TranslateShader(kVertex, kFragment);
    ASSERT_TRUE(t.ok) << t.errors;
    const std::string& vertex = t.stages[kShaderVertex].glsl;
    const std::string& fragment = t.stages[kShaderFragment].glsl;
    const int colourOut = Location(vertex, "out", "_entryPointOutput_colour");
    const int uvOut = Location(vertex, "out", "_entryPointOutput_uv");
    ASSERT_GE(colourOut, 0) << vertex;
    ASSERT_GE(uvOut, 0) << vertex;
    EXPECT_NE(colourOut, uvOut);
    EXPECT_EQ(Location(fragment, "in", "colour"), colourOut) << fragment;
    EXPECT_EQ(Location(fragment, "in", "uv"), uvOut) << fragment;
    EXPECT_NE(vertex.find("gl_Position ="), std::string::npos) << vertex;
    // Vertex inputs read the engine's layout: position 0, colour 2, texture coordinates 3.
    EXPECT_EQ(Location(vertex, "in", "i_pos"), 0) << vertex;
    EXPECT_EQ(Location(vertex, "in", "i_colour"), 2) << vertex;
    EXPECT_EQ(Location(vertex, "in", "i_uv"), 3) << vertex;
}

TEST(GraphicsShaderTranslate, VertexInputLocationsBySemantic)
{
    const struct {
        const char* semantic;
        int32_t location;
    } cases[] = {{"POSITION", 0}, {"POSITION0", 0}, {"NORMAL", 1},      {"COLOR", 2},    {"COLOR0", 2},
                 {"TEXCOORD", 3}, {"TEXCOORD1", 4}, {"TEXCOORD7", 10}, {"COLOR1", 11}, {"BINORMAL0", 15},
                 {"PSIZE", -1},   {"", -1},         {"TEXCOORD8", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Graphics_VertexInputLocation(c.semantic), c.location) << c.semantic;
}

TEST(GraphicsShaderTranslate, FailuresNameTheirStageAndNeverEndTheProcess)
{
    const char* passThrough = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const char* colour = "float4 main(float4 c : COLOR0) : COLOR0 { return c; }";
    const struct {
        const char* what;
        const char* vertex;
        const char* fragment;
        int32_t stage;
        const char* message;
    } cases[] = {
        {"no vertex text", "", colour, kShaderVertex, "no source"},
        {"no fragment text", passThrough, nullptr, kShaderFragment, "no source"},
        {"unknown name in the fragment", passThrough, "float4 main() : COLOR0 { return nothing_here; }",
         kShaderFragment, "nothing_here"},
        {"syntax error in the vertex", "float4 main(float4 p : POSITION) : POSITION { return p +; }", colour,
         kShaderVertex, "ERROR"},
        {"no entry point", "float4 other(float4 p : POSITION) : POSITION { return p; }", colour, kShaderVertex,
         "Entry point"},
        {"bytes that are no text", "\x01\x02\xff\xfe", colour, kShaderVertex, "ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShaderTranslation t = Graphics_TranslateShader(c.vertex, c.fragment);
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.errorStage, c.stage);
        EXPECT_NE(t.errors.find(c.message), std::string::npos) << t.errors;
    }
    const ShaderTranslation good = Graphics_TranslateShader(passThrough, colour);
    EXPECT_TRUE(good.ok) << good.errors;
    EXPECT_TRUE(good.errors.empty());
}

// A sampler's index is its first register: samplers without `register(sN)` take the free registers
// in the order they are declared (not the order the code reads them), past the ones a register
// names; an array takes one a sampler. Both of two such samplers once took register 0.
TEST(GraphicsShaderTranslate, SamplersWithoutARegisterTakeFreeRegistersInDeclarationOrder)
{
    const char* vertex = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const struct {
        const char* samplers;
        const char* read;  // float4 terms read from the samplers, at uv
        std::vector<std::pair<const char*, int32_t>> units;
    } cases[] = {
        {"sampler2D cx_BaseTexture; sampler2D u_second;", "tex2D(cx_BaseTexture, uv) + tex2D(u_second, uv)",
         {{"cx_BaseTexture", 0}, {"u_second", 1}}},
        {"sampler2D u_first; sampler2D u_second;", "tex2D(u_second, uv) + tex2D(u_first, uv)",
         {{"u_first", 0}, {"u_second", 1}}},
        {"sampler2D a; sampler2D b : register(s0); sampler2D c;", "tex2D(c, uv) + tex2D(b, uv) + tex2D(a, uv)",
         {{"a", 1}, {"b", 0}, {"c", 2}}},
        {"sampler2D a; sampler2D b[3]; sampler2D c : register(s2); sampler2D d;",
         "tex2D(d, uv) + tex2D(b[2], uv) + tex2D(c, uv) + tex2D(a, uv)", {{"a", 0}, {"b", 3}, {"c", 2}, {"d", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samplers);
        const std::string fragment = std::string(c.samplers) + "\nfloat4 main(float2 uv : TEXCOORD0) : COLOR0 { return " +
                                     c.read + "; }";
        const ShaderTranslation t = Graphics_TranslateShader(vertex, fragment.c_str());
        ASSERT_TRUE(t.ok) << t.errors;
        const std::vector<ShaderSamplerInfo>& samplers = t.stages[kShaderFragment].samplers;
        ASSERT_EQ(samplers.size(), c.units.size());
        for (const auto& [name, unit] : c.units) {
            const auto found = std::find_if(samplers.begin(), samplers.end(),
                                            [name = name](const ShaderSamplerInfo& s) { return s.name == name; });
            ASSERT_NE(found, samplers.end()) << name;
            EXPECT_EQ(found->unit, unit) << name;
        }
    }
}
