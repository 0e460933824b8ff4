// The stream form of a package: records, scrambled and compressed file contents, script files cut
// at every kind of line end, and file names that would leave the package's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Extension/Extension_Package.h"
#include "Extension/Extension_Stream.h"
#include "Function/ScopedEnvTestSupport.h"
#include "Platform/MemoryManager.h"
#include "Support/SupportTestFolder.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"
#include "Support/Support_TempFolder.h"

namespace {

// One file of the package to be written. Write puts `name` into the record unchanged, so a test
// can pass names a loader must refuse. A file of kind 3 gets a record but no block of contents, so
// its `contents` goes unused.
struct StreamFile {
    std::string name;
    int32_t kind;
    std::string contents;
    std::vector<std::string> functions;  // names; the first has 5 arguments
};

// Gives each test its own temporary folder, builds a package stream in memory with Write, loads
// it, and compares the package object and the files on disk with what went in. The members set
// TMPDIR during construction, so the variable is in place before SetUp asks for the folder.
class ExtensionStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Support_CreateTempFolder());
        // The path comes in a buffer the caller has to release, so it is copied into the string
        // before MEM_FREE.
        char* temporary = Support_GetTempFolder();
        m_temporary = temporary;
        MEM_FREE(temporary);
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so TMPDIR and the scratch folder still stand
        // while the temporary folder is deleted.
        Support_DeleteTempFolder();
    }

    // The stream form of a package in `folder` with the files given, contents scrambled by `seed`;
    // answers where the contents (their seed first) start.
    static int64_t Write(CStream* stream, const char* folder, const std::vector<StreamFile>& files, int32_t seed = 77)
    {
        stream->WriteInteger(EXTENSION_STREAM_VERSION);
        stream->WriteString("Pack");
        stream->WriteString(folder);
        stream->WriteString("PackClass");
        stream->WriteInteger(static_cast<int32_t>(files.size()));
        for (const StreamFile& file : files) {
            // The version is repeated at the head of every file, function and constant record,
            // besides the one at the start of the stream.
            stream->WriteInteger(EXTENSION_STREAM_VERSION);
            stream->WriteString(file.name.c_str());
            stream->WriteInteger(file.kind);
            stream->WriteString("");
            stream->WriteString("");
            stream->WriteInteger(static_cast<int32_t>(file.functions.size()));
            for (size_t k = 0; k < file.functions.size(); ++k) {
                stream->WriteInteger(EXTENSION_STREAM_VERSION);
                stream->WriteString(file.functions[k].c_str());
                // The first test expects `externalName` to be "lib_sum", the trimmed name, so a
                // loader that took this string for the external name would fail there.
                stream->WriteString("ignored");
                stream->WriteInteger(12);
                stream->WriteInteger(static_cast<int32_t>(k + 1));
                stream->WriteInteger(k == 0 ? 5 : 1);
                // Sixteen type words are written whatever the argument count, so a loader has to
                // read all of them to stay in step. Each is 1, which the first test expects as a
                // string type for one argument but as a real for five.
                for (int32_t t = 0; t < 16; ++t)
                    stream->WriteInteger(1);
                stream->WriteInteger(99);  // the word over the return type
                // The first function's 1 is expected back as a string type; the others' 7 is no
                // known type and is expected back as a real.
                stream->WriteInteger(k == 0 ? 1 : 7);
            }
            stream->WriteInteger(1);
            stream->WriteInteger(EXTENSION_STREAM_VERSION);
            stream->WriteString("PACK_CONSTANT");
            stream->WriteString("12");
        }
        // The contents are built in a stream of their own, because the scrambling counts its start
        // from this block's first byte and must not touch the records.
        CStream contents;
        contents.WriteInteger(seed);
        for (const StreamFile& file : files) {
            // Leaves fewer blocks than records. In the first test "none.txt" has no block, and
            // "notes.txt" after it must still get its own text.
            if (file.kind == 3)
                continue;
            CStream plain;
            plain.WriteBytes(file.contents.data(), static_cast<int64_t>(file.contents.size()));
            // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
            // answers a position.
            EXPECT_TRUE(ZCompressStream(&contents, &plain));
        }
        // Starting at 4 leaves the seed word in clear, since the loader needs it before it can
        // unscramble the rest.
        contents.ApplySubstitution(seed, 4, -1, true);
        contents.SetPosition(0);
        // Taken before the copy, so it is the position of the seed word; the wrong-seed case goes
        // back there to overwrite it.
        const int64_t start = stream->GetPosition();
        stream->CopyFromStream(&contents, contents.GetSize());
        stream->SetPosition(0);
        return start;
    }

    // A file that cannot be opened reads as an empty string, so comparing with text that is not
    // empty also proves that the file was written. Binary mode keeps the bytes as they are.
    std::string Read(const std::string& path) const
    {
        std::ifstream in(m_temporary + "/" + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Must be declared before `m_tmpdir`, whose initialiser uses its path. Destruction runs the
    // other way round, so the folder outlives the variable that points to it.
    CScratchFolder m_scratch;
    // The temporary folder is made under the scratch folder.
    CScopedEnv m_tmpdir{"TMPDIR", m_scratch.Path().c_str()};
    std::string m_temporary;
};

TEST_F(ExtensionStreamTest, APackageComesOutOfItsStreamWithItsFilesAndScripts)
{
    CStream stream;
    // The library's bytes are split after \x7f because the E that follows is a hex digit and would
    // be drawn into the escape. The spaces around " lib_sum " must be trimmed by the loader.
    Write(&stream, "pack",
          {{"lib.so", 1, "\x7f" "ELF library bytes", {" lib_sum ", "lib_one"}},
           {"crlf.txt", 2, "#define alpha\r\nreturn 1;\r\n#define beta\r\nx = 2;\r\nreturn x;", {"alpha", "beta"}},
           {"cr.txt", 2, "#define gamma\rreturn 3;\r#define delta\rreturn 4;", {"gamma", "delta"}},
           {"lf.txt", 2, "// before\n#define eps\nreturn 5;\n", {"eps"}},
           {"none.txt", 3, "", {}},
           {"notes.txt", 4, "plain notes", {}}});
    CExtensionPackage package;
    ASSERT_TRUE(Extension_LoadPackageFromStream(&stream, &package));
    EXPECT_EQ(package.name, "Pack");
    EXPECT_EQ(package.folderName, "pack");
    ASSERT_EQ(package.files.size(), 6u);
    const CExtensionFunction& sum = *package.files[0]->functions[0];
    EXPECT_EQ(sum.name, "lib_sum");
    EXPECT_EQ(sum.externalName, "lib_sum");
    EXPECT_EQ(sum.argCount, 5);
    EXPECT_EQ(sum.argTypes[0], EXTENSION_TYPE_REAL);  // more than 4 arguments: reals only
    EXPECT_EQ(sum.returnType, EXTENSION_TYPE_STRING);
    const CExtensionFunction& one = *package.files[0]->functions[1];
    EXPECT_EQ(one.argTypes[0], EXTENSION_TYPE_STRING);
    EXPECT_EQ(one.returnType, EXTENSION_TYPE_REAL);  // 7 is no type
    EXPECT_EQ(package.files[0]->constants.size(), 1u);
    // Expected script bodies by file and function index. Lines are joined by a single \n and the
    // last line end is dropped: "x = 2;\r\nreturn x;" becomes "x = 2;\nreturn x;". The text before
    // the first #define of "lf.txt" belongs to no function.
    const struct {
        size_t file;
        size_t function;
        const char* code;
    } codes[] = {
        {1, 0, "return 1;"}, {1, 1, "x = 2;\nreturn x;"}, {2, 0, "return 3;"}, {2, 1, "return 4;"}, {3, 0, "return 5;"},
    };
    for (const auto& c : codes)
        EXPECT_EQ(package.files[c.file]->functions[c.function]->code, c.code) << c.file << " " << c.function;
    EXPECT_EQ(Read("pack/lib.so"), "\x7f" "ELF library bytes");
    EXPECT_EQ(Read("pack/notes.txt"), "plain notes");
}

TEST_F(ExtensionStreamTest, HostileNamesAndDamagedStreamsWriteNothingOutside)
{
    const std::vector<std::string> names = {"../escape.txt", "sub/file.txt", "..", "a\\b.txt"};
    // A bad file name makes the whole load fail, unlike a bad folder name, which is replaced
    // further down while the load succeeds.
    for (const std::string& name : names) {
        CStream stream;
        Write(&stream, "pack", {{name, 4, "bytes", {}}});
        CExtensionPackage package;
        EXPECT_FALSE(Extension_LoadPackageFromStream(&stream, &package)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_scratch.Path() + "/escape.txt"));

    // A folder name that would leave the temporary folder is replaced.
    CStream outward;
    Write(&outward, "../outside", {{"notes.txt", 4, "x", {}}});
    CExtensionPackage package;
    ASSERT_TRUE(Extension_LoadPackageFromStream(&outward, &package));
    // rfind with position 0 can match only at the start, so this checks for the prefix "temp".
    EXPECT_EQ(package.folderName.rfind("temp", 0), 0u) << package.folderName;
    EXPECT_FALSE(std::filesystem::exists(m_scratch.Path() + "/outside"));

    // Another version, a count the stream cannot hold, contents that do not inflate.
    CStream version;
    version.WriteInteger(600);
    version.SetPosition(0);
    EXPECT_FALSE(Extension_LoadPackageFromStream(&version, &package));
    CStream huge;
    huge.WriteInteger(EXTENSION_STREAM_VERSION);
    huge.WriteString("P");
    huge.WriteString("p");
    huge.WriteString("");
    // The header is well formed up to here, but the count announces 2147483647 files and not one
    // byte follows, so the load has to fail on the count or on the first missing record.
    huge.WriteInteger(0x7FFFFFFF);
    huge.SetPosition(0);
    EXPECT_FALSE(Extension_LoadPackageFromStream(&huge, &package));
    CStream wrongSeed;
    // Unscrambled with another seed, the contents are no zlib stream.
    wrongSeed.SetPosition(Write(&wrongSeed, "pack", {{"notes.txt", 4, "some text to compress", {}}}));
    // Replaces the seed word 77 with 78 in place. The bytes after it stay scrambled with 77, so
    // the records still read well and the failure comes from the contents.
    wrongSeed.WriteInteger(78);
    wrongSeed.SetPosition(0);
    EXPECT_FALSE(Extension_LoadPackageFromStream(&wrongSeed, &package));
    EXPECT_FALSE(Extension_LoadPackageFromStream(nullptr, &package));
}

}  // namespace
