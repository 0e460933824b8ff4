// packgame and compiled games: scripts and events given by code id go into the file as those ids
// with empty code chunks and load bound by id; a game mixing ids with source, a bad id or a
// compiled game that waits for a debugger is refused with a message naming the place. Fonts
// render at a given dpi, and a bold font file is not thickened a second time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Runner/LoaderTestSupport.h"
#include "Script/Script_Main.h"
#include "Support/SupportTestFolder.h"
#include "packgame/Pack_FontRaster.h"
#include "packgame/Pack_Game.h"

namespace {

using namespace packgame;

// Ends in a slash because file names are appended directly. The font tests read DejaVu files from
// here, so these must be installed.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// A game of two scripts, an object with three events and a room with creation codes, all given by
// code id.
const char* kCompiledGame = R"({"name": "g",
  "scripts": [{"name": "scr_a", "code_id": 1}, {"name": "scr_b", "code_id": 0}],
  "objects": [{"name": "obj_a", "events": {"create": {"code_id": 2}, "alarm:3": {"code_id": 4},
                                          "collision:obj_a": {"code_id": 3}}}],
  "rooms": [{"name": "rm", "creation_code": {"code_id": 1},
             "instances": [{"object": "obj_a", "x": 1, "y": 2, "creation_code": {"code_id": 0}},
                           {"object": "obj_a", "x": 3, "y": 4}]}]})";

// Each test writes a game.json, packs it in its own scratch folder and, where the result matters,
// loads the packed bytes through LoaderTest.
class PackCodeIdsTest : public LoaderTest {
protected:
    // Objects and scripts go before the base class clears its part. The compiled table is global,
    // so it is taken away at the end; otherwise the code of a later test could bind to this one's
    // entries.
    void TearDown() override
    {
        Object_FreeAll();
        Script_FreeAll();
        LoaderTest::TearDown();
        Code_SetCompiledTable(nullptr, 0);
    }

    // Writes json over the previous game.json and packs it to data.win in the same folder. False
    // means the game was refused, with the reason in error.
    bool Pack(const std::string& json, std::string& error)
    {
        CScratchFolder::WriteFile(m_folder / "game.json", json);
        SPackRequest request;
        request.gameDir = m_folder.Path();
        request.outFile = m_folder / "data.win";
        return Pack_Game(request, error);
    }

    CScratchFolder m_folder;
};

TEST_F(PackCodeIdsTest, CodeIdsGoIntoTheFileAndLoadBoundById)
{
    // An earlier debug-information file must not stay beside a file without code.
    CScratchFolder::WriteFile(m_folder / "data.zkdebug", "stale");
    std::string error;
    ASSERT_TRUE(Pack(kCompiledGame, error)) << error;
    const std::vector<uint8_t> bytes = ReadFileBytes(m_folder / "data.win");
    // The three code chunks are written but hold nothing, as the game brings ids and no bytecode.
    for (const char* id : {"CODE", "VARI", "FUNC"})
        EXPECT_EQ(ChunkSizeOf(bytes, id), 0) << id;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "data.zkdebug"));

    // The position in the table is the code id. The table is static because it stays registered
    // until TearDown, after the locals of this body are gone. Its null pointers do no harm here:
    // the code is bound but not run.
    static const CompiledCodeEntry kTable[] = {{"s0", nullptr, nullptr},
                                               {"s1", nullptr, nullptr},
                                               {"create", nullptr, nullptr},
                                               {"collision", nullptr, nullptr},
                                               {"alarm", nullptr, nullptr}};
    // Set before loading, as the loader binds the ids to these entries.
    Code_SetCompiledTable(kTable, 5);
    ASSERT_TRUE(Load(bytes)) << m_output;
    ASSERT_EQ(Script_Count(), 2);
    // The ids run against the order of the scripts, 1 and then 0, so a loader that numbered them
    // by position would fail.
    EXPECT_EQ(Script_GetScript(0)->codeId, 1);
    EXPECT_EQ(Script_GetScript(1)->codeId, 0);
    const CObjectType* object = Object_FindByIndex(0);
    ASSERT_NE(object, nullptr);
    struct SEventCase {
        int32_t type, subtype, codeId;
    };
    // Event type, subtype and expected id: create is 0:0 with id 2, alarm 3 is 2:3 with id 4, and
    // the collision with obj_a is 4:0 with id 3, its subtype being the index of the other object.
    for (const SEventCase& c : {SEventCase{0, 0, 2}, SEventCase{2, 3, 4}, SEventCase{4, 0, 3}}) {
        const CEvent* event = object->FindEvent(c.type, c.subtype);
        ASSERT_TRUE(event != nullptr && event->code != nullptr) << c.type << ":" << c.subtype;
        EXPECT_EQ(event->code->codeId, c.codeId);
        // The name comes from the table entry that the id selects, which shows that the binding
        // took place and not only that the number was stored.
        EXPECT_STREQ(event->code->name, kTable[c.codeId].name);
    }

    const CGameRoom* room = Room_Get(0);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(Code_GetCode(room->creationCode), nullptr);
    // creationCode is a handle for Code_GetCode and not the code id itself, so the id is read from
    // the code it leads to.
    EXPECT_EQ(Code_GetCode(room->creationCode)->codeId, 1);
    const std::vector<RoomEntryInstance>& placed = room->Entry()->instances;
    ASSERT_EQ(placed.size(), 2u);
    ASSERT_NE(Code_GetCode(placed[0].creationCode), nullptr);
    // Id 0 is a valid code id and must not be read as "no code"; the second instance, which has
    // none, holds -1.
    EXPECT_EQ(Code_GetCode(placed[0].creationCode)->codeId, 0);
    EXPECT_EQ(placed[1].creationCode, -1);
}

TEST_F(PackCodeIdsTest, MixingCodeIdsWithSourceIsRefused)
{
    struct SMixCase {
        const char* json;
        // The piece with source is blamed wherever it stands: in the second case the script with
        // source comes before the event with an id, and the message still names scripts[0].
        const char* place;  // the piece of the other form the message names
    };
    const SMixCase cases[] = {
        {R"({"scripts": [{"name": "a", "code_id": 0}, {"name": "b", "source": "return 1;"}], "rooms": [{"name": "r"}]})",
         "scripts[1]"},
        {R"({"scripts": [{"name": "a", "source": "return 1;"}],
             "objects": [{"name": "o", "events": {"step": {"code_id": 0}}}], "rooms": [{"name": "r"}]})",
         "scripts[0]"},
        {R"({"objects": [{"name": "o", "events": {"create": {"code_id": 0}, "step": "x = 1;"}}],
             "rooms": [{"name": "r"}]})",
         "objects[0].events.step"},
        {R"({"objects": [{"name": "o", "events": {"create": {"code_id": 0}, "draw": {"file": "d.txt"}}}],
             "rooms": [{"name": "r"}]})",
         "objects[0].events.draw"},
        {R"({"scripts": [{"name": "a", "code_id": 0}],
             "timelines": [{"name": "t", "moments": [{"step": 1, "source": "x = 1;"}]}], "rooms": [{"name": "r"}]})",
         "timelines[0].moments[0]"},
        {R"({"scripts": [{"name": "a", "code_id": 0}], "rooms": [{"name": "r", "creation_code": "x = 1;"}]})",
         "rooms[0].creation_code"},
        {R"({"scripts": [{"name": "a", "source": "return 1;"}],
             "rooms": [{"name": "r", "creation_code": {"code_id": 0}}]})",
         "scripts[0]"},
        {R"({"scripts": [{"name": "a", "code_id": 0}], "objects": [{"name": "o"}],
             "rooms": [{"name": "r", "instances": [{"object": "o", "creation_code": "x = 1;"}]}]})",
         "rooms[0].instances[0].creation_code"},
    };
    for (const SMixCase& c : cases) {
        SCOPED_TRACE(c.place);
        // Cleared for each case, so that a data.win found at the end can only come from this one.
        std::remove((m_folder / "data.win").c_str());
        std::string error;
        EXPECT_FALSE(Pack(c.json, error));
        EXPECT_NE(
            error.find(std::string("game.json: ") + c.place + ": source code in a game whose code is given by code id"),
            std::string::npos)
            << error;
        // A refused game must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "data.win"));
    }
    // The command line reports it and fails.
    CScratchFolder::WriteFile(m_folder / "game.json", cases[0].json);
    // The paths are kept in named strings because argv holds pointers into them until Pack_Main
    // returns.
    const std::string game = m_folder.Path();
    const std::string out = m_folder / "data.win";
    const char* argv[] = {"packgame", game.c_str(), "-o", out.c_str()};
    // Takes the error message so that it stays out of the test's output; only the exit code is
    // checked.
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(Pack_Main(4, argv, err), 1);
    std::fclose(err);
}

TEST_F(PackCodeIdsTest, BadCodeIdsAndADebuggerAreRefused)
{
    struct SBadCase {
        const char* json;
        const char* message;
    };
    // An id has to be a whole number from 0 that fits in 32 signed bits, so -1, the string "1" and
    // 2147483648, one above the largest, are refused. It also has to stand alone: a source or file
    // key beside it is an error even when the id itself is good.
    const SBadCase cases[] = {
        {R"({"scripts": [{"name": "a", "code_id": -1}], "rooms": [{"name": "r"}]})", "scripts[0].code_id"},
        {R"({"scripts": [{"name": "a", "code_id": "1"}], "rooms": [{"name": "r"}]})", "scripts[0].code_id"},
        {R"({"scripts": [{"name": "a", "code_id": 1, "source": "x"}], "rooms": [{"name": "r"}]})", "scripts[0]"},
        {R"({"objects": [{"name": "o", "events": {"create": {"code_id": 1, "file": "f"}}}], "rooms": [{"name": "r"}]})",
         "objects[0].events.create: unknown key 'file'"},
        {R"({"objects": [{"name": "o", "events": {"create": {"code_id": 2147483648}}}], "rooms": [{"name": "r"}]})",
         "objects[0].events.create.code_id"},
        {R"({"debugger": true, "scripts": [{"name": "a", "code_id": 0}], "rooms": [{"name": "r"}]})",
         "debugger: a game whose code is given by code id cannot wait for a debugger"},
    };
    for (const SBadCase& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(Pack(c.json, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The glyph of 'H' rendered from a DejaVu file.
SPackGlyph GlyphH(const char* file, int points, int dpi, bool bold)
{
    std::ifstream in(std::string(kFontFolder) + file, std::ios::binary);
    // The request only points at these bytes, so they have to outlive the call to Pack_RasterFont.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SPackFontRequest request;
    request.data = bytes.data();
    request.size = bytes.size();
    request.points = points;
    request.dpi = dpi;
    request.bold = bold;
    // First and last are the same character, so the raster holds one glyph and index 0 is the H.
    request.first = 'H';
    request.last = 'H';
    SPackFontRaster raster;
    std::string error;
    EXPECT_TRUE(Pack_RasterFont(request, raster, error)) << error;
    // A failed rendering has already been reported above; the empty glyph lets the caller go on
    // without reading past an empty list.
    return raster.glyphs.empty() ? SPackGlyph{} : raster.glyphs[0];
}

TEST(PackFontDpi, PointsScaleWithTheDpiAndABoldFileIsDrawnAsItIs)
{
    // 10 points: 10 pixels at 72 dpi, 13 at 96 (the H is the cap height, about 0.73 of that).
    const SPackGlyph at72 = GlyphH("DejaVuSans.ttf", 10, 72, false);
    const SPackGlyph at96 = GlyphH("DejaVuSans.ttf", 10, 96, false);
    EXPECT_GT(at96.shift, at72.shift);
    // The advance should grow by 96/72, a third more; 1.5 pixels are allowed for rounding.
    EXPECT_NEAR(at96.shift, at72.shift * 96.0 / 72.0, 1.5);
    // 30 points at 72 dpi and 10 points at 216 dpi are both 30 pixels, so here the advances must
    // be equal and not just close.
    EXPECT_EQ(GlyphH("DejaVuSans.ttf", 30, 72, false).shift, GlyphH("DejaVuSans.ttf", 10, 216, false).shift);

    // The same bold file is rendered with and without the bold mark. Equal width and advance show
    // that the mark adds nothing to a face that is bold already.
    const SPackGlyph boldFile = GlyphH("DejaVuSans-Bold.ttf", 16, 96, false);
    const SPackGlyph boldFileMarked = GlyphH("DejaVuSans-Bold.ttf", 16, 96, true);
    EXPECT_EQ(boldFileMarked.width, boldFile.width);
    EXPECT_EQ(boldFileMarked.shift, boldFile.shift);
    // A regular file marked bold is still thickened.
    EXPECT_GT(GlyphH("DejaVuSans.ttf", 16, 96, true).width, GlyphH("DejaVuSans.ttf", 16, 96, false).width);
}

TEST(PackFontDpi, ADpiOutsideItsRangeIsRefused)
{
    CScratchFolder folder;
    // Each value is pasted into the JSON as it stands: 0 and 1201 lie just outside the accepted
    // range, and the quoted 96 is a good number of the wrong JSON type.
    for (const char* dpi : {"0", "1201", "\"96\""}) {
        SCOPED_TRACE(dpi);
        CScratchFolder::WriteFile(folder / "game.json", std::string(R"({"fonts": [{"name": "f", "ttf": ")") +
                                                            kFontFolder + R"(DejaVuSans.ttf", "size": 8, "dpi": )" +
                                                            dpi + R"(}], "rooms": [{"name": "r"}]})");
        SPackRequest request;
        request.gameDir = folder.Path();
        request.outFile = folder / "data.win";
        std::string error;
        EXPECT_FALSE(Pack_Game(request, error));
        // The message has to name the key, so a refusal for another reason, such as an unreadable
        // font file, does not pass.
        EXPECT_NE(error.find("fonts[0].dpi"), std::string::npos) << error;
    }
}

}  // namespace
