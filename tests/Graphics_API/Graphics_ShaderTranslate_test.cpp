// HLSL stages through the real glslang and SPIRV-Cross, in this process (valid and ordinary faulty
// texts only; the hostile ones go through the translator process): registers of the globals,
// sampler units, the locations that join the stages by semantic, and failures reported with their
// stage.
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include <gtest/gtest.h>

#include "Graphics_API/ShaderGlobalsCases.h"

#include <algorithm>
#include <regex>
#include <sstream>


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

// The location a stage's GLSL gives the variable of that direction and name (after an
// interpolation qualifier, if any).
int Location(const std::string& glsl, const char* direction, const char* name)
{
    const std::regex pattern(std::string("layout\\(location = (\\d+)\\) (?:\\w+ )?") + direction + " \\w+ " + name + ";");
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
// Shader model 3's constant registers refuse such globals before (the test of the limits below), so
// the steps that measure them are called here one by one.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.globals);
        const std::string fragment = std::string(c.globals) + "\nfloat4 main(float4 c : COLOR0) : COLOR0 { return c * (" +
                                     c.read + "); }";
        std::vector<uint32_t> words;
        std::vector<std::string> inputs, outputs;
        std::string errors, warnings;
        ASSERT_TRUE(Graphics_HlslToSpirv(kShaderFragment, fragment.c_str(), words, errors, warnings)) << errors;
        ASSERT_TRUE(Graphics_SpirvInterface(words, inputs, outputs, errors)) << errors;
        ShaderStageGlsl stage;
        ASSERT_TRUE(Graphics_SpirvToGlsl(kShaderFragment, words, std::vector<int32_t>(inputs.size(), 0),
                                         std::vector<int32_t>(outputs.size(), 0), stage, errors))
            << errors;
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

// A fragment input the vertex stage does not write gets a vertex output of its type at its location,
// set to 0 as the vertex stage starts, so the stages link and the input reads 0, whatever the vertex
// stage reads. The declarations were once patched into the written GLSL after its first line, above
// an #extension line the instance or vertex index brings, which the driver refused.
TEST(GraphicsShaderTranslate, FragmentInputsTheVertexStageDoesNotWriteReadZero)
{
    const struct {
        const char* what;
        const char* vertex;
    } vertices[] = {
        {"SV_InstanceID", "float4 main(float4 p : POSITION, uint i : SV_InstanceID) : POSITION { return p * i; }"},
        {"SV_VertexID", "float4 main(float4 p : POSITION, uint v : SV_VertexID) : POSITION { return p * v; }"},
        {"no index", "float4 main(float4 p : POSITION) : POSITION { return p; }"},
        {"a written TEXCOORD1", R"(struct O { float4 p : POSITION; float3 t : TEXCOORD1; };
O main(float4 p : POSITION, uint i : SV_InstanceID) { O o; o.p = p; o.t = p.xyz * i; return o; })"},
    };
    const char* fragment = R"(float4 main(float4 c : COLOR0, float2 t : TEXCOORD0, int4 n : TEXCOORD2,
                                          float3 w : TEXCOORD1) : COLOR0 { return c + float4(t, 0, 1) + n + w.x; })";
    const struct {
        const char* input;      // the fragment's
        const char* semantic;
        const char* zero;       // the value the vertex stage gives it
    } inputs[] = {{"c", "COLOR0", "vec4(0.0)"}, {"t", "TEXCOORD0", "vec2(0.0)"}, {"n", "TEXCOORD2", "ivec4(0)"}};
    for (const auto& v : vertices) {
        SCOPED_TRACE(v.what);
        const ShaderTranslation t = Graphics_TranslateShader(v.vertex, fragment);
        ASSERT_TRUE(t.ok) << t.errors;
        const std::string& vertex = t.stages[kShaderVertex].glsl;
        // A driver takes #extension only before the first declaration.
        std::istringstream lines(vertex);
        bool declared = false;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_FALSE(declared && line.rfind("#extension", 0) == 0) << vertex;
            declared = declared || (!line.empty() && line[0] != '#');
        }
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.semantic);
            const std::string output = std::string("cx_Unwritten_") + input.semantic;
            const int location = Location(vertex, "out", output.c_str());
            EXPECT_GE(location, 0) << vertex;
            EXPECT_EQ(location, Location(t.stages[kShaderFragment].glsl, "in", input.input)) << t.stages[kShaderFragment].glsl;
            EXPECT_NE(vertex.find("    " + output + " = " + input.zero + ";\n"), std::string::npos) << vertex;
        }
        const bool writesTexcoord1 = std::string(v.what) == "a written TEXCOORD1";
        EXPECT_EQ(vertex.find("cx_Unwritten_TEXCOORD1") == std::string::npos, writesTexcoord1) << vertex;
    }
    // SPIR-V that does not read, or has no entry point to set them in, fails with the reason.
    const std::vector<uint32_t> noEntry = {0x07230203, 0x10000, 0, 10, 0, (2u << 16) | 17u, 1};
    const struct {
        const char* what;
        std::vector<uint32_t> vertex, fragment;
        const char* errors;
    } broken[] = {
        {"no words", {}, noEntry, "vertex: the outputs the fragment stage reads could not be declared (unreadable SPIR-V)"},
        {"a vertex stage with no entry point", noEntry, noEntry,
         "vertex: the outputs the fragment stage reads could not be declared (the stage's SPIR-V has no entry point "
         "to set them in)"},
        {"a fragment instruction past the end", noEntry, {0x07230203, 0x10000, 0, 10, 0, (9u << 16) | 17u, 1},
         "vertex: the outputs the fragment stage reads could not be declared (unreadable SPIR-V)"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> vertex = c.vertex;
        std::string errors;
        EXPECT_FALSE(Graphics_SpirvDeclareUnwrittenOutputs(vertex, c.fragment, {"COLOR0"}, errors));
        EXPECT_EQ(errors, c.errors);
    }
    // The vertex stage's POSITION is the clip position, passed on to no fragment input.
    const ShaderTranslation t =
        Graphics_TranslateShader(vertices[2].vertex, "float4 main(float4 p : POSITION) : COLOR0 { return p; }");
    ASSERT_TRUE(t.ok) << t.errors;
    EXPECT_GE(Location(t.stages[kShaderVertex].glsl, "out", "cx_Unwritten_POSITION"), 0) << t.stages[kShaderVertex].glsl;
    EXPECT_EQ(Location(t.stages[kShaderVertex].glsl, "out", "cx_Unwritten_POSITION"),
              Location(t.stages[kShaderFragment].glsl, "in", "p"));
    EXPECT_NE(t.stages[kShaderVertex].glsl.find("gl_Position = p;"), std::string::npos) << t.stages[kShaderVertex].glsl;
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
        // Inputs past the device's 16 attributes, which the driver refused at the link as a fragment error.
        {"a PSIZE vertex input", "float4 main(float4 p : POSITION, float s : PSIZE) : POSITION { return p * s; }",
         colour, kShaderVertex, "vertex: no vertex format can feed the input PSIZE0;"},
        {"a FOG vertex input", "float4 main(float4 p : POSITION, float f : FOG) : POSITION { return p * f; }", colour,
         kShaderVertex, "vertex: no vertex format can feed the input FOG0;"},
        {"a second normal", "float4 main(float4 p : POSITION, float3 n : NORMAL1) : POSITION { return p * n.x; }",
         colour, kShaderVertex, "the input NORMAL1;"},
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

// The device's profile is shader model 3, whose compiler refuses a program past its registers and
// instruction slots; such a program translated and held the GL driver's link for minutes (a static
// array of a million float4 written at a varying index took 7 GB). Each fails its stage with the
// reason; what fits, a table of constants among it, translates.
TEST(GraphicsShaderTranslate, StagesPastShaderModelThreeFailWithTheReason)
{
    const char* passThrough = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const char* colour = "float4 main(float4 c : COLOR0) : COLOR0 { return c; }";
    const auto fragment = [](const std::string& globals, const std::string& body) {
        return globals + "\nfloat4 main(float4 c : COLOR0, float2 uv : TEXCOORD0) : COLOR0 {\n    " + body + "\n}\n";
    };
    std::string table = "static const float4 k[40] = {";
    for (int i = 0; i < 40; ++i)
        table += std::string(i > 0 ? ", " : "") + "float4(" + std::to_string(i) + ", 0, 0, 1)";
    table += "};";
    std::string big = "static const float k[16384] = {0.5";
    for (int i = 1; i < 16384; ++i)
        big += ", 0.5";
    big += "};";
    const auto products = [](int count) {
        std::string text = "float4x4 r = m;";
        for (int i = 0; i < count; ++i)
            text += " r = mul(r, m);";
        return text + " return mul(r, c);";
    };
    const struct {
        const char* what;
        std::string vertex, fragment;
        int32_t stage;
        const char* errors;  // "": translates
    } cases[] = {
        {"a million float4 written at a varying index", passThrough,
         fragment("static float4 u[1000000];", "u[(int)(c.r * 1000)] = c; return u[(int)(c.g * 1000)];"),
         kShaderFragment,
         "fragment: a static array of 1,000,000 float4 needs more than the 32 temporary registers of shader model 3"},
        // Named by constant indices alone, such an array still held the GL driver's link past a minute.
        {"a million float4 written at constant indices", passThrough,
         fragment("static float4 u[1000000];", "u[5] = c; return u[5] + u[7];"), kShaderFragment,
         "fragment: a static array of 1,000,000 float4 needs more than the 32 temporary registers of shader model 3"},
        {"a million float4 in two dimensions", passThrough,
         fragment("static float4 u[500][2000];",
                  "u[(int)(c.r * 500)][(int)(c.g * 2000)] = c; return u[(int)(c.g * 500)][(int)(c.b * 2000)];"),
         kShaderFragment,
         "fragment: a static array of 500 by 2,000 float4 needs more than the 32 temporary registers of shader "
         "model 3"},
        {"a local array of 40 written in a loop", passThrough,
         fragment("", "float4 a[40]; for (int i = 0; i < 40; i++) a[i] = c * i; return a[(int)(c.r * 39)];"),
         kShaderFragment, "fragment: an array of 40 float4 needs more than the 32 temporary registers of shader model 3"},
        {"two arrays of 20", passThrough,
         fragment("static float4 a[20]; static float4 b[20];",
                  "a[(int)c.r] = c; b[(int)c.g] = c; return a[(int)c.b] + b[(int)c.a];"),
         kShaderFragment, "fragment: arrays of 40 registers in all need more than the 32 temporary registers of shader model 3"},
        {"nine matrices of four registers written", passThrough,
         fragment("static float4x4 m[9];", "m[(int)c.r] = float4x4(c, c, c, c); return mul(m[(int)c.g], c);"),
         kShaderFragment,
         "fragment: a static array of 9 float4x4 needs more than the 32 temporary registers of shader model 3"},
        {"a local array of 32", passThrough,
         fragment("", "float4 a[32]; for (int i = 0; i < 32; i++) a[i] = c * i; return a[(int)(c.r * 31)];"),
         kShaderFragment, ""},
        {"225 fragment globals", passThrough, fragment("float4 u[225];", "return c * u[(int)c.r];"), kShaderFragment,
         "fragment: the globals and constant arrays need 225 registers, more than the 224 constant registers of shader "
         "model 3"},
        {"224 fragment globals", passThrough, fragment("float4 u[224];", "return c * u[(int)c.r];"), kShaderFragment, ""},
        {"globals the code never reads", passThrough, fragment("float4 u[1000]; float4 v;", "return c * v;"),
         kShaderFragment, ""},
        // The block holds every global: the unread ones too must fit the block.
        {"5,000 float4 globals of which the code reads two", passThrough,
         fragment(ShaderFloat4Globals(5000), "return c * g1 + g2;"), kShaderFragment,
         "fragment: the globals take 80,000 bytes, the unread ones too, more than the 65,536 bytes of a uniform "
         "block"},
        {"a hundred million unread floats", passThrough, fragment("float u[100000000]; float4 v;", "return c * v;"),
         kShaderFragment,
         "fragment: the globals take 1,600,000,016 bytes, the unread ones too, more than the 65,536 bytes of a "
         "uniform block"},
        {"4,096 float4 globals of which the code reads one", passThrough,
         fragment(ShaderFloat4Globals(4096), "return c * g3;"), kShaderFragment, ""},
        {"4,097 vertex globals of which the code reads one",
         ShaderFloat4Globals(4097) + "float4 main(float4 p : POSITION) : POSITION { return p + g3; }", colour,
         kShaderVertex,
         "vertex: the globals take 65,552 bytes, the unread ones too, more than the 65,536 bytes of a uniform "
         "block"},
        {"eight million float globals", passThrough, fragment("float u[8000000];", "return c * u[1];"), kShaderFragment,
         "fragment: the globals and constant arrays need 8,000,000 registers, more than the 224 constant registers of "
         "shader model 3"},
        {"257 vertex globals",
         "float4 u[257];\nfloat4 main(float4 p : POSITION) : POSITION { return p + u[(int)p.x]; }", colour,
         kShaderVertex,
         "vertex: the globals and constant arrays need 257 registers, more than the 256 constant registers of shader "
         "model 3"},
        {"a table of 40 constants and its globals", passThrough, fragment(table + " float4 u[184];", "return k[(int)(c.r * 39)] + u[(int)c.g];"),
         kShaderFragment, ""},
        {"a table of 16,384 constants read at a varying index", passThrough, fragment(big, "return c * k[(int)(c.r * 100)];"),
         kShaderFragment,
         "fragment: the globals and constant arrays need 16,384 registers, more than the 224 constant registers of "
         "shader model 3"},
        {"a sampler at register s16", passThrough,
         fragment("sampler2D s : register(s16);", "return tex2D(s, uv);"), kShaderFragment,
         "fragment: sampler 's' at register s16 needs more than the 16 sampler registers of shader model 3"},
        {"an array of samplers past s15", passThrough,
         fragment("sampler2D a; sampler2D s[16];", "return tex2D(s[(int)c.r], uv) + tex2D(a, uv);"), kShaderFragment,
         "fragment: sampler 's' at register s16 needs more than the 16 sampler registers of shader model 3"},
        {"a vertex sampler at register s4",
         "sampler2D s : register(s4);\nfloat4 main(float4 p : POSITION) : POSITION { return p + tex2Dlod(s, p); }",
         colour, kShaderVertex,
         "vertex: sampler 's' at register s4 needs more than the 4 sampler registers of shader model 3"},
        {"2,100 matrix products of 16 slots each", passThrough, fragment("float4x4 m;", products(2100)),
         kShaderFragment, "fragment: 33,604 instructions at least need more than the 32,768 instruction slots of shader model 3"},
        {"2,000 matrix products", passThrough, fragment("float4x4 m;", products(2000)),
         kShaderFragment, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShaderTranslation t = Graphics_TranslateShader(c.vertex.c_str(), c.fragment.c_str());
        if (*c.errors == '\0') {
            EXPECT_TRUE(t.ok) << t.errors;
            continue;
        }
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.errorStage, c.stage);
        EXPECT_EQ(t.errors, c.errors);
    }
}

// Render target 0 is set to 0 as the fragment stage starts, in its SPIR-V before the GLSL is
// written (a patch of the written text did nothing, silently, where its pattern was not found):
// the output there is written first, one of semantic COLOR0 is declared where the stage has none,
// and SPIR-V with no entry point to set it in fails the translation with the reason.
TEST(GraphicsShaderTranslate, RenderTargetZeroIsSetInTheSpirvBeforeTheStageRuns)
{
    const char* vertex = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const struct {
        const char* what;
        const char* fragment;
        const char* zero;  // the value target 0 starts with
    } cases[] = {
        {"COLOR0", "float4 main(float4 c : COLOR0) : COLOR0 { return c; }", "vec4(0.0)"},
        {"only COLOR1", "float4 main(float4 c : COLOR0) : COLOR1 { return c; }", "vec4(0.0)"},
        {"only a depth", "float main() : SV_Depth { return 0.5; }", "vec4(0.0)"},
        {"no output", "void main(float4 c : COLOR0) { clip(c.a - 0.5); }", "vec4(0.0)"},
        {"COLOR0 as integers", "int4 main(float4 c : COLOR0) : COLOR0 { return int4(c); }", "ivec4(0)"},
        {"an array at target 0", "void main(float4 c : COLOR0, out float4 o[2] : SV_Target0) { o[1] = c; }",
         "vec4[](vec4(0.0), vec4(0.0))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShaderTranslation t = Graphics_TranslateShader(vertex, c.fragment);
        ASSERT_TRUE(t.ok) << t.errors;
        const std::string& glsl = t.stages[kShaderFragment].glsl;
        std::smatch output;
        ASSERT_TRUE(std::regex_search(glsl, output, std::regex(R"(layout\(location = 0\) out \w+ (\w+)(\[2\])?;)")))
            << glsl;
        EXPECT_NE(glsl.find("void main()\n{\n    " + output[1].str() + " = " + c.zero + ";\n"), std::string::npos)
            << glsl;
    }
    const struct {
        const char* what;
        std::vector<uint32_t> words;
    } broken[] = {
        {"no words", {}},
        {"no entry point", {0x07230203, 0x10000, 0, 10, 0, (2u << 16) | 17u, 1}},
        {"an instruction past the end", {0x07230203, 0x10000, 0, 10, 0, (9u << 16) | 17u, 1}},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> words = c.words;
        std::string errors;
        EXPECT_FALSE(Graphics_SpirvSetTargetZero(words, errors));
        EXPECT_EQ(errors,
                  "fragment: render target 0 could not be set (the stage's SPIR-V has no entry point to set it in)");
    }
}
