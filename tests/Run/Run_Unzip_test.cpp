// Archive extraction: archives are built here with libzip, extracted below a folder of the save
// area, and the files, the name slots and the messages are checked; hostile entry names and
// oversized entries are refused.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LoadSave/LoadSaveTestAreas.h"
#include "Run/Run_Commands.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// Writes an archive holding the entries in order; a name ending in "/" is a folder entry.
void MakeArchive(const std::string& path, const Entries& entries)
{
    // ZIP_TRUNCATE empties an archive already at the path, so a test can call this repeatedly with
    // the same name and start afresh each time.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const auto& [name, bytes] : entries) {
        // The bytes of a folder entry are ignored, as zip_dir_add takes a name alone.
        if (!name.empty() && name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
            continue;
        }
        // With 0 as the last argument libzip neither copies nor frees the bytes. It reads them
        // when the archive is closed, so they must outlive zip_close; binding to the caller's
        // entries by reference ensures that, where a loop copy would dangle.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_NE(source, nullptr) << name;
        // On success the archive takes over the source, so it is not freed here.
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name << zip_strerror(archive);
    }
    // libzip writes the file only at this call, so the archive cannot be extracted before it
    // succeeds.
    ASSERT_EQ(zip_close(archive), 0);
}

// The two extraction limits are process-wide. They are read when the fixture is constructed,
// before a test body can lower them, and put back in TearDown, which gtest also runs after a
// failed ASSERT. This keeps the check of the default total limit independent of test order.
class RunUnzipTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Run_SetUnzipEntryLimit(m_savedLimit);
        Run_SetUnzipTotalLimit(m_savedTotal);
    }

    // Extracts with the output captured into m_output.
    int32_t Unzip(const std::string& archive, int32_t slotCount = 0, int32_t slotSize = 0, char* slots = nullptr)
    {
        // gtest allows one stdout capture at a time, so it is closed again before returning. Each
        // call replaces m_output, so messages must be checked before the next extraction.
        testing::internal::CaptureStdout();
        const int32_t count = Run_Unzip(archive.c_str(), Out().c_str(), slotCount, slotSize, slots);
        m_output = testing::internal::GetCapturedStdout();
        return count;
    }

    std::string Out() const { return m_areas.Save() + "/out"; }
    std::string Archive() const { return m_archives / "pack.zip"; }

    // Every plain file under the save folder, relative to it.
    std::set<std::string> SavedFiles() const
    {
        // A set makes the comparison independent of directory order. Folders are left out, so an
        // empty folder goes unnoticed, and a walk that fails ends with what it has gathered
        // instead of throwing.
        std::set<std::string> out;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_areas.Save(), error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file())
                out.insert(std::filesystem::relative(it->path(), m_areas.Save()).string());
        }
        return out;
    }

    CLoadSaveTestAreas m_areas;
    CScratchFolder m_archives;  // outside the save folder
    std::string m_output;
    size_t m_savedLimit = Run_UnzipEntryLimit();
    size_t m_savedTotal = Run_UnzipTotalLimit();
};

// The answer counts entries, not files: the folder and the empty entry raise it to 5 although
// three files are written. A slot receives the output path cut to the slot size less one, always
// terminated, so "/sub/" and "/sub/b.txt" both end as "/su".
TEST_F(RunUnzipTest, WritesEveryNonEmptyEntryAndFillsTheSlotsItHas)
{
    // A long run of one byte shrinks well, so this entry is stored compressed and its content has
    // to be inflated.
    const std::string deflated(5000, 'z');
    MakeArchive(
        Archive(),
        {{"a.txt", "alpha"}, {"sub/", ""}, {"sub/b.txt", "beta"}, {"empty.txt", ""}, {"sub/deep/c.bin", deflated}});
    const std::string out = Out();
    const int32_t slotSize = static_cast<int32_t>(out.size()) + 4;  // room for "/a." and the terminator
    const int32_t slotCount = 3;
    // The 16 extra bytes are a guard: a write for the fourth or fifth entry would change their
    // '#'.
    std::vector<char> slots(static_cast<size_t>(slotCount * slotSize) + 16, '#');
    EXPECT_EQ(Unzip(Archive(), slotCount, slotSize, slots.data()), 5) << m_output;

    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"out/a.txt", "out/sub/b.txt", "out/sub/deep/c.bin"}));
    EXPECT_EQ(CLoadSaveTestAreas::Get(out + "/a.txt"), "alpha");
    EXPECT_EQ(CLoadSaveTestAreas::Get(out + "/sub/b.txt"), "beta");
    EXPECT_EQ(CLoadSaveTestAreas::Get(out + "/sub/deep/c.bin"), deflated);
    // The string ends at the first null, so a slot without its terminator would run into the next
    // one and fail the comparison.
    const auto slot = [&](int32_t i) { return std::string(slots.data() + i * slotSize); };
    EXPECT_EQ(slot(0), out + "/a.");
    EXPECT_EQ(slot(1), out + "/su");
    EXPECT_EQ(slot(2), out + "/su");
    // Entries past the slot count write no slot.
    EXPECT_TRUE(std::all_of(slots.begin() + slotCount * slotSize, slots.end(), [](char c) { return c == '#'; }));
}

// A slot size of 0 or less, or a null slot buffer, turns off the reporting of names but not the
// extraction, which still answers 1. The later rounds also extract over the file left by the
// first.
TEST_F(RunUnzipTest, SlotsBelowOneByteAreLeftAlone)
{
    MakeArchive(Archive(), {{"a.txt", "alpha"}});
    for (const int32_t slotSize : {0, -8}) {
        std::vector<char> slots(32, '#');
        EXPECT_EQ(Unzip(Archive(), 4, slotSize, slots.data()), 1) << slotSize;
        EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), [](char c) { return c == '#'; })) << slotSize;
    }
    EXPECT_EQ(Unzip(Archive(), 4, 16, nullptr), 1);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Out() + "/a.txt"), "alpha");
}

TEST_F(RunUnzipTest, EntryNamesLeadingOutOfTheFolderAreNotWritten)
{
    // Seen from out/, "sub/../../up2.txt" goes down one folder and up two, landing in the save
    // folder itself, where SavedFiles would show it. Backslashes and a drive prefix must be
    // refused as well, on whichever platform the test runs.
    const std::vector<std::string> hostile = {
        "../up.txt",    "/rooted.txt", "sub/../../up2.txt", "..\\back.txt", "sub\\..\\..\\back2.txt",
        "C:/drive.txt", ".."};
    Entries entries;
    for (const std::string& name : hostile)
        entries.emplace_back(name, "x");
    // Two dots inside a name are harmless; only a whole ".." component climbs, so a plain search
    // for ".." would wrongly refuse this entry.
    entries.emplace_back("fine..name.txt", "ok");
    MakeArchive(Archive(), entries);
    const int32_t count = static_cast<int32_t>(entries.size());
    const int32_t slotSize = 512;
    // 512 bytes leave room for the whole path, and the '#' fill shows that a refused entry gets an
    // empty string written, not a slot left as it was.
    std::vector<char> slots(static_cast<size_t>(count * slotSize), '#');
    EXPECT_EQ(Unzip(Archive(), count, slotSize, slots.data()), count);

    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"out/fine..name.txt"}));
    // The bound stops before the last entry, the one that is written; the indexes of hostile and
    // of the slots agree because both follow archive order.
    for (int32_t i = 0; i + 1 < count; ++i) {
        EXPECT_EQ(std::string(slots.data() + i * slotSize), "") << hostile[static_cast<size_t>(i)];
        EXPECT_NE(m_output.find(hostile[static_cast<size_t>(i)]), std::string::npos) << m_output;
    }
    EXPECT_EQ(std::string(slots.data() + (count - 1) * slotSize), Out() + "/fine..name.txt");
    // SavedFiles cannot see above the save folder, hence this separate look one level up.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_areas.Save()).parent_path() / "up2.txt"));
}

// The limit is inclusive: 1000 bytes pass and 1001 do not. The 100000 zeros compress to far less
// than 1000 bytes, so the unpacked size is what counts. Refused entries still count in the answer
// of 3.
TEST_F(RunUnzipTest, EntriesLargerThanTheLimitAreNotWritten)
{
    Run_SetUnzipEntryLimit(1000);
    MakeArchive(Archive(), {{"big.bin", std::string(100000, '\0')},
                            {"edge.bin", std::string(1000, 'e')},
                            {"over.bin", std::string(1001, 'o')}});
    EXPECT_EQ(Unzip(Archive()), 3);
    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"out/edge.bin"}));
    EXPECT_NE(m_output.find("UNZIP: Entry big.bin is larger than 1000 bytes, not written"), std::string::npos)
        << m_output;
    EXPECT_NE(m_output.find("over.bin"), std::string::npos) << m_output;
}

// An archive past the bounds (more entries than 65,536, or more bytes in all than the total limit)
// is refused whole: nothing is written and the answer is that of an archive that cannot be opened.
TEST_F(RunUnzipTest, ArchivesPastTheBoundsAreRefusedWhole)
{
    // This has to come before the limit is lowered below; the default is 1073741824 bytes.
    EXPECT_EQ(Run_UnzipTotalLimit(), size_t{1} << 30);
    // One entry with content plus 65536 empty ones makes 65537, one too many. Empty entries write
    // no file, so first.txt is what would betray an extraction that began before the refusal.
    Entries many{{"first.txt", "x"}};
    for (int i = 0; i < 65536; ++i)
        many.emplace_back("e" + std::to_string(i), "");
    Run_SetUnzipTotalLimit(3000);
    const struct {
        const char* name;
        Entries entries;
        const char* line;
    } cases[] = {
        {"65,537 entries", many, "more than 65536 entries"},
        {"3,003 bytes", {{"a.bin", std::string(1001, 'a')}, {"b.bin", std::string(1001, 'b')}, {"c.bin", std::string(1001, 'c')}},
         "more than 3000 bytes"},
    };
    // Here the answer is 0, unlike an oversized single entry, which is skipped but counted. In the
    // second case no entry alone passes 3000 bytes; only the sum 3 * 1001 = 3003 does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeArchive(Archive(), c.entries);
        EXPECT_EQ(Unzip(Archive()), 0);
        EXPECT_TRUE(SavedFiles().empty());
        EXPECT_NE(m_output.find("UNZIP: Refusing " + Archive() + ": " + c.line), std::string::npos) << m_output;
    }
    // Up to the limit all goes.
    MakeArchive(Archive(), {{"a.bin", std::string(1500, 'a')}, {"b.bin", std::string(1500, 'b')}});
    // 1500 + 1500 is exactly 3000, so the total limit is inclusive too.
    EXPECT_EQ(Unzip(Archive()), 2);
    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"out/a.bin", "out/b.bin"}));
}

TEST_F(RunUnzipTest, AnArchiveThatCannotBeOpenedGivesNoEntries)
{
    CScratchFolder::WriteFile(m_archives / "not.zip", "this is not an archive");
    // The last path is a folder: it exists but cannot be opened as an archive, and is answered
    // like a missing file.
    for (const std::string& path : {m_archives / "missing.zip", m_archives / "not.zip", m_archives.Path()}) {
        EXPECT_EQ(Unzip(path), 0) << path;
        EXPECT_NE(m_output.find("Unable to open " + path + " for decompression"), std::string::npos) << m_output;
    }
    EXPECT_TRUE(SavedFiles().empty());
}

}  // namespace
