/*
 * Builds small game images around one bytecode entry and loads them, to check that the loader
 * replaces the operands in the code by variable ids or function indices. A name record gives a use
 * count and the first use; from there the operand of each use holds the byte distance to the next
 * one, until the count is used up. CodeImage writes such a file from a CodeImageDesc, LoadDesc
 * loads it, and CodeWord reads the patched words back. Later tests damage the records, the code
 * entry or the separate debug-information file, and check that bad debug information leaves the
 * game loadable.
 */
#include "Code/Code_DataFile.h"
#include "Code/Code_Variable.h"
#include "VM/VM_Format.h"
#include "Runner/LoaderTestSupport.h"

namespace {

// A name record of "VARI" or "FUNC"; an empty name is written as offset 0.
struct NameRecord {
    std::string name;
    uint32_t uses;
    uint32_t firstUse;  // byte offset in the test bytecode
};

struct CodeImageDesc {
    std::vector<uint32_t> words;
    const char* recordsChunk = "VARI";
    std::vector<NameRecord> records;
    bool recordsFirst = false;  // the records chunk before the code chunk
    bool withCode = true;
    size_t extraRecordBytes = 0;
};

// GEN8, one code entry "cvl_Test" over the words and a chunk of name records.
std::vector<uint8_t> CodeImage(const CodeImageDesc& desc)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    // The records may be written before the code, when its address is not known yet, so the slots
    // of their first uses are kept here and patched at the end.
    std::vector<uint32_t> firstSlots;
    auto writeRecords = [&] {
        b.Begin(desc.recordsChunk);
        for (const NameRecord& r : desc.records) {
            if (r.name.empty())
                b.U32(0);
            else
                b.Str(r.name);
            b.U32(r.uses);
            firstSlots.push_back(b.Reserve32());
        }
        b.Zeros(desc.extraRecordBytes);
        b.End();
    };
    if (desc.recordsFirst)
        writeRecords();
    uint32_t code = 0;
    if (desc.withCode) {
        code = b.BeginOneCodeEntry("cvl_Test", static_cast<uint32_t>(desc.words.size() * 4));
        for (uint32_t w : desc.words)
            b.U32(w);
        b.End();
    }
    if (!desc.recordsFirst)
        writeRecords();
    // Slot i belongs to record i, as writeRecords pushes one slot per record in order. firstUse
    // counts from the first bytecode word, so adding code turns it into an offset in the file.
    for (size_t i = 0; i < firstSlots.size(); ++i)
        b.Patch32(firstSlots[i], code + desc.records[i].firstUse);
    b.Strings();
    return b.Finish();
}

const uint32_t kPushVar = VM_MakeWord(VM_OP_PUSH, VM_TYPE_VAR, 0, -1);          // push.v, instance -1
const uint32_t kPopVar = VM_MakeWord(VM_OP_POP, VM_TYPE_VAR, VM_TYPE_VAR, -1);  // pop.v.v, instance -1
const uint32_t kPushE = VM_MakeWord(VM_OP_PUSH, VM_TYPE_E);                     // push.e 0
const uint32_t kPopzI = VM_MakeWord(VM_OP_POPZ, VM_TYPE_INT);
const uint32_t kCall = VM_MakeWord(VM_OP_CALL, VM_TYPE_INT);  // no arguments
const uint32_t kPopzV = VM_MakeWord(VM_OP_POPZ, VM_TYPE_VAR);

// push.v score; four push.e/popz pairs; pop.v.v score 40 bytes after the push.
std::vector<uint32_t> TwoVariableUses(uint32_t pushOperand, uint32_t popOperand)
{
    // The push takes words 0 and 1, the pairs words 2 to 9 and the pop words 10 and 11, so the pop
    // starts at byte 40 and the whole is 48 bytes.
    std::vector<uint32_t> words = {kPushVar, pushOperand};
    for (int i = 0; i < 4; ++i) {
        words.push_back(kPushE);
        words.push_back(kPopzI);
    }
    words.push_back(kPopVar);
    words.push_back(popOperand);
    return words;
}

// Cuts a signed distance to the operand bits under VM_VAR_ID_MASK, so that a negative one does not
// spill into the flag bits or-ed in beside them.
uint32_t Low29(int32_t distance)
{
    return static_cast<uint32_t>(distance) & VM_VAR_ID_MASK;
}

class CodeLoadTest : public LoaderTest {
protected:
    // Finds the chunk in m_bytes but reads m_image, which the loader patched, so it is valid only
    // after LoadDesc. The word after the count holds the entry's offset in the file; the bytecode
    // starts 8 bytes into the entry, past two words of which the second is its length.
    uint32_t CodeWord(size_t index) const
    {
        const uint32_t code = static_cast<uint32_t>(PayloadOf(m_bytes, "CODE"));
        uint32_t entry;
        std::memcpy(&entry, m_image->Data() + code + 4, 4);
        uint32_t word;
        std::memcpy(&word, m_image->Data() + entry + 8 + 4 * index, 4);
        return word;
    }
    bool LoadDesc(const CodeImageDesc& desc)
    {
        m_bytes = CodeImage(desc);
        return Load(m_bytes);
    }
    std::vector<uint8_t> m_bytes;
};

TEST_F(CodeLoadTest, VariableChainsForwardAndBackwardGetTheIdAndKeepTheirFlags)
{
    const uint32_t id = static_cast<uint32_t>(Code_Variable_GetId("loader_score"));
    struct Case {
        const char* name;
        uint32_t push, pop, first;
        bool recordsFirst;
    };
    // Forward: the push at byte 0 holds 40 and leads to the pop at byte 40, whose 12345 is not
    // followed since both uses are done. Backward: the chain starts at the pop, -40 leads to the
    // push, and 777 is ignored. The top bits 0xA0000000 and 0x40000000 must survive either way.
    const Case cases[] = {
        {"forward", 0xA0000000u | 40, 0x40000000u | 12345, 0, false},
        {"backward", 0xA0000000u | 777, 0x40000000u | Low29(-40), 40, false},
        {"records before code", 0xA0000000u | 40, 0x40000000u | 12345, 0, true},
    };
    for (const Case& c : cases) {
        CodeImageDesc desc;
        desc.words = TwoVariableUses(c.push, c.pop);
        desc.records = {{"loader_score", 2, c.first}};
        desc.recordsFirst = c.recordsFirst;
        ASSERT_TRUE(LoadDesc(desc)) << c.name << "\n" << m_output;
        EXPECT_EQ(CodeWord(1), 0xA0000000u | id) << c.name;
        EXPECT_EQ(CodeWord(11), 0x40000000u | id) << c.name;
        EXPECT_TRUE(Printed("VARI_Load()\n")) << c.name;
        // Run by hand between cases; the framework calls it once more after the body, so it has to
        // bear being called twice in a row.
        TearDown();
    }
}

TEST_F(CodeLoadTest, ANameOfTwoRecordsGetsOneIdInBoth)
{
    CodeImageDesc desc;
    desc.words = TwoVariableUses(0xA0000000u, 0x40000000u);  // each the last use of its chain
    // One record starts at the push and the other at the pop; with a use count of 1 the zero
    // distances are not followed.
    desc.records = {{"loader_twice", 1, 0}, {"loader_twice", 1, 40}};
    ASSERT_TRUE(LoadDesc(desc)) << m_output;
    const int32_t id = Code_Variable_Find("loader_twice");
    ASSERT_GE(id, USER_VARIABLE_FIRST_ID);
    EXPECT_EQ(CodeWord(1), 0xA0000000u | static_cast<uint32_t>(id));
    EXPECT_EQ(CodeWord(11), 0x40000000u | static_cast<uint32_t>(id));
}

void AddTestFunction(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}

TEST_F(CodeLoadTest, FunctionChainGetsTheFunctionIndex)
{
    Code_Function_Add("loader_pad_fn", AddTestFunction, 0);
    // The value returned is one above the index that the call operands must receive, hence the
    // subtraction.
    const int32_t index = Code_Function_Add("loader_test_fn", AddTestFunction, 0) - 1;
    CodeImageDesc desc;
    // The first call is at byte 0 and its 12 leads to the second at word 3; the 999 there ends the
    // chain unread. Unlike variable operands, the whole word becomes the index, with no flag bits
    // kept.
    desc.words = {kCall, 12, kPopzV, kCall, 999, kPopzV};
    desc.recordsChunk = "FUNC";
    desc.records = {{"loader_test_fn", 2, 0}};
    ASSERT_TRUE(LoadDesc(desc)) << m_output;
    EXPECT_EQ(CodeWord(1), static_cast<uint32_t>(index));
    EXPECT_EQ(CodeWord(4), static_cast<uint32_t>(index));
}

TEST_F(CodeLoadTest, CodeUnitsSeeTheCheckedEntry)
{
    CodeImageDesc desc;
    desc.words = TwoVariableUses(0xA0000000u | 40, 0x40000000u);
    desc.records = {{"loader_score", 2, 0}};
    ASSERT_TRUE(LoadDesc(desc)) << m_output;
    EXPECT_TRUE(Printed("Code_Load()\n"));
    EXPECT_EQ(g_RunnerImage.bytecodePresent, 1);
    EXPECT_EQ(g_RunnerImage.codeCount, 1u);
    CodeEntryView view;
    ASSERT_TRUE(Code_GetEntry(0, &view));
    EXPECT_STREQ(view.name, "cvl_Test");
    EXPECT_EQ(view.bytecodeSize, 48);
    EXPECT_EQ(Code_EntryCount(), 1);
}

struct FixUpDamage {
    const char* name;
    CodeImageDesc desc;
    const char* message;
};

// Valid code whose push leads to the pop, so a record of up to two uses starting at byte 0 can be
// followed and a case can spoil just one thing through its records.
CodeImageDesc VariableDesc(std::vector<NameRecord> records)
{
    CodeImageDesc desc;
    desc.words = TwoVariableUses(0xA0000000u | 40, 0x40000000u);
    desc.records = std::move(records);
    return desc;
}

// The description is taken by value, so the change touches a copy. The change is a plain function
// pointer, which a lambda converts to only if it captures nothing.
CodeImageDesc Modified(CodeImageDesc desc, void (*change)(CodeImageDesc&))
{
    change(desc);
    return desc;
}

class FixUpDamageTest : public CodeLoadTest, public ::testing::WithParamInterface<FixUpDamage> {};

TEST_P(FixUpDamageTest, IsRefused)
{
    EXPECT_FALSE(LoadDesc(GetParam().desc));
    EXPECT_TRUE(Printed(GetParam().message)) << m_output;
}

// Byte 4096 lies past the 48 bytes of code, byte 2 falls inside a word, and byte 8 is a push.e,
// which names no variable. A third use sends the chain on from the pop at byte 40 by 4096. Counts
// are checked as a sum: 2 and 7 make 9 two-word uses, 18 words where the code has 12. A missing
// name or an unknown function is refused even with no uses at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixUpDamageTest,
    ::testing::Values(
        FixUpDamage{"UseOutsideTheCode", VariableDesc({{"a", 1, 4096}}), "in chunk VARI, entry 0: use of the name"},
        FixUpDamage{"UseOffAWordBoundary", VariableDesc({{"a", 1, 2}}), "not on a 4-byte boundary"},
        FixUpDamage{"UseOnAnotherInstruction", VariableDesc({{"a", 1, 8}}), "not an instruction that names a variable"},
        FixUpDamage{"ChainLeavesTheCode",
                    Modified(VariableDesc({{"a", 3, 0}}), [](CodeImageDesc& s) { s.words[11] = 0x40000000u | 4096; }),
                    "use of the name in the code"},
        FixUpDamage{"HugeUseCount", VariableDesc({{"a", 0x7FFFFFFF, 0}}), "more than the code chunk can hold"},
        FixUpDamage{"UsesAddUpPastTheCode", VariableDesc({{"a", 2, 0}, {"b", 7, 0}}), "9 uses are more than"},
        FixUpDamage{"RecordWithoutName", VariableDesc({{"", 0, 0}}), "the record has no name"},
        FixUpDamage{"PartialRecord",
                    Modified(VariableDesc({{"a", 0, 0}}), [](CodeImageDesc& s) { s.extraRecordBytes = 4; }),
                    "a size of 16 is not a whole number of 12-byte records"},
        FixUpDamage{"UsesWithoutCode",
                    Modified(VariableDesc({{"a", 1, 0}}), [](CodeImageDesc& s) { s.withCode = false; }),
                    "more than the code chunk can hold (0)"},
        FixUpDamage{
            "UnknownFunction",
            Modified(VariableDesc({{"loader_no_such_fn", 0, 0}}), [](CodeImageDesc& s) { s.recordsChunk = "FUNC"; }),
            "Error on load\nUnable to find function loader_no_such_fn\n"}),
    [](const ::testing::TestParamInfo<FixUpDamage>& info) { return std::string(info.param.name); });

// Damage to the code entry itself: patched into a valid image.
struct CodeDamage {
    const char* name;
    uint32_t slot;  // 0: the count, 1: the entry offset, 2: the entry's length
    int64_t value;  // negative: added to the entry offset
    const char* message;
};

class CodeDamageTest : public CodeLoadTest, public ::testing::WithParamInterface<CodeDamage> {};

TEST_P(CodeDamageTest, IsRefused)
{
    const CodeDamage& d = GetParam();
    m_bytes = CodeImage(VariableDesc({{"loader_score", 2, 0}}));
    const size_t code = PayloadOf(m_bytes, "CODE");
    uint32_t entry;
    std::memcpy(&entry, &m_bytes[code + 4], 4);
    const size_t at = d.slot == 0 ? code : d.slot == 1 ? code + 4 : entry + 4;
    // Relative to the entry, -2 gives an offset two bytes too far, which no longer falls on a
    // word; 8 is used as it is and points near the start of the file, ahead of the chunk.
    const uint32_t value = d.value < 0 ? entry + static_cast<uint32_t>(-d.value) : static_cast<uint32_t>(d.value);
    EXPECT_FALSE(Load(WithWord(m_bytes, at, value)));
    EXPECT_TRUE(Printed(d.message)) << m_output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeDamageTest,
    ::testing::Values(CodeDamage{"HugeCount", 0, 0x40000000, "in chunk CODE: code list: count 1073741824"},
                      CodeDamage{"EntryOffAWordBoundary", 1, -2, "not on a 4-byte boundary"},
                      CodeDamage{"EntryOutsideTheChunk", 1, 8, "in chunk CODE, entry 0: code entry at 8"},
                      CodeDamage{"BytecodePastTheChunk", 2, 4096, "in chunk CODE, entry 0: bytecode"},
                      CodeDamage{"PartialWord", 2, 6, "not a whole number of words"}),
    [](const ::testing::TestParamInfo<CodeDamage>& info) { return std::string(info.param.name); });

TEST_F(CodeLoadTest, SecondCodeChunkIsRefused)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Chunk("CODE", Words({0}));
    b.Chunk("CODE", Words({0}));
    b.Strings();
    EXPECT_FALSE(Load(b.Finish()));
    EXPECT_TRUE(Printed("a second code chunk")) << m_output;
}

// The debug-information file: a line table and a source for code id 0, two room-code entries, and
// the files of two shaders (the second has a fragment file only).
std::vector<uint8_t> DebugImage()
{
    ImageBuilder d;
    d.Begin("DBGI");
    d.U32(1);
    const uint32_t lineSlot = d.Reserve32();
    // Offsets count from the start of the file, so each slot is filled with Here() at the moment
    // its target is about to be written.
    d.Patch32(lineSlot, d.Here());
    d.U32(2);  // two words: one record
    d.U32(0);
    d.U32(17);
    d.End();
    d.Begin("SCPT");
    d.U32(1);
    const uint32_t slot = d.Reserve32();
    d.Patch32(slot, d.Here());
    const uint32_t text = d.Reserve32();
    d.Patch32(text, d.Here());
    d.Bytes("x = 1;", 7);
    d.End();
    d.Chunk("INST", Words({2, 100001, 100002}));
    d.Begin("SHDF");
    d.U32(2);
    const uint32_t first = d.Reserve32();
    const uint32_t second = d.Reserve32();
    d.Patch32(first, d.Here());
    // A braced list is evaluated left to right, so the vertex slot comes before the fragment slot,
    // the order in which Runner_DebugShaderFile numbers them 0 and 1.
    const uint32_t firstTexts[2] = {d.Reserve32(), d.Reserve32()};
    d.Patch32(second, d.Here());
    d.U32(0);
    const uint32_t secondFragment = d.Reserve32();
    const struct {
        uint32_t slot;
        const char* file;
    } files[] = {{firstTexts[0], "shaders/a.vsh"}, {firstTexts[1], "shaders/a.fsh"}, {secondFragment, "b.fsh"}};
    for (const auto& f : files) {
        d.Patch32(f.slot, d.Here());
        d.Bytes(f.file, std::strlen(f.file) + 1);
        // The empty literal still has its terminating zero, so each round adds one zero byte until
        // the next text starts on a word.
        while (d.Here() % 4 != 0)
            d.Bytes("", 1);
    }
    d.End();
    return d.Finish();
}

TEST_F(CodeLoadTest, DebugInformationGivesLineTablesSourcesAndInstances)
{
    HeapImage debugImage(DebugImage());
    testing::internal::CaptureStdout();
    const bool read = Runner_LoadDebugInfo(debugImage.Data(), debugImage.Size());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read) << printed;
    EXPECT_NE(printed.find("Process Chunk: DBGI   20\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Process Chunk: INST   12\n"), std::string::npos) << printed;

    // The debug file is read before the game, and the entry view of the code loaded here then
    // carries its line table and source.
    ASSERT_TRUE(LoadDesc(VariableDesc({{"loader_score", 2, 0}}))) << m_output;
    CodeEntryView view;
    ASSERT_TRUE(Code_GetEntry(0, &view));
    EXPECT_EQ(view.lineTableSize, 8);
    EXPECT_STREQ(view.source, "x = 1;");
    EXPECT_EQ(Runner_DebugInstanceCount(), 2u);
    EXPECT_EQ(Runner_DebugInstance(1), 100002u);
    EXPECT_EQ(Runner_DebugInstance(2), 0u);
    EXPECT_STREQ(Runner_DebugShaderFile(0, 0), "shaders/a.vsh");
    EXPECT_STREQ(Runner_DebugShaderFile(0, 1), "shaders/a.fsh");
    EXPECT_EQ(Runner_DebugShaderFile(1, 0), nullptr);
    EXPECT_STREQ(Runner_DebugShaderFile(1, 1), "b.fsh");
    EXPECT_EQ(Runner_DebugShaderFile(2, 1), nullptr);
    EXPECT_EQ(Runner_DebugShaderFile(0, 2), nullptr);
}

TEST_F(CodeLoadTest, DamagedDebugInformationIsIgnoredWhole)
{
    std::vector<uint8_t> debug = DebugImage();
    const size_t dbgi = PayloadOf(debug, "DBGI");
    // Each case spoils one word and leaves the other chunks as they were, yet no part may be kept:
    // a bad INST count also loses the line table that was good.
    const std::vector<uint8_t> cases[] = {
        WithWord(debug, dbgi + 4, 0x7FFFFF00u),                  // line table outside the file
        WithWord(debug, dbgi + 8, 3),                            // odd word count
        WithWord(debug, 4, 12345),                               // size field
        WithWord(debug, PayloadOf(debug, "INST"), 0x10000000u),  // huge count
        WithWord(debug, PayloadOf(debug, "SHDF") + 4, 0x7FFFFF00u),  // shader files outside the file
        WithWord(debug, PayloadOf(debug, "SHDF") + 12, 0x7FFFFF00u),  // a shader file's text outside it
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        HeapImage debugImage(bytes);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Runner_LoadDebugInfo(debugImage.Data(), debugImage.Size()));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("Bad debug information"), std::string::npos) << printed;
        ASSERT_TRUE(LoadDesc(VariableDesc({{"loader_score", 2, 0}}))) << m_output;
        CodeEntryView view;
        ASSERT_TRUE(Code_GetEntry(0, &view));
        EXPECT_EQ(view.lineTable, nullptr);
        EXPECT_EQ(view.source, nullptr);
        EXPECT_EQ(Runner_DebugInstanceCount(), 0u);
        EXPECT_EQ(Runner_DebugShaderFile(0, 1), nullptr);
        TearDown();
    }
}

}  // namespace
