// Vertex buffers drawn on the back buffer: in the batch and frozen, under a world translation,
// after a device release, textured through ids and page-entry handles, in both handler sets, in
// custom formats of every element type through the fixed-function program, and feeding a game's
// shader by their elements' semantics.
#include "Function/GraphicsScriptTestSupport.h"
#include "Function/VertexTestSupport.h"

#include "Function/Function_Shader.h"
#include "Graphics/Graphics_Shader.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_VertexSubmit.h"
#include "Graphics/PixelColours.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_ShaderChild.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Two triangles over (0, 0)-(32, 32) in a position-colour buffer `vb`, each vertex's colour
// written before its position.
constexpr const char* kRedSquare =
    "vertex_format_begin(); vertex_format_add_position(); vertex_format_add_colour(); fmt = vertex_format_end();"
    "vb = vertex_create_buffer(); vertex_begin(vb, fmt);"
    "vertex_colour(vb, 255, 1); vertex_position(vb, 0, 0);"
    "vertex_colour(vb, 255, 1); vertex_position(vb, 32, 0);"
    "vertex_colour(vb, 255, 1); vertex_position(vb, 0, 32);"
    "vertex_colour(vb, 255, 1); vertex_position(vb, 32, 0);"
    "vertex_colour(vb, 255, 1); vertex_position(vb, 32, 32);"
    "vertex_colour(vb, 255, 1); vertex_position(vb, 0, 32);"
    "vertex_end(vb);";

class VertexDrawScript : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (!m_started)
            return;
        m_guard.emplace();
        Graphics::GetMatrix(2, m_world);
    }
    void TearDown() override
    {
        if (m_started) {
            Graphics::SetMatrix(2, m_world);
            m_guard.reset();
            for (int32_t slot : m_slots)
                GR_Texture_Free(slot);
        }
        GraphicsScriptTest::TearDown();
    }

    void Clear() { Graphics::Clear(kBlack, 7); }

    void Translate(float x, float y)
    {
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
        Graphics::SetMatrix(2, matrix);
    }

    CVertexBuffer* VariableBuffer()
    {
        ScriptValue value = ScriptValue::Real(-1);
        m_self->GetVariables()->GetVar(Code_Variable_FindOrAdd("vb"), -1, &value);
        return VertexBuffer_Get(value.kind == VALUE_REAL ? static_cast<int32_t>(value.real) : -1);
    }

    // A texture of two texels, `left` and `right` (0xAARRGGBB).
    int32_t TwoTexelSlot(uint32_t left, uint32_t right)
    {
        const uint32_t texels[2] = {left, right};
        m_slots.push_back(GR_Texture_CreateFromPixels(2, 1, texels, sizeof texels));
        return m_slots.back();
    }

    std::optional<CVertexTablesGuard> m_guard;
    float m_world[16] = {};
    std::vector<int32_t> m_slots;
};

TEST_F(VertexDrawScript, APositionColourBufferDrawsItsColourInTheBatchAndFrozenWhereTheWorldPutsIt)
{
    Draw(kRedSquare);
    Draw("vertex_submit(vb, pr_trianglelist, -1);");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(28, 28), kRed);
    EXPECT_EQ(Pixel(40, 40), kBlack);

    Clear();
    Draw("vertex_freeze(vb);");
    ASSERT_TRUE(VariableBuffer() != nullptr && VariableBuffer()->frozen);
    Translate(20, 20);
    Draw("vertex_submit(vb, pr_trianglelist, -1); vertex_submit(vb, pr_trianglelist, -1);");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(8, 8), kBlack);
    EXPECT_EQ(Pixel(40, 40), kRed);
    EXPECT_EQ(Pixel(60, 30), kBlack);

    // A frozen buffer cannot be written, begun or frozen again.
    struct Refusal {
        const char* source;
        const char* report;
    };
    const Refusal refusals[] = {
        {"vertex_begin(vb, fmt);", "vertex_begin: Illegal vertex buffer specified."},
        {"vertex_position(vb, 1, 1);", "VERTEX BUILDER: Illegal vertex buffer specified."},
        {"vertex_end(vb);", "vertex_end: Illegal vertex buffer specified."},
        {"vertex_freeze(vb);", "vertex_freeze: Illegal vertex buffer specified."},
    };
    for (const Refusal& r : refusals) {
        Draw(r.source);
        const std::string error = TakeError();
        EXPECT_NE(error.find("FATAL"), std::string::npos) << r.source << ": " << error;
        EXPECT_NE(error.find(r.report), std::string::npos) << error;
    }

    // After a device release its kept bytes make the device buffer again.
    Vertex_ReleaseDeviceBuffers();
    ASSERT_EQ(VariableBuffer()->deviceBuffer, nullptr);
    Clear();
    Translate(-16, 0);
    Draw("vertex_submit(vb, pr_trianglelist, -1);");
    EXPECT_EQ(TakeError(), "");
    EXPECT_NE(VariableBuffer()->deviceBuffer, nullptr);
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(24, 8), kBlack);
}

// The quiet set draws what it wrote in the format's order; a strip of four vertices in it, and
// never more vertices than its bytes hold.
TEST_F(VertexDrawScript, TheQuietSetDrawsToo)
{
    Vertex_SelectHandlers(false);
    Draw("vertex_format_begin(); vertex_format_add_position(); vertex_format_add_colour(); fmt = vertex_format_end();"
         "vb = vertex_create_buffer_ext(1); vertex_begin(vb, fmt);"
         "vertex_position(vb, 0, 0); vertex_argb(vb, $FF00FF00);"
         "vertex_position(vb, 32, 0); vertex_argb(vb, $FF00FF00);"
         "vertex_position(vb, 0, 32); vertex_argb(vb, $FF00FF00);"
         "vertex_position(vb, 32, 32); vertex_argb(vb, $FF00FF00);"
         "vertex_end(vb); vertex_submit(vb, pr_trianglestrip, -1);");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(8, 8), kGreen);
    EXPECT_EQ(Pixel(28, 28), kGreen);
    EXPECT_EQ(Pixel(40, 8), kBlack);

    // Elements smaller than the format's count as whole vertices in the quiet set: only the
    // vertices the written bytes hold are drawn (here 70 floats: 17 vertices of 16 bytes, not 70).
    Clear();
    Draw("vertex_format_begin(); vertex_format_add_custom(4, 1); fmt = vertex_format_end();"
         "vb = vertex_create_buffer_ext(1); vertex_begin(vb, fmt);"
         "for (i = 0; i < 70; i += 1) vertex_float1(vb, 1);"
         "vertex_end(vb); vertex_submit(vb, pr_pointlist, -1); vertex_freeze(vb); vertex_submit(vb, pr_pointlist, -1);");
    EXPECT_EQ(TakeError(), "");
    ASSERT_NE(VariableBuffer(), nullptr);
    EXPECT_EQ(VariableBuffer()->vertexCount, 70);
    EXPECT_TRUE(VariableBuffer()->frozen);
}

// Textures: an id, a page-entry handle (the page it lies on), -1 for none (the vertices' white).
TEST_F(VertexDrawScript, TexturesAreIdsPageEntryHandlesOrNone)
{
    const int32_t slot = TwoTexelSlot(kRed, kBlue);
    TexturePageEntry entry{{0, 0, 2, 1, 0, 0, 2, 1, 2, 1}, static_cast<int16_t>(slot)};
    const int64_t handle = GR_Texture_RegisterEntry(&entry);
    ScriptValue handleValue = ScriptValue::Real(0);
    handleValue.ptr = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
    handleValue.kind = VALUE_PTR;
    Draw("vertex_format_begin(); vertex_format_add_position(); vertex_format_add_textcoord(); fmt = vertex_format_end();"
         "vb = vertex_create_buffer(); vertex_begin(vb, fmt);"
         "vertex_position(vb, 0, 0); vertex_texcoord(vb, 0, 0);"
         "vertex_position(vb, 32, 0); vertex_texcoord(vb, 1, 0);"
         "vertex_position(vb, 0, 32); vertex_texcoord(vb, 0, 1);"
         "vertex_position(vb, 32, 32); vertex_texcoord(vb, 1, 1);"
         "vertex_end(vb);");
    struct TextureCase {
        ScriptValue texture;
        uint32_t left, right;
    };
    const TextureCase cases[] = {
        {ScriptValue::Real(slot), kRed, kBlue},
        {handleValue, kRed, kBlue},
        {ScriptValue::Real(-1), kWhite, kWhite},
    };
    for (const TextureCase& c : cases) {
        Clear();
        SetVariable("tex", c.texture);
        Draw("vertex_submit(vb, pr_trianglestrip, tex);");
        EXPECT_EQ(TakeError(), "");
        EXPECT_EQ(Pixel(4, 16), c.left);
        EXPECT_EQ(Pixel(28, 16), c.right);
    }
    GR_Texture_UnregisterEntry(&entry);
    Clear();
    SetVariable("tex", handleValue);
    Draw("vertex_submit(vb, pr_trianglestrip, tex);");
    EXPECT_NE(TakeError().find("vertex_submit: Illegal argument type"), std::string::npos);
    EXPECT_EQ(Pixel(4, 16), kBlack);
}

// Formats of every element type, in one frame: the fixed-function program reads the first position, colour
// and texture coordinate at their offsets and ignores the elements only a shader reads. Four
// plain bytes are read as they are (255 is full), colour words as blue, green, red, alpha.
TEST_F(VertexDrawScript, CustomFormatsOfEveryElementTypeDrawTheirPositionAndColour)
{
    struct FormatCase {
        const char* format;  // vertex_format_add_* calls
        const char* vertex;  // writes one vertex at (x, y)
        uint32_t colour;
    };
    const FormatCase cases[] = {
        {"vertex_format_add_custom(1, 5); vertex_format_add_custom(6, 14); vertex_format_add_custom(4, 6);"
         "vertex_format_add_custom(3, 1); vertex_format_add_custom(2, 4); vertex_format_add_custom(5, 2);",
         "vertex_float1(vb, 7); vertex_ubyte4(vb, 1, 2, 3, 4); vertex_float4(vb, 9, 9, 9, 9);"
         "vertex_position_3d(vb, x, y, 0); vertex_texcoord(vb, 0, 0); vertex_argb(vb, $FF00FF00);",
         kGreen},
        {"vertex_format_add_custom(4, 2); vertex_format_add_colour(); vertex_format_add_position();",
         "vertex_argb(vb, $FFFF0000); vertex_float4(vb, 0, 0, 1, 1); vertex_position(vb, x, y);", kBlue},
        {"vertex_format_add_custom(6, 2); vertex_format_add_position_3d(); vertex_format_add_normal();",
         "vertex_ubyte4(vb, 0, 0, 255, 255); vertex_normal(vb, 0, 0, 1); vertex_position_3d(vb, x, y, 0);", kBlue},
    };
    for (const FormatCase& c : cases) {
        // The formats go between cases, so each case's format takes the id of the one before
        // (of another size): the batch must not take the earlier format's buffers for it.
        m_guard.reset();
        m_guard.emplace();
        Clear();
        const std::string vertices = std::string("x = 0; y = 0;") + c.vertex + "x = 32;" + c.vertex +
                                     "x = 0; y = 32;" + c.vertex + "x = 32;" + c.vertex;
        Draw((std::string("vertex_format_begin();") + c.format + "fmt = vertex_format_end();"
              "vb = vertex_create_buffer(); vertex_begin(vb, fmt);" + vertices +
              "vertex_end(vb); vertex_submit(vb, pr_trianglestrip, -1);")
                 .c_str());
        EXPECT_EQ(TakeError(), "") << c.format;
        EXPECT_EQ(Pixel(8, 8), c.colour) << c.format;
        EXPECT_EQ(Pixel(28, 28), c.colour) << c.format;
        EXPECT_EQ(Pixel(40, 40), kBlack) << c.format;
    }
}

// A shader whose vertex stage passes one input of a semantic on as the colour reads the element
// of that semantic: a usage's elements count up from index 0 (the second texture coordinate is
// TEXCOORD1), the usages past the fixed-function ones have inputs of their own, and an input no
// element feeds reads (0, 0, 0, 1), the colour too.
TEST_F(VertexDrawScript, CustomFormatsFeedAShadersInputsByTheirSemantics)
{
    int32_t id = -1;
    if (!Code_Function_Find("shader_set", &id))
        Shader_Driver()->initFunctions();
    struct SemanticCase {
        const char* semantic;
        const char* format;  // vertex_format_add_* calls after the position
        const char* vertex;  // the writes after the position
        uint32_t colour;
    };
    const SemanticCase cases[] = {
        {"TEXCOORD1", "vertex_format_add_custom(4, 4); vertex_format_add_custom(4, 4);",
         "vertex_float4(vb, 1, 0, 0, 1); vertex_float4(vb, 0, 1, 0, 1);", kGreen},
        // Every element type as the second texture coordinate (a colour word below as the colour):
        // missing components read (0, 0, 0, 1), four plain bytes their values.
        {"TEXCOORD1", "vertex_format_add_custom(4, 4); vertex_format_add_custom(1, 4);",
         "vertex_float4(vb, 0, 1, 0, 1); vertex_float1(vb, 1);", kRed},
        {"TEXCOORD1", "vertex_format_add_custom(4, 4); vertex_format_add_custom(2, 4);",
         "vertex_float4(vb, 1, 0, 0, 1); vertex_float2(vb, 0, 1);", kGreen},
        {"TEXCOORD1", "vertex_format_add_custom(4, 4); vertex_format_add_custom(3, 4);",
         "vertex_float4(vb, 1, 0, 0, 1); vertex_float3(vb, 0, 0, 1);", kBlue},
        {"TEXCOORD1", "vertex_format_add_custom(4, 4); vertex_format_add_custom(6, 4);",
         "vertex_float4(vb, 0, 1, 0, 1); vertex_ubyte4(vb, 255, 0, 0, 255);", kRed},
        {"BLENDWEIGHT0", "vertex_format_add_custom(4, 5);", "vertex_float4(vb, 0, 0, 1, 1);", kBlue},
        {"COLOR0", "vertex_format_add_custom(5, 2);", "vertex_argb(vb, $FF00FF00);", kGreen},
        {"COLOR0", "", "", kBlack},
    };
    CShaderTranslator translator;  // one child translates every case's shader
    for (const SemanticCase& c : cases) {
        m_guard.reset();
        m_guard.emplace();
        const std::string vertexText =
            std::string("float4x4 cx_Matrices[5];\n"
                        "struct VSOut { float4 pos : POSITION; float4 colour : COLOR0; };\n"
                        "VSOut main(float3 pos : POSITION, float4 input : ") +
            c.semantic +
            ")\n{\n    VSOut o;\n    o.pos = mul(cx_Matrices[4], float4(pos, 1.0));\n    o.colour = input;\n"
            "    return o;\n}\n";
        auto record = std::make_unique<CShader>();
        record->name = "shd_pass";
        record->sources[4] = vertexText.c_str();
        record->sources[5] = "float4 main(float4 colour : COLOR0) : COLOR0 { return colour; }\n";
        CShader* shader = Shader_Add(std::move(record));
        Graphics::CompileShader(shader, translator);
        ASSERT_TRUE(shader->Compiled()) << shader->errorText;
        Graphics::Clear(kWhite, 7);
        const std::string vertex = std::string("vertex_position(vb, x, y);") + c.vertex;
        const std::string vertices = "x = 0; y = 0;" + vertex + "x = 32;" + vertex + "x = 0; y = 32;" + vertex +
                                     "x = 32;" + vertex;
        Draw((std::string("vertex_format_begin(); vertex_format_add_position();") + c.format +
              "fmt = vertex_format_end(); vb = vertex_create_buffer(); vertex_begin(vb, fmt);" + vertices +
              "vertex_end(vb); shader_set(" + std::to_string(shader->index) +
              "); vertex_submit(vb, pr_trianglestrip, -1); shader_reset();")
                 .c_str());
        EXPECT_EQ(TakeError(), "") << c.semantic;
        EXPECT_EQ(Pixel(8, 8), c.colour) << c.semantic;
        EXPECT_EQ(Pixel(40, 40), kWhite) << c.semantic;
        Shader_FreeAll();
    }
}

}  // namespace
