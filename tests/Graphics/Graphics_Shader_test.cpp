// The shader chunk's reader against damaged images: a list, an entry or a part of one lying past
// the image refuses the chunk (and so the file) with a failure line and keeps no shader, and
// nothing is read out of bounds; an entry without HLSL texts is listed as "Invalid shader"; a
// translator started ahead of the chunk serves its load.
#include "Graphics/Graphics_Shader.h"
#include "Graphics_API/Graphics_ShaderTranslate.h"
#include "Runner/Runner_ImageReader.h"
#include "Graphics_API/ShaderTranslatorProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// An image of words: the payload at offset 8, entries and strings after it.
class CShaderImage {
public:
    uint32_t Here() const { return static_cast<uint32_t>(m_bytes.size()); }
    void Word(uint32_t value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 4);
        std::memcpy(&m_bytes[at], &value, 4);
    }
    void Set(uint32_t at, uint32_t value) { std::memcpy(&m_bytes[at], &value, 4); }
    uint32_t Text(const std::string& text)
    {
        Word(static_cast<uint32_t>(text.size()));
        const uint32_t at = Here();
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.resize(m_bytes.size() + 4 - text.size() % 4, 0);
        return at;
    }
    // An entry: name, type, eight text offsets, the attribute count and names, then `tail` words.
    uint32_t Entry(uint32_t name, uint32_t type, const uint32_t (&texts)[8], uint32_t attributeCount,
                   std::vector<uint32_t> tail = {})
    {
        const uint32_t at = Here();
        Word(name);
        Word(type);
        for (uint32_t text : texts)
            Word(text);
        Word(attributeCount);
        for (uint32_t word : tail)
            Word(word);
        return at;
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes = std::vector<uint8_t>(8, 0);
};

constexpr uint32_t kPayload = 8;

// Loads the payload of `count` entry offsets written by `entries`; the console output in *output,
// what the reader answered as the result. The records point into the image, which must outlive
// them.
bool Load(CShaderImage& image, uint32_t count, const std::function<std::vector<uint32_t>(CShaderImage&)>& entries,
          std::string* output, uint32_t sizeOverride = 0)
{
    image.Word(count);
    for (uint32_t i = 0; i < count; ++i)
        image.Word(0);
    const uint32_t payloadSize = image.Here() - kPayload;
    const std::vector<uint32_t> offsets = entries(image);
    for (size_t i = 0; i < offsets.size() && i < count; ++i)
        image.Set(kPayload + 4 + 4 * static_cast<uint32_t>(i), offsets[i]);
    std::vector<uint8_t>& bytes = image.Bytes();
    CImageReader reader(bytes.data(), bytes.size());
    testing::internal::CaptureStdout();
    const bool read = Shader_LoadChunk(reader, bytes.data() + kPayload, sizeOverride != 0 ? sizeOverride : payloadSize);
    *output = testing::internal::GetCapturedStdout();
    return read;
}

class GraphicsShaderTable : public ::testing::Test {
protected:
    void TearDown() override
    {
        Shader_EndTranslator();
        Shader_FreeAll();
    }
    CShaderImage m_image;
};

}  // namespace

TEST_F(GraphicsShaderTable, EntriesLoadInOrderAndAnEmptySlotIsPassedOver)
{
    std::string output;
    EXPECT_TRUE(Load(m_image, 3, [](CShaderImage& image) {
        const uint32_t none[8] = {};
        const uint32_t a = image.Text("shd_a"), f = image.Text("shd_f"), attribute = image.Text("in_Position");
        return std::vector<uint32_t>{
            image.Entry(a, 5, none, 1, {attribute}),
            0,  // no entry: no shader
            image.Entry(f, 0x80000002u, none, 0, {1, 0, 0, kPayload, 8, 0, 0, 0, 0}),
        };
    }, &output));
    ASSERT_EQ(Shader_Count(), 2) << output;
    const CShader* first = Shader_Get(0);
    EXPECT_STREQ(first->name, "shd_a");
    EXPECT_EQ(first->type, 5);
    ASSERT_EQ(first->attributes.size(), 1u);
    EXPECT_STREQ(first->attributes[0], "in_Position");
    EXPECT_EQ(first->errorText, kInvalidShaderText);
    EXPECT_FALSE(first->Compiled());
    const CShader* second = Shader_Get(1);
    EXPECT_STREQ(second->name, "shd_f");
    EXPECT_EQ(second->type, 2);
    EXPECT_EQ(second->programSizes[1], 8u);
    EXPECT_NE(second->programs[1], nullptr);
    EXPECT_EQ(second->errorText, kInvalidShaderText);
    EXPECT_NE(output.find("Invalid shader (is it marked as incompatible type for this target?) \"shd_a\""),
              std::string::npos)
        << output;
    EXPECT_EQ(Shader_Get(2), nullptr);
    EXPECT_EQ(Shader_Get(-1), nullptr);
    EXPECT_FALSE(Shader_Exists(2));
}

// Each damaged entry, placed after a good one, refuses the whole chunk: the game used to start
// without the damaged shader (and the others took its index).
TEST_F(GraphicsShaderTable, ADamagedEntryRefusesTheChunk)
{
    constexpr uint32_t kPast = 1u << 30;
    const struct {
        const char* what;
        std::function<uint32_t(CShaderImage&, uint32_t name)> entry;
        const char* line;
    } cases[] = {
        {"the entry lies past the image", [](CShaderImage&, uint32_t) { return kPast; }, "shader entry at 1073741824"},
        {"the name lies past the image",
         [](CShaderImage& image, uint32_t) {
             const uint32_t none[8] = {};
             return image.Entry(0xFFFFFFFFu, 0, none, 0);
         },
         "shader name: text offset 4294967295 lies outside the file"},
        {"a text past the image",
         [](CShaderImage& image, uint32_t name) {
             const uint32_t texts[8] = {0, 0, 0, 0, kPast, 0, 0, 0};
             return image.Entry(name, 0, texts, 0);
         },
         "shader text: text offset 1073741824 lies outside the file"},
        {"more attributes than bytes",
         [](CShaderImage& image, uint32_t name) {
             const uint32_t none[8] = {};
             return image.Entry(name, 0, none, 0x7FFFFFF0u);
         },
         "shader attributes at"},
        {"an attribute name past the image",
         [](CShaderImage& image, uint32_t name) {
             const uint32_t none[8] = {};
             return image.Entry(name, 0, none, 1, {kPast});
         },
         "shader attribute: text offset"},
        {"a program past the image",
         [](CShaderImage& image, uint32_t name) {
             const uint32_t none[8] = {};
             return image.Entry(name, 0x80000000u, none, 0, {1, 16, kPast, 0, 0, 0, 0, 0, 0});
         },
         "shader program at 16"},
        {"the program version past the image",
         [](CShaderImage& image, uint32_t name) {
             const uint32_t none[8] = {};
             return image.Entry(name, 0x80000000u, none, 0);  // it ends the image: no version word
         },
         "shader program version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShaderImage image;
        std::string output;
        EXPECT_FALSE(Load(image, 2, [&c](CShaderImage& image) {
            const uint32_t none[8] = {};
            const uint32_t good = image.Entry(image.Text("shd_good"), 0, none, 0);
            return std::vector<uint32_t>{good, c.entry(image, image.Text("shd_bad"))};
        }, &output));
        EXPECT_EQ(Shader_Count(), 0);
        EXPECT_NE(output.find("Bad game data in chunk SHDR, entry 1: "), std::string::npos) << output;
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
        EXPECT_EQ(output.find("Invalid shader"), std::string::npos) << output;
    }
}

TEST_F(GraphicsShaderTable, ACountBeyondThePayloadReadsNothing)
{
    const struct {
        const char* what;
        uint32_t count;
        uint32_t size;
    } cases[] = {{"count beyond the payload", 1000000, 0}, {"payload shorter than its count", 2, 4},
                 {"payload past the image", 1, 1u << 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output;
        CShaderImage image;
        EXPECT_FALSE(Load(image, c.count == 1000000 ? 1 : c.count, [&c](CShaderImage& image) {
            if (c.count == 1000000)
                image.Set(kPayload, c.count);
            return std::vector<uint32_t>{};
        }, &output, c.size));
        EXPECT_EQ(Shader_Count(), 0) << output;
        EXPECT_FALSE(output.empty());
    }
}

// A fragment text with a nameless global crashed the process inside the translator while the
// chunk loaded. The translator runs in a process of its own: its crash fails that shader with the
// reason on the console, and a new translator takes the next shader, whose error is its own.
TEST_F(GraphicsShaderTable, AShaderThatCrashesTheTranslatorLoadsUncompiledWithItsReason)
{
    if (!Graphics_ShaderTranslationAvailable())
        GTEST_SKIP() << "this build translates no shader";
    std::string output;
    EXPECT_TRUE(Load(m_image, 2, [](CShaderImage& image) {
        const uint32_t vertex = image.Text("float4 main(float4 p : POSITION) : POSITION { return p; }");
        std::vector<uint32_t> entries;
        for (const char* fragment : {"in float;\nfloat4 main() : COLOR0 { return 1; }",
                                     "float4 main() : COLOR0 { flaot4 x = 1; return x; }"}) {
            const uint32_t name = image.Text(entries.empty() ? "shd_crash" : "shd_typo");
            const uint32_t texts[8] = {0, 0, 0, 0, vertex, image.Text(fragment), 0, 0};
            entries.push_back(image.Entry(name, 0, texts, 0));
        }
        return entries;
    }, &output));
    ASSERT_EQ(Shader_Count(), 2) << output;
    EXPECT_FALSE(Shader_Get(0)->Compiled());
    EXPECT_EQ(Shader_Get(0)->errorText, "the translator crashed (signal 11)");
    EXPECT_EQ(Shader_Get(0)->errorStage, 1);
    EXPECT_NE(output.find("shader \"shd_crash\": the translator crashed (signal 11)\n"), std::string::npos) << output;
    EXPECT_FALSE(Shader_Get(1)->Compiled());
    EXPECT_NE(Shader_Get(1)->errorText.find("flaot4"), std::string::npos) << Shader_Get(1)->errorText;
    EXPECT_NE(output.find("Error in fragment shader \"shd_typo\""), std::string::npos) << output;
}

// The translator started ahead of the chunk (as the runner starts it with the window) runs before
// the chunk is read; the chunk's load takes it, a shader's error comes from it as from one of the
// load's own, and it ends with the load. One started for a load that does not come ends when asked.
TEST_F(GraphicsShaderTable, TheTranslatorStartedAheadServesTheLoadAndEndsWithIt)
{
    if (!Graphics_ShaderTranslationAvailable())
        GTEST_SKIP() << "this build translates no shader";
    Shader_StartTranslator();
    Shader_StartTranslator();  // one at a time
    EXPECT_GT(ShaderTranslatorOf(getpid(), std::chrono::minutes(1)), 0);
    std::string output;
    EXPECT_TRUE(Load(m_image, 1, [](CShaderImage& image) {
        const uint32_t texts[8] = {0, 0, 0, 0, image.Text("float4 main(float4 p : POSITION) : POSITION { return p; }"),
                                   image.Text("float4 main() : COLOR0 { flaot4 x = 1; return x; }"), 0, 0};
        return std::vector<uint32_t>{image.Entry(image.Text("shd_typo"), 0, texts, 0)};
    }, &output));
    ASSERT_EQ(Shader_Count(), 1) << output;
    EXPECT_NE(Shader_Get(0)->errorText.find("flaot4"), std::string::npos) << Shader_Get(0)->errorText;
    EXPECT_EQ(ShaderTranslatorOf(getpid(), std::chrono::milliseconds(0)), 0);
    Shader_StartTranslator();
    EXPECT_GT(ShaderTranslatorOf(getpid(), std::chrono::minutes(1)), 0);
    Shader_EndTranslator();
    EXPECT_EQ(ShaderTranslatorOf(getpid(), std::chrono::milliseconds(0)), 0);
}
