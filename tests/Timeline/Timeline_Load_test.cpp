// The "TMLN" reader: a game packed by packgame (bytecode and source text) reads back and its
// moments compile; damaged entries are refused with a line naming the chunk and the entry,
// leaving the table as it was; moments out of order are put in step order; a moment whose code
// does not compile stops the game's preparation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Runner/ChunkBytes.h"
#include "Object/WorldTestSupport.h"
#include "Runner/LoaderTestSupport.h"
#include "Corvantix/Runner_Start.h"
#include "Support/SupportTestFolder.h"
#include "Timeline/TimelineTestSupport.h"
#include "packgame/Pack_Game.h"

namespace {

class PackedTimelinesTest : public LoaderTest {
protected:
    void TearDown() override
    {
        TimeLine_FreeAll();
        Object_FreeAll();
        Variable_CreateGlobals();
        VM_Free();
        Code_Constant_Free();
        Error_ResetState();
        LoaderTest::TearDown();
    }

    std::vector<uint8_t> Pack(const std::string& gameDir, bool sourceText)
    {
        packgame::SPackRequest request;
        request.gameDir = gameDir;
        request.outFile = m_folder.Path() + "/game.win";
        request.sourceText = sourceText;
        std::string error;
        EXPECT_TRUE(packgame::Pack_Game(request, error)) << error;
        std::ifstream in(request.outFile, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A game of two timelines whose code calls no builtins, so that it also packs to bytecode.
    std::string SmallGame()
    {
        const std::string dir = m_folder.Path() + "/small";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/game.json") << R"({"name": "small", "rooms": [{"name": "r0"}], "timelines": [
            {"name": "tl_empty", "moments": []},
            {"name": "tl_two", "moments": [{"step": 9, "source": "b = 2;"}, {"step": 2, "source": "a = 1;"}]}]})";
        return dir;
    }

    bool Prepare()
    {
        Variable_CreateGlobals();
        Code_Constant_Init();
        Error_ResetState();
        g_CurrentEvent = CurrentEventState{};
        testing::internal::CaptureStdout();
        const bool prepared = TimeLine_Prepare();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_CurrentEvent.type, 0);  // put back afterwards
        return prepared;
    }

    CScratchFolder m_folder;
};

// The fixture game's code uses builtins the runner does not have yet, so it is packed as source.
TEST_F(PackedTimelinesTest, TheFixtureTimelineReadsBackAndCompiles)
{
    ASSERT_TRUE(Load(Pack(std::string(TestPath_Fixtures()) + "/full", true))) << m_output;
    EXPECT_FALSE(Printed("Chunk TMLN is not read yet")) << m_output;
    ASSERT_EQ(TimeLine_Count(), 1);
    EXPECT_EQ(TimeLine_Find("tl_intro"), 0);
    EXPECT_STREQ(TimeLine_GetName(0), "tl_intro");
    const CTimeLine* timeline = TimeLine_Get(0);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 30}));
    EXPECT_STREQ(timeline->GetMomentEvent(0).event->source, "show_debug_message(\"start\");");
    EXPECT_STREQ(timeline->GetMomentEvent(1).event->source, "show_debug_message(\"thirty\");\n");
    EXPECT_TRUE(Prepare()) << Error_GetLastShown();
    EXPECT_TRUE(timeline->GetMomentEvent(1).event->code->compiled);

    // The game data goes: so do the timelines that point into it.
    m_image.reset();
    Runner_ClearImage();
    EXPECT_EQ(TimeLine_Count(), 0);
}

TEST_F(PackedTimelinesTest, BytecodeAndSourceTextReadTheSame)
{
    const std::string dir = SmallGame();
    for (const bool sourceText : {false, true}) {
        SCOPED_TRACE(sourceText ? "source text" : "bytecode");
        ASSERT_TRUE(Load(Pack(dir, sourceText))) << m_output;
        ASSERT_EQ(TimeLine_Count(), 2);
        EXPECT_EQ(TimeLine_Get(0)->GetMomentCount(), 0);
        EXPECT_EQ(TimeLine_Find("tl_two"), 1);
        const CTimeLine* timeline = TimeLine_Get(1);
        EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{2, 9}));
        for (int32_t i = 0; i < 2; ++i) {
            const TimeLineAction action = timeline->GetMomentEvent(i);
            ASSERT_NE(action.event, nullptr);
            EXPECT_TRUE(action.event->IsPresent());
            EXPECT_EQ(action.script, -1);
        }
        EXPECT_STREQ(timeline->GetMomentEvent(0).event->source, sourceText ? "a = 1;" : "");
        EXPECT_TRUE(Prepare()) << Error_GetLastShown();
        m_image.reset();
        Runner_ClearImage();
    }
}

// A moment naming a code id the code chunk does not hold is a damaged entry.
TEST_F(PackedTimelinesTest, AMomentBeyondTheCodeChunkIsRefused)
{
    std::vector<uint8_t> bytes = Pack(SmallGame(), false);
    const auto word = [&](size_t at) {
        uint32_t value;
        std::memcpy(&value, &bytes[at], 4);
        return static_cast<size_t>(value);
    };
    const size_t payload = PayloadOf(bytes, "TMLN");
    ASSERT_NE(payload, 0u);
    const size_t entry = word(payload + 8);  // timeline 1
    const size_t record = word(word(entry + 12) + 4);
    bytes = WithWord(bytes, record + 32, 9999);
    EXPECT_FALSE(Load(bytes));
    EXPECT_TRUE(Printed("Bad game data in chunk TMLN, entry 1: the moment at step 2 names code id 9999")) << m_output;
}

// ---------------------------------------------------------------------------------------------
// Hand-made chunks

// One TMLN image: a few padding bytes, the payload, one entry with its moments, their action
// lists and texts. Positions of the words the damage cases overwrite are kept.
struct TmlnImage : CChunkBytes {
    size_t payload = 0;
    size_t entrySlot = 0;    // the chunk's offset of entry 0
    size_t nameWord = 0;     // its name offset
    size_t momentCount = 0;  // its moment count
    size_t firstStep = 0;    // the step word of its first moment
    size_t listWord = 0;     // the action list offset of its first moment
    size_t actionCount = 0;  // that list's action count
    size_t actionSlot = 0;   // its first action record's offset
    size_t sourceWord = 0;   // the source offset in that record
};

struct MomentDesc {
    uint32_t step;
    const char* source;
};

// Timeline "tl_a" at index 1 (index 0 empty) with the moments in the order given.
TmlnImage MakeTmln(std::initializer_list<MomentDesc> moments = {{0, "a = 1;"}, {5, "b = 2;"}})
{
    TmlnImage image;
    image.Word(0);
    image.Word(0);
    const uint32_t name = image.Text("tl_a");
    image.payload = image.bytes.size();
    image.Word(2);
    image.Word(0);
    image.entrySlot = image.Word(0);
    image.Set(image.entrySlot, image.Here());
    image.nameWord = image.Word(name);
    image.momentCount = image.Word(static_cast<uint32_t>(moments.size()));
    std::vector<size_t> lists;
    size_t m = 0;
    for (const MomentDesc& moment : moments) {
        const size_t step = image.Word(moment.step);
        if (m == 0)
            image.firstStep = step;
        lists.push_back(image.Word(0));
        ++m;
    }
    m = 0;
    for (const MomentDesc& moment : moments) {
        const uint32_t source = image.Text(moment.source);
        image.Set(lists[m], image.Here());
        const size_t actionCount = image.Word(1);
        const size_t actionSlot = image.Word(0);
        image.Set(actionSlot, image.Here());
        size_t sourceWord = 0;
        for (int w = 0; w < 16; ++w) {
            const size_t at = image.Word(0);
            if (w == 15)
                sourceWord = at;
        }
        image.Set(sourceWord, source);
        if (m == 0) {
            image.listWord = lists[0];
            image.actionCount = actionCount;
            image.actionSlot = actionSlot;
            image.sourceWord = sourceWord;
        }
        ++m;
    }
    return image;
}

class TmlnChunkTest : public WorldTest {
protected:
    void SetUp() override
    {
        Runner_ClearImage();  // no bytecode: moments carry their source text
        WorldTest::SetUp();
        TimeLine_InitTable();
    }
    void TearDown() override
    {
        TimeLine_FreeAll();
        WorldTest::TearDown();
    }

    // Reads the image's chunk; the printed lines are in m_output.
    bool Read(TmlnImage& image)
    {
        testing::internal::CaptureStdout();
        const bool read = TimeLine_LoadChunk(image.bytes.data() + image.payload, image.bytes.size() - image.payload,
                                             image.bytes.data(), image.bytes.size());
        m_output = testing::internal::GetCapturedStdout();
        return read;
    }

    std::string m_output;
};

TEST_F(TmlnChunkTest, AWellFormedChunkReadsInStepOrder)
{
    TmlnImage image = MakeTmln({{10, "c = 3;"}, {0, "a = 1;"}, {5, "b = 2;"}});
    ASSERT_TRUE(Read(image)) << m_output;
    ASSERT_EQ(TimeLine_Count(), 2);
    EXPECT_FALSE(TimeLine_Exists(0));
    EXPECT_STREQ(TimeLine_GetName(1), "tl_a");
    const CTimeLine* timeline = TimeLine_Get(1);
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 5, 10}));
    // Each step keeps its own code.
    EXPECT_STREQ(timeline->GetMomentEvent(0).event->source, "a = 1;");
    EXPECT_STREQ(timeline->GetMomentEvent(2).event->source, "c = 3;");
}

TEST_F(TmlnChunkTest, AMomentWithoutActionIsKeptAsSuch)
{
    for (const bool noList : {true, false}) {
        TmlnImage image = MakeTmln();
        if (noList)
            image.Set(image.listWord, 0);
        else
            image.Set(image.actionCount, 0);
        ASSERT_TRUE(Read(image)) << m_output;
        const CTimeLine* timeline = TimeLine_Get(1);
        ASSERT_EQ(timeline->GetMomentCount(), 2);
        EXPECT_TRUE(timeline->GetMomentEvent(0).IsEmpty());
        EXPECT_NE(timeline->GetMomentEvent(1).event, nullptr);
    }
}

TEST_F(TmlnChunkTest, ADamagedEntryIsRefusedAndTheTableKept)
{
    struct DamageCase {
        const char* what;
        size_t TmlnImage::*word;  // nullptr: the chunk's own count
        uint32_t value;           // 0xEEEEEEEE: just past the image
        const char* reason;
    };
    constexpr uint32_t kPastEnd = 0xEEEEEEEEu;
    const DamageCase cases[] = {
        {"entry outside the image", &TmlnImage::entrySlot, 0xFFFFFF00u, "timeline entry"},
        {"name outside the image", &TmlnImage::nameWord, kPastEnd, "timeline name"},
        {"moment count beyond the image", &TmlnImage::momentCount, 0x10000000u, "moment list"},
        {"negative moment count", &TmlnImage::momentCount, 0xFFFFFFFFu, "moment list"},
        {"negative step", &TmlnImage::firstStep, 0x80000000u, "has step 2147483648"},
        {"two moments at one step", &TmlnImage::firstStep, 5, "two moments at step 5"},
        {"action list outside the image", &TmlnImage::listWord, kPastEnd, "moment action list"},
        {"action record outside the image", &TmlnImage::actionSlot, kPastEnd, "moment action record"},
        {"source text outside the image", &TmlnImage::sourceWord, kPastEnd, "moment code"},
        {"timeline count beyond the chunk", nullptr, 0x10000000u, "timeline list"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        TimeLine_InitTable();
        TimeLine_Add();  // what must survive the refusal
        TmlnImage image = MakeTmln();
        const uint32_t value = c.value == kPastEnd ? static_cast<uint32_t>(image.bytes.size()) : c.value;
        image.Set(c.word != nullptr ? image.*c.word : image.payload, value);
        EXPECT_FALSE(Read(image));
        const std::string where =
            c.word != nullptr ? "Bad game data in chunk TMLN, entry 1: " : "Bad game data in chunk TMLN";
        EXPECT_NE(m_output.find(where), std::string::npos) << m_output;
        EXPECT_NE(m_output.find(c.reason), std::string::npos) << m_output;
        EXPECT_EQ(TimeLine_Count(), 1);
        EXPECT_STREQ(TimeLine_GetName(0), "__newtimeline0");
    }
}

TEST_F(TmlnChunkTest, AMomentThatDoesNotCompileStopsThePreparation)
{
    TmlnImage image = MakeTmln({{0, "a = 1;"}, {7, "x = ;"}});
    ASSERT_TRUE(Read(image)) << m_output;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TimeLine_Prepare());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string(Error_GetLastShown()).find("COMPILATION ERROR in code action\n"), std::string::npos)
        << Error_GetLastShown();

    // The start sequence's preparation stops there with its own text.
    TimeLine_InitTable();
    ASSERT_TRUE(Read(image)) << m_output;
    Error_ResetState();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareGame());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("Failed to compile the actions in the time lines."), std::string::npos) << err;
    EXPECT_NE(out.find("TimeLine_Prepare() \n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Object_Prepare() \n"), std::string::npos) << out;
}

}  // namespace
