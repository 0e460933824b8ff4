// The sprite mask the docs teach draws as they say: a white sprite drawn through the game folder
// page's shd_sprite_mask, with another sprite's frame bound as its mask by the Draw event that page
// gives and by the example of shader_get_sampler_index on the Shaders builtins page, comes out
// darkened by the mask's red, quadrant by quadrant. Sprites share texture pages: the example once
// bound the mask sprite's page to a shader that read it where the drawn sprite lies on its page,
// which is the drawn sprite itself (and it drew nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd/DocPages.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerServiceSupport.h"
#include "packgame/Pack_Png.h"

namespace {

// An opaque 8x8 image: white, or a mask whose red is 255 in the top-left and bottom-right quadrants
// and 128 in the other two.
packgame::SPackImage Square(bool mask)
{
    packgame::SPackImage image(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = image.Pixel(x, y);
            const bool full = !mask || (x < 4) == (y < 4);
            p[0] = full ? 255 : 128;
            p[1] = mask ? 0 : 255;
            p[2] = mask ? 0 : 255;
            p[3] = 255;
        }
    }
    return image;
}

// The shaders the page declares (its `{"name": "shd_...", "vertex": ..., "fragment": ...}` lines),
// as the entries of game.json's "shaders", with the texts the page gives written into `folder`.
std::string PageShaders(const std::string& page, const std::string& folder)
{
    static const std::regex kEntry(R"re(\{"name": "shd_\w+", "vertex": "([^"]+)", "fragment": "([^"]+)"\})re");
    std::string entries;
    for (std::sregex_iterator it(page.begin(), page.end(), kEntry), end; it != end; ++it) {
        entries += (entries.empty() ? "" : ", ") + it->str();
        for (const size_t file : {1, 2}) {
            const std::filesystem::path path = folder + "/" + (*it)[file].str();
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << DocHlslText(page, (*it)[file].str());
        }
    }
    return entries;
}

// Each quadrant's pixel as red, green and blue in quarters of 255 (rounded, so that 127 and 128
// read the same), after the Draw event's own code.
constexpr const char* kReadQuadrants =
    "var q, p, s; s = \"quadrants\";\n"
    "for (q = 0; q < 4; q += 1) {\n"
    "    p = draw_getpixel(x + 2 + 4 * (q mod 2), y + 2 + 4 * (q div 2));\n"
    "    s += \" \" + string(round((p & 255) / 64)) + string(round(((p >> 8) & 255) / 64)) + string(round((p >> 16) / 64));\n"
    "}\n"
    "show_debug_message(s); game_end();\n";

}  // namespace

TEST_F(RunnerServiceTest, TheSpriteMaskOfTheShaderDocsDarkensTheDrawnSpriteByTheMask)
{
    const std::string folderPage = DocPage("game-folder.md");
    const std::vector<DocBlock> afterShader = DocBlocksAfter(folderPage, "`shaders/sprite_mask.fsh`:\n");
    const std::vector<DocBlock> example = DocBlocksAfter(DocPage("builtins/Shaders.md"), "## shader_get_sampler_index\n");
    const std::pair<const char*, std::string> draws[] = {
        {"the Draw event of game-folder.md",
         afterShader.size() > 1 && afterShader[1].info.empty() ? afterShader[1].text : ""},
        {"the example of shader_get_sampler_index", example.empty() ? "" : example[0].text},
    };
    for (const auto& [source, code] : draws) {
        SCOPED_TRACE(source);
        if (code.empty()) {
            ADD_FAILURE() << "the page gives no such code";
            continue;
        }
        const std::string folder = m_dir + "/doc";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string shaders = PageShaders(folderPage, folder);
        ASSERT_TRUE(packgame::Pack_WritePng(folder + "/white.png", Square(false)));
        ASSERT_TRUE(packgame::Pack_WritePng(folder + "/noise.png", Square(true)));
        std::ofstream(folder + "/draw.txt") << code << kReadQuadrants;
        std::ofstream(folder + "/game.json")
            << R"({"name": "doc", "window": {"width": 32, "height": 32},
            "sprites": [{"name": "spr_white", "frames": ["white.png"]}, {"name": "spr_noise", "frames": ["noise.png"]}],
            "shaders": [)" << shaders
            << R"(],
            "objects": [{"name": "obj_draw", "sprite": "spr_white", "events": {"draw": {"file": "draw.txt"}}}],
            "rooms": [{"name": "room0", "width": 32, "height": 32, "instances": [{"object": "obj_draw", "x": 8, "y": 8}]}]})";
        const std::string game = m_dir + "/doc.win";
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " +
                                 ShellQuote(game) + " > " + ShellQuote(m_dir + "/pack.txt") + " 2>&1";
        ASSERT_EQ(std::system(pack.c_str()), 0) << ReadWhole(m_dir + "/pack.txt");
        EXPECT_EQ(ReadWhole(m_dir + "/pack.txt"), "");
        EXPECT_EQ(RunToEnd(game, {}), 0);
        EXPECT_NE(Messages().find("quadrants 444 222 222 444\n"), std::string::npos) << Messages();
    }
}
