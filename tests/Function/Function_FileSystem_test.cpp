// The file-system group of the "File.." family: registration, whole files and folders with the
// save-folder-only rule, hostile names, the file-name builtins and starting programs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Function/FileSystemTestSupport.h"
#include "Function/Function_FileSystemBuiltins.h"

namespace {

TEST_F(FileSystemBuiltinTest, TheGroupRegistersEveryNameInOrderWithItsArgumentCount)
{
    // Rows stand in registration order, so a builtin added, moved or given another argument count
    // needs the matching change at the same place here.
    const RegisteredBuiltin rows[] = {
        {"file_exists", 1},      {"file_delete", 1},     {"file_rename", 2},         {"file_copy", 2},
        {"directory_exists", 1}, {"directory_create", 1}, {"file_find_first", 2},    {"file_find_next", 0},
        {"file_find_close", 0},  {"file_attributes", 2},  {"filename_name", 1},      {"filename_path", 1},
        {"filename_dir", 1},     {"filename_drive", 1},   {"filename_ext", 1},       {"filename_change_ext", 2},
        {"execute_program", 3},  {"execute_shell", 2},
    };
    ExpectRegisteredInOrder(rows);
}

TEST_F(FileSystemBuiltinTest, AGameFolderFileIsReadButNeverChanged)
{
    PutGame("only_game.txt", "from game");
    EXPECT_EQ(Real("file_exists", {S("only_game.txt")}), 1);
    EXPECT_EQ(Real("file_delete", {S("only_game.txt")}), 0);
    EXPECT_EQ(Real("file_rename", {S("only_game.txt"), S("moved.txt")}), 0);
    // The 0 means success here, while for the delete and the rename above it means refusal. The
    // copy reads from the game folder but writes to the save folder, where the folder "copies" has
    // to be made first.
    EXPECT_EQ(Real("file_copy", {S("only_game.txt"), S("copies/copy.txt")}), 0);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("copies/copy.txt")), "from game");
    EXPECT_EQ(CLoadSaveTestAreas::Get(Game("only_game.txt")), "from game");
    EXPECT_FALSE(std::filesystem::exists(Game("moved.txt")));
    EXPECT_FALSE(std::filesystem::exists(Game("copies")));
}

TEST_F(FileSystemBuiltinTest, SaveFolderFilesAreDeletedRenamedAndCopied)
{
    PutSave("a.txt", "alpha");
    PutSave("b.txt", "beta");
    // The same name in both folders lets the contents tell which file was read: "alpha" from the
    // save folder, "game alpha" from the game folder.
    PutGame("a.txt", "game alpha");

    // A copy reads the save folder's file first; a copy onto itself keeps it whole.
    EXPECT_EQ(Real("file_copy", {S("a.txt"), S("c.txt")}), 0);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("c.txt")), "alpha");
    EXPECT_EQ(Real("file_copy", {S("a.txt"), S("a.txt")}), 0);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("a.txt")), "alpha");
    // A missing source gives -1, and no empty target may be left behind.
    EXPECT_EQ(Real("file_copy", {S("missing.txt"), S("d.txt")}), -1);
    EXPECT_FALSE(std::filesystem::exists(Save("d.txt")));

    // A rename never overwrites: the name taken keeps its file.
    EXPECT_EQ(Real("file_rename", {S("a.txt"), S("b.txt")}), 0);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("b.txt")), "beta");
    // The source survived the refused rename, so the same file can now move to a free name. The
    // checks below need this: the save folder no longer holds an a.txt.
    EXPECT_EQ(Real("file_rename", {S("a.txt"), S("e.txt")}), 1);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("e.txt")), "alpha");
    EXPECT_FALSE(std::filesystem::exists(Save("a.txt")));

    // The game folder's a.txt shows through once the save folder's is gone, and stays.
    EXPECT_EQ(Real("file_exists", {S("a.txt")}), 1);
    // Existence looks in both folders but deletion in the save folder alone, so a name just
    // reported as existing still gives 0 here.
    EXPECT_EQ(Real("file_delete", {S("a.txt")}), 0);
    EXPECT_EQ(Real("file_delete", {S("e.txt")}), 1);
    EXPECT_EQ(Real("file_exists", {S("e.txt")}), 0);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Game("a.txt")), "game alpha");
}

TEST_F(FileSystemBuiltinTest, FoldersAreMadeInTheSaveFolderAndFoundInEither)
{
    // Made directly on disk, because directory_create works in the save folder and could not set
    // up this case.
    std::filesystem::create_directories(Game("game_only"));
    // Both separators count and missing parents are made along the way: "made/deep\er" becomes
    // three nested folders.
    Call("directory_create", {S("made/deep\\er")});
    EXPECT_TRUE(std::filesystem::is_directory(Save("made/deep/er")));
    EXPECT_FALSE(std::filesystem::exists(Game("made")));
    EXPECT_EQ(Real("directory_exists", {S("made/deep")}), 1);
    EXPECT_EQ(Real("directory_exists", {S("game_only")}), 1);
    EXPECT_EQ(Real("directory_exists", {S("nowhere")}), 0);
    PutSave("plain.txt");
    EXPECT_EQ(Real("directory_exists", {S("plain.txt")}), 0);
    Call("directory_create", {S("plain.txt/below")});  // a file in the way
    // "s" is what PutSave writes when no contents are given, so the file in the way is unchanged.
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("plain.txt")), "s");
}

// Hostile names in every place a name goes: nothing is found, nothing outside the save folder is
// made or changed, and a folder of that name stays.
TEST_F(FileSystemBuiltinTest, HostileNamesChangeNothingOutsideTheSaveFolder)
{
    // These two are valid partners for the calls that take two names, so a failure there can come
    // just from the hostile name. The rename needs a save-folder file; the copy may read the game
    // folder's.
    PutSave("good.txt", "good");
    PutGame("game.txt", "game");
    MakeSaveFolder("folder");
    // The game folder's parent is where "../" leads from it. A real file there makes an escape
    // visible: "../outside.txt" would be found, deleted or overwritten.
    const std::string outsideRoot = std::filesystem::path(m_areas.Game()).parent_path().string();
    const std::string outside = outsideRoot + "/outside.txt";
    CLoadSaveTestAreas::Put(outside, "outside");

    // Climbs with either separator, absolute paths to an existing and to a new file, a name of
    // 5000 characters, the empty name, and a folder where a file is expected.
    const std::vector<std::string> hostile = {
        "../x", "..\\x", "../outside.txt", outside, outsideRoot + "/new.txt", std::string(5000, 'n'), "", "folder",
        "..\\..\\..\\..\\..\\..\\etc\\x",
    };
    // Both snapshots must be taken after the files above are placed and before the loop. The save
    // folder is passed separately for the second one, since "folder/made" may rightly appear
    // inside it.
    const auto gameTree = FileSystemTree(outsideRoot);
    const auto dataTree = FileSystemTree(m_areas.DataHome(), m_areas.Save());
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name.size() > 60 ? name.substr(0, 20) + "..." : name);
        EXPECT_EQ(Real("file_exists", {S(name.c_str())}), 0);
        EXPECT_EQ(Real("file_delete", {S(name.c_str())}), 0);
        EXPECT_EQ(Real("file_rename", {S(name.c_str()), S("renamed.txt")}), 0);
        EXPECT_EQ(Real("file_rename", {S("good.txt"), S(name.c_str())}), 0);
        EXPECT_EQ(Real("file_copy", {S(name.c_str()), S("copied.txt")}), -1);
        EXPECT_EQ(Real("file_copy", {S("game.txt"), S(name.c_str())}), -1);
        // With this ending the empty name turns into the absolute path "/made", and "folder" into
        // a path inside the save folder.
        Call("directory_create", {S((name + "/made").c_str())});
        EXPECT_EQ(Text("file_find_first", {S(name.c_str()), R(16)}), name == "folder" ? "folder" : "");
        Call("file_find_close");
        // The one name that exists as a folder answers 16 even though the mask passed is 0; the
        // others answer 0.
        EXPECT_EQ(Real("file_attributes", {S(name.c_str()), R(0)}), name == "folder" ? 16 : 0);
        EXPECT_EQ(Real("directory_exists", {S(name.c_str())}), name == "folder" ? 1 : 0);
    }
    EXPECT_EQ(FileSystemTree(outsideRoot), gameTree);
    EXPECT_EQ(FileSystemTree(m_areas.DataHome(), m_areas.Save()), dataTree);
    EXPECT_EQ(CLoadSaveTestAreas::Get(Save("good.txt")), "good");
    EXPECT_FALSE(std::filesystem::exists(Save("renamed.txt")));
    EXPECT_FALSE(std::filesystem::exists(Save("copied.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(Save("folder")));
}

TEST_F(FileSystemBuiltinTest, NameArgumentsOfAnotherKindAreReportedAndChangeNothing)
{
    PutSave("a.txt");
    EXPECT_EQ(Real("file_delete", {R(1)}), 0);
    EXPECT_TRUE(TakeFatal());
    // The result 0 is also what a successful copy gives, so the fatal error is what tells the two
    // apart.
    EXPECT_EQ(Real("file_copy", {S("a.txt"), R(2)}), 0);
    EXPECT_TRUE(TakeFatal());
    // Unlike the delete and the copy, this builtin answers 0 for a number as name without raising
    // an error.
    EXPECT_EQ(Real("file_attributes", {R(3), R(0)}), 0);
    EXPECT_FALSE(TakeFatal());
    EXPECT_TRUE(std::filesystem::exists(Save("a.txt")));
}

TEST_F(FileSystemBuiltinTest, FileNameBuiltinsTakeTextsApart)
{
    struct Case {
        const char* builtin;
        const char* path;
        const char* answer;
    };
    // Either separator ends a part, and a run of them is dropped whole: two backslashes between a
    // and b leave "a". An extension starts at the last dot after the last separator, so
    // "dir.v2/file" has none. A drive needs a letter, so "1:" gives nothing.
    const Case cases[] = {
        {"filename_name", "saves/slot1.dat", "slot1.dat"},
        {"filename_name", "C:\\games\\save.dat", "save.dat"},
        {"filename_name", "bare", "bare"},
        {"filename_name", "dir/", ""},
        {"filename_path", "saves/slot1.dat", "saves"},
        {"filename_path", "C:\\games\\", "C:\\games"},
        {"filename_path", "bare", ""},
        {"filename_path", "/top", ""},
        {"filename_dir", "a\\\\b", "a"},
        {"filename_dir", "a/b/c", "a/b"},
        {"filename_dir", "bare", ""},
        {"filename_drive", "C:\\games\\save.dat", "C:"},
        {"filename_drive", "saves/slot1.dat", ""},
        {"filename_drive", "1:/x", ""},
        {"filename_ext", "saves/slot1.dat", ".dat"},
        {"filename_ext", "archive.tar.gz", ".gz"},
        {"filename_ext", "dir.v2/file", ""},
        {"filename_ext", "name.", "."},
        {"filename_ext", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.builtin, {S(c.path)}), c.answer) << c.builtin << "(" << c.path << ")";
}

TEST_F(FileSystemBuiltinTest, ChangingAnExtensionLooksOnlyAtTheLastPart)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* answer;
    };
    // An old extension is cut with its dot and the new text is added as it stands: "save.dat" with
    // "bak" gives "savebak". A name without an extension gets a dot if the new text lacks one:
    // "name" with "bak" gives "name.bak". Empty text adds no dot.
    const Case cases[] = {
        {"save.dat", ".bak", "save.bak"},      {"save.dat", "bak", "savebak"},
        {"name", ".bak", "name.bak"},          {"name", "bak", "name.bak"},
        {"dir.v2/file", ".bak", "dir.v2/file.bak"}, {"dir.v2\\file.txt", ".bak", "dir.v2\\file.bak"},
        {"save.dat", "", "save"},              {"name", "", "name"},
        {"", ".bak", ".bak"},                  {"a.b.c", ".d", "a.b.d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text("filename_change_ext", {S(c.path), S(c.extension)}), c.answer) << c.path << " " << c.extension;
    EXPECT_EQ(Text("filename_change_ext", {R(1), S(".bak")}), "");
    EXPECT_EQ(Text("filename_change_ext", {S("a.txt"), R(1)}), "");
    EXPECT_FALSE(TakeFatal());
}

TEST_F(FileSystemBuiltinTest, ProgramsStartWithoutAShellWaitingOrNot)
{
    // Arguments are split, never read by a shell: the quoted name with a blank and ";" is one file.
    const std::string made = Save("made by; touch.txt");
    // The empty name makes the save folder itself; touch creates files but not the folders above
    // them.
    MakeSaveFolder("");
    EXPECT_EQ(Real("execute_program", {S("touch"), S(("\"" + made + "\"").c_str()), R(1)}), 0);
    EXPECT_TRUE(std::filesystem::exists(made));
    // A split at the blank would leave a file with a shorter name in this folder, so exactly one
    // entry is expected.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_areas.Save()), std::filesystem::directory_iterator()), 1);

    // Not waiting, the call is back while the program runs: this one goes on until the test lets
    // it (or for a minute), then makes its file.
    const std::string let = Save("let.txt");
    const std::string done = Save("done.txt");
    // The double quotes keep the whole script one argument after -c; the single quotes are for sh
    // and protect the paths. At most 600 rounds of 0.1 s make 60 s, so the program ends by itself
    // if let.txt is not made.
    const std::string script = "-c \"i=0; while [ ! -e '" + let + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done;"
                               " touch '" + done + "'\"";
    EXPECT_EQ(Real("execute_program", {S("/bin/sh"), S(script.c_str()), R(0)}), 0);
    // A call that waited would come back after the script's full minute, with done.txt already
    // there.
    EXPECT_FALSE(std::filesystem::exists(done));
    // Opening the stream creates the empty file that ends the script's loop.
    std::ofstream(let).close();
    // Two minutes leave room beyond the script's own limit, and the short polls end the wait soon
    // after the file appears.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(done));

    const auto waited = std::chrono::steady_clock::now();
    // A wait flag of 0.5 counts as true. Cut to a whole number it would be 0, and the call would
    // be back before the 0.3 s have passed.
    EXPECT_EQ(Real("execute_program", {S("/bin/sleep"), S("0.3"), R(0.5)}), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - waited, std::chrono::milliseconds(300));

    // Four ways a start fails: a name not on the search path, a path that does not exist, an empty
    // name, and a file that exists but is no program.
    for (const char* missing : {"no-such-program-cx", "/nonexistent/prog", "", "/etc/hostname"})
        EXPECT_EQ(Real("execute_program", {S(missing), S(""), R(1)}), -1) << missing;
    EXPECT_EQ(Real("execute_shell", {S(""), S("")}), -1);

    // A wait flag of another kind is reported and starts nothing.
    const std::string late = Save("late.txt");
    // The answer 0 equals that of a successful start, so the fatal error and the absent file have
    // to prove the refusal.
    EXPECT_EQ(Real("execute_program", {S("touch"), S(late.c_str()), S("yes")}), 0);
    EXPECT_TRUE(TakeFatal());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time for a wrongly started touch
    EXPECT_FALSE(std::filesystem::exists(late));
    EXPECT_EQ(Real("execute_shell", {S("/bin/true"), S("")}), 0);
}

}  // namespace
