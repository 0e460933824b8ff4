// docs/tutorial.md holds the whole example game: each text file of it is a code block right after a
// line "File: `PATH`". The game is rebuilt from the page alone (only the images and sounds come
// from examples/catcher), packed and played; and every file the page shows, and every excerpt of
// game.json it explains, is what examples/catcher holds, so that page and example stay in step.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/CatcherRound.h"
#include "Support/SupportTestFolder.h"

namespace {

std::string ProjectPath(const std::string& relative)
{
    return std::string(TestPath_Fixtures()) + "/../../" + relative;
}

// One fenced code block of the page: the file it holds ("" for an excerpt of one) and its text.
struct DocBlock {
    std::string file;
    std::string language;
    std::string text;
};

// The fenced blocks of a Markdown text; a block right after a line "File: `PATH`" (blank lines
// between them allowed) holds PATH. A block left open reads to the end of the text.
std::vector<DocBlock> DocBlocks(const std::string& markdown)
{
    std::vector<DocBlock> blocks;
    std::istringstream in(markdown);
    std::string line;
    std::string named;
    DocBlock* open = nullptr;
    while (std::getline(in, line)) {
        if (open != nullptr) {
            if (line == "```")
                open = nullptr;
            else
                open->text += line + "\n";
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            blocks.push_back({named, line.substr(3), ""});
            open = &blocks.back();
            named.clear();
        } else if (line.rfind("File: `", 0) == 0 && line.size() > 8 && line.back() == '`') {
            named = line.substr(7, line.size() - 8);
        } else if (!line.empty()) {
            named.clear();
        }
    }
    return blocks;
}

// The text with each line's leading and trailing blanks removed, so that an excerpt of game.json
// shown alone matches the whole file whatever its indentation.
std::string Unindented(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t");
        const size_t last = line.find_last_not_of(" \t");
        out += (first == std::string::npos ? std::string() : line.substr(first, last - first + 1)) + "\n";
    }
    return out;
}

bool IsAsset(const std::filesystem::path& path)
{
    return path.extension() == ".png" || path.extension() == ".wav" || path.extension() == ".ogg";
}

TEST(TutorialDoc, BlocksNamingAFileAreFoundAndOthersAreExcerpts)
{
    const std::vector<DocBlock> blocks = DocBlocks("File: `code/a.txt`\n\n```\nx = 1;\n```\ntext\n"
                                                   "File: `b.txt`\nnot a block\n```json\n\"a\": 1\n```\n");
    ASSERT_EQ(2u, blocks.size());
    EXPECT_EQ("code/a.txt", blocks[0].file);
    EXPECT_EQ("x = 1;\n", blocks[0].text);
    EXPECT_EQ("", blocks[1].file);
    EXPECT_EQ("json", blocks[1].language);
    EXPECT_EQ("\"a\": 1\n", blocks[1].text);
}

// The page shows every text file of examples/catcher, each once and as it is there, and each excerpt
// of game.json it explains is found in the whole file.
TEST(TutorialDoc, ShowsEveryTextFileOfTheExampleAsItIs)
{
    const std::string example = ProjectPath("examples/catcher");
    std::map<std::string, std::string> shown;
    std::vector<std::string> excerpts;
    for (const DocBlock& block : DocBlocks(ReadText(ProjectPath("docs/tutorial.md")))) {
        if (!block.file.empty())
            EXPECT_TRUE(shown.emplace(block.file, block.text).second) << block.file << " is shown twice";
        else if (block.language == "json")
            excerpts.push_back(block.text);
    }
    std::map<std::string, std::string> held;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(example)) {
        if (entry.is_regular_file() && !IsAsset(entry.path()))
            held[std::filesystem::relative(entry.path(), example).string()] = ReadText(entry.path().string());
    }
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held, shown);

    const std::string gameJson = Unindented(held["game.json"]);
    ASSERT_FALSE(excerpts.empty());
    for (const std::string& excerpt : excerpts) {
        std::string lines = Unindented(excerpt);
        lines.pop_back();  // the file goes on after an excerpt's last line with a comma
        EXPECT_NE(std::string::npos, gameJson.find(lines)) << "not in game.json:\n" << excerpt;
    }
}

// The game written from the page, with the example's images and sounds, packs without warnings and
// plays a round from the title to the play room and back, keeping the best score.
TEST(TutorialDoc, GameRebuiltFromThePagePacksAndPlays)
{
    CScratchFolder dir;
    const std::string game = dir / "catcher";
    for (const DocBlock& block : DocBlocks(ReadText(ProjectPath("docs/tutorial.md")))) {
        if (block.file.empty())
            continue;
        const std::filesystem::path path = std::filesystem::path(game) / block.file;
        std::filesystem::create_directories(path.parent_path());
        CScratchFolder::WriteFile(path.string(), block.text);
    }
    const std::string example = ProjectPath("examples/catcher");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(example)) {
        if (!entry.is_regular_file() || !IsAsset(entry.path()))
            continue;
        const std::filesystem::path to = std::filesystem::path(game) / std::filesystem::relative(entry.path(), example);
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(entry.path(), to);
    }

    CatcherRound_Expect(game);
}

}  // namespace
