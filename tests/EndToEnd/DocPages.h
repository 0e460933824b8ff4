// The project's documentation pages as the tests that run their examples read them: a page of
// docs/, and the fenced blocks that follow a place in it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

// A page of docs/ by its name there ("game-folder.md", "builtins/Shaders.md").
inline std::string DocPage(const std::string& name)
{
    return ReadWhole(std::string(TestPath_Fixtures()) + "/../../docs/" + name);
}

struct DocBlock {
    std::string info;  // what follows the opening fence: "hlsl", "json", or "" for game code
    std::string text;  // the lines between the fences, each with its newline
};

// The fenced blocks of `page` from the first `marker` on, in order; none without the marker. A
// block the page leaves open is left out.
inline std::vector<DocBlock> DocBlocksAfter(const std::string& page, const std::string& marker)
{
    std::vector<DocBlock> blocks;
    const size_t start = page.find(marker);
    if (start == std::string::npos)
        return blocks;
    std::istringstream in(page.substr(start + marker.size()));
    bool open = false;
    DocBlock block;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) != 0) {
            if (open)
                block.text += line + "\n";
            continue;
        }
        if (open)
            blocks.push_back(block);
        else
            block = DocBlock{line.substr(3), ""};
        open = !open;
    }
    return blocks;
}

// The HLSL text the page gives right after "`file`:", "" when none follows it there.
inline std::string DocHlslText(const std::string& page, const std::string& file)
{
    const std::vector<DocBlock> blocks = DocBlocksAfter(page, "`" + file + "`:\n");
    return !blocks.empty() && blocks[0].info == "hlsl" ? blocks[0].text : "";
}
