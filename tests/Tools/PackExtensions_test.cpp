// packgame's extension packages: script files cut into "#define" blocks, and the errors that name
// the key of a package that cannot be packed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Support/SupportTestFolder.h"
#include "TestPaths.h"
#include "Extension/Extension_Stream.h"
#include "packgame/Pack_Extensions.h"
#include "packgame/Pack_Game.h"

namespace {

using namespace packgame;
using Blocks = std::vector<std::pair<std::string, std::string>>;

// The first three inputs carry the same two blocks with "\n", "\r\n" and lone "\r" line ends, so
// all must come out equal: the lines of a block are rejoined with "\n" and the line end that
// closes a block is dropped. The name is taken without the blanks around it, so "#define  b "
// gives "b", and "return 3;" survives with or without a final line end.
TEST(PackExtensionsTest, ScriptFilesAreCutAtEveryLineEndAndKeepTheirLastLine)
{
    const struct {
        const char* text;
        Blocks blocks;
    } cases[] = {
        {"#define a\nx = 1;\ny = 2;\n#define  b \nreturn 3;", {{"a", "x = 1;\ny = 2;"}, {"b", "return 3;"}}},
        {"#define a\r\nx = 1;\r\ny = 2;\r\n#define b\r\nreturn 3;\r\n", {{"a", "x = 1;\ny = 2;"}, {"b", "return 3;"}}},
        {"#define a\rx = 1;\ry = 2;\r#define b\rreturn 3;", {{"a", "x = 1;\ny = 2;"}, {"b", "return 3;"}}},
        // Lines before the first block belong to none; an empty block has no text.
        {"// header\n#define a\n#define b\nreturn 1;", {{"a", ""}, {"b", "return 1;"}}},
        {"no blocks at all\n", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extension_SplitDefineBlocks(c.text), c.blocks) << c.text;
}

// Each test gets a new fixture object, hence its own folder, which serves as the game folder and
// holds the output in its "out" subfolder.
class PackExtensionsGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library is stored as ".so" although the tests declare "extcalc.dll": the packer
        // looks for the ".so" name, as the error for "absent.dll" shows.
        std::filesystem::copy_file(TestPath_ExtensionLibrary(), m_folder.Path() + "/extcalc.so");
        Put("lib.txt", "#define scr_one\nreturn 1;\n");
        // This file has to exist so that declaring it native fails on its content and not on
        // reading it.
        Put("plain.txt", "not a library");
    }
    void Put(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the line ends as given, and the temporary stream closes at the end of
        // the statement, so the file is complete before a pack reads it.
        std::ofstream(m_folder.Path() + "/" + name, std::ios::binary) << text;
    }
    // Packs a game whose "extensions" are `extensions`; the error ("" when it packed).
    std::string Pack(const std::string& extensions)
    {
        // The argument goes in unquoted, so it must be a whole JSON value; each call overwrites
        // the previous game.json.
        Put("game.json", "{\"name\": \"ext\", \"extensions\": " + extensions +
                             ", \"rooms\": [{\"name\": \"room0\", \"width\": 16, \"height\": 16}]}");
        SPackRequest request;
        request.gameDir = m_folder.Path();
        request.outFile = m_folder.Path() + "/out/ext.win";
        // An existing folder is no error here, which lets one test pack repeatedly.
        std::filesystem::create_directories(m_folder.Path() + "/out");
        std::string error;
        return Pack_Game(request, error) ? "" : error;
    }

    CScratchFolder m_folder;
};

TEST_F(PackExtensionsGameTest, PackagesThatCannotBePackedNameTheirKey)
{
    // This is an unfinished prefix: each user appends the functions array and then "}]}]" to close
    // the file, the files, the package and the list.
    const std::string native = R"([{"name": "P", "files": [{"file": "extcalc.dll", "kind": "native", "functions": )";
    // Nine and eight arguments make 17, one past the limit of 16.
    const std::string seventeen =
        R"([{"name": "f", "args": ["real","real","real","real","real","real","real","real","real",)"
        R"("real","real","real","real","real","real","real","real"]}])";
    const struct {
        std::string extensions;
        const char* error;
    } cases[] = {
        {native + seventeen + "}]}]", "extensions[0].files[0].functions[0].args: more than 16 arguments"},
        {native + R"([{"name": "f", "args": ["real","real","real","real","string"]}]}]}])",
         "extensions[0].files[0].functions[0].args: string arguments with more than 4 arguments"},
        {R"([{"name": "P", "files": [{"file": "plain.txt", "kind": "native"}]}])",
         "extensions[0].files[0].file: 'plain.txt' is not an ELF shared object"},
        {R"([{"name": "P", "files": [{"file": "absent.dll", "kind": "native"}]}])",
         "extensions[0].files[0].file: cannot read 'absent.so'"},
        {R"([{"name": "P", "files": [{"file": "../extcalc.dll", "kind": "native"}]}])",
         "extensions[0].files[0].file: '../extcalc.dll' is not a plain file name"},
        {R"([{"name": "P", "files": [{"file": "lib.txt", "kind": "script", "functions": [{"name": "scr_two"}]}]}])",
         "extensions[0].files[0].functions[0].external: no \"#define scr_two\" block in the file"},
        {R"([{"name": "P", "files": [{"file": "lib.txt", "kind": "binary"}]}])",
         "extensions[0].files[0].kind: 'binary' is not"},
    };
    for (const auto& c : cases) {
        // Only part of the message is compared, but it starts with the key's path, so an error
        // about another key does not match.
        const std::string error = Pack(c.extensions);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.extensions << "\n" << error;
    }
    // A sound package packs, and its library lies beside the data file under its ".so" name.
    EXPECT_EQ(Pack(native + R"([{"name": "ext_add", "args": ["real", "real"]}]}]}])"), "");
    // The game folder holds a library of the same name, so the check looks in the output folder.
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() + "/out/extcalc.so"));
}

}  // namespace
