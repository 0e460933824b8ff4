// packgame end to end: game folders in, data files out, read back with a test-side walker.
#include "TestPaths.h"
#include "packgame/Pack_Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "Graphics_API/ShaderGlobalsCases.h"
#include "Graphics_API/ShaderMacroCases.h"
#include "Support/SupportTestFolder.h"
#include "Tools/PackMediaWalker.h"

namespace {

using namespace packgame;

// The exit code stays -1 when the run could not be started. The tests expect 0, 1 or 2, so such a
// run fails them instead of passing for a result.
struct SRun {
    int exitCode = -1;
    std::string message;
};

// Calls the packer's entry point inside the test process and collects what it writes to its error
// stream. The arguments are taken by value because the program name is put in front of them, as a
// real command line has it.
SRun RunPackgame(std::vector<std::string> args)
{
    args.insert(args.begin(), "packgame");
    // The pointers refer to the strings held in args, so they are gathered after the insertion,
    // which may move those strings. Nothing changes args from here until the call returns.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // The C library deletes this file when it is closed, so a run leaves nothing behind in the
    // folders that the tests list.
    std::FILE* err = std::tmpfile();
    SRun run;
    if (err == nullptr)
        return run;
    run.exitCode = Pack_Main(static_cast<int>(argv.size()), argv.data(), err);
    // C requires a repositioning between writing a stream and reading it back. This also returns
    // to the start, without which the loop would find no text.
    std::rewind(err);
    char buffer[512];
    size_t got;
    // Appends by the count read, so a message longer than the buffer is joined from several pieces
    // and a zero byte in it would not end it early.
    while ((got = std::fread(buffer, 1, sizeof(buffer), err)) > 0)
        run.message.append(buffer, got);
    std::fclose(err);
    return run;
}

std::string Fixture(const std::string& name)
{
    return std::string(TestPath_Fixtures()) + "/" + name;
}

std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. Sorting lets callers compare two listings, or a
    // listing and a fixed list, as plain vectors.
    std::sort(names.begin(), names.end());
    return names;
}

// The data file's chunk ids in file order; every chunk must lie inside the file.
std::vector<std::string> CheckedChunkIds(const std::vector<uint8_t>& image)
{
    std::vector<std::string> ids;
    CPackWalker walker(image);
    // The chunks start after an eight-byte file header. Each has a four-byte id, a four-byte
    // payload size and the payload, so a chunk at 8 with 132 bytes of payload puts the next one at
    // 8 + 8 + 132 = 148.
    for (uint64_t pos = 8; pos + 8 <= image.size();) {
        const uint32_t size = walker.U32(static_cast<uint32_t>(pos + 4));
        ids.emplace_back(reinterpret_cast<const char*>(image.data() + pos), 4);
        EXPECT_EQ(0u, size % 4) << ids.back();
        // The sum is done in 64 bits. A damaged size close to 4 GiB then runs past the end of the
        // file and is reported, where 32 bits would wrap round to an earlier position.
        pos += 8 + static_cast<uint64_t>(size);
        EXPECT_LE(pos, image.size()) << ids.back();
    }
    return ids;
}

// Reads a packed file back; string references are checked to point into the string chunk.
class CGameFile {
public:
    // Reads the whole file into memory, so a later Pack in the same test may overwrite data.win
    // without changing what this object returns.
    explicit CGameFile(const std::string& path) : m_image(ReadBytes(path)), m_walker(m_image)
    {
        const SWalkChunk strg = m_walker.Chunk("STRG");
        // The list gives the start of each string entry, and the text begins four bytes into it.
        // String fields elsewhere in the file point straight at the text, which is why Str adds
        // nothing.
        for (uint32_t entry : m_walker.List(strg))
            m_strings.insert(m_walker.String(entry + 4));
    }
    const std::vector<uint8_t>& Image() const { return m_image; }
    const CPackWalker& W() const { return m_walker; }
    SWalkChunk Chunk(const char* id) const { return m_walker.Chunk(id); }
    std::vector<uint32_t> List(const char* id) const { return m_walker.List(Chunk(id)); }
    // Lists nested in a record have no chunk header of their own. The bare file offset is wrapped
    // as a chunk payload so that the same list reader serves both.
    std::vector<uint32_t> ListAt(uint32_t at) const { return m_walker.List(SWalkChunk{at, 0}); }
    uint32_t U32(uint32_t at) const { return m_walker.U32(at); }
    int32_t I32(uint32_t at) const { return m_walker.I32(at); }
    float F32(uint32_t at) const { return m_walker.F32(at); }
    // The text a string field refers to.
    std::string Str(uint32_t fieldAt) const
    {
        // The field holds an offset from the start of the file, not from the string chunk. The
        // lower bound is strict because the chunk's payload begins with its list of entries, so no
        // text can start there.
        const uint32_t at = U32(fieldAt);
        const SWalkChunk strg = Chunk("STRG");
        EXPECT_TRUE(at > strg.payload && at < strg.payload + strg.size) << "string at " << at << " not in STRG";
        return m_walker.String(at);
    }
    // Looks in the set gathered by the constructor, so a test can ask whether a name reached the
    // string chunk without knowing which field refers to it.
    bool HasString(const std::string& text) const { return m_strings.count(text) != 0; }
    // The source text of the action list at `list`: {1, offset of the record}.
    std::string ActionSource(uint32_t list) const
    {
        // The checks here are non-fatal because gtest's ASSERT macros return without a value,
        // which a function returning a string cannot do.
        EXPECT_EQ(1u, U32(list));
        const uint32_t record = U32(list + 4);
        EXPECT_EQ(-1, I32(record + 32));
        return Str(record + 60);
    }

private:
    // Must stay declared before the walker. Members are built in declaration order, and the walker
    // is made from these bytes.
    std::vector<uint8_t> m_image;
    CPackWalker m_walker;
    std::set<std::string> m_strings;
};

class PackgameTest : public ::testing::Test {
protected:
    // Packs the game; packgame says nothing, or `message` (its warnings).
    std::string Pack(const std::string& gameDir, std::vector<std::string> extra = {}, const std::string& message = "")
    {
        // Each call in a test writes the same data.win, so a loop that packs several games
        // replaces the file each time. The fixture object, and with it the folder, is new for each
        // test.
        const std::string out = m_out / "data.win";
        std::vector<std::string> args = {gameDir, "-o", out};
        args.insert(args.end(), extra.begin(), extra.end());
        const SRun run = RunPackgame(args);
        EXPECT_EQ(0, run.exitCode) << run.message;
        // Compared as a whole, so an unexpected warning fails a test that only meant to look at
        // the file.
        EXPECT_EQ(message, run.message);
        // The data file, its debug-information file for compiled code and the streamed sounds beside
        // it; no temporary file is left.
        const bool source = std::find(extra.begin(), extra.end(), "--source") != extra.end();
        // Both lists are in sorted order, as FolderEntries returns its names, so a new file
        // belongs at its sorted place here.
        const std::vector<std::string> written =
            source ? std::vector<std::string>{"data.win"} : std::vector<std::string>{"data.win", "data.zkdebug"};
        std::vector<std::string> entries = FolderEntries(m_out.Path());
        // How many sounds are streamed depends on the game, so their files are dropped before the
        // comparison. What remains must match exactly, which is how a leftover temporary file
        // shows up.
        std::erase_if(entries, [](const std::string& name) { return name.ends_with(".ogg"); });
        EXPECT_EQ(written, entries);
        return out;
    }
    // Pack lists this folder after each run and accepts only its own output, so a test that writes
    // other files here must do so after its last Pack.
    CScratchFolder m_out;
};

TEST_F(PackgameTest, MinimalGameChunksAndHeader)
{
    const CGameFile file(Pack(Fixture("minimal"), {"--source"}));
    EXPECT_EQ((std::vector<std::string>{"GEN8", "OPTN", "OBJT", "ROOM", "STRG"}), CheckedChunkIds(file.Image()));

    const uint32_t gen = file.Chunk("GEN8").payload;
    // The chunk ends with the room order: a count at 124 and one word for each room from 128. One
    // room gives 124 + 4 + 4 = 132 bytes.
    EXPECT_EQ(128u + 4u, file.Chunk("GEN8").size);
    EXPECT_NE(0, file.Image()[gen]) << "no debugger server unless asked for";
    EXPECT_EQ(13, file.Image()[gen + 1]);
    EXPECT_EQ("minimal", file.Str(gen + 4));
    EXPECT_EQ("Default", file.Str(gen + 8));
    // Instance ids start at 100001, so the single instance of this game has the last id as well.
    // The full game, with two instances, has 100002 here.
    EXPECT_EQ(100001, file.I32(gen + 12)) << "last instance id handed out";
    EXPECT_EQ(10000000, file.I32(gen + 16)) << "no tiles";
    EXPECT_EQ("minimal", file.Str(gen + 40));
    EXPECT_EQ(320, file.I32(gen + 60)) << "window defaults to the first room";
    EXPECT_EQ(240, file.I32(gen + 64));
    EXPECT_EQ(0x22u, file.U32(gen + 68));
    EXPECT_EQ(0xFFFFFFFFu, file.U32(gen + 112));
    EXPECT_EQ(0xFFFFFFFFu, file.U32(gen + 116));
    EXPECT_EQ(1u, file.U32(gen + 124)) << "room order";
    EXPECT_EQ(0u, file.U32(gen + 128));

    const uint32_t optn = file.Chunk("OPTN").payload;
    // The last fixed word, at 140, counts the constants. With none of them the chunk stops right
    // after it, at 144.
    EXPECT_EQ(144u, file.Chunk("OPTN").size);
    EXPECT_EQ(1u, file.U32(optn + 16)) << "cursor shown";
    EXPECT_EQ(0xFFFFFFu, file.U32(optn + 32)) << "window colour";
    EXPECT_EQ(1u, file.U32(optn + 60)) << "Alt+Enter";
    EXPECT_EQ(0u, file.U32(optn + 140)) << "no constants";

    for (const char* name : {"minimal", "obj_main", "room0", "x = 1;"})
        EXPECT_TRUE(file.HasString(name)) << name;
}

// The Steam app id sits at offset 120 of the general information (0 when the game has none).
TEST_F(PackgameTest, SteamAppIdIsWrittenIntoTheGeneralInformation)
{
    // The largest value is the top of a signed 32-bit integer and the upper end of the accepted
    // range. The error table below covers -1 and 2147483648, the first values outside it.
    for (const int64_t appId : {int64_t{0}, int64_t{480}, int64_t{2147483647}}) {
        CScratchFolder game;
        CScratchFolder::WriteFile(game / "game.json",
                                  "{\"steam_app_id\": " + std::to_string(appId) + ", \"rooms\": [{\"name\": \"r0\"}]}");
        const CGameFile file(Pack(game.Path(), {"--source"}));
        EXPECT_EQ(appId, file.I32(file.Chunk("GEN8").payload + 120));
    }
}

// A full-screen start, asked for by the option or by a window without border, is bit 0 of the
// general information's flags, which the runner starts the device from; the option's own word
// is kept too.
TEST_F(PackgameTest, FullScreenStartIsTheFlagsFirstBit)
{
    // Each non-empty key text ends in a comma because it is spliced in front of the rooms key. The
    // plain flags are 0x22 and a full-screen start makes them 0x23. A resizable window with a
    // hidden cursor has 0x42, so the last case expects 0x43. The borderless case sets the flag
    // while the option word stays 0.
    const struct {
        const char* keys;
        uint32_t flags;
        uint32_t optionWord;
    } cases[] = {
        {"", 0x22, 0},
        {"\"options\": {\"fullscreen\": true},", 0x23, 1},
        {"\"options\": {\"fullscreen\": false},", 0x22, 0},
        {"\"window\": {\"borderless\": true},", 0x23, 0},
        {"\"window\": {\"resizable\": true}, \"options\": {\"fullscreen\": true, \"show_cursor\": false},", 0x43, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        CScratchFolder game;
        CScratchFolder::WriteFile(game / "game.json",
                                  std::string("{") + c.keys + " \"rooms\": [{\"name\": \"r0\"}]}");
        const CGameFile file(Pack(game.Path(), {"--source"}));
        EXPECT_EQ(c.flags, file.U32(file.Chunk("GEN8").payload + 68));
        EXPECT_EQ(c.optionWord, file.U32(file.Chunk("OPTN").payload));
    }
}

TEST_F(PackgameTest, MinimalGameObjectFieldByField)
{
    const CGameFile file(Pack(Fixture("minimal"), {"--source"}));
    const std::vector<uint32_t> objects = file.List("OBJT");
    ASSERT_EQ(1u, objects.size());
    const uint32_t obj = objects[0];
    EXPECT_EQ("obj_main", file.Str(obj));
    // These seven signed words follow the name, at offsets 4 to 28. References to a sprite, a
    // parent or a mask are indices, with -1 for none, since 0 is the first resource.
    const int32_t fields[] = {-1, 1, 0, 0, 0, -1, -1};  // sprite, visible, solid, depth, persistent, parent, mask
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i], file.I32(obj + 4 + 4 * static_cast<uint32_t>(i))) << "word " << i + 1;
    EXPECT_EQ(0u, file.U32(obj + 32)) << "no physics";
    // This count decides where the events are. Points are stored from offset 80, eight bytes each,
    // so with none of them the event lists begin at 80 itself.
    EXPECT_EQ(0u, file.U32(obj + 64)) << "no shape points";
    EXPECT_FLOAT_EQ(0.2f, file.F32(obj + 68)) << "friction";
    EXPECT_EQ(1u, file.U32(obj + 72)) << "awake";
    EXPECT_EQ(0u, file.U32(obj + 76)) << "kinematic";

    // Two levels of lists: the outer one has an entry for each event type, in type order, and each
    // entry leads to the list of that type's events. Types without events keep an empty list, so
    // the position in the outer list is the type number.
    const std::vector<uint32_t> types = file.ListAt(obj + 80);
    ASSERT_EQ(12u, types.size());
    for (uint32_t type = 0; type < 12; ++type) {
        const std::vector<uint32_t> events = file.ListAt(types[type]);
        ASSERT_EQ(type == 0 ? 1u : 0u, events.size()) << "type " << type;
        if (type == 0) {
            EXPECT_EQ(0u, file.U32(events[0])) << "subtype";
            // An event record is its subtype followed by its action list, so the list starts four
            // bytes in.
            EXPECT_EQ("x = 1;", file.ActionSource(events[0] + 4));
        }
    }
}

TEST_F(PackgameTest, MinimalGameRoomFieldByField)
{
    const CGameFile file(Pack(Fixture("minimal"), {"--source"}));
    const std::vector<uint32_t> rooms = file.List("ROOM");
    ASSERT_EQ(1u, rooms.size());
    const uint32_t room = rooms[0];
    EXPECT_EQ("room0", file.Str(room));
    EXPECT_EQ("", file.Str(room + 4));
    // Eight words from offset 8 to 36, beginning with width, height and speed. The seventh, at 32,
    // refers to the creation code, and the last, at 36, holds the view flags that the full game
    // sets.
    const uint32_t fields[] = {320, 240, 30, 0, 0xC0C0C0, 1, 0, 0};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i], file.U32(room + 8 + 4 * static_cast<uint32_t>(i))) << "byte " << 8 + 4 * i;
    // Unlike an object's events, which sit inside its record, a room stores the offset of each
    // list. The offset has to be read first and then followed.
    EXPECT_TRUE(file.ListAt(file.U32(room + 40)).empty()) << "backgrounds";
    EXPECT_TRUE(file.ListAt(file.U32(room + 44)).empty()) << "views";
    EXPECT_TRUE(file.ListAt(file.U32(room + 52)).empty()) << "tiles";
    EXPECT_EQ(0u, file.U32(room + 56)) << "no physics world";
    EXPECT_FLOAT_EQ(10.0f, file.F32(room + 80));
    EXPECT_FLOAT_EQ(0.1f, file.F32(room + 84));

    const std::vector<uint32_t> instances = file.ListAt(file.U32(room + 48));
    ASSERT_EQ(1u, instances.size());
    // The record is position, object index, id and creation code, then the two scales, the blend
    // colour and the angle. The expected values from offset 20 on are the defaults for an instance
    // that gives none of them.
    const uint32_t inst = instances[0];
    EXPECT_EQ(32, file.I32(inst));
    EXPECT_EQ(48, file.I32(inst + 4));
    EXPECT_EQ(0, file.I32(inst + 8)) << "object index";
    EXPECT_EQ(100001, file.I32(inst + 12)) << "instance id";
    // No code is stored as a zero field, not as a reference to an empty string, so it is read as a
    // number. Str would report it as pointing outside the string chunk.
    EXPECT_EQ(0, file.I32(inst + 16)) << "no creation code";
    EXPECT_FLOAT_EQ(1.0f, file.F32(inst + 20));
    EXPECT_FLOAT_EQ(1.0f, file.F32(inst + 24));
    EXPECT_EQ(0xFFFFFFFFu, file.U32(inst + 28));
    EXPECT_FLOAT_EQ(0.0f, file.F32(inst + 32));
}

TEST_F(PackgameTest, FullGameEveryChunkAndName)
{
    const CGameFile file(Pack(Fixture("full"), {"--source"}));
    // Chunks without content are left out rather than written empty: the minimal game has no PATH,
    // SCPT or TMLN chunk. The order is part of the check.
    EXPECT_EQ((std::vector<std::string>{"GEN8", "OPTN", "PATH", "SCPT", "TMLN", "OBJT", "ROOM", "STRG"}),
              CheckedChunkIds(file.Image()))
        << "source text needs no code chunks";
    for (const char* name : {"full", "pth_square", "pth_empty", "scr_add", "scr_long", "tl_intro", "obj_base",
                             "obj_wall", "obj_player", "rm_start", "rm_second", "Start", "VersionMajor", "GREETING"})
        EXPECT_TRUE(file.HasString(name)) << name;

    const uint32_t gen = file.Chunk("GEN8").payload;
    EXPECT_EQ(0, file.Image()[gen]) << "debugger asked for";
    EXPECT_EQ(4242, file.I32(gen + 20));
    EXPECT_EQ(800, file.I32(gen + 60));
    EXPECT_EQ(600, file.I32(gen + 64));
    EXPECT_EQ(0x42u, file.U32(gen + 68)) << "resizable, cursor hidden";
    EXPECT_EQ(100002, file.I32(gen + 12));
    // Two rooms, so the order takes the words at 128 and 132. The second of them holds room index
    // 1.
    EXPECT_EQ(2u, file.U32(gen + 124));
    EXPECT_EQ(1u, file.U32(gen + 132));

    const uint32_t optn = file.Chunk("OPTN").payload;
    EXPECT_EQ(0u, file.U32(optn + 16));
    // This is 0x333333 in decimal, a dark grey in place of the white default.
    EXPECT_EQ(3355443u, file.U32(optn + 32));
    EXPECT_EQ(0u, file.U32(optn + 60));
    EXPECT_EQ(1u, file.U32(optn + 88));
    EXPECT_EQ(1u, file.U32(optn + 128));
    // The count is followed by pairs of name and value references, eight bytes each from 144. The
    // second pair is therefore at 152 and 156. The value is kept as text, so 5 is compared as a
    // string.
    ASSERT_EQ(3u, file.U32(optn + 140));
    EXPECT_EQ("VersionMinor", file.Str(optn + 152));
    EXPECT_EQ("5", file.Str(optn + 156));
}

// Each shader: name, type (bit 31 with programs), the texts as the third of four pairs, the
// attribute names, and with programs version 1 and four (offset, size) pairs.
TEST_F(PackgameTest, ShadersKeepTheirTextsAttributesAndPrograms)
{
    // The fixture's broken shader packs, with the translator's word on it.
    const CGameFile file(Pack(Fixture("shaders"), {},
                              "packgame: warning: game.json: shaders[2].fragment: shader 'shd_broken' does not compile "
                              "here: broken.fsh: line 3, column 21: 'u_missing' : unknown variable\npackgame: 1 warning\n"));
    // Packed without --source, so this run also checks that the debug-information file is written.
    // The broken shader still takes its place in the list, which is why five are expected.
    const std::vector<uint32_t> shaders = file.List("SHDR");
    ASSERT_EQ(5u, shaders.size());
    const uint32_t tint = shaders[0];
    EXPECT_EQ("shd_tint", file.Str(tint));
    EXPECT_EQ(0u, file.U32(tint + 4));
    // The four pairs start at offset 8, so pair p is at 8 + 8 * p and 12 + 8 * p. Pair 2, at 24
    // and 28, holds the vertex and fragment texts, and the other three must be zero.
    for (uint32_t pair : {0u, 1u, 3u}) {
        EXPECT_EQ(0u, file.U32(tint + 8 + 8 * pair)) << pair;
        EXPECT_EQ(0u, file.U32(tint + 12 + 8 * pair)) << pair;
    }
    // A find result of 0 means that the text begins with this comment, so the rest of the fixture
    // can change without touching the test.
    EXPECT_EQ(0u, file.Str(tint + 24).find("// Passes the colour on"));
    EXPECT_EQ(0u, file.Str(tint + 28).find("// The inverse of the colour"));
    ASSERT_EQ(2u, file.U32(tint + 40));
    EXPECT_EQ("in_Position", file.Str(tint + 44));
    EXPECT_EQ("in_Colour", file.Str(tint + 48));

    const uint32_t precompiled = shaders[1];
    // Bit 31 is set because the shader has programs, and the low bits hold the type, here 1.
    EXPECT_EQ(0x80000001u, file.U32(precompiled + 4));
    EXPECT_EQ(0u, file.U32(precompiled + 24));
    // The names come between this count and the program block, so the offsets below hold only for
    // a shader without attributes. Each name would move them by four bytes.
    ASSERT_EQ(0u, file.U32(precompiled + 40));
    EXPECT_EQ(1u, file.U32(precompiled + 44)) << "version";
    EXPECT_EQ(0u, file.U32(precompiled + 48));
    EXPECT_EQ(0u, file.U32(precompiled + 52));
    // The four program pairs start at 48, after the version word. The first is empty, so the
    // second, at 56 and 60, gives the program's offset and size.
    const uint32_t program = file.U32(precompiled + 56);
    ASSERT_EQ(26u, file.U32(precompiled + 60));
    // The offset counts from the start of the file. The newline at the end is one of the 26 bytes,
    // which shows that the program is copied without trimming.
    const std::string bytes(reinterpret_cast<const char*>(file.Image().data()) + program, 26);
    EXPECT_EQ("precompiled program bytes\n", bytes);
}

TEST_F(PackgameTest, FullGameCodeCarriesSourceText)
{
    const CGameFile file(Pack(Fixture("full"), {"--source"}));
    const std::vector<uint32_t> scripts = file.List("SCPT");
    ASSERT_EQ(2u, scripts.size());
    EXPECT_EQ("scr_add", file.Str(scripts[0]));
    // With --source the word after a script's name refers to its text, so the script can be
    // compared directly with what the game folder holds.
    EXPECT_EQ("return argument0 + argument1;", file.Str(scripts[0] + 4));
    EXPECT_EQ("scr_long", file.Str(scripts[1]));
    EXPECT_EQ(0u, file.Str(scripts[1] + 4).find("var total, i;\ntotal = 0;\nfor"));

    const std::vector<uint32_t> timelines = file.List("TMLN");
    ASSERT_EQ(1u, timelines.size());
    const uint32_t tl = timelines[0];
    // The moments are pairs of a step and the offset of an action list, stored inline from offset
    // 8. The first is at 8 and 12, the second at 16 and 20.
    ASSERT_EQ(2u, file.U32(tl + 4));
    EXPECT_EQ(0u, file.U32(tl + 8)) << "moments in step order";
    EXPECT_EQ("show_debug_message(\"start\");", file.ActionSource(file.U32(tl + 12)));
    EXPECT_EQ(30u, file.U32(tl + 16));
    EXPECT_EQ("show_debug_message(\"thirty\");\n", file.ActionSource(file.U32(tl + 20)));

    const uint32_t room = file.List("ROOM")[0];
    EXPECT_EQ("global.level = 1;", file.Str(room + 32));
    const uint32_t inst = file.ListAt(file.U32(room + 48))[0];
    EXPECT_EQ("hp = 5;\n", file.Str(inst + 16));
}

TEST_F(PackgameTest, FullGameEventTypesAndSubtypes)
{
    const CGameFile file(Pack(Fixture("full"), {"--source"}));
    const std::vector<uint32_t> objects = file.List("OBJT");
    ASSERT_EQ(3u, objects.size());
    // The parent is an index into this same object list, so 0 names the first object, obj_base.
    EXPECT_EQ(0, file.I32(objects[1] + 24)) << "obj_wall's parent";
    EXPECT_EQ(0u, file.U32(objects[1] + 8)) << "invisible";
    EXPECT_EQ(1u, file.U32(objects[1] + 12)) << "solid";

    const uint32_t player = objects[2];
    EXPECT_EQ(-5, file.I32(player + 16));
    EXPECT_EQ(1u, file.U32(player + 20)) << "persistent";
    EXPECT_EQ(1u, file.U32(player + 32)) << "physics";
    EXPECT_EQ(2, file.I32(player + 40)) << "shape";
    EXPECT_FLOAT_EQ(0.8f, file.F32(player + 44));
    EXPECT_EQ(3u, file.U32(player + 64)) << "shape points";
    EXPECT_FLOAT_EQ(0.5f, file.F32(player + 68));
    EXPECT_EQ(0u, file.U32(player + 72));
    EXPECT_EQ(1u, file.U32(player + 76));
    // This float is the first coordinate of the second shape point: the points start at 80 and
    // each takes two floats.
    EXPECT_FLOAT_EQ(16.0f, file.F32(player + 88));
    // The three points take 24 bytes, which moves the event lists from 80 to 104. Reading them at
    // 80, as for the minimal game's object, would take coordinates for a list.
    const uint32_t eventBlock = player + 80 + 3 * 8;

    // Collected as pairs of type and subtype in a set, so the comparison does not depend on the
    // order of events within a type.
    std::set<std::pair<uint32_t, uint32_t>> found;
    std::vector<uint32_t> types = file.ListAt(eventBlock);
    ASSERT_EQ(12u, types.size());
    for (uint32_t type = 0; type < types.size(); ++type) {
        for (uint32_t event : file.ListAt(types[type])) {
            found.emplace(type, file.U32(event));
            // ActionSource also checks that each event has exactly one action, so the loop covers
            // the layout of every event as well as its text.
            EXPECT_FALSE(file.ActionSource(event + 4).empty());
        }
    }
    const std::set<std::pair<uint32_t, uint32_t>> expected = {{0, 0}, {3, 0},  {3, 1},  {3, 2},  {2, 0},
                                                              {4, 1}, {5, 37}, {6, 4},  {7, 10}, {7, 62},
                                                              {8, 0}, {8, 64}, {9, 27}, {10, 32}};
    EXPECT_EQ(expected, found);
}

TEST_F(PackgameTest, FullGameRoomViewsBackgroundsInstances)
{
    const CGameFile file(Pack(Fixture("full"), {"--source"}));
    const std::vector<uint32_t> rooms = file.List("ROOM");
    ASSERT_EQ(2u, rooms.size());
    const uint32_t room = rooms[0];
    // Each of the three settings is one bit, and 1 + 2 + 4 gives 7. A room without views has 0 in
    // this word.
    EXPECT_EQ(7u, file.U32(room + 36)) << "views on, clear view areas, keep the display";
    EXPECT_EQ(1u, file.U32(room + 56));
    EXPECT_FLOAT_EQ(1.5f, file.F32(room + 76));
    EXPECT_FLOAT_EQ(0.05f, file.F32(room + 84));

    const std::vector<uint32_t> views = file.ListAt(file.U32(room + 44));
    ASSERT_EQ(1u, views.size());
    // A view is fourteen signed words in a row. They are compared as signed numbers because the
    // thirteenth is -1, and a failure names the index of the word that differs.
    const int32_t view[] = {1, 0, 0, 400, 300, 0, 0, 800, 600, 64, 48, 8, -1, 2};
    for (size_t i = 0; i < std::size(view); ++i)
        EXPECT_EQ(view[i], file.I32(views[0] + 4 * static_cast<uint32_t>(i))) << "view word " << i;

    const std::vector<uint32_t> backgrounds = file.ListAt(file.U32(room + 40));
    ASSERT_EQ(1u, backgrounds.size());
    // Ten words, with -1 in the third for a background image that is not set.
    const int32_t background[] = {1, 0, -1, 0, 0, 0, 1, 1, 0, 0};
    for (size_t i = 0; i < std::size(background); ++i)
        EXPECT_EQ(background[i], file.I32(backgrounds[0] + 4 * static_cast<uint32_t>(i))) << "word " << i;

    const std::vector<uint32_t> instances = file.ListAt(file.U32(room + 48));
    ASSERT_EQ(2u, instances.size());
    EXPECT_EQ(100001, file.I32(instances[0] + 12));
    EXPECT_EQ(100002, file.I32(instances[1] + 12));
    EXPECT_FLOAT_EQ(2.0f, file.F32(instances[0] + 20));
    // The alpha is 0x80 and the colour 0x00FF00, packed into one word. An instance that gives
    // neither has 0xFFFFFFFF.
    EXPECT_EQ(0x8000FF00u, file.U32(instances[0] + 28)) << "alpha in the top byte";
    EXPECT_FLOAT_EQ(90.0f, file.F32(instances[0] + 32));

    EXPECT_EQ("rm_second", file.Str(rooms[1]));
    EXPECT_EQ(640u, file.U32(rooms[1] + 8));
    EXPECT_EQ(0u, file.U32(rooms[1] + 32)) << "no creation code";
}

TEST_F(PackgameTest, OlderVersionMovesRoomOrderAndDropsObjectFields)
{
    const CGameFile file(Pack(Fixture("minimal"), {"--version", "9"}));
    const uint32_t gen = file.Chunk("GEN8").payload;
    EXPECT_EQ(9, file.Image()[gen + 1]);
    // Version 9 has a shorter header: the room order's count is at 100 rather than 124, and one
    // room ends the chunk at 100 + 4 + 4 = 108.
    EXPECT_EQ(108u, file.Chunk("GEN8").size);
    EXPECT_EQ(1u, file.U32(gen + 100));
    // Run directly and after Pack, because Pack would count v8.win among its own output and fail
    // its check of the folder.
    const SRun run = RunPackgame({Fixture("minimal"), "-o", m_out / "v8.win", "--version", "8"});
    ASSERT_EQ(0, run.exitCode) << run.message;
    const CGameFile v8(m_out / "v8.win");
    const uint32_t obj = v8.List("OBJT")[0];
    // From version 9 on, three words for friction, awake and kinematic lie at 68 to 79, before the
    // events at 80. Without them the event list moves up to 68, and the 12 read there is its count
    // of event types.
    EXPECT_EQ(12u, v8.U32(obj + 68)) << "no friction block below version 9: events at 68";
}

// The demo that make demo runs packs with its code compiled, so every builtin it calls exists.
TEST_F(PackgameTest, ExampleDemoPacks)
{
    // Passing no expected message means that the demo must also pack without a single warning. The
    // sounds it may stream beside the data file are ignored by Pack.
    const CGameFile file(Pack(std::string(TestPath_Fixtures()) + "/../../examples/demo", {}));
    EXPECT_EQ(2u, file.List("SPRT").size());
    EXPECT_GE(file.List("OBJT").size(), 2u);
    EXPECT_EQ(1u, file.List("ROOM").size());
}

TEST_F(PackgameTest, ProgramExitCodes)
{
    const std::string out = m_out / "data.win";
    // The other tests call the packer as a function. This one starts the built program through the
    // shell, to see that the result reaches the process exit status. The quotes keep a folder name
    // with spaces as one argument.
    const std::string ok = std::string(TestPath_Packgame()) + " '" + Fixture("minimal") + "' -o '" + out + "' 2>&1";
    const int status = std::system(ok.c_str());
    // The exit status can be read only from a process that ended by itself, not from one killed by
    // a signal, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(std::filesystem::exists(out));
    const int usage = std::system((std::string(TestPath_Packgame()) + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(2, WEXITSTATUS(usage));
    // The output folder serves as the game folder. It exists but has no game.json, which is an
    // error in the game and gives 1, while a wrong command line gives 2.
    const int error = std::system(
        (std::string(TestPath_Packgame()) + " '" + m_out.Path() + "' -o '" + m_out.Path() + "/x.win' >/dev/null 2>&1")
            .c_str());
    EXPECT_EQ(1, WEXITSTATUS(error));
}

TEST(PackgameUsage, BadCommandLinesExitTwo)
{
    // Each case breaks one rule: no arguments, no output, no game folder, an option without its
    // value, a second folder or output, an unknown option, and a version that is out of range or
    // not a number. None of them gets as far as looking for the folder, which would give 1 instead
    // of 2.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"game"},
        {"-o", "out.win"},
        {"game", "-o"},
        {"game", "other", "-o", "out.win"},
        {"game", "-o", "a.win", "-o", "b.win"},
        {"game", "-o", "out.win", "--bytecode"},
        {"game", "-o", "out.win", "--version", "14"},
        {"game", "-o", "out.win", "--version", "x"},
    };
    for (const auto& args : cases) {
        const SRun run = RunPackgame(args);
        EXPECT_EQ(2, run.exitCode) << testing::PrintToString(args);
        EXPECT_NE(std::string::npos, run.message.find("usage: packgame")) << run.message;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the error and the usage text comes later.
        EXPECT_EQ(0u, run.message.rfind("packgame: error: ", 0)) << run.message;
    }
}

// A misspelt option gets the one meant; an option word or value that the user gave is shown with
// its control characters escaped and, when long, cut short with its length.
TEST(PackgameUsage, BadOptionsAreNamedAsTheyMayBeShown)
{
    // With its two dashes the option is 1,048,576 + 2 = 1,048,578 bytes long. The message keeps
    // the first 200 of them, which are the dashes and 198 letters, and then gives the full length.
    const std::string longOption = "--" + std::string(size_t{1} << 20, 'x');
    const struct {
        std::vector<std::string> args;
        std::string error;  // the first line
    } cases[] = {
        {{"game", "-o", "out.win", "--verison", "8"}, "unknown option '--verison'; did you mean --version?"},
        {{"game", "-o", "out.win", "--warnings-as-error"},
         "unknown option '--warnings-as-error'; did you mean --warnings-as-errors?"},
        {{"game", "-o", "out.win", "--sorce"}, "unknown option '--sorce'; did you mean --source?"},
        {{"game", "-o", "out.win", "--\x1b[2J\x1b[31m"}, "unknown option '--\\x1b[2J\\x1b[31m'"},
        {{"game", "-o", "out.win", "--a\r\nb"}, "unknown option '--a\\x0d\\x0ab'"},
        {{"game", "-o", "out.win", "--version", "9\n"}, "bad version '9\\x0a'"},
        {{"game", "-o", "out.win", longOption},
         "unknown option '--" + std::string(198, 'x') + "... (1048578 bytes in all)'"},
    };
    for (const auto& c : cases) {
        const SRun run = RunPackgame(c.args);
        EXPECT_EQ(2, run.exitCode);
        // Only the first line is compared, since the usage text follows it. A line break printed
        // unescaped from the argument would end this line early and fail the comparison.
        const std::string first = run.message.substr(0, run.message.find('\n'));
        EXPECT_EQ("packgame: error: " + c.error, first) << first.substr(0, 300);
    }
}

// A game folder given that is no folder, or holds no game.json, is named with what it must be:
// the error used to name only game.json ("game.json: cannot read 'game.json'").
TEST(PackgameErrors, AGameFolderWithoutGameJsonIsNamed)
{
    CScratchFolder scratch;
    std::filesystem::create_directories(scratch / "empty");
    CScratchFolder::WriteFile(scratch / "plain.txt", "text");
    // The three cases are told apart in the order a path can fail: nothing there, something that
    // is not a folder, and a folder without the file. The whole message is compared, up to its
    // line break.
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {scratch / "nosuchdir", "packgame: error: " + (scratch / "nosuchdir") +
                                    ": no such folder; the game folder given must hold game.json\n"},
        {scratch / "plain.txt", "packgame: error: " + (scratch / "plain.txt") +
                                    ": not a folder; the game folder given must hold game.json\n"},
        {scratch / "empty", "packgame: error: " + (scratch / "empty") +
                                ": no game.json in this folder; the game folder given must hold game.json\n"},
    };
    for (const auto& c : cases) {
        const SRun run = RunPackgame({c.folder, "-o", scratch / "x.win"});
        EXPECT_EQ(1, run.exitCode) << c.folder;
        EXPECT_EQ(c.message, run.message);
        EXPECT_FALSE(std::filesystem::exists(scratch / "x.win"));
    }
}

// One faulty game and a piece of the message it must cause. The label is printed on failure, as
// several of the games look alike.
struct SGameErrorCase {
    const char* label;
    const char* gameJson;
    const char* expected;  // part of the message
};

const char* const kRoom = R"("rooms": [{"name": "r0"}])";

TEST(PackgameErrors, EachErrorNamesTheKeyAndLeavesNoFile)
{
    const std::string room = kRoom;
    // The expected text may match anywhere in the message. Where it ends in a line break it also
    // fixes the end of the line: 'tick' must get no suggestion, while 'stepp' must get exactly
    // "did you mean step?". Most games carry one valid room, so that the fault under test is not
    // hidden by the error for missing rooms.
    const std::vector<SGameErrorCase> cases = {
        {"missing rooms", R"({"objects": []})", "game.json: rooms: missing"},
        {"no room", R"({"rooms": []})", "game.json: rooms: at least one room"},
        {"unknown top key", R"({"colour": 1, "rooms": [{"name": "r0"}]})", "game.json: unknown key 'colour'"},
        {"unknown object key", R"({"objects": [{"name": "o", "sprit": "s"}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0]: unknown key 'sprit'"},
        {"bad instance object", R"({"rooms": [{"name": "r0", "instances": [{"object": "obj_none"}]}]})",
         "game.json: rooms[0].instances[0].object: unknown object 'obj_none'"},
        {"bad sprite", R"({"objects": [{"name": "o", "sprite": "spr"}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].sprite: unknown sprite 'spr'"},
        {"bad view object", R"({"rooms": [{"name": "r0", "views": [{"object": "x"}]}]})",
         "game.json: rooms[0].views[0].object: unknown object 'x'"},
        {"bad collision", R"({"objects": [{"name": "o", "events": {"collision:x": ""}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events: event 'collision:x': unknown object 'x'"},
        {"unreadable script", R"({"scripts": [{"name": "s", "file": "nope.txt"}], "rooms": [{"name": "r0"}]})",
         "game.json: scripts[0].file: cannot read 'nope.txt'"},
        {"unreadable event file",
         R"({"objects": [{"name": "o", "events": {"step": {"file": "gone.txt"}}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events.step.file: cannot read 'gone.txt'"},
        {"bad event name", R"({"objects": [{"name": "o", "events": {"stepp": ""}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events: unknown event type 'stepp'; did you mean step?\n"},
        {"event name near none", R"({"objects": [{"name": "o", "events": {"tick": ""}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events: unknown event type 'tick'\n"},
        {"misspelt room key", R"({"rooms": [{"name": "r0", "color": 0}]})",
         "game.json: rooms[0]: unknown key 'color'; did you mean colour?\n"},
        {"misspelt physics key",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "dencity": 1}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics: unknown key 'dencity'; did you mean density?\n"},
        {"key near none", R"({"rooms": [{"name": "r0", "zzzzzz": 0}]})", "game.json: rooms[0]: unknown key 'zzzzzz'\n"},
        {"key press by letter", R"({"objects": [{"name": "o", "events": {"keypress:A": ""}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events: event 'keypress:A': keys are numbers, not names: A is 65, as 'keypress:65' "
         "(the key numbers are listed in docs/events.md)\n"},
        {"key held by small letter",
         R"({"objects": [{"name": "o", "events": {"keyboard:w": ""}}], "rooms": [{"name": "r0"}]})",
         "event 'keyboard:w': keys are numbers, not names: W is 87, as 'keyboard:87'"},
        {"key release by constant",
         R"({"objects": [{"name": "o", "events": {"keyrelease:vk_left": ""}}], "rooms": [{"name": "r0"}]})",
         "event 'keyrelease:vk_left': keys are numbers, not names: vk_left is 37, as 'keyrelease:37' (the key "
         "numbers are listed in docs/events.md)\n"},
        {"key number too long",
         R"({"objects": [{"name": "o", "events": {"keypress:1000": ""}}], "rooms": [{"name": "r0"}]})",
         "event 'keypress:1000': bad subtype '1000' (expected 0 to 255)"},
        {"bad alarm", R"({"objects": [{"name": "o", "events": {"alarm:12": ""}}], "rooms": [{"name": "r0"}]})",
         "bad subtype '12'"},
        {"draw subtype", R"({"objects": [{"name": "o", "events": {"draw:5": ""}}], "rooms": [{"name": "r0"}]})",
         "bad subtype '5'"},
        {"subtype on create", R"({"objects": [{"name": "o", "events": {"create:1": ""}}], "rooms": [{"name": "r0"}]})",
         "'create' takes no subtype"},
        {"no subtype", R"({"objects": [{"name": "o", "events": {"keypress": ""}}], "rooms": [{"name": "r0"}]})",
         "event 'keypress': missing subtype"},
        {"event twice",
         R"({"objects": [{"name": "o", "events": {"step": "", "step:0": ""}}], "rooms": [{"name": "r0"}]})",
         "is given twice"},
        {"same name", R"({"rooms": [{"name": "r0"}, {"name": "r0"}]})",
         "rooms[1].name: 'r0' is also the name of rooms[0]"},
        {"parent loop",
         R"({"objects": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}], "rooms": [{"name": "r0"}]})",
         "objects[0].parent: parent chain of 'a' loops back"},
        {"self parent", R"({"objects": [{"name": "a", "parent": "a"}], "rooms": [{"name": "r0"}]})", "loops back"},
        {"moments at one step",
         R"({"timelines": [{"name": "t", "moments": [{"step": 1, "source": ""}, {"step": 1, "source": ""}]}], "rooms": [{"name": "r0"}]})",
         "timelines[0].moments[1].step: two moments at step 1"},
        {"nine views", R"({"rooms": [{"name": "r0", "views": [{}, {}, {}, {}, {}, {}, {}, {}, {}]}]})",
         "rooms[0].views: at most 8"},
        {"wrong type", R"({"rooms": [{"name": "r0", "width": "big"}]})", "rooms[0].width: expected an integer"},
        {"zero speed", R"({"rooms": [{"name": "r0", "speed": 0}]})", "rooms[0].speed: expected an integer from 1"},
        {"path precision", R"({"paths": [{"name": "p", "precision": 9}], "rooms": [{"name": "r0"}]})",
         "paths[0].precision"},
        {"script without code", R"({"scripts": [{"name": "s"}], "rooms": [{"name": "r0"}]})",
         "scripts[0]: missing 'source' or 'file'"},
        {"missing name", R"({"objects": [{}], "rooms": [{"name": "r0"}]})", "objects[0].name: missing"},
        {"syntax", "{\n\"rooms\": [,]}", "game.json: line 2"},
        {"trailing text", R"({"rooms": [{"name": "r0"}]} x)", "text after the end"},
        {"compile error", R"({"scripts": [{"name": "s", "source": "a = 1;\nx 1;"}], "rooms": [{"name": "r0"}]})",
         "game.json: scripts[0]: line 2, column 3: Assignment operator expected.\n    x 1;"},
        {"unknown function",
         R"({"objects": [{"name": "o", "events": {"step": "no_such_call();"}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events.step: line 1, column 1: Unknown function or script: no_such_call"},
        {"zero byte file", R"({"scripts": [{"name": "s", "file": "nul.txt"}], "rooms": [{"name": "r0"}]})",
         "scripts[0].file: 'nul.txt' holds a zero byte"},
        {"shader without texts or programs", R"({"shaders": [{"name": "s"}], "rooms": [{"name": "r0"}]})",
         "game.json: shaders[0].vertex: a shader needs"},
        {"shader text alone", R"({"shaders": [{"name": "s", "vertex": "v.txt"}], "rooms": [{"name": "r0"}]})",
         "game.json: shaders[0].fragment: a vertex and a fragment text go together"},
        {"missing shader text",
         R"({"shaders": [{"name": "s", "vertex": "gone.vsh", "fragment": "gone.fsh"}], "rooms": [{"name": "r0"}]})",
         "game.json: shaders[0].vertex: cannot read 'gone.vsh'"},
        {"missing program", R"({"shaders": [{"name": "s", "programs": [null, "gone.bin"]}], "rooms": [{"name": "r0"}]})",
         "game.json: shaders[0].programs[1]: cannot read 'gone.bin'"},
        {"five programs",
         R"({"shaders": [{"name": "s", "programs": [null, null, null, null, null]}], "rooms": [{"name": "r0"}]})",
         "game.json: shaders[0].programs: at most four programs"},
        {"negative shader type",
         R"({"shaders": [{"name": "s", "programs": ["nul.txt"], "type": -1}], "rooms": [{"name": "r0"}]})",
         "game.json: shaders[0].type"},
        {"negative steam app id", R"({"steam_app_id": -1, "rooms": [{"name": "r0"}]})",
         "game.json: steam_app_id: expected an integer from 0 to 2147483647"},
        {"fractional steam app id", R"({"steam_app_id": 480.5, "rooms": [{"name": "r0"}]})",
         "game.json: steam_app_id: expected an integer"},
        {"steam app id too big", R"({"steam_app_id": 2147483648, "rooms": [{"name": "r0"}]})",
         "game.json: steam_app_id: expected an integer"},
        {"steam app id text", R"({"steam_app_id": "480", "rooms": [{"name": "r0"}]})",
         "game.json: steam_app_id: expected an integer"},
        // Physics shapes the runner could not make a body of.
        {"box without points", R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "box"}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: a box needs 3 to 8 points"},
        {"default shape without points", R"({"objects": [{"name": "o", "physics": {"enabled": true}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: a box needs 3 to 8 points"},
        {"shape of two points",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "shape", "points": [[0, 0], [4, 0]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: a shape needs 3 to 8 points"},
        {"circle without radius",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "circle", "points": [[0, 0]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: a circle needs two points"},
        // Polygons the runner would refuse, with the fault it would find.
        {"anti-clockwise shape",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "shape", "points": [[0, -16], [-16, 16], [16, 16]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: the shape is ordered anti-clockwise on the screen; list the points "
         "clockwise as seen on the screen (y grows downwards)"},
        {"box with a dent",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "points": [[0, 0], [10, 0], [5, 3], [10, 10], [0, 10]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: the box is not convex; the points must go round a convex outline in "
         "order, clockwise on the screen"},
        {"shape on one line",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "shape", "points": [[0, 0], [8, 4], [16, 8]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: the shape has points 0, 1 and 2 on one line; every point must be a "
         "corner where the outline turns"},
        {"box closed by its first point",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "points": [[0, 0], [8, 0], [8, 8], [0, 8], [0, 0]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: the box has points 0 and 4 at one place; give each corner once"},
        // Too small for the physics library once scaled into metres as the runner scales it, at the
        // smallest pixels_to_metres of the rooms with physics (the default without one).
        {"shape too small at the default scale",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "shape", "points": [[0, 0], [0.001, 0], [0, 0.001]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points: the shape has no area; at pixels_to_metres 0.1 (the default; no room "
         "has physics) the physics library takes no shape this small (corners 0.025 pixels apart at the least): make "
         "it larger"},
        {"shape too small in the room of the smallest scale",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "shape": "shape", "points": [[0, 0], [1, 0], [0, 1]]}}],
             "rooms": [{"name": "r0", "physics": {"enabled": true, "pixels_to_metres": 0.5}},
                       {"name": "r1", "physics": {"enabled": true, "pixels_to_metres": 0.001}},
                       {"name": "r2", "physics": {"enabled": false, "pixels_to_metres": 0.0001}}]})",
         "game.json: objects[0].physics.points: the shape has no area; at pixels_to_metres 0.001 (room r1) the physics "
         "library takes no shape this small (corners 2.5 pixels apart at the least): make it larger"},
        {"point beyond the data file's numbers",
         R"({"objects": [{"name": "o", "physics": {"enabled": true, "points": [[0, 0], [1e39, 0], [8, 8]]}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].physics.points[1]: a number too large for the data file"},
    };
    for (const SGameErrorCase& c : cases) {
        // A new folder for each case, so that no file from the previous one can satisfy a
        // reference or appear in the listing.
        CScratchFolder game;
        CScratchFolder::WriteFile(game / "game.json", c.gameJson);
        // The length is given because a zero byte would end an ordinary C string after the first
        // letter. The stream is a temporary, so the file is closed and complete before the packer
        // runs.
        std::ofstream(game / "nul.txt", std::ios::binary).write("a\0b", 3);
        // Taken after the inputs are written and before the run. The output path is in this same
        // folder, so an output or a temporary file left by the failed run makes the two listings
        // differ.
        const std::vector<std::string> before = FolderEntries(game.Path());
        const SRun run = RunPackgame({game.Path(), "-o", game / "out.win"});
        EXPECT_EQ(1, run.exitCode) << c.label;
        EXPECT_NE(std::string::npos, run.message.find(c.expected)) << c.label << ": " << run.message;
        EXPECT_EQ(before, FolderEntries(game.Path())) << c.label << ": no output and no temporary file";
    }
}

// What game.json gives (a key, an event name, a file name, a resource's name) reaches the message
// with its control characters escaped and, when long, cut short with its length: the key path as
// well as the names the message quotes.
TEST(PackgameErrors, NamesOfGameJsonAreShownEscapedAndCut)
{
    const std::string longKey(size_t{1} << 20, 'k');
    // Wraps the inside of an events object in a complete game with one object and one room, so a
    // case shows only the key it is about.
    const auto object = [](const std::string& events) {
        return R"({"objects": [{"name": "o", "events": {)" + events + R"(}}], "rooms": [{"name": "r0"}]})";
    };
    const struct {
        const char* what;
        std::string gameJson;
        std::string error;  // the whole message
    } cases[] = {
        {"an unknown key", R"({"\u001b[2J": 1, "rooms": [{"name": "r0"}]})", "game.json: unknown key '\\x1b[2J'"},
        {"a key given twice, in the path", "{\"a\\r\\nb\": 1,\n\"a\\r\\nb\": 2, \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: a\\x0d\\x0ab: key given twice (line 2, first at line 1)"},
        {"an event type", object(R"("\u001b[31mstep": "")"),
         "game.json: objects[0].events: unknown event type '\\x1b[31mstep'"},
        {"an event's subtype", object(R"("collision:\u0007": "")"),
         "game.json: objects[0].events: event 'collision:\\x07': unknown object '\\x07'"},
        {"a file name", R"({"scripts": [{"name": "s", "file": "a\nb.txt"}], "rooms": [{"name": "r0"}]})",
         "game.json: scripts[0].file: cannot read 'a\\x0ab.txt': No such file or directory"},
        {"a resource's name", R"({"rooms": [{"name": "r0", "instances": [{"object": "\u009b2J"}]}]})",
         "game.json: rooms[0].instances[0].object: unknown object '\\u009b2J'"},
        {"a long unknown key", "{\"" + longKey + "\": 1, \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: unknown key '" + longKey.substr(0, 200) + "... (1048576 bytes in all)'"},
        {"a long key given twice",
         "{\"constants\": {\"" + longKey + "\": 1, \"" + longKey + "\": 2}, \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: constants." + longKey.substr(0, 190) +
             "... (1048586 bytes in all): key given twice (line 1, first at line 1)"},
        {"a long event key", object("\"keypress:" + longKey + "\": \"\""),
         "game.json: objects[0].events: event 'keypress:" + longKey.substr(0, 191) +
             "... (1048585 bytes in all)': keys are numbers, not names (the key numbers are listed in "
             "docs/events.md)"},
    };
    for (const auto& c : cases) {
        CScratchFolder game;
        CScratchFolder::WriteFile(game / "game.json", c.gameJson);
        const SRun run = RunPackgame({game.Path(), "-o", game / "out.win"});
        EXPECT_EQ(1, run.exitCode) << c.what;
        // Compared whole but printed in part: a message of the long names could be megabytes.
        EXPECT_TRUE("packgame: error: " + c.error + "\n" == run.message)
            << c.what << ": " << run.message.substr(0, 600);
    }
}

// packgame translates every shader as the runner does, in a translator process of its own: a text
// that does not translate packs (a game may fall back on shader_is_compiled) with a warning naming its
// key, file, line, column (where it is known) and the translator's message, or its reason where the
// translator crashed, ran out of memory or took too long; --warnings-as-errors refuses it. Valid texts
// pack without a word.
TEST(PackgameErrors, AShaderThatDoesNotTranslateIsPackedWithAWarning)
{
    // Two texts that translate as they stand. Most failing cases pair one of them with a broken
    // text, so the warning has to name the right one of the two keys.
    const std::string vertex = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const std::string colour = "float4 main() : COLOR0 { return 1; }";
    const struct {
        const char* what;
        std::string vertex, fragment;
        const char* warning;  // nullptr: it packs without one
    } cases[] = {
        {"an undeclared cx_Matrices", "float4 main(float4 p : POSITION) : POSITION\n{\n    return mul(cx_Matrices[4], p);\n}\n",
         colour, "warning: game.json: shaders[0].vertex: shader 'shd_x' does not compile here: v.txt: line 3, column 16: 'cx_Matrices' : unknown variable"},
        {"a misspelt type", vertex, "float4 main() : COLOR0\n{\n    flaot4 c = 1;\n    return c;\n}\n",
         "warning: game.json: shaders[0].fragment: shader 'shd_x' does not compile here: f.txt: line 3, column 5: 'flaot4'"},
        {"a missing ';'", vertex, "float4 main() : COLOR0\n{\n    float4 c = 1\n    return c;\n}\n",
         "warning: game.json: shaders[0].fragment: shader 'shd_x' does not compile here: f.txt: line 4: "},
        {"a nameless global (the translator crashed)", vertex, "in float;\n" + colour,
         "warning: game.json: shaders[0].fragment: shader 'shd_x' does not compile here: the translator crashed (signal"},
        // The runner refused it at load, the globals past the least uniform block of a device.
        {"5,000 float4 globals of which the code reads two", vertex,
         ShaderFloat4Globals(5000) + "float4 main() : COLOR0 { return g1 + g2; }",
         "warning: game.json: shaders[0].fragment: shader 'shd_x' does not compile here: fragment: the globals take "
         "80,000 bytes, the unread ones too, more than the 65,536 bytes of a uniform block"},
        // Read nothing at the runner's load, where the driver refused the link as a fragment error.
        {"a PSIZE vertex input", "float4 main(float4 p : POSITION, float s : PSIZE) : POSITION { return p * s; }",
         colour, "warning: game.json: shaders[0].vertex: shader 'shd_x' does not compile here: vertex: no vertex "
         "format can feed the input PSIZE0;"},
        {"5,000 nested parentheses", vertex,
         "float4 main() : COLOR0 { return " + std::string(5000, '(') + "1" + std::string(5000, ')') + "; }", nullptr},
        {"ordinary macros", vertex, shader_macro_cases::Fragment("#define SQUARE(x) ((x) * (x))\n", "SQUARE(c)"), nullptr},
    };
    for (const auto& c : cases) {
        // Adds the case's name to each failure below, including those whose own message shows only
        // the packer's output.
        SCOPED_TRACE(c.what);
        CScratchFolder game;
        CScratchFolder::WriteFile(game / "game.json", R"({"shaders": [{"name": "shd_x", "vertex": "v.txt",
            "fragment": "f.txt"}], "rooms": [{"name": "r0"}]})");
        CScratchFolder::WriteFile(game / "v.txt", c.vertex);
        CScratchFolder::WriteFile(game / "f.txt", c.fragment);
        const SRun run = RunPackgame({game.Path(), "-o", game / "out.win"});
        EXPECT_EQ(0, run.exitCode) << run.message;
        EXPECT_TRUE(std::filesystem::exists(game / "out.win"));
        // Valid texts end here. Without a warning there is nothing for --warnings-as-errors to
        // refuse, so the second run would prove nothing.
        if (c.warning == nullptr) {
            EXPECT_EQ(run.message.find("warning"), std::string::npos) << run.message;
            continue;
        }
        EXPECT_NE(run.message.find(c.warning), std::string::npos) << run.message;
        // Packs the same folder again under another output name. The first run has already written
        // out.win, so checking that name could not show whether this run left a file.
        const SRun strict = RunPackgame({game.Path(), "-o", game / "strict.win", "--warnings-as-errors"});
        EXPECT_EQ(1, strict.exitCode) << strict.message;
        EXPECT_FALSE(std::filesystem::exists(game / "strict.win"));
    }
}

TEST(PackgameErrors, MissingGameJsonAndUnwritableOutput)
{
    CScratchFolder game;
    // The folder is still empty, so this run fails on the missing game. Writing the file below
    // leaves the output path as the one fault of the second run.
    SRun run = RunPackgame({game.Path(), "-o", game / "out.win"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.message.find("no game.json in this folder")) << run.message;

    CScratchFolder::WriteFile(game / "game.json", R"({"rooms": [{"name": "r0"}]})");
    // The game is valid, but the folder for the output does not exist. The packer does not create
    // it and reports a write error.
    run = RunPackgame({game.Path(), "-o", game / "no/such/folder/out.win"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.message.find("cannot write")) << run.message;
}

TEST(PackgameErrors, FailedPackKeepsTheOldFile)
{
    CScratchFolder game;
    // The instance names an object that the game does not define, so the JSON reads well and the
    // pack fails when the reference is resolved.
    CScratchFolder::WriteFile(game / "game.json", R"({"rooms": [{"name": "r0", "instances": [{"object": "o"}]}]})");
    CScratchFolder::WriteFile(game / "out.win", "old contents");
    const SRun run = RunPackgame({game.Path(), "-o", game / "out.win"});
    EXPECT_EQ(1, run.exitCode);
    // Comparing the bytes shows more than that the file exists: a pack that emptied it or wrote
    // part of it before finding the error would fail here.
    const std::vector<uint8_t> kept = ReadBytes(game / "out.win");
    EXPECT_EQ("old contents", std::string(kept.begin(), kept.end()));
}

}  // namespace
