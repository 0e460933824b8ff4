// The binary-file, text-file and single-file builtins of the "File.." family: slots, byte and line
// reads and writes, where names land (the save folder, never the game folder or outside), and the
// errors of slots that are not open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_File.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Support/SupportTestFolder.h"

namespace {

class FileSlotTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("file_bin_open", &id))
            File_RegisterSlotFunctions();
        m_areas = std::make_unique<CLoadSaveTestAreas>();
    }
    void TearDown() override
    {
        File_CloseAll();
        m_areas.reset();
        FunctionTest::TearDown();
    }

    std::string InSave(const std::string& name) const { return m_areas->Save() + "/" + name; }
    std::string InGame(const std::string& name) const { return m_areas->Game() + "/" + name; }
    static std::string Bytes(const std::string& path) { return CLoadSaveTestAreas::Get(path).value_or("<none>"); }

    // Runs the calls in order, each expected to report no error.
    static void CallAll(std::vector<std::pair<const char*, std::vector<ScriptValue>>> calls)
    {
        for (auto& [name, args] : calls) {
            CValueHolder result(Call(name, std::move(args)));
            EXPECT_EQ(TakeError(), "") << name;
        }
    }

    std::unique_ptr<CLoadSaveTestAreas> m_areas;
};

TEST_F(FileSlotTest, RegistersTheGroupInOrder)
{
    static const RegisteredBuiltin rows[] = {
        {"file_bin_open", 2},           {"file_bin_rewrite", 1},         {"file_bin_close", 1},
        {"file_bin_seek", 2},           {"file_bin_size", 1},            {"file_bin_position", 1},
        {"file_bin_read_byte", 1},      {"file_bin_write_byte", 2},      {"file_text_open_read", 1},
        {"file_text_open_from_string", 1}, {"file_text_open_write", 1},  {"file_text_open_append", 1},
        {"file_text_close", 1},         {"file_text_eof", 1},            {"file_text_eoln", 1},
        {"file_text_read_string", 1},   {"file_text_read_real", 1},      {"file_text_readln", 1},
        {"file_text_write_string", 2},  {"file_text_write_real", 2},     {"file_text_writeln", 1},
        {"file_open_read", 1},          {"file_open_write", 1},          {"file_open_append", 1},
        {"file_close", 0},              {"file_eof", 0},                 {"file_read_string", 0},
        {"file_read_real", 0},          {"file_readln", 0},              {"file_write_string", 1},
        {"file_write_real", 1},         {"file_writeln", 0},
    };
    ExpectRegisteredInOrder(rows);
}

// Each table hands out ids 1..31 on its own; the 32nd open is refused, and a closed slot is the
// next one handed out.
TEST_F(FileSlotTest, EachTableHoldsThirtyOneFilesThenRefuses)
{
    const struct {
        const char* open;
        double mode;  // -1: no mode argument
        const char* close;
    } tables[] = {{"file_bin_open", 1, "file_bin_close"}, {"file_text_open_write", -1, "file_text_close"}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.open);
        auto open = [&](int k) {
            const std::string name = std::string(table.open) + std::to_string(k) + ".out";
            return table.mode < 0 ? Real(table.open, {S(name.c_str())}) : Real(table.open, {S(name.c_str()), R(table.mode)});
        };
        for (int k = 1; k <= 31; ++k)
            ASSERT_EQ(open(k), k);
        EXPECT_EQ(TakeError(), "");
        EXPECT_EQ(open(32), -1);
        EXPECT_NE(TakeError().find("Cannot open another file (maximum exceeded)."), std::string::npos);
        CallAll({{table.close, {R(7)}}});
        EXPECT_EQ(open(33), 7);
    }
    // The text table filled while the binary one was full: both hold their own 31.
    EXPECT_EQ(Real("file_text_open_from_string", {S("x")}), -1);
    EXPECT_NE(TakeError().find("Cannot open another file (maximum exceeded)."), std::string::npos);
}

// Bytes written are the low 8 bits of the rounded values; read back in mode 0 they give what the
// file holds, and mode 2 changes a byte in place.
TEST_F(FileSlotTest, BinaryBytesGoOutAndComeBack)
{
    const double out = Real("file_bin_open", {S("bytes.bin"), R(1)});
    ASSERT_EQ(out, 1);
    for (const double value : {0.0, 255.0, 256.0, 65.0, -1.0, 66.4})
        CallAll({{"file_bin_write_byte", {R(out), R(value)}}});
    EXPECT_EQ(Real("file_bin_position", {R(out)}), 6);
    EXPECT_EQ(Real("file_bin_size", {R(out)}), 6);
    EXPECT_EQ(Real("file_bin_read_byte", {R(out)}), 0);
    EXPECT_NE(TakeError().find("Error reading byte."), std::string::npos);
    CallAll({{"file_bin_close", {R(out)}}});
    EXPECT_EQ(Bytes(InSave("bytes.bin")), std::string("\x00\xFF\x00\x41\xFF\x42", 6));

    const double in = Real("file_bin_open", {S("bytes.bin"), R(0)});
    EXPECT_EQ(Real("file_bin_size", {R(in)}), 6);
    std::vector<double> read;
    for (int k = 0; k < 6; ++k)
        read.push_back(Real("file_bin_read_byte", {R(in)}));
    EXPECT_EQ(read, (std::vector<double>{0, 255, 0, 65, 255, 66}));
    EXPECT_EQ(Real("file_bin_read_byte", {R(in)}), 0);
    EXPECT_NE(TakeError().find("Error reading byte."), std::string::npos);
    CallAll({{"file_bin_seek", {R(in), R(3)}}});
    EXPECT_EQ(Real("file_bin_read_byte", {R(in)}), 65);
    EXPECT_EQ(Real("file_bin_position", {R(in)}), 4);
    CallAll({{"file_bin_close", {R(in)}}});

    const double both = Real("file_bin_open", {S("bytes.bin"), R(2)});
    CallAll({{"file_bin_seek", {R(both), R(1)}}, {"file_bin_write_byte", {R(both), R(7)}}});
    EXPECT_EQ(Real("file_bin_read_byte", {R(both)}), 0);
    CallAll({{"file_bin_write_byte", {R(both), R(8)}}});
    EXPECT_EQ(Real("file_bin_size", {R(both)}), 6);
    EXPECT_EQ(Real("file_bin_position", {R(both)}), 4);
    CallAll({{"file_bin_seek", {R(both), R(-5)}}});
    EXPECT_EQ(Real("file_bin_position", {R(both)}), 4);
    CallAll({{"file_bin_close", {R(both)}}});
    EXPECT_EQ(Bytes(InSave("bytes.bin")), std::string("\x00\x07\x00\x08\xFF\x42", 6));
}

// A file only the game folder holds: mode 0 reads it and takes no writes; modes 1, 2 (and any
// other number) and a rewrite work on the save folder, 2 on a copy of the game's bytes. The game
// folder's file never changes.
TEST_F(FileSlotTest, WriteModesWorkOnTheSaveFolderOnly)
{
    CLoadSaveTestAreas::Put(InGame("g.bin"), "AB");
    const struct {
        double mode;
        bool rewrite;
        double firstByte;      // read before writing (-1: not read)
        const char* saved;     // the save folder's file at the end ("<none>": none)
    } cases[] = {
        {0, false, 65, "<none>"},
        {1, false, -1, "C"},
        {2, false, 65, "ABC"},
        {5, false, 65, "ABC"},
        {0, true, 65, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.rewrite ? " rewritten" : ""));
        std::filesystem::remove(InSave("g.bin"));
        const double f = Real("file_bin_open", {S("g.bin"), R(c.mode)});
        ASSERT_EQ(f, 1);
        if (c.firstByte >= 0) {
            EXPECT_EQ(Real("file_bin_read_byte", {R(f)}), c.firstByte);
        }
        if (c.rewrite) {
            CallAll({{"file_bin_rewrite", {R(f)}}});
            EXPECT_EQ(Real("file_bin_position", {R(f)}), 0);
        } else if (c.mode != 0) {
            CallAll({{"file_bin_seek", {R(f), R(c.mode == 1 ? 0 : 2)}}});
        }
        CallAll({{"file_bin_write_byte", {R(f), R('C')}}, {"file_bin_close", {R(f)}}});
        EXPECT_EQ(Bytes(InSave("g.bin")), c.saved);
        EXPECT_EQ(Bytes(InGame("g.bin")), "AB");
    }
}

// The temporary files of whole-file writes in a folder.
std::vector<std::string> WriteTemps(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".cx-write-", 0) == 0)
            names.push_back(name);
    }
    return names;
}

// A file made anew (binary mode 1, a rewrite, a text file or the single file opened for writing)
// is written whole or not at all: while it is open the earlier file stays byte for byte, what is
// written goes into the runner's temporary file beside it, and the close (or the shutdown's close
// of everything open) puts the new file in its place. A leftover temporary file of a runner that
// is gone is removed by the open; one given up (rewritten) is dropped.
TEST_F(FileSlotTest, AFileMadeAnewReplacesTheEarlierOneOnlyAtTheClose)
{
    const std::string leftover = InSave(".cx-write-" + std::to_string(CLoadSaveTestAreas::EndedProcess()) + "-3");
    const struct {
        const char* name;
        std::vector<std::pair<const char*, std::vector<ScriptValue>>> open;  // then written "new"
        std::vector<std::pair<const char*, std::vector<ScriptValue>>> close;
    } cases[] = {
        {"binary", {{"file_bin_open", {S("save.dat"), R(1)}}}, {{"file_bin_close", {R(1)}}}},
        {"rewritten", {{"file_bin_open", {S("save.dat"), R(2)}}, {"file_bin_rewrite", {R(1)}}},
         {{"file_bin_close", {R(1)}}}},
        {"written twice", {{"file_bin_open", {S("save.dat"), R(1)}}, {"file_bin_write_byte", {R(1), R('x')}},
                           {"file_bin_rewrite", {R(1)}}},
         {{"file_bin_close", {R(1)}}}},
        {"text", {{"file_text_open_write", {S("save.dat")}}}, {{"file_text_close", {R(1)}}}},
        {"single", {{"file_open_write", {S("save.dat")}}}, {{"file_close", {}}}},
        {"shut down", {{"file_text_open_write", {S("save.dat")}}}, {}},
    };
    CLoadSaveTestAreas::Put(leftover, "killed download");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLoadSaveTestAreas::Put(InSave("save.dat"), "earlier save");
        CallAll(c.open);
        EXPECT_FALSE(std::filesystem::exists(leftover));
        const bool text = std::string(c.open[0].first).find("text") != std::string::npos;
        const bool single = std::string(c.open[0].first) == "file_open_write";
        for (const char letter : std::string("new")) {
            if (text)
                CallAll({{"file_text_write_string", {R(1), S(std::string(1, letter).c_str())}}});
            else if (single)
                CallAll({{"file_write_string", {S(std::string(1, letter).c_str())}}});
            else
                CallAll({{"file_bin_write_byte", {R(1), R(letter)}}});
        }
        EXPECT_EQ(Bytes(InSave("save.dat")), "earlier save");
        EXPECT_EQ(WriteTemps(m_areas->Save()).size(), 1u);
        if (c.close.empty())
            File_CloseAll();
        else
            CallAll(c.close);
        EXPECT_EQ(Bytes(InSave("save.dat")), "new");
        EXPECT_TRUE(WriteTemps(m_areas->Save()).empty());
    }
}

// "a b", a line end, "c": read the same way with CR LF and LF, from a file and from a string.
TEST_F(FileSlotTest, TextLinesReadAlikeFromFilesAndStrings)
{
    for (const char* end : {"\r\n", "\n"}) {
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(std::string(fromFile ? "file" : "string") + (end[0] == '\r' ? " CR LF" : " LF"));
            const std::string text = std::string("a b") + end + "c";
            CLoadSaveTestAreas::Put(InGame("lines.txt"), text);
            const double f = fromFile ? Real("file_text_open_read", {S("lines.txt")})
                                      : Real("file_text_open_from_string", {S(text.c_str())});
            ASSERT_EQ(f, 1);
            EXPECT_EQ(Text("file_text_read_string", {R(f)}), "a b");
            EXPECT_EQ(Real("file_text_eoln", {R(f)}), 1);
            EXPECT_EQ(Real("file_text_eof", {R(f)}), 0);
            EXPECT_EQ(Text("file_text_readln", {R(f)}), end);
            EXPECT_EQ(Text("file_text_read_string", {R(f)}), "c");
            EXPECT_EQ(Real("file_text_eof", {R(f)}), 1);
            EXPECT_EQ(Text("file_text_read_string", {R(f)}), "");
            EXPECT_EQ(Text("file_text_readln", {R(f)}), "");
            EXPECT_EQ(TakeError(), "");
            CallAll({{"file_text_close", {R(f)}}});
        }
    }
}

// Numbers as strtod reads them, 0 where none stands; a file's UTF-8 signature is skipped, a
// string's bytes are read as they are.
TEST_F(FileSlotTest, TextNumbersAndSignature)
{
    const double f = Real("file_text_open_from_string", {S("  12.5\n-3e2 x")});
    EXPECT_EQ(Real("file_text_read_real", {R(f)}), 12.5);
    EXPECT_EQ(Real("file_text_read_real", {R(f)}), -300);
    EXPECT_EQ(Real("file_text_read_real", {R(f)}), 0);
    EXPECT_EQ(Text("file_text_read_string", {R(f)}), "x");

    CLoadSaveTestAreas::Put(InSave("bom.txt"), "\xEF\xBB\xBFok");
    EXPECT_EQ(Text("file_text_read_string", {R(Real("file_text_open_read", {S("bom.txt")}))}), "ok");
    EXPECT_EQ(Text("file_text_read_string", {R(Real("file_text_open_from_string", {S("\xEF\xBB\xBFok")}))}),
              "\xEF\xBB\xBFok");
}

// A line longer than a value may hold comes in two reads, nothing of it lost.
TEST_F(FileSlotTest, TextLinesPastTheValueLimitComeInParts)
{
    CLoadSaveTestAreas::Put(InSave("long.txt"), std::string(VALUE_TEXT_LIMIT + 3, 'a') + "\nb");
    for (const char* read : {"file_text_read_string", "file_text_readln"}) {
        SCOPED_TRACE(read);
        const double f = Real("file_text_open_read", {S("long.txt")});
        EXPECT_EQ(Text(read, {R(f)}).size(), VALUE_TEXT_LIMIT);
        EXPECT_EQ(Text(read, {R(f)}), std::string(read) == "file_text_readln" ? "aaa\n" : "aaa");
        CallAll({{"file_text_close", {R(f)}}});
    }
}

// What the writers put in the file: text as it is, "%g " and "%10.4f" numbers, "\n" line ends; a
// value that is no text writes nothing, a text that is no number is the fatal type error.
TEST_F(FileSlotTest, WritersPutTextNumbersAndLineEnds)
{
    const double f = Real("file_text_open_write", {S("out/slot.txt")});
    CallAll({{"file_text_write_string", {R(f), S("x")}},
             {"file_text_write_real", {R(f), R(1.5)}},
             {"file_text_writeln", {R(f)}},
             {"file_text_write_real", {R(f), R(1e6)}},
             {"file_text_write_string", {R(f), R(5)}},
             {"file_text_writeln", {R(f)}}});
    CValueHolder bad(Call("file_text_write_real", {R(f), S("7")}));
    EXPECT_TRUE(TakeFatal());
    TakeError();
    CallAll({{"file_text_close", {R(f)}}});
    EXPECT_EQ(Bytes(InSave("out/slot.txt")), "x1.5 \n1e+06 \n");

    CallAll({{"file_open_write", {S("single.txt")}},
             {"file_write_string", {S("x")}},
             {"file_write_real", {R(1.5)}},
             {"file_writeln", {}},
             {"file_write_real", {R(-12345.678)}},
             {"file_close", {}}});
    EXPECT_EQ(Bytes(InSave("single.txt")), "x    1.5000\n-12345.6780");
}

// Appending to a file only the game folder holds copies it into the save folder first; the
// game's file stays as it was. A second append goes on from the copy.
TEST_F(FileSlotTest, AppendCopiesAGameFolderFileIntoTheSaveFolder)
{
    CLoadSaveTestAreas::Put(InGame("log.txt"), "one\n");
    const double f = Real("file_text_open_append", {S("log.txt")});
    CallAll({{"file_text_write_string", {R(f), S("two")}}, {"file_text_writeln", {R(f)}}, {"file_text_close", {R(f)}}});
    CallAll({{"file_open_append", {S("log.txt")}}, {"file_write_string", {S("three")}}, {"file_close", {}}});
    EXPECT_EQ(Bytes(InSave("log.txt")), "one\ntwo\nthree");
    EXPECT_EQ(Bytes(InGame("log.txt")), "one\n");

    CLoadSaveTestAreas::Put(InGame("solo.txt"), "a");
    CallAll({{"file_open_append", {S("solo.txt")}}, {"file_writeln", {}}, {"file_close", {}}});
    EXPECT_EQ(Bytes(InSave("solo.txt")), "a\n");
    EXPECT_EQ(Bytes(InGame("solo.txt")), "a");
}

// The single file: lines end at LF, CR LF or a lone CR; a read stops after 1024 bytes and the
// rest comes next; the end flag rises once a read met the end.
TEST_F(FileSlotTest, SingleFileReadsLinesAndNumbers)
{
    CLoadSaveTestAreas::Put(InGame("single.txt"), "one\r\ntwo\nthree\rfour\n 2.5\n" + std::string(1500, 'z'));
    CallAll({{"file_open_read", {S("single.txt")}}});
    for (const char* line : {"one", "two", "three", "four"})
        EXPECT_EQ(Text("file_read_string"), line);
    EXPECT_EQ(Real("file_read_real"), 2.5);
    EXPECT_EQ(Text("file_readln"), "\n");
    EXPECT_EQ(Text("file_readln"), std::string(1024, 'z'));
    EXPECT_EQ(Real("file_eof"), 0);
    EXPECT_EQ(Text("file_read_string"), std::string(476, 'z'));
    EXPECT_EQ(Real("file_eof"), 1);
    EXPECT_EQ(TakeError(), "");

    // Opening another name closes the file; a missing one leaves none open.
    CallAll({{"file_open_read", {S("missing.txt")}}});
    Call("file_read_string");
    EXPECT_NE(TakeError().find("File not opened for reading."), std::string::npos);
    Call("file_eof");
    EXPECT_NE(TakeError().find("File is not opened for reading."), std::string::npos);
}

// Every access to a slot that is not open in the right way is refused with its error and does
// nothing.
TEST_F(FileSlotTest, SlotsNotOpenAreRefusedWithTheirErrors)
{
    CLoadSaveTestAreas::Put(InSave("w.txt"), "");
    const double reading = Real("file_text_open_from_string", {S("x")});
    const double writing = Real("file_text_open_write", {S("w.txt")});
    const double binRead = Real("file_bin_open", {S("w.txt"), R(0)});
    ASSERT_EQ(binRead, 1);
    const struct {
        const char* name;
        std::vector<double> args;
        const char* error;  // "" for none
    } cases[] = {
        {"file_bin_rewrite", {5}, "Trying to rewrite unopened file."},
        {"file_bin_close", {0}, "Trying to close unopened file."},
        {"file_bin_close", {32}, "Trying to close unopened file."},
        {"file_bin_seek", {5, 0}, "File is not opened."},
        {"file_bin_size", {-1}, "File is not opened."},
        {"file_bin_position", {5}, "File is not opened."},
        {"file_bin_read_byte", {5}, "File is not opened."},
        {"file_bin_write_byte", {5, 1}, "File is not opened."},
        {"file_bin_write_byte", {binRead, 1}, ""},
        {"file_text_close", {0}, "Trying to close unexisting text file."},
        {"file_text_close", {32}, "Trying to close unexisting text file."},
        {"file_text_close", {9}, ""},
        {"file_text_eof", {writing}, "File is not opened for reading."},
        {"file_text_eoln", {0}, "File is not opened for reading."},
        {"file_text_read_string", {9}, "File is not opened for reading."},
        {"file_text_read_real", {writing}, "File is not opened for reading."},
        {"file_text_readln", {32}, "File is not opened for reading."},
        {"file_text_write_string", {reading}, "File not opened for writing."},
        {"file_text_write_real", {9, 1}, "File not opened for writing."},
        {"file_text_writeln", {reading}, "File not opened for writing."},
        {"file_eof", {}, "File is not opened for reading."},
        {"file_read_string", {}, "File not opened for reading."},
        {"file_read_real", {}, "File not opened for reading."},
        {"file_readln", {}, "File not opened for reading."},
        {"file_write_string", {}, "File not opened for writing."},
        {"file_write_real", {1}, "File not opened for writing."},
        {"file_writeln", {}, "File not opened for writing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptValue> args;
        for (const double a : c.args)
            args.push_back(R(a));
        if (std::string(c.name) == "file_text_write_string" || std::string(c.name) == "file_write_string")
            args.push_back(S("text"));
        CValueHolder result(Call(c.name, std::move(args)));
        EXPECT_EQ(result->real, 0);
        const std::string error = TakeError();
        if (c.error[0] == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        EXPECT_FALSE(TakeFatal());
    }
    // The reading slot took no byte, the writing slot no text.
    EXPECT_EQ(Real("file_bin_size", {R(binRead)}), 0);
    CallAll({{"file_text_close", {R(writing)}}});
    EXPECT_EQ(Bytes(InSave("w.txt")), "");
}

// Names that lead out of the folders, are empty, too long or name a folder open nothing and write
// nothing anywhere; "\" separates folders as "/" does.
TEST_F(FileSlotTest, HostileNamesOpenNothingAndWriteNothingOutside)
{
    CScratchFolder outside;
    std::filesystem::create_directories(InSave("dir"));
    std::filesystem::create_directories(InGame("dir"));
    const std::string names[] = {"../x", "..\\x", outside / "abs.txt", std::string(5000, 'n'), "", "dir",
                                 "dir/../../x"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        for (const double mode : {0.0, 1.0, 2.0})
            EXPECT_EQ(Real("file_bin_open", {S(name.c_str()), R(mode)}), -1);
        for (const char* open : {"file_text_open_read", "file_text_open_write", "file_text_open_append"})
            EXPECT_EQ(Real(open, {S(name.c_str())}), -1) << open;
        for (const char* open : {"file_open_write", "file_open_append", "file_open_read"}) {
            CallAll({{open, {S(name.c_str())}}});
            CValueHolder none(Call("file_writeln"));
            EXPECT_NE(TakeError().find("File not opened for writing."), std::string::npos) << open;
        }
        EXPECT_EQ(TakeError(), "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    const std::filesystem::path gameParent = std::filesystem::path(m_areas->Game()).parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(gameParent))
        EXPECT_TRUE(entry.path() == InGame("dir") || entry.path() == m_areas->Game()) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path().parent_path() / "x"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_areas->DataHome()))
        EXPECT_TRUE(entry.is_directory()) << entry.path();

    // A name with "\" lands in the save folder's sub-folder.
    const double f = Real("file_text_open_write", {S("sub\\inner.txt")});
    CallAll({{"file_text_write_string", {R(f), S("in")}}, {"file_text_close", {R(f)}}});
    EXPECT_EQ(Bytes(InSave("sub/inner.txt")), "in");
}

// The shutdown closes every table: what was written to a binary, text or single file reaches the
// disk, and every slot is free again.
TEST_F(FileSlotTest, CloseAllWritesOutEveryOpenFile)
{
    const double b = Real("file_bin_open", {S("b.bin"), R(1)});
    const double t = Real("file_text_open_write", {S("t.txt")});
    CallAll({{"file_bin_write_byte", {R(b), R(66)}},
             {"file_text_write_string", {R(t), S("abc")}},
             {"file_open_write", {S("s.txt")}},
             {"file_write_string", {S("def")}}});
    File_CloseAll();
    EXPECT_EQ(Bytes(InSave("b.bin")), "B");
    EXPECT_EQ(Bytes(InSave("t.txt")), "abc");
    EXPECT_EQ(Bytes(InSave("s.txt")), "def");
    Call("file_bin_close", {R(b)});
    EXPECT_NE(TakeError().find("Trying to close unopened file."), std::string::npos);
    Call("file_write_string", {S("x")});
    EXPECT_NE(TakeError().find("File not opened for writing."), std::string::npos);
    EXPECT_EQ(Real("file_text_open_from_string", {S("")}), 1);
}

}  // namespace
