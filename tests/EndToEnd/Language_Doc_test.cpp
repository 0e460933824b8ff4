// Runs every example of docs/language.md through packgame and the runner, on the machine and on
// the tree interpreter, and compares what it prints with the output the page gives under it, so
// the page cannot drift from the compiler.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

namespace {

// A runnable example: the code block, the output block under it and, where the tree
// interpreter prints otherwise, its own output block.
struct DocExample {
    int line = 0;  // of the code block's opening fence
    std::string code;
    std::string output;
    std::string treeOutput;
    bool hasOutput = false;
    bool hasTreeOutput = false;
};

struct DocPage {
    std::vector<DocExample> examples;
    std::vector<std::pair<std::string, std::string>> scripts;  // name, body
    std::string error;                                         // "" when the page reads well
};

// The page's fenced blocks: "code" (an example), "output" and "output-tree" (what the example
// above prints), "script NAME" (a script every example may call). Other blocks are left alone.
DocPage ReadDocPage(const std::string& text)
{
    DocPage page;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&page](int at, const std::string& why) {
        if (page.error.empty())
            page.error = "docs/language.md line " + std::to_string(at) + ": " + why;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("```", 0) != 0 || line.size() == 3)
            continue;
        const std::string info = line.substr(3);
        const int opened = number;
        std::string body;
        bool closed = false;
        while (std::getline(in, line)) {
            ++number;
            if (line == "```") {
                closed = true;
                break;
            }
            body += line + "\n";
        }
        if (!closed) {
            fail(opened, "the block is not closed");
            break;
        }
        const bool afterExample = !page.examples.empty() && !page.examples.back().hasTreeOutput;
        if (info == "code") {
            if (!page.examples.empty() && !page.examples.back().hasOutput)
                fail(page.examples.back().line, "the example has no output block");
            DocExample example;
            example.line = opened;
            example.code = body;
            page.examples.push_back(example);
        } else if (info == "output") {
            if (!afterExample || page.examples.back().hasOutput)
                fail(opened, "an output block follows no example");
            else {
                page.examples.back().output = body;
                page.examples.back().hasOutput = true;
            }
        } else if (info == "output-tree") {
            if (!afterExample || !page.examples.back().hasOutput)
                fail(opened, "an output-tree block follows no output block");
            else {
                page.examples.back().treeOutput = body;
                page.examples.back().hasTreeOutput = true;
            }
        } else if (info.rfind("script ", 0) == 0) {
            page.scripts.emplace_back(info.substr(7), body);
        }
    }
    if (!page.examples.empty() && !page.examples.back().hasOutput)
        fail(page.examples.back().line, "the example has no output block");
    return page;
}

std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

constexpr const char* kMarker = "#example at line ";

// One game for the whole page: an object an example whose create event prints a marker line and
// runs the example, its instances placed in page order, then one that ends the game; and
// obj_ball, an object without events the examples may create.
std::string GameJson(const DocPage& page)
{
    std::string objects = "{\"name\": \"obj_ball\", \"events\": {}}";
    std::string instances;
    for (const DocExample& example : page.examples) {
        const std::string name = "obj_example_" + std::to_string(example.line);
        const std::string code =
            "show_debug_message(\"" + std::string(kMarker) + std::to_string(example.line) + "\");\n" + example.code;
        objects += ",\n{\"name\": \"" + name + "\", \"events\": {\"create\": " + JsonText(code) + "}}";
        instances += "{\"object\": \"" + name + "\", \"x\": 0, \"y\": 0},\n";
    }
    objects += ",\n{\"name\": \"obj_last\", \"events\": {\"create\": \"game_end();\"}}";
    instances += "{\"object\": \"obj_last\", \"x\": 0, \"y\": 0}";
    std::string scripts;
    for (const auto& [name, body] : page.scripts)
        scripts += std::string(scripts.empty() ? "" : ",\n") + "{\"name\": " + JsonText(name) +
                   ", \"source\": " + JsonText(body) + "}";
    return "{\"name\": \"languagedoc\",\n\"scripts\": [" + scripts + "],\n\"objects\": [" + objects +
           "],\n\"rooms\": [{\"name\": \"room0\", \"width\": 64, \"height\": 64, \"speed\": 30, \"instances\": [" +
           instances + "]}]}\n";
}

// What each example printed, by the line of its code block; an example the game never reached
// (an error ended it) is missing.
std::vector<std::pair<int, std::string>> SplitMessages(const std::string& messages)
{
    std::vector<std::pair<int, std::string>> printed;
    std::istringstream in(messages);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kMarker, 0) == 0)
            printed.emplace_back(std::stoi(line.substr(std::string(kMarker).size())), "");
        else if (!printed.empty())
            printed.back().second += line + "\n";
    }
    return printed;
}

class LanguageDocTest : public RunnerRunGameTest {};

TEST_F(LanguageDocTest, EveryExampleOfThePagePrintsItsOutputOnBothInterpreters)
{
    const std::string pagePath = std::string(TestPath_Fixtures()) + "/../../docs/language.md";
    const DocPage page = ReadDocPage(ReadWhole(pagePath));
    ASSERT_EQ(page.error, "");
    ASSERT_GE(page.examples.size(), 25u) << pagePath << " holds too few examples";

    const std::string folder = m_dir + "/languagedoc";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/game.json") << GameJson(page);

    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        const std::string game = m_dir + "/languagedoc.win";
        const RunResult packed = RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " +
                                            ShellQuote(game) + path.packing);
        ASSERT_EQ(packed.exitCode, 0) << packed.output;
        // An error report lands in the messages, inside the output of the example that raised it.
        std::filesystem::remove(m_dir + "/messages.txt");
        std::vector<std::string> arguments = {"-output", "messages.txt"};
        arguments.insert(arguments.end(), path.switches.begin(), path.switches.end());
        const pid_t pid = Start(game, arguments);
        ASSERT_GT(pid, 0);
        const int exitCode = WaitForExit(pid);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        for (const char* failure : {"Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        const auto printed = SplitMessages(ReadWhole(m_dir + "/messages.txt"));
        const bool tree = !path.switches.empty();
        for (size_t i = 0; i < page.examples.size(); ++i) {
            const DocExample& example = page.examples[i];
            const std::string& expected = tree && example.hasTreeOutput ? example.treeOutput : example.output;
            ASSERT_LT(i, printed.size()) << "docs/language.md line " << example.line << " (" << path.name
                                         << "): the example did not run; the game ended before it";
            ASSERT_EQ(printed[i].first, example.line);
            EXPECT_EQ(printed[i].second, expected)
                << "docs/language.md line " << example.line << " (" << path.name << "): the example prints otherwise\n"
                << example.code;
        }
        EXPECT_EQ(exitCode, 0) << "the game did not end well";
    }
}

// The page reader finds examples, their outputs and scripts, and names the line of a broken page.
TEST(LanguageDocPageTest, ReadsExamplesAndNamesTheLineOfAMissingOutput)
{
    const DocPage good = ReadDocPage(
        "text\n```code\na = 1;\n```\n\n```output\n1\n```\n```output-tree\n2\n```\n```script scr_x\nreturn 3;\n```\n");
    ASSERT_EQ(good.error, "");
    ASSERT_EQ(good.examples.size(), 1u);
    EXPECT_EQ(good.examples[0].line, 2);
    EXPECT_EQ(good.examples[0].code, "a = 1;\n");
    EXPECT_EQ(good.examples[0].output, "1\n");
    EXPECT_EQ(good.examples[0].treeOutput, "2\n");
    ASSERT_EQ(good.scripts.size(), 1u);
    EXPECT_EQ(good.scripts[0].first, "scr_x");

    const struct {
        const char* text;
        const char* error;
    } broken[] = {
        {"```code\na\n```\n```code\nb\n```\n```output\n\n```\n", "line 1: the example has no output block"},
        {"x\n```output\n1\n```\n", "line 2: an output block follows no example"},
        {"```code\na\n```\n```output\n1\n", "line 4: the block is not closed"},
        {"```code\na\n```\n```output-tree\n1\n```\n", "line 4: an output-tree block follows no output block"},
    };
    for (const auto& c : broken)
        EXPECT_NE(ReadDocPage(c.text).error.find(c.error), std::string::npos) << c.text;
}

}  // namespace
