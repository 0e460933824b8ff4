// The vertex format and vertex buffer builtins without a device: registration, every error text,
// the bytes the writers store in both handler sets, growth, and texture arguments that name
// nothing.
#include "Function/BuiltinFamilyTestSupport.h"
#include "Function/VertexTestSupport.h"
#include "Graphics/Graphics_Texture.h"

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// One builtin as it must be registered: its script name and the argument count its table entry
// carries.
struct VertexRow {
    const char* name;
    int32_t argCount;
};

// The order of the rows matters. Only the first name is looked up; row k is then compared with the
// entry k places after it, so a builtin moved within its family fails here even when its name and
// count are right.
constexpr VertexRow kVertexRows[] = {
    {"vertex_create_buffer", 0}, {"vertex_create_buffer_ext", 1}, {"vertex_delete_buffer", 1},
    {"vertex_begin", 2},         {"vertex_end", 1},               {"vertex_position", 3},
    {"vertex_position_3d", 4},   {"vertex_colour", 3},            {"vertex_argb", 2},
    {"vertex_texcoord", 3},      {"vertex_normal", 4},            {"vertex_float1", 2},
    {"vertex_float2", 3},        {"vertex_float3", 4},            {"vertex_float4", 5},
    {"vertex_ubyte4", 5},        {"vertex_submit", 3},            {"vertex_freeze", 1},
};

// Kept apart from the rows above because each family is located by its own first name, so the two
// need not follow each other in the builtin table.
constexpr VertexRow kFormatRows[] = {
    {"vertex_format_begin", 0},         {"vertex_format_end", 0},
    {"vertex_format_add_position", 0},  {"vertex_format_add_position_3d", 0},
    {"vertex_format_add_colour", 0},    {"vertex_format_add_normal", 0},
    {"vertex_format_add_textcoord", 0}, {"vertex_format_add_custom", 2},
};

// Makes a pointer argument out of a bare number. The value starts as a real so that it is
// initialised as a whole, then pointer and kind are replaced; nothing here reads through the
// pointer, so any bit pattern will do.
ScriptValue Ptr(intptr_t value)
{
    ScriptValue v = ScriptValue::Real(0);
    v.ptr = reinterpret_cast<void*>(value);
    v.kind = VALUE_PTR;
    return v;
}

// Each test runs with the base fixture's builtin calls and a tables guard around it. Buffers and
// formats are made through script calls, then inspected directly through their ids.
class VertexBuiltinTest : public BuiltinFamilyTest {
protected:
    // A finished format of the elements added by the named builtins (custom ones as {type, usage}).
    static double Format(const std::vector<const char*>& adds, const std::vector<std::pair<int, int>>& customs = {})
    {
        // An error raised by begin, an add or end is left pending, so the calling test decides
        // with TakeError whether one was expected.
        Call("vertex_format_begin");
        for (const char* add : adds)
            Call(add);
        // Custom elements come after all the named ones: position and colour with the custom pair
        // {4, 5} put the custom element third, at offset 12.
        for (const auto& [type, usage] : customs)
            Call("vertex_format_add_custom", {Num(type), Num(usage)});
        // Answers the format's id, or -1 when the format is refused, which the table bound test
        // relies on.
        return Real("vertex_format_end");
    }
    // Looks the buffer up afresh on every use, so no test keeps a pointer across a call that may
    // delete the buffer. A deleted id gives null.
    static CVertexBuffer* Buffer(double id) { return VertexBuffer_Get(static_cast<int32_t>(id)); }
    // Reads four stored bytes at a byte offset. The buffer must exist and the offset plus 4 must
    // lie inside its block; neither is checked here.
    static uint32_t Word(double id, uint32_t offset)
    {
        uint32_t word = 0;
        // Copying the bytes avoids reading through a cast pointer, which would break the aliasing
        // rules and could be misaligned.
        std::memcpy(&word, Buffer(id)->data + offset, 4);
        return word;
    }
    static float Float(double id, uint32_t offset)
    {
        float f = 0;
        std::memcpy(&f, Buffer(id)->data + offset, 4);
        return f;
    }

    void SetUp() override
    {
        BuiltinFamilyTest::SetUp();
        // Set up after the base so that the two come down in the reverse order.
        m_guard.emplace();
    }
    // The tables go back first: the memory check of the base sees the buffers freed.
    void TearDown() override
    {
        m_guard.reset();
        BuiltinFamilyTest::TearDown();
    }

    // Optional so that TearDown can end its life early. A plain member would be destroyed only
    // after the base's TearDown had already run its memory check.
    std::optional<CVertexTablesGuard> m_guard;
};

// ---------------------------------------------------------------------------------------------
// Registration

TEST_F(VertexBuiltinTest, BothFamiliesRegisterEveryNameInOrderWithItsArgumentCount)
{
    // The arrays differ in length, 18 and 8 rows, and so in type; copying them into vectors lets
    // one loop serve both.
    for (const auto& rows : {std::vector<VertexRow>(std::begin(kVertexRows), std::end(kVertexRows)),
                             std::vector<VertexRow>(std::begin(kFormatRows), std::end(kFormatRows))}) {
        int32_t first = -1;
        // Fatal on failure, since every later id is counted from this one.
        ASSERT_TRUE(Code_Function_Find(rows[0].name, &first));
        for (size_t k = 0; k < rows.size(); ++k) {
            // Entries are fetched by position and not by name, which is what makes this a check of
            // the order as well.
            const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(k));
            ASSERT_NE(entry, nullptr);
            EXPECT_STREQ(entry->name, rows[k].name);
            EXPECT_EQ(entry->argCount, rows[k].argCount) << rows[k].name;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Formats

TEST_F(VertexBuiltinTest, FormatErrorsAreReportedAndNotFatal)
{
    // The steps run in order on one shared format under construction. Begin and add answer -1 even
    // when they succeed, so only the error text, or its absence, tells the outcomes apart. A begin
    // with a wrong count opens nothing, as the next begin succeeds. The custom pairs probe the
    // edges: type 0.9 truncates to 0 and is refused like 7, usage 15 is refused, and 6 with 14 is
    // accepted.
    RunSteps({
        {"vertex_format_end", {}, "r:-1", "vertex_format_end(): Can't end format, you haven't started one yet."},
        {"vertex_format_add_position", {}, "r:-1", "vertex_format_add_position(): haven't started a new format."},
        {"vertex_format_add_custom", {Num(1), Num(1)}, "r:-1",
         "vertex_format_add_custom(): haven't started a new format."},
        {"vertex_format_begin", {Num(1)}, "r:-1", "vertex_format_begin(): Illegal argument count"},
        {"vertex_format_begin", {}, "r:-1"},
        {"vertex_format_begin", {}, "r:-1",
         "vertex_format_begin(): Can't start a new format, still creating another one."},
        {"vertex_format_add_normal", {Num(0)}, "r:-1", "vertex_format_add_normal(): Illegal argument count"},
        {"vertex_format_add_custom", {Num(1)}, "r:-1", "vertex_format_add_custom(): Illegal argument count"},
        {"vertex_format_add_custom", {Num(7), Num(1)}, "r:-1", "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {Num(0.9), Num(1)}, "r:-1", "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {Num(1), Num(15)}, "r:-1", "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_add_custom", {Num(1), Str("a")}, "r:-1", "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_add_custom", {Num(6.9), Num(14.9)}, "r:-1"},  // truncated: type 6, usage 14
        {"vertex_format_end", {Num(1)}, "r:-1", "vertex_format_end(): Illegal argument count"},
    });
    // The end with a surplus argument in the last step left the format open, so this one can still
    // finish it.
    const double id = Real("vertex_format_end");
    EXPECT_EQ(TakeError(), "");
    const VertexFormat* format = VertexFormat_Get(static_cast<int32_t>(id));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(static_cast<int32_t>(id) & kVertexFormatIdBit, kVertexFormatIdBit);
    // One element only: none of the refused adds left anything behind.
    ASSERT_EQ(format->elementCount, 1);
    EXPECT_EQ(format->elements[0].type, 6);
    EXPECT_EQ(format->elements[0].usage, 14);
}

// Offsets are the sizes of the elements before; the 33rd element is refused.
TEST_F(VertexBuiltinTest, FormatsLayTheirElementsOutInOrderAndHoldAtMost32)
{
    // Five named elements and three custom ones, chosen so that the sizes vary: 8, 4, 12, 8, 12,
    // 4, 16 and 4 bytes.
    const double id = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_normal",
                              "vertex_format_add_textcoord", "vertex_format_add_position_3d"},
                             {{1, 5}, {4, 6}, {6, 7}});
    const VertexFormat* format = VertexFormat_Get(static_cast<int32_t>(id));
    ASSERT_NE(format, nullptr);
    struct Expected {
        int32_t offset, type, usage;
    };
    // Each offset is the running sum of the sizes before it: 0, 0 + 8 = 8, 8 + 4 = 12, 12 + 12 =
    // 24, 24 + 8 = 32, 32 + 12 = 44, 44 + 4 = 48, 48 + 16 = 64. The same table shows which type
    // and usage each named add stands for.
    const Expected expected[] = {{0, 2, 1}, {8, 5, 2}, {12, 3, 3}, {24, 2, 4}, {32, 3, 1},
                                 {44, 1, 5}, {48, 4, 6}, {64, 6, 7}};
    // Must stop the test on a mismatch, because the loop below indexes the expected rows by the
    // format's own count.
    ASSERT_EQ(format->elementCount, static_cast<int32_t>(std::size(expected)));
    for (int32_t i = 0; i < format->elementCount; ++i) {
        EXPECT_EQ(format->elements[i].offset, expected[i].offset) << i;
        EXPECT_EQ(format->elements[i].type, expected[i].type) << i;
        EXPECT_EQ(format->elements[i].usage, expected[i].usage) << i;
        // Each element owns the bit of its position in the format, so two elements with the same
        // type and usage still have different bits.
        EXPECT_EQ(format->elements[i].bit, 1 << i) << i;
    }
    // The last element starts at 64 and takes 4 bytes. Eight elements set the low eight bits of
    // the full mask.
    EXPECT_EQ(format->vertexSize, 68);
    EXPECT_EQ(format->fullMask, 0xFF);

    Call("vertex_format_begin");
    for (int32_t i = 0; i < 32; ++i)
        Call("vertex_format_add_custom", {Num(1), Num(5)});
    EXPECT_EQ(TakeError(), "");
    // The refused add neither closes the format nor changes it: the end below still yields 32
    // elements.
    EXPECT_EQ(Result("vertex_format_add_colour"), "r:-1");
    EXPECT_NE(TakeError().find("vertex_format_add_colour(): Too many elements"), std::string::npos);
    const VertexFormat* full = VertexFormat_Get(static_cast<int32_t>(Real("vertex_format_end")));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->elementCount, 32);
    EXPECT_EQ(full->vertexSize, 128);
    // With 32 elements every bit is set, the sign bit included, so the mask is compared as
    // unsigned.
    EXPECT_EQ(static_cast<uint32_t>(full->fullMask), 0xFFFFFFFFu);

    // Ids that name no format.
    for (int32_t bad : {0, 1, static_cast<int32_t>(id) & ~kVertexFormatIdBit, kVertexFormatIdBit | 0x7FFF, -1})
        EXPECT_EQ(VertexFormat_Get(bad), nullptr) << bad;
}

// A format with the same elements in the same order is the same format, however its elements
// were added; any difference in the list (a type, a usage, the order, one more) makes another.
TEST_F(VertexBuiltinTest, FormatsWithTheSameElementsShareOneIdAndOthersDoNot)
{
    // Counts are compared as growth from here. The equality at the end of the test therefore needs
    // all six formats to be new to the table.
    const int32_t before = VertexFormat_Count();
    const double positionColour = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    EXPECT_EQ(Format({"vertex_format_add_position", "vertex_format_add_colour"}), positionColour);
    // Type 2 with usage 1 is what the position builtin adds, and type 5 with usage 2 what the
    // colour builtin adds.
    EXPECT_EQ(Format({}, {{2, 1}, {5, 2}}), positionColour);
    // Each differs from position and colour in one way: the order, one element fewer, one more,
    // usage 3 in place of 2, and type 3 in place of 2.
    const double others[] = {
        Format({"vertex_format_add_colour", "vertex_format_add_position"}),
        Format({"vertex_format_add_position"}),
        Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_colour"}),
        Format({"vertex_format_add_position"}, {{5, 3}}),
        Format({"vertex_format_add_position_3d", "vertex_format_add_colour"}),
    };
    EXPECT_EQ(TakeError(), "");
    std::set<double> ids = {positionColour};
    for (double id : others) {
        EXPECT_NE(VertexFormat_Get(static_cast<int32_t>(id)), nullptr) << id;
        // The insertion reports false for an id already in the set, so this catches a clash
        // between any two of the formats, not just with the first.
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
    EXPECT_EQ(VertexFormat_Count() - before, static_cast<int32_t>(ids.size()));
    // The shared format is the one first made, its layout and device layout unchanged.
    const VertexFormat* format = VertexFormat_Get(static_cast<int32_t>(positionColour));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->id, static_cast<int32_t>(positionColour));
    EXPECT_EQ(format->vertexSize, 12);
    EXPECT_NE(format->declaration, 0);
}

// A format made again and again, as an event that runs every step makes it, keeps one entry: the
// table holds as many formats after 200,000 as after 2,000.
TEST_F(VertexBuiltinTest, AFormatMadeEveryStepKeepsOneEntry)
{
    const int32_t before = VertexFormat_Count();
    // Goes straight to the format functions instead of through script calls. It answers the common
    // id of all rounds, or -1 as soon as one round fails or gets a different id.
    const auto makeFormats = [](int32_t count) {
        int32_t id = -1;
        for (int32_t i = 0; i < count; ++i) {
            VertexFormat_Begin();
            VertexFormat_AddElement(3, 1);
            VertexFormat_AddElement(5, 2);
            VertexFormat_AddElement(2, 4);
            VertexFormat* format = nullptr;
            // The status is tested first, so the format pointer is read only after a successful
            // end. While id is -1, in the first round, there is nothing to compare with.
            if (VertexFormat_End(format) != VERTEX_FORMAT_OK || (id != -1 && format->id != id))
                return -1;
            id = format->id;
        }
        return id;
    };
    const int32_t id = makeFormats(2000);
    ASSERT_NE(id, -1);
    const int32_t after2000 = VertexFormat_Count();
    // At most one more, not exactly one, so the test also holds if the table already had this
    // format.
    EXPECT_LE(after2000, before + 1);
    // Equal to the earlier id, so the long run found the entry of the short one and did not make
    // its own.
    EXPECT_EQ(makeFormats(200000), id);
    EXPECT_EQ(VertexFormat_Count(), after2000);
}

// Ids run out at the table's bound, shortened here: one more different format is refused with a
// report and -1 and is dropped (a new one can be begun), while a format the table holds is still
// answered. The bound cannot be set past the last id that keeps bit 24 apart from the index.
TEST_F(VertexBuiltinTest, ADifferentFormatPastTheTableBoundIsRefusedAndKnownOnesStillAnswer)
{
    // Saves the bound when constructed and puts it back on leaving the test by any path. A
    // shortened bound left behind would make later tests' new formats fail.
    struct MostFormatsRestorer {
        int32_t saved = VertexFormat_MostFormats();
        ~MostFormatsRestorer() { VertexFormat_SetMostFormats(saved); }
    } restorer;
    EXPECT_EQ(restorer.saved, kVertexFormatMostFormats);
    // Neither a value above the limit nor a negative one may change the bound, which is at its
    // limit already.
    VertexFormat_SetMostFormats(kVertexFormatMostFormats + 1);
    EXPECT_EQ(VertexFormat_MostFormats(), kVertexFormatMostFormats);
    VertexFormat_SetMostFormats(-1);
    EXPECT_EQ(VertexFormat_MostFormats(), kVertexFormatMostFormats);
    // The highest index the table can reach has the id bit clear, so adding that bit to an index
    // loses nothing.
    EXPECT_EQ((kVertexFormatMostFormats - 1) & kVertexFormatIdBit, 0);

    // Formats of 31 elements that no other test makes: 30 of type 4, usage 14, then one that differs.
    const auto unusual = [](int usage) {
        // With the last element the list has 31 entries, within the limit of 32, so a refusal can
        // come only from the table bound.
        std::vector<std::pair<int, int>> customs(30, {4, 14});
        customs.emplace_back(1, usage);
        return Format({}, customs);
    };
    const int32_t before = VertexFormat_Count();
    // Leaves room for exactly two new formats, whatever the table held before.
    VertexFormat_SetMostFormats(before + 2);
    const double first = unusual(5);
    const double second = unusual(6);
    EXPECT_EQ(TakeError(), "");
    EXPECT_NE(VertexFormat_Get(static_cast<int32_t>(first)), nullptr);
    EXPECT_NE(VertexFormat_Get(static_cast<int32_t>(second)), nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(VertexFormat_Count(), before + 2);

    // The third new format meets the full table, and its end answers -1.
    EXPECT_EQ(unusual(7), -1);
    EXPECT_NE(TakeError().find("vertex_format_end(): Can't end format, the game has made " + std::to_string(before + 2) +
                               " different formats, the most there can be."),
              std::string::npos);
    EXPECT_EQ(VertexFormat_Count(), before + 2);
    // The refused format is no longer under construction; otherwise the begin in the next call
    // would report an error.
    EXPECT_FALSE(VertexFormat_Building());

    // Both are answered while the table is full, so a match must be looked for before the bound is
    // applied.
    EXPECT_EQ(unusual(6), second);
    EXPECT_EQ(unusual(5), first);
    EXPECT_EQ(TakeError(), "");
}

// ---------------------------------------------------------------------------------------------
// Buffers: errors of the checked handlers (all fatal)

TEST_F(VertexBuiltinTest, EveryBufferErrorHasItsText)
{
    const double format = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    const double vb = Real("vertex_create_buffer");
    // A real entry on the stack whose address is passed below as a texture. It must outlive the
    // steps but is never registered as a page entry.
    TexturePageEntry entry{};
    // One buffer is taken through its life, and the order of steps sets up each error. The begin
    // with a bad format leaves it unbegun, so the first write is refused. Later the two-float
    // write fills the position; until the colour completes that vertex, end, submit and freeze are
    // all refused. After a good end, the argument errors of submit and freeze are reached, and
    // deletion makes the id invalid.
    RunSteps({
        {"vertex_create_buffer", {Num(1)}, "r:-1", "vertex_create_buffer: Illegal argument count"},
        {"vertex_create_buffer_ext", {}, "r:-1", "vertex_create_buffer: Illegal argument count"},
        {"vertex_create_buffer_ext", {Str("10")}, "r:-1", "vertex_create_buffer: Illegal argument type"},
        {"vertex_delete_buffer", {}, "r:-1", "vertex_delete_buffer: Illegal argument count"},
        {"vertex_delete_buffer", {Str("0")}, "r:-1", "vertex_delete_buffer: Illegal argument type"},
        {"vertex_delete_buffer", {Num(99999)}, "r:-1", "vertex_delete_buffer: Invalid vertex buffer specified"},
        {"vertex_begin", {Num(vb)}, "r:-1", "vertex_begin: Illegal argument count"},
        {"vertex_begin", {Num(vb), Str("f")}, "r:-1", "vertex_begin: Illegal argument type"},
        {"vertex_begin", {Num(-1), Num(format)}, "r:-1", "vertex_begin: Illegal vertex buffer specified."},
        {"vertex_begin", {Num(vb), Num(5)}, "r:-1", "vertex_create_buffer: Illegal vertex format specified"},
        {"vertex_position", {Num(vb), Num(1), Num(2)}, nullptr,
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"vertex_begin", {Num(vb), Num(format)}, "r:0"},
        {"vertex_position", {Num(vb), Num(1)}, nullptr, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_position", {Num(vb), Str("1"), Num(2)}, nullptr, "VERTEX BUILDER: Illegal argument type"},
        {"vertex_position", {Num(99999), Num(1), Num(2)}, nullptr, "VERTEX BUILDER: Illegal vertex buffer specified."},
        {"vertex_normal", {Num(vb), Num(0), Num(0), Num(1)}, nullptr,
         "VERTEX BUILDER: Vertex format does not contain selected type."},
        {"vertex_float2", {Num(vb), Num(0), Num(0)}, nullptr},  // any usage: fills the position
        {"vertex_position", {Num(vb), Num(1), Num(2)}, nullptr,
         "VERTEX BUILDER: element already written, must write the whole vertex first"},
        {"vertex_end", {Num(vb)}, "r:-1", "vertex_end: Must finish writing vertex before end."},
        {"vertex_submit", {Num(vb), Num(4), Num(-1)}, "r:-1",
         "vertex_submit: Must finish with vertex_end() before submitting."},
        {"vertex_freeze", {Num(vb)}, "r:-1", "vertex_freeze: must end the vertex builder first"},
        {"vertex_colour", {Num(vb), Num(255), Num(1)}, nullptr},
        {"vertex_end", {}, "r:-1", "vertex_end: Illegal argument count"},
        {"vertex_end", {Str("0")}, "r:-1", "vertex_end: Illegal argument type"},
        {"vertex_end", {Num(99999)}, "r:-1", "vertex_end: Illegal vertex buffer specified."},
        {"vertex_end", {Num(vb)}, "r:0"},
        {"vertex_submit", {Num(vb), Num(4)}, "r:-1", "vertex_submit: Illegal argument count"},
        {"vertex_submit", {Str("0"), Num(4), Num(-1)}, "r:-1", "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(vb), Num(4), Str("tex")}, "r:-1", "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(99999), Num(4), Num(-1)}, "r:-1", "vertex_submit: Illegal vertex buffer specified."},
        {"vertex_submit", {Num(vb), Num(6), Num(-1)}, "r:-1", "vertex_submit: Primitive type error."},
        {"vertex_submit", {Num(vb), Num(0), Num(-1)}, "r:-1", "vertex_submit: Primitive type error."},
        // Numbers that are no texture id and no page-entry handle, an entry's address among them.
        {"vertex_submit", {Num(vb), Num(4), Num(123456)}, "r:-1", "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(vb), Num(4), Ptr(reinterpret_cast<intptr_t>(&entry))}, "r:-1",
         "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(vb), Num(4), Ptr(kTextureEntryHandleTag | 0x7654)}, "r:-1",
         "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(vb), Num(4), Num(-1)}, "r:-1"},  // no device here: nothing drawn
        {"vertex_freeze", {}, "r:-1", "vertex_freeze: Illegal argument count"},
        {"vertex_freeze", {Str("0")}, "r:-1", "vertex_freeze: Illegal argument type"},
        {"vertex_freeze", {Num(99999)}, "r:-1", "vertex_freeze: Illegal vertex buffer specified."},
        {"vertex_delete_buffer", {Num(vb)}, "r:-1"},
        {"vertex_end", {Num(vb)}, "r:-1", "vertex_end: Illegal vertex buffer specified."},
    });
    EXPECT_EQ(Buffer(vb), nullptr);
}

// ---------------------------------------------------------------------------------------------
// What the writers store

// Checked writers find their element by type and usage in any order: colour first completes the
// vertex with the position.
TEST_F(VertexBuiltinTest, CheckedWritersFillElementsInAnyOrder)
{
    // Offsets in this layout: position 0, colour 8, the four floats 12, the four bytes 28, the
    // single float 32, which makes 36 bytes a vertex.
    const double format = Format({"vertex_format_add_position", "vertex_format_add_colour"}, {{4, 5}, {6, 6}, {1, 7}});
    const double vb = Real("vertex_create_buffer");
    Call("vertex_begin", {Num(vb), Num(format)});
    Call("vertex_colour", {Num(vb), Num(0x0000FF), Num(1)});
    Call("vertex_ubyte4", {Num(vb), Num(300), Num(-1), Num(7.9), Num(255)});
    Call("vertex_float1", {Num(vb), Num(0.5)});
    Call("vertex_float4", {Num(vb), Num(1), Num(2), Num(3), Num(4)});
    // Four of five elements are written, and the vertex does not count until the last one is.
    EXPECT_EQ(Buffer(vb)->vertexCount, 0);
    Call("vertex_position", {Num(vb), Num(10), Num(20)});
    EXPECT_EQ(TakeError(), "");
    const int32_t size = 8 + 4 + 16 + 4 + 4;
    ASSERT_EQ(Buffer(vb)->vertexCount, 1);
    EXPECT_EQ(Buffer(vb)->writeOffset, static_cast<uint32_t>(size));
    EXPECT_EQ(Float(vb, 0), 10.0f);
    EXPECT_EQ(Float(vb, 4), 20.0f);
    // The script colour 0x0000FF has red in its low byte; the stored word has alpha on top, then
    // red, so alpha 1 gives 0xFFFF0000.
    EXPECT_EQ(Word(vb, 8), 0xFFFF0000u);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Float(vb, 12 + 4 * i), static_cast<float>(i + 1));
    // Each number is truncated and cut to its low byte: 300 gives 44, -1 gives 255, 7.9 gives 7.
    // Read as a little-endian word, the first byte is the lowest.
    EXPECT_EQ(Word(vb, 28), 0xFF07FF2Cu);  // bytes 44, 255, 7, 255
    EXPECT_EQ(Float(vb, 32), 0.5f);

    // The second vertex: an ARGB word as given, truncated to its low 32 bits.
    Call("vertex_argb", {Num(static_cast<double>(0x180112233LL))});
    // The call above lacks the buffer id, so it is refused by its count and writes nothing.
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    Call("vertex_argb", {Num(vb), Num(static_cast<double>(0x180112233LL))});
    // The colour slot of the second vertex, at 36 + 8 = 44. Bit 32 of the number is dropped.
    EXPECT_EQ(Word(vb, size + 8), 0x80112233u);
}

TEST_F(VertexBuiltinTest, BuffersStartAt256BytesAtLeastAndGrowByHalfAndAVertex)
{
    const double format = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    struct SizeCase {
        double size;
        uint32_t capacity;
    };
    // Fractions are truncated and the result held between 256 and the most bytes a buffer may
    // have: 255.9 becomes 255 and is raised to 256, 1000.7 becomes 1000, and 1e300 is brought down
    // to the upper bound.
    const SizeCase sizes[] = {{10, 256}, {-5, 256}, {255.9, 256}, {1000.7, 1000}, {1e300, kVertexBufferMostBytes}};
    for (const SizeCase& c : sizes) {
        const double vb = Real("vertex_create_buffer_ext", {Num(c.size)});
        ASSERT_NE(Buffer(vb), nullptr) << c.size;
        EXPECT_EQ(Buffer(vb)->capacity, c.capacity) << c.size;
        Call("vertex_delete_buffer", {Num(vb)});
    }
    EXPECT_EQ(Buffer(Real("vertex_create_buffer"))->capacity, 32768u);

    const double vb = Real("vertex_create_buffer_ext", {Num(10)});
    Call("vertex_begin", {Num(vb), Num(format)});
    // Thirty vertices of 12 bytes need 360. The first 21 take 252 of the 256 bytes, so the block
    // has to grow, and one growth is enough.
    for (int32_t i = 0; i < 30; ++i) {
        Call("vertex_position", {Num(vb), Num(i), Num(-i)});
        Call("vertex_colour", {Num(vb), Num(i), Num(1)});
    }
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Buffer(vb)->vertexCount, 30);
    // The old size, half of it, and one vertex: 396.
    EXPECT_EQ(Buffer(vb)->capacity, 256u + 128u + 12u);
    // The y of the last vertex lies at byte 352, beyond the original block.
    EXPECT_EQ(Float(vb, 29 * 12 + 4), -29.0f);
    // vertex_begin starts again at the front and keeps the block.
    Call("vertex_begin", {Num(vb), Num(format)});
    EXPECT_EQ(Buffer(vb)->vertexCount, 0);
    EXPECT_EQ(Buffer(vb)->writeOffset, 0u);
    EXPECT_EQ(Buffer(vb)->capacity, 396u);
}

// The quiet set writes elements in the format's order whatever their type, and skips bad ids,
// buffers without a format and wrong counts silently; it keeps refusing texture arguments that
// name nothing. Switching back installs the checked set again.
TEST_F(VertexBuiltinTest, TheQuietSetWritesInOrderAndStillChecksIdsAndTextures)
{
    const double format = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    const double vb = Real("vertex_create_buffer_ext", {Num(10)});
    // The same builtin names now reach the quiet handlers, while the buffer and format made before
    // the switch stay usable.
    Vertex_SelectHandlers(false);
    EXPECT_FALSE(Vertex_HandlersChecked());
    RunSteps({
        {"vertex_position", {Num(vb), Num(1), Num(2)}, nullptr},  // before vertex_begin
        {"vertex_position", {Num(99999), Num(1), Num(2)}, nullptr},
        {"vertex_position", {Str("x"), Num(1), Num(2)}, nullptr},
        {"vertex_freeze", {Num(99999)}, "r:-1"},
        {"vertex_freeze", {Num(vb)}, "r:-1"},  // nothing finished: stays unfrozen
        {"vertex_submit", {Num(99999), Num(4), Num(-1)}, "r:-1"},
        {"vertex_submit", {Num(vb), Num(4), Num(-1)}, "r:-1"},
        {"vertex_begin", {Num(vb), Num(format)}, "r:0"},
    });
    EXPECT_EQ(Buffer(vb)->writeOffset, 0u);
    EXPECT_FALSE(Buffer(vb)->frozen);
    // Vertices are completed by the number of elements written, not by their bytes. Each round
    // writes two 4-byte words, so a vertex takes 8 bytes here although the format's size is 12.
    for (int32_t i = 0; i < 30; ++i) {
        Call("vertex_colour", {Num(vb), Num(0x0000FF), Num(1)});  // in the position's place
        Call("vertex_argb", {Num(vb), Num(0x01020304)});
    }
    Call("vertex_position", {Num(vb), Num(5), Num(6)});  // half a vertex
    Call("vertex_float4", {Num(vb), Num(1), Num(2), Num(3)});  // wrong count: skipped
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Buffer(vb)->vertexCount, 30);
    // 240 bytes from the thirty rounds and 8 from the position; the skipped write added nothing.
    EXPECT_EQ(Buffer(vb)->writeOffset, 30u * 8u + 8u);
    EXPECT_EQ(Word(vb, 0), 0xFFFF0000u);
    EXPECT_EQ(Word(vb, 4), 0x01020304u);
    EXPECT_EQ(Float(vb, 240), 5.0f);
    Call("vertex_end", {Num(vb)});
    // An unfinished vertex is still reported by the quiet set's end.
    EXPECT_NE(TakeError().find("vertex_end: Must finish writing vertex before end."), std::string::npos);
    // Any writer with the right count supplies the missing second element, so the next end
    // succeeds without a report.
    Call("vertex_float1", {Num(vb), Num(0)});
    Call("vertex_end", {Num(vb)});
    EXPECT_EQ(TakeError(), "");
    // A bad texture is reported, whereas primitive type 9, an error in the checked set, passes
    // without one.
    RunSteps({
        {"vertex_submit", {Num(vb), Num(4), Num(123456)}, "r:-1", "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(vb), Num(4), Ptr(kTextureEntryHandleTag | 0x7654)}, "r:-1",
         "vertex_submit: Illegal argument type"},
        {"vertex_submit", {Num(vb), Num(9), Num(-1)}, "r:-1"},
        {"vertex_submit", {Num(vb), Num(4), Num(-1)}, "r:-1"},
    });

    Vertex_SelectHandlers(true);
    // Begins again at the front, so the checks below read freshly written bytes.
    Call("vertex_begin", {Num(vb), Num(format)});
    Call("vertex_colour", {Num(vb), Num(0x0000FF), Num(1)});
    Call("vertex_position", {Num(vb), Num(7), Num(8)});
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Float(vb, 0), 7.0f);
    // Colour was written first yet lands at offset 8, behind the position. The quiet set would
    // have put it at 0, so this shows that the checked writers are back.
    EXPECT_EQ(Word(vb, 8), 0xFFFF0000u);
    RunSteps({{"vertex_position", {Num(99999), Num(1), Num(2)}, nullptr,
               "VERTEX BUILDER: Illegal vertex buffer specified."}});
}

}  // namespace
