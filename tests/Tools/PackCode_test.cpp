// packgame's compiled code: the "CODE" entries, the chains of "VARI" and "FUNC" that the runner
// follows to bind names, the string constants in the string chunk, and code ids in the chunks that
// refer to code.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Code/Code_Variable.h"
#include "VM/VM_Format.h"
#include "Support/SupportTestFolder.h"
#include "Tools/PackMediaWalker.h"
#include "packgame/Pack_Game.h"

namespace {

// A packed game read back: the code entries by name and the name records by name.
class CCompiledGame {
public:
    explicit CCompiledGame(const std::string& gameJson, std::map<std::string, std::string> files = {})
    {
        CScratchFolder::WriteFile(m_folder / "game.json", gameJson);
        for (const auto& [name, text] : files)
            CScratchFolder::WriteFile(m_folder / name, text);
        packgame::SPackRequest request;
        request.gameDir = m_folder.Path();
        request.outFile = m_folder / "out.win";
        std::string error;
        m_packed = packgame::Pack_Game(request, error);
        EXPECT_TRUE(m_packed) << error;
        std::ifstream in(request.outFile, std::ios::binary);
        m_image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Packed() const { return m_packed; }
    const std::vector<uint8_t>& Image() const { return m_image; }
    CPackWalker Walker() const { return CPackWalker(m_image); }

    // The entries of a resource-list chunk.
    std::vector<uint32_t> List(const char* id) const { return Walker().List(Walker().Chunk(id)); }
    // Code entry `id`: its name and its words.
    std::string CodeName(uint32_t id) const { return Walker().String(Walker().U32(List("CODE")[id])); }
    // The absolute offset of the first word of code entry `id`.
    uint32_t CodeStart(uint32_t id) const { return List("CODE")[id] + 8; }
    std::vector<uint32_t> CodeWords(uint32_t id) const
    {
        const CPackWalker walker = Walker();
        const uint32_t entry = List("CODE")[id];
        std::vector<uint32_t> words;
        for (uint32_t at = 0; at < walker.U32(entry + 4); at += 4)
            words.push_back(walker.U32(entry + 8 + at));
        return words;
    }

    struct SRecord {
        uint32_t uses = 0;
        uint32_t firstUse = 0;
    };
    // The records of "VARI" or "FUNC" by name.
    std::map<std::string, SRecord> Records(const char* id) const
    {
        const CPackWalker walker = Walker();
        const SWalkChunk chunk = walker.Chunk(id);
        EXPECT_EQ(0u, chunk.size % 12) << id;
        std::map<std::string, SRecord> records;
        for (uint32_t at = chunk.payload; at + 12 <= chunk.payload + chunk.size; at += 12)
            records[walker.String(walker.U32(at))] = {walker.U32(at + 4), walker.U32(at + 8)};
        return records;
    }
    // The instructions a chain names, following each operand's distance to the next use.
    std::vector<uint32_t> Chain(const SRecord& record, bool variable) const
    {
        const CPackWalker walker = Walker();
        std::vector<uint32_t> uses;
        int64_t at = record.firstUse;
        for (uint32_t i = 0; i < record.uses; ++i) {
            uses.push_back(static_cast<uint32_t>(at));
            const uint32_t operand = walker.U32(static_cast<uint32_t>(at + 4));
            at += variable ? static_cast<int32_t>(operand << 3) >> 3 : static_cast<int32_t>(operand);
        }
        return uses;
    }
    std::string StringEntry(uint32_t index) const { return Walker().String(List("STRG")[index] + 4); }

private:
    CScratchFolder m_folder;
    bool m_packed = false;
    std::vector<uint8_t> m_image;
};

std::vector<std::string> PackedChunkIds(const std::vector<uint8_t>& image)
{
    const CPackWalker walker(image);
    std::vector<std::string> ids;
    for (uint32_t pos = 8; pos + 8 <= image.size(); pos += 8 + walker.U32(pos + 4))
        ids.emplace_back(reinterpret_cast<const char*>(image.data() + pos), 4);
    return ids;
}

TEST(PackCode, MinimalGameCompilesItsEvent)
{
    const std::string json = R"({"objects": [{"name": "obj_main", "events": {"create": "x = 1;"}}],
        "rooms": [{"name": "room0", "instances": [{"object": "obj_main"}]}]})";
    const CCompiledGame game(json);
    ASSERT_TRUE(game.Packed());
    const CPackWalker walker = game.Walker();

    // The create event's action record names code id 0 and carries no text.
    const uint32_t object = game.List("OBJT")[0];
    const std::vector<uint32_t> types = walker.List(SWalkChunk{object + 80, 0});
    const uint32_t event = walker.List(SWalkChunk{types[0], 0})[0];
    EXPECT_EQ(1u, walker.U32(event + 4)) << "one action";
    const uint32_t record = walker.U32(event + 8);
    EXPECT_EQ(0, walker.I32(record + 32)) << "code id";
    EXPECT_EQ(0u, walker.U32(record + 60)) << "no source text";
    const uint32_t instance = walker.List(SWalkChunk{walker.U32(game.List("ROOM")[0] + 48), 0})[0];
    EXPECT_EQ(-1, walker.I32(instance + 16)) << "no creation code";
    EXPECT_EQ(-1, walker.I32(game.List("ROOM")[0] + 32)) << "no room creation code";

    ASSERT_EQ(1u, game.List("CODE").size());
    EXPECT_EQ("Object.obj_main.Create.0", game.CodeName(0));
    // push.e 1; pop.v.i (self or global) x, its operand the flags only: the last use of x.
    EXPECT_EQ((std::vector<uint32_t>{0xC00F0001, 0x4125FFFA, 0xA0000000}), game.CodeWords(0));
    const auto variables = game.Records("VARI");
    ASSERT_EQ(1u, variables.size());
    EXPECT_EQ(1u, variables.at("x").uses);
    EXPECT_EQ(game.CodeStart(0) + 4, variables.at("x").firstUse);
    EXPECT_TRUE(game.Records("FUNC").empty());
}

TEST(PackCode, ChainsLinkEveryUseAcrossEntriesAndKeepTheFlags)
{
    const std::string json = R"({"scripts": [
            {"name": "scr_a", "source": "v = 'hi'; w = v; scr_b(); v[2] = scr_b();"},
            {"name": "scr_b", "source": "v = 1; o = other; return o.v;"}],
        "rooms": [{"name": "r0", "creation_code": "w = 'hi' + 'there';"}]})";
    const CCompiledGame game(json);
    ASSERT_TRUE(game.Packed());
    const CPackWalker walker = game.Walker();
    EXPECT_EQ((std::vector<std::string>{"GEN8", "OPTN", "SCPT", "ROOM", "CODE", "VARI", "FUNC", "STRG"}),
              PackedChunkIds(game.Image()));

    // The scripts' code ids, in order; the room's creation code after them.
    EXPECT_EQ(0, walker.I32(game.List("SCPT")[0] + 4));
    EXPECT_EQ(1, walker.I32(game.List("SCPT")[1] + 4));
    EXPECT_EQ(2, walker.I32(game.List("ROOM")[0] + 32));
    EXPECT_EQ("Room.r0", game.CodeName(2));

    const auto variables = game.Records("VARI");
    ASSERT_EQ(1u, variables.count("v"));
    const std::vector<uint32_t> uses = game.Chain(variables.at("v"), true);
    ASSERT_EQ(5u, uses.size()) << "store, read, indexed store in scr_a; store and o.v in scr_b";
    for (size_t i = 0; i < uses.size(); ++i) {
        const uint32_t word = walker.U32(uses[i]);
        const uint8_t opcode = VM_WordOpcode(word);
        EXPECT_TRUE(opcode == VM_OP_PUSH || opcode == VM_OP_POP) << i;
        EXPECT_EQ(VM_TYPE_VAR, VM_WordFirstType(word)) << i;
        if (i > 0) {
            EXPECT_GT(uses[i], uses[i - 1]);
        }
    }
    // The flags of each form survive the chain: an instance in the immediate, no index; an
    // indexed store with its target on the stack; a target from the stack without index.
    EXPECT_EQ(VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_NO_INDEX, walker.U32(uses[0] + 4) & ~VM_VAR_ID_MASK);
    EXPECT_EQ(0u, walker.U32(uses[2] + 4) & ~VM_VAR_ID_MASK);
    EXPECT_EQ(VM_VAR_NO_INDEX, walker.U32(uses[4] + 4) & ~VM_VAR_ID_MASK);
    EXPECT_EQ(2u, game.Records("VARI").at("w").uses);

    const auto functions = game.Records("FUNC");
    ASSERT_EQ(1u, functions.size());
    const std::vector<uint32_t> calls = game.Chain(functions.at("scr_b"), false);
    ASSERT_EQ(2u, calls.size());
    for (const uint32_t call : calls)
        EXPECT_EQ(VM_OP_CALL, VM_WordOpcode(walker.U32(call)));

    // String constants are the first texts of the string chunk, by the index push.s names.
    const std::vector<uint32_t> code = game.CodeWords(0);
    ASSERT_EQ(VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), code[0]);
    EXPECT_EQ("hi", game.StringEntry(code[1]));
    const std::vector<uint32_t> room = game.CodeWords(2);
    EXPECT_EQ("hithere", game.StringEntry(room[1])) << "folded at compile time";
}

// A globalvar declaration anywhere in the game makes the name global in every piece, whichever
// is compiled first: the data file cannot carry the declaration itself.
TEST(PackCode, GlobalVarReachesEveryPiece)
{
    const std::string json = R"({"scripts": [{"name": "scr_declare", "source": "globalvar g; g = 1;"}],
        "objects": [{"name": "o", "events": {"create": "g = 2; h = 3;"}}],
        "rooms": [{"name": "r0", "creation_code": "g += 1;"}]})";
    const CCompiledGame game(json);
    ASSERT_TRUE(game.Packed());
    for (uint32_t id = 0; id < 3; ++id) {
        for (const uint32_t word : game.CodeWords(id)) {
            const uint8_t opcode = VM_WordOpcode(word);
            if ((opcode == VM_OP_PUSH || opcode == VM_OP_POP) && VM_WordFirstType(word) == VM_TYPE_VAR) {
                const int32_t instance = VM_WordImmediate(word);
                EXPECT_TRUE(instance == VM_INSTANCE_GLOBAL || instance == VM_INSTANCE_NOT_SPECIFIED)
                    << game.CodeName(id) << ": " << instance;
            }
        }
    }
    const std::vector<uint32_t> event = game.CodeWords(1);
    EXPECT_EQ(VM_INSTANCE_GLOBAL, VM_WordImmediate(event[1])) << "g";
    EXPECT_EQ(VM_INSTANCE_NOT_SPECIFIED, VM_WordImmediate(event[4])) << "h";
}

// Names of scripts, objects and other resources are constants in code, as they are in the runner.
TEST(PackCode, ResourceNamesAndGameConstantsAreConstants)
{
    const std::string json = R"({"constants": {"SPEED": "2 * 3"},
        "scripts": [{"name": "scr_a", "source": "a = obj_b + scr_a + SPEED + r0;"}],
        "objects": [{"name": "obj_a"}, {"name": "obj_b"}],
        "rooms": [{"name": "r_first"}, {"name": "r0"}]})";
    const CCompiledGame game(json);
    ASSERT_TRUE(game.Packed());
    // 1 + 0 + 6 + 1 folded into one constant.
    EXPECT_EQ((std::vector<uint32_t>{0xC00F0008, 0x4125FFFA, 0xA0000000}), game.CodeWords(0));
}

}  // namespace
