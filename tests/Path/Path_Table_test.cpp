// The path table: indexes, names and the copies scripts make, and the "PATH" chunk reader over a
// packed fixture and over damaged chunks.
#include "TestPaths.h"
#include "Path/Path_Main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"
#include "Runner/ImageBuilder.h"
#include "Runner/LoaderTestSupport.h"
#include "Runner/Runner_ImageReader.h"
#include "Support/SupportTestFolder.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"
#include "packgame/Pack_Game.h"

namespace {

// Exercises one shared, global path table from three sides: direct calls, a "PATH" chunk inside an
// image, and a table in stream form. The fixture initialises the table before each test and frees
// it afterwards, so numbering starts again at 0. PathImage builds a small image from PathDesc
// values and LoadPaths hands its chunk straight to the reader, while PathLoaderTest goes through
// the whole load. WriteRecord and TableStream build the stream form. Damaged input is run against
// a table that already holds one path, which has to survive the refusal.
class PathTableTest : public ::testing::Test {
protected:
    void SetUp() override { Path_Init(); }
    void TearDown() override { Path_FreeAll(); }
};

struct PathDesc {
    std::string name;
    uint32_t kind = 0;
    uint32_t closed = 1;
    uint32_t precision = 4;
    std::vector<PathPoint> points;
};

// A "PATH" chunk of the given entries (nullptr: an empty index); `damage` may change the bytes
// after the chunk is written, given the offsets of the entries.
std::vector<uint8_t> PathImage(const std::vector<const PathDesc*>& paths,
                               void (*damage)(ImageBuilder&, const std::vector<uint32_t>&) = nullptr)
{
    // The chunk holds a count, one 4-byte offset per index, then the entries. An entry is five
    // words (name, kind, closed, precision, point count) followed by 12 bytes per point, which
    // puts the point count at entry + 16. The damage callbacks rely on this layout.
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Chunk("OPTN", std::vector<uint8_t>(16, 0));
    b.Begin("PATH");
    b.U32(static_cast<uint32_t>(paths.size()));
    const uint32_t list = b.Here();
    // The offset slots are reserved as zeros and patched as entries are written, so an index
    // passed as nullptr keeps offset 0.
    b.Zeros(4 * paths.size());
    std::vector<uint32_t> entries;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == nullptr) {
            // The 0 keeps this list in step with the indexes, so entries[i] belongs to paths[i]
            // even after a gap.
            entries.push_back(0);
            continue;
        }
        const PathDesc& p = *paths[i];
        entries.push_back(b.Here());
        // Patched before the name is written, while Here() is still the start of the entry.
        b.Patch32(list + 4 * static_cast<uint32_t>(i), b.Here());
        b.Str(p.name);
        b.U32(p.kind);
        b.U32(p.closed);
        b.U32(p.precision);
        b.U32(static_cast<uint32_t>(p.points.size()));
        for (const PathPoint& point : p.points) {
            b.Bytes(&point.x, 4);
            b.Bytes(&point.y, 4);
            b.Bytes(&point.speed, 4);
        }
    }
    b.End();
    b.Strings();
    if (damage != nullptr)
        damage(b, entries);
    // Damage has been applied by now, because it patches words through the builder and not in the
    // finished bytes.
    return b.Finish();
}

// From (0, 0) to (30, 40) is a 3-4-5 triangle times ten, so the open path is 50 long. The curve
// stores 7 as its closed word to show that the flag is not compared with 1.
const PathDesc kLine = {"pth_line", 0, 0, 4, {{0, 0, 100}, {30, 40, 50}}};
const PathDesc kCurve = {"pth_curve", 1, 7, 3, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}};

// Loads the "PATH" chunk of an image directly; the printed lines land in *output.
bool LoadPaths(const std::vector<uint8_t>& bytes, std::string* output)
{
    HeapImage image(bytes);
    CImageReader reader(image.Data(), image.Size());
    const size_t payload = PayloadOf(bytes, "PATH");
    uint32_t size = 0;
    // The chunk's size word sits in the four bytes before its payload. The chunk must therefore be
    // present, since payload - 4 is used without a check.
    std::memcpy(&size, &bytes[payload - 4], 4);
    testing::internal::CaptureStdout();
    const bool loaded = Path_LoadChunk(reader, image.Data() + payload, size);
    *output = testing::internal::GetCapturedStdout();
    return loaded;
}

}  // namespace

TEST_F(PathTableTest, AddDeleteDuplicateAndNames)
{
    EXPECT_EQ(0, Path_Count());
    EXPECT_EQ(0, Path_Add());
    EXPECT_EQ(1, Path_Add());
    EXPECT_EQ(2, Path_Add());
    EXPECT_EQ(3, Path_Add());
    EXPECT_STREQ("__newpath3", Path_GetName(3));
    EXPECT_EQ(3, Path_Find("__newpath3"));
    // Names are matched by case, so the upper-case spelling finds nothing.
    EXPECT_EQ(-1, Path_Find("__NEWPATH3"));
    EXPECT_EQ(-1, Path_Find(nullptr));

    Path_Get(1)->AddPoint(5, 6, 70);
    // The copy goes to a new index at the end and is named after that index, not after its source.
    // The point added above shows that the contents came along, and the pointer comparison below
    // shows that the two are separate objects.
    const int32_t copy = Path_Duplicate(1);
    EXPECT_EQ(4, copy);
    EXPECT_STREQ("__newpath4", Path_GetName(copy));
    EXPECT_EQ(5.0f, Path_Get(copy)->GetPoint(0).x);
    EXPECT_NE(Path_Get(1), Path_Get(copy));

    EXPECT_TRUE(Path_Delete(1));
    EXPECT_FALSE(Path_Delete(1));
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(nullptr, Path_Get(1));
    EXPECT_STREQ("<undefined>", Path_GetName(1));
    EXPECT_EQ(5, Path_Count());  // indexes never move
    EXPECT_EQ(2, Path_Find("__newpath2"));
    EXPECT_EQ(-1, Path_Find("__newpath1"));
    EXPECT_EQ(-1, Path_Duplicate(1));

    // Five indexes exist by now, so -1 and 5 are the nearest values outside the range 0 to 4.
    for (const int32_t bad : {-1, 5, 1000}) {
        EXPECT_FALSE(Path_Exists(bad));
        EXPECT_EQ(nullptr, Path_Get(bad));
        EXPECT_STREQ("<undefined>", Path_GetName(bad));
        EXPECT_FALSE(Path_Delete(bad));
        EXPECT_EQ(-1, Path_Duplicate(bad));
    }
}

TEST_F(PathTableTest, AssignCopiesIntoPresentAndEmptySlotsAndRefusesItself)
{
    Path_Add();
    Path_Add();
    Path_Add();
    Path_Get(0)->AddPoint(1, 2, 100);
    Path_Get(0)->AddPoint(4, 6, 100);
    // Deleting leaves index 2 in range but empty, which is a valid target for the assignment
    // below, while index 3 is past the end and is refused.
    ASSERT_TRUE(Path_Delete(2));

    EXPECT_TRUE(Path_Assign(1, 0));
    EXPECT_EQ(2, Path_Get(1)->GetNumber());
    EXPECT_TRUE(Path_Assign(2, 0));  // the empty slot gets a path first
    ASSERT_TRUE(Path_Exists(2));
    // The points (1, 2) and (4, 6) are 5 apart, and closing the path adds the same 5 for the way
    // back.
    EXPECT_FLOAT_EQ(10.0f, Path_Get(2)->GetLength());  // a new path is closed

    EXPECT_FALSE(Path_Assign(3, 0));   // target out of range
    EXPECT_FALSE(Path_Assign(1, 7));   // no source
    EXPECT_FALSE(Path_Assign(-1, 0));  // target out of range

    // The options are global, so the old value is put back at the end of the test. With showErrors
    // at 0 the message can still be read through Error_GetLastShown, and the error must not start
    // a quit.
    const uint8_t showErrors = g_Options.showErrors;
    g_Options.showErrors = 0;
    Error_ResetState();
    EXPECT_FALSE(Path_Assign(0, 0));
    EXPECT_NE(std::string(Error_GetLastShown()).find("ERROR: Can not assign a path to itself!"), std::string::npos);
    EXPECT_FALSE(Error_IsQuitting());
    EXPECT_EQ(2, Path_Get(0)->GetNumber());
    Error_ResetState();
    g_Options.showErrors = showErrors;
}

TEST_F(PathTableTest, ChunkEntriesBecomePathsAndZeroOffsetsStayEmpty)
{
    std::string output;
    ASSERT_TRUE(LoadPaths(PathImage({&kLine, nullptr, &kCurve}), &output)) << output;
    ASSERT_EQ(3, Path_Count());
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(0, Path_Find("pth_line"));
    EXPECT_EQ(2, Path_Find("pth_curve"));

    const CPathData* line = Path_Get(0);
    EXPECT_EQ(PATH_KIND_STRAIGHT, line->GetKind());
    EXPECT_FALSE(line->GetClosed());
    EXPECT_FLOAT_EQ(50.0f, line->GetLength());
    EXPECT_EQ(50.0f, line->GetPoint(1).speed);

    const CPathData* curve = Path_Get(2);
    EXPECT_EQ(PATH_KIND_SMOOTH, curve->GetKind());
    EXPECT_TRUE(curve->GetClosed());  // any non-zero word
    EXPECT_EQ(3, curve->GetPrecision());
    EXPECT_EQ(3, curve->GetNumber());
    // A smooth path is walked along computed points, which must outnumber the three that were
    // stored.
    EXPECT_GT(curve->ComputedPoints().size(), 3u);
}

TEST_F(PathTableTest, DamagedChunksAreRefusedAndLeaveTheTable)
{
    using Damage = void (*)(ImageBuilder&, const std::vector<uint32_t>&);
    struct Case {
        const char* what;
        Damage damage;
        const char* printed;
    };
    // With two paths the first entry follows the count and two offset slots, so e[0] - 12 is the
    // count and e[0] - 4 is the slot of entry 1. The point count 0x40000000 times 12 bytes is
    // exactly 3 x 2^32, which would wrap to 0 in 32 bits, so the size check has to hold up against
    // that.
    const Case cases[] = {
        {"count beyond the chunk", [](ImageBuilder& b, const std::vector<uint32_t>& e) { b.Patch32(e[0] - 12, 1000); },
         "path list"},
        {"entry offset outside the chunk",
         [](ImageBuilder& b, const std::vector<uint32_t>& e) { b.Patch32(e[0] - 4, b.Here() + 64); },
         "entry 1: path entry"},
        {"point count beyond the chunk",
         [](ImageBuilder& b, const std::vector<uint32_t>& e) { b.Patch32(e[1] + 16, 0x40000000); },
         "entry 1: path points"},
        {"name outside the file", [](ImageBuilder& b, const std::vector<uint32_t>& e) { b.Patch32(e[0], 0xFFFFFF00u); },
         "entry 0: path name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Path_FreeAll();
        Path_Add();
        std::string output;
        EXPECT_FALSE(LoadPaths(PathImage({&kLine, &kCurve}, c.damage), &output));
        EXPECT_NE(output.find("PATH"), std::string::npos) << output;
        EXPECT_NE(output.find(c.printed), std::string::npos) << output;
        // One path named after index 0 is what was there before the load. Entry 0 is intact in
        // some of the cases, so nothing read from a chunk may reach the table before the whole
        // chunk is accepted.
        EXPECT_EQ(1, Path_Count());
        EXPECT_STREQ("__newpath0", Path_GetName(0));
    }
}

// The main pass hands the "PATH" chunk to the path reader.
class PathLoaderTest : public LoaderTest {
protected:
    void TearDown() override
    {
        // The paths loaded by the main pass sit in the global table and would otherwise still be
        // there for the next test.
        LoaderTest::TearDown();
        Path_FreeAll();
    }
};

TEST_F(PathLoaderTest, MainPassReadsPathsAndADamagedPathChunkFailsTheLoad)
{
    EXPECT_TRUE(Load(PathImage({&kLine, &kCurve}))) << m_output;
    EXPECT_EQ(2, Path_Count());
    EXPECT_EQ(1, Path_Find("pth_curve"));

    // With one path, e[0] + 16 is again its point count. A thousand points would need 12000 bytes,
    // where the entry holds two points in 24.
    const std::vector<uint8_t> damaged =
        PathImage({&kLine}, [](ImageBuilder& b, const std::vector<uint32_t>& e) { b.Patch32(e[0] + 16, 1000); });
    EXPECT_FALSE(Load(damaged));
    EXPECT_TRUE(Printed("path points")) << m_output;
}

TEST_F(PathTableTest, PackedFixturePathsLoad)
{
    CScratchFolder out;
    const std::string file = out / "data.win";
    const std::string fixture = std::string(TestPath_Fixtures()) + "/full";
    const char* argv[] = {"packgame", fixture.c_str(), "-o", file.c_str(), "--source"};
    std::FILE* err = std::tmpfile();
    ASSERT_NE(nullptr, err);
    ASSERT_EQ(0, packgame::Pack_Main(5, argv, err));
    std::fclose(err);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep this a variable; without them the line
    // would declare a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // LoadPaths reads the size at payload - 4, which would wrap round for an offset of 0.
    ASSERT_NE(0u, PayloadOf(bytes, "PATH"));

    std::string output;
    ASSERT_TRUE(LoadPaths(bytes, &output)) << output;
    ASSERT_EQ(2, Path_Count());
    // A missing name gives -1, and Path_Get(-1) gives nullptr, so the assertion below also covers
    // a failed lookup.
    const CPathData* square = Path_Get(Path_Find("pth_square"));
    ASSERT_NE(nullptr, square);
    EXPECT_EQ(PATH_KIND_SMOOTH, square->GetKind());
    EXPECT_FALSE(square->GetClosed());
    EXPECT_EQ(6, square->GetPrecision());
    ASSERT_EQ(3, square->GetNumber());
    EXPECT_EQ(100.0f, square->GetPoint(0).speed);  // the default speed
    EXPECT_EQ(50.0f, square->GetPoint(1).speed);
    EXPECT_EQ(64.0f, square->GetPoint(2).y);
    EXPECT_EQ(64.0f, square->GetPosition(1.0).x);

    const CPathData* empty = Path_Get(Path_Find("pth_empty"));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->GetNumber());
    EXPECT_TRUE(empty->GetClosed());
    EXPECT_EQ(4, empty->GetPrecision());
    EXPECT_EQ(PATH_KIND_STRAIGHT, empty->GetKind());
}

namespace {

// A path record of two points in the stream form.
void WriteRecord(CStream* stream, int32_t tag = PATH_RECORD_TAG)
{
    stream->WriteInteger(tag);
    stream->WriteInteger(PATH_KIND_STRAIGHT);
    stream->WriteBoolean(false);
    stream->WriteInteger(4);
    stream->WriteInteger(2);
    // Two points as x, y, speed: (0, 0) at 100 and (3, 4) at 50, which makes the open path 5 long.
    for (const double v : {0.0, 0.0, 100.0, 3.0, 4.0, 50.0})
        stream->WriteReal(v);
}

// A table of three indexes, the middle one empty, in the plain or compressed form.
std::unique_ptr<CStream> TableStream(int32_t tag, int32_t recordTag = PATH_RECORD_TAG)
{
    auto stream = std::make_unique<CStream>();
    stream->WriteInteger(tag);
    stream->WriteInteger(3);
    // The cast gives all three list elements one type; a bare nullptr beside string literals would
    // not compile here. An empty index is written as a single false and nothing else.
    for (const char* name : {"pth_a", static_cast<const char*>(nullptr), "pth_c"}) {
        stream->WriteBoolean(name != nullptr);
        if (name == nullptr)
            continue;
        stream->WriteString(name);
        // Under tag 800 each record is compressed on its own, after its plain flag and name. Other
        // tags get the record inline.
        if (tag == 800) {
            CStream record;
            WriteRecord(&record, recordTag);
            // Cuts the record at the write position, so that only what was written gets
            // compressed.
            record.TrimToPosition();
            ZCompressStream(stream.get(), &record);
        } else {
            WriteRecord(stream.get(), recordTag);
        }
    }
    stream->TrimToPosition();
    // Back to the start, because the restore reads from the current position and expects the table
    // tag first.
    stream->SetPosition(0);
    return stream;
}

}  // namespace

TEST_F(PathTableTest, RestoreAllReadsPlainAndCompressedTablesAndRefusesDamagedOnes)
{
    for (const int32_t tag : {420, 800}) {
        SCOPED_TRACE(tag);
        Path_FreeAll();
        ASSERT_TRUE(Path_RestoreAll(TableStream(tag).get()));
        ASSERT_EQ(3, Path_Count());
        EXPECT_FALSE(Path_Exists(1));
        EXPECT_EQ(2, Path_Find("pth_c"));
        EXPECT_FLOAT_EQ(5.0f, Path_Get(0)->GetLength());
        EXPECT_EQ(50.0f, Path_Get(2)->GetPoint(1).speed);
    }
    struct Case {
        const char* what;
        std::unique_ptr<CStream> stream;
    };
    // TableStream writes the plain form for 421, so only the table tag differs there. The 531
    // cases have a valid table around a bad record, and the compressed one is noticed only after
    // the record is unpacked.
    Case cases[] = {
        {"another table tag", TableStream(421)},
        {"another record tag", TableStream(420, 531)},
        {"another record tag, compressed", TableStream(800, 531)},
        {"no stream", nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Path_FreeAll();
        Path_Add();
        EXPECT_FALSE(Path_RestoreAll(c.stream.get()));
        EXPECT_EQ(1, Path_Count());
        EXPECT_STREQ("__newpath0", Path_GetName(0));
    }
    auto huge = std::make_unique<CStream>();
    huge->WriteInteger(420);
    // The count promises 2147483647 entries and the stream has none, so the restore has to give up
    // and return false.
    huge->WriteInteger(0x7FFFFFFF);
    huge->SetPosition(0);
    EXPECT_FALSE(Path_RestoreAll(huge.get()));
}
