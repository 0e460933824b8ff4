// veldora's asset generator: two runs give byte-identical data files (and the same file the build
// packed), and the pictures read as what they are: floor tiles lighter than the rock, weapons held
// at their origin pointing along +x, overlays on the body of the same frame, bright effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Assets_GameFolder.h"
#include "Runner/LoaderTestSupport.h"
#include "Support/SupportTestFolder.h"
#include "Veldora/VeldoraDataFile.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Png.h"

namespace {

using packgame::SPackImage;

// Uses EXPECT_TRUE because ASSERT macros only work in functions that return void. The generator's
// own error text goes into the failure, and the returned flag lets SetUpTestSuite remember the
// outcome and the two-run test stop with its own ASSERT.
bool Generate(const std::string& folder)
{
    std::string error;
    const bool written = Assets_WriteGameFolder(folder, Assets_DefaultFontFolder(), error);
    EXPECT_TRUE(written) << error;
    return written;
}

// Packs one game folder into out and returns the packed bytes. A failed pack is recorded but does
// not end the test, so the result may not be a whole data file. The two-run test therefore asserts
// that its first result is not empty before it compares.
std::vector<uint8_t> Pack(const std::string& folder, const std::string& out)
{
    packgame::SPackRequest request;
    request.gameDir = folder;
    request.outFile = out;
    request.warningsAsErrors = true;
    std::string error;
    EXPECT_TRUE(packgame::Pack_Game(request, error)) << error;
    return ReadFileBytes(out);
}

// Reads three bytes in red, green, blue order. The weights add up to 1, so the result stays within
// 0 to 255: white gives 255 and pure green about 149.7. Alpha is not considered, so callers that
// care about it must skip or weight pixels themselves.
double Luminance(const uint8_t* p)
{
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// One generated folder, shared by the picture tests.
class VeldoraAssetsTest : public ::testing::Test {
protected:
    // googletest runs this once before the first test of the suite, so the pictures are generated
    // a single time. The outcome is kept in s_generated because a recorded EXPECT failure here
    // would not by itself keep the tests from running.
    static void SetUpTestSuite()
    {
        s_folder = new CScratchFolder();
        s_generated = Generate(s_folder->Path() + "/game");
    }
    // Runs after the last test of the suite. Frame and Image callers dereference s_folder without
    // a check, which holds because tests run only between these two functions.
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so after a failed generation each test ends
    // here with one clear message instead of many errors about files that were never written.
    void SetUp() override { ASSERT_TRUE(s_generated) << "the generator failed"; }

    // Frame numbers are appended without padding: Frame("spr_slam", 0) reads
    // game/sprites/spr_slam_0.png below the shared folder.
    static SPackImage Frame(const char* sprite, int frame)
    {
        return Image(s_folder->Path() + "/game/sprites/" + sprite + "_" + std::to_string(frame) + ".png");
    }
    // A decoding failure is recorded with the path and the decoder's message, but the image is
    // still returned and the caller goes on. Tests that index fixed pixel positions should assert
    // the size first, as the tile set test does.
    static SPackImage Image(const std::string& path)
    {
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        SPackImage image;
        std::string error;
        EXPECT_TRUE(packgame::Pack_DecodePng(bytes.data(), bytes.size(), image, error)) << path << ": " << error;
        return image;
    }

    static CScratchFolder* s_folder;
    static bool s_generated;
};

CScratchFolder* VeldoraAssetsTest::s_folder = nullptr;
bool VeldoraAssetsTest::s_generated = false;

// Compares three packs: the shared folder, a second folder generated here, and the file from the
// build. Both new packs are written into the second scratch folder, so the game folder shared with
// the other tests stays unchanged.
TEST_F(VeldoraAssetsTest, TwoRunsGiveTheSameDataFileAsTheBuild)
{
    CScratchFolder other;
    ASSERT_TRUE(Generate(other.Path() + "/game"));
    const std::vector<uint8_t> first = Pack(s_folder->Path() + "/game", other.Path() + "/first.win");
    const std::vector<uint8_t> second = Pack(other.Path() + "/game", other.Path() + "/second.win");
    // Two empty results would compare equal, so this must come before the comparison.
    ASSERT_FALSE(first.empty());
    // Comparing inside EXPECT_TRUE instead of EXPECT_EQ keeps dumps of the files' bytes out of the
    // failure message.
    EXPECT_TRUE(first == second) << "two runs of the generator differ";
    EXPECT_TRUE(first == ReadFileBytes(Veldora_BuildFile("veldora.win"))) << "the build's veldora.win differs";
}

// Needs no generated pictures, so it is a plain TEST. It has its own suite name because googletest
// does not allow TEST and TEST_F to share a suite.
TEST(VeldoraAssetsFolder, AFolderThatCannotBeWrittenOrFontsThatAreMissingAreReported)
{
    CScratchFolder scratch;
    std::string error;
    EXPECT_FALSE(Assets_WriteGameFolder(scratch / "game", scratch / "no_fonts", error));
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;
    // A file where the folder should be.
    CScratchFolder::WriteFile(scratch / "taken");
    // Without the clear, text left from the first failure could be mistaken for the message of the
    // second.
    error.clear();
    EXPECT_FALSE(Assets_WriteGameFolder(scratch / "taken", Assets_DefaultFontFolder(), error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
}

TEST_F(VeldoraAssetsTest, FloorTilesAreLighterThanTheRock)
{
    const SPackImage tileset = Image(s_folder->Path() + "/game/backgrounds/tileset_1.png");
    // The size is asserted before any pixel is read, because the cell positions below are only
    // inside the picture when it is 320 by 320.
    ASSERT_EQ(tileset.width, 320);
    ASSERT_EQ(tileset.height, 320);
    // Averages the luminance of one 32 by 32 cell. Column 9, row 9 covers pixels 288 to 319 on
    // both axes, which is the last cell of the picture.
    auto mean = [&](int column, int row) {
        double sum = 0;
        for (int y = row * 32; y < row * 32 + 32; ++y)
            for (int x = column * 32; x < column * 32 + 32; ++x)
                sum += Luminance(tileset.Pixel(x, y));
        return sum / (32 * 32);
    };
    // The six floor tiles are the first cells of the top row. With a floor mean of at least 48 and
    // a rock mean below 32, every passing floor tile is more than 16 brighter than the rock.
    for (int tile = 0; tile < 6; ++tile)
        EXPECT_GE(mean(tile, 0), 48.0) << "floor tile " << tile;
    EXPECT_LT(mean(9, 9), 32.0) << "rock";
}

TEST_F(VeldoraAssetsTest, WeaponsAreHeldAtTheOriginAndPointAlongX)
{
    for (const VeldoraSpriteInfo& sprite : kVeldoraSprites) {
        const std::string name = sprite.name;
        // Weapons are recognised by their shape in the sprite list, not by a list of names: 32
        // wide, one frame, origin at x 16 and y 18 to 23, and no "icon" in the name. A sprite
        // outside these bounds is not examined by this test.
        const bool weapon = sprite.width == 32 && sprite.frames == 1 && sprite.originX == 16 && sprite.originY >= 18 &&
                            sprite.originY <= 23 && name.find("icon") == std::string::npos;
        if (!weapon)
            continue;
        SCOPED_TRACE(name);
        const SPackImage image = Frame(sprite.name, 0);
        // Visible pixels are counted on each side of the origin column, and that column itself
        // counts as left. In a 32 wide picture with origin 16, left has 17 columns and right has
        // 15, so a symmetrical shape does not pass.
        int left = 0, right = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.Alpha(x, y) != 0)
                    (x > sprite.originX ? right : left) += 1;
        EXPECT_GT(right, left) << "more of the weapon lies ahead of the grip";
        // One visible pixel in the 3 by 3 block around the origin is enough, which leaves the grip
        // a tolerance of one pixel in each direction.
        bool held = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                held = held || image.Alpha(sprite.originX + dx, sprite.originY + dy) != 0;
        EXPECT_TRUE(held) << "the grip is at the origin";
    }
}

TEST_F(VeldoraAssetsTest, OverlaysLieOnTheBodyOfTheSameFrame)
{
    // Every helm and armour pixel is within two pixels of the body drawn in the same frame.
    for (const VeldoraSpriteInfo& sprite : kVeldoraSprites) {
        const std::string name = sprite.name;
        const bool overlay = name.find("_helm") != std::string::npos || name.find("_hood") != std::string::npos ||
                             name.find("_robe") != std::string::npos || name.find("_armor") != std::string::npos;
        // rfind with position 0 can only match at the start, so this is a prefix test. Inventory
        // icons carry the same gear words in their names but are not drawn over a body.
        if (!overlay || name.rfind("spr_icon", 0) == 0)
            continue;
        SCOPED_TRACE(name);
        const bool idle = name.find("_idle") != std::string::npos;
        for (int frame = 0; frame < sprite.frames; ++frame) {
            const SPackImage gear = Frame(sprite.name, frame);
            // Gear without "_idle" in its name is compared with the running body. The modulo wraps
            // gear that has more frames than the body cycle: run frame 7 is checked against body
            // frame 1, idle frame 7 against body frame 2.
            const SPackImage body = idle ? Frame("spr_player_idle", frame % 5) : Frame("spr_player_run", frame % 6);
            int stray = 0;
            for (int y = 0; y < gear.height; ++y) {
                for (int x = 0; x < gear.width; ++x) {
                    if (gear.Alpha(x, y) == 0)
                        continue;
                    // Searches the 5 by 5 block around the gear pixel and stops at the first
                    // visible body pixel. The range checks come before the Alpha call so that
                    // nothing outside the 32 by 32 body is read; at (0, 0) only offsets 0 to 2 are
                    // looked up.
                    bool near = false;
                    for (int dy = -2; dy <= 2 && !near; ++dy)
                        for (int dx = -2; dx <= 2 && !near; ++dx)
                            near = x + dx >= 0 && y + dy >= 0 && x + dx < 32 && y + dy < 32 &&
                                   body.Alpha(x + dx, y + dy) != 0;
                    stray += near ? 0 : 1;
                }
            }
            // Up to six pixels farther from the body are tolerated in each frame, so a small
            // protruding detail does not fail the test.
            EXPECT_LE(stray, 6) << "frame " << frame;
        }
    }
}

TEST_F(VeldoraAssetsTest, HairComesInTwelveColoursAndEffectsAreBright)
{
    std::set<uint32_t> colours;
    for (int frame = 0; frame < 12; ++frame) {
        const SPackImage hair = Frame("spr_player_hair", frame);
        // Only fully opaque pixels count, so blended edge pixels do not add shades. The set is
        // shared by the twelve frames: a frame that repeats another's colour lowers the count, and
        // a second opaque shade within a frame raises it.
        for (int y = 0; y < hair.height; ++y)
            for (int x = 0; x < hair.width; ++x)
                if (hair.Alpha(x, y) == 255) {
                    const uint8_t* p = hair.Pixel(x, y);
                    colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
                }
    }
    EXPECT_EQ(colours.size(), 12u);

    // Particle types tint these additively: they must be white or bright.
    for (const char* name :
         {"spr_explosion_1", "spr_explosion_2", "spr_wind_effect1", "spr_icicle", "spr_rainbow_hit",
          "spr_rainbow_hit_wall", "spr_electric_line", "spr_slam", "spr_whirlwind", "spr_thunderstrike", "spr_slam2",
          "spr_magic_missile_hit", "spr_magic_missile", "spr_q_beam", "spr_q_beam_2", "spr_frost_blitz"}) {
        SCOPED_TRACE(name);
        const SPackImage image = Frame(name, 0);
        // The mean is weighted by alpha, so faint edges matter less and clear pixels not at all.
        // Luminance 250 at alpha 255 with luminance 100 at alpha 51 gives (250 + 20) / 1.2 = 225,
        // which passes.
        double sum = 0, weight = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const double a = image.Alpha(x, y) / 255.0;
                sum += Luminance(image.Pixel(x, y)) * a;
                weight += a;
            }
        // An entirely clear picture has weight 0, so this has to stop the test before the
        // division.
        ASSERT_GT(weight, 0.0);
        EXPECT_GE(sum / weight, 200.0);
    }
}

// Mean colour and alpha of a frame's visible pixels, with their count and the brightest luminance.
struct SLook {
    double r = 0, g = 0, b = 0, a = 0;
    int pixels = 0;
    double brightest = 0;
};

// Sums are collected in the result's own fields and divided at the end; an image without visible
// pixels keeps zeros everywhere. Colours are not weighted by alpha here, so a nearly clear pixel
// counts as much as an opaque one.
SLook LookOf(const SPackImage& image)
{
    SLook look;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            if (p[3] == 0)
                continue;
            look.r += p[0];
            look.g += p[1];
            look.b += p[2];
            look.a += p[3];
            look.brightest = std::max(look.brightest, Luminance(p));
            ++look.pixels;
        }
    }
    if (look.pixels > 0) {
        look.r /= look.pixels;
        look.g /= look.pixels;
        look.b /= look.pixels;
        look.a /= look.pixels;
    }
    return look;
}

TEST_F(VeldoraAssetsTest, MonstersPotionsAndThePortalHaveTheirHues)
{
    const SLook skeleton = LookOf(Frame("spr_skeleton_idle", 0));
    EXPECT_GT(std::min({skeleton.r, skeleton.g, skeleton.b}), 120.0) << "bone white";
    // A small spread between the strongest and weakest channel means little tint: a mean of (150,
    // 145, 120) has a spread of 30 and passes.
    EXPECT_LT(std::max({skeleton.r, skeleton.g, skeleton.b}) - std::min({skeleton.r, skeleton.g, skeleton.b}), 40.0);
    const SLook zombie = LookOf(Frame("spr_zombie_idle", 0));
    EXPECT_GT(zombie.g, zombie.r) << "grey-green";
    EXPECT_GT(zombie.r, zombie.b);
    const SLook orc = LookOf(Frame("spr_orc_idle", 0));
    EXPECT_GT(orc.r, 1.5 * orc.b) << "brown-green";
    EXPECT_GT(orc.g, 1.5 * orc.b);
    const SLook ghost = LookOf(Frame("spr_ghost_idle", 0));
    // The mean alpha covers visible pixels only, so the clear area around the figure cannot make
    // an opaque ghost pass as translucent.
    EXPECT_LT(ghost.a, 230.0) << "translucent";
    EXPECT_GE(ghost.b, ghost.r) << "pale";
    EXPECT_GT(ghost.g, 180.0);
    const SLook elf = LookOf(Frame("spr_elf_idle", 0));
    EXPECT_GT(elf.g, elf.r) << "green";
    EXPECT_GT(elf.g, elf.b);
    const SLook wraith = LookOf(Frame("spr_wraith_idle", 0));
    EXPECT_GT(wraith.b, wraith.g) << "purple";
    EXPECT_GT(wraith.r, wraith.g);
    // By silhouette: the orc is the largest, the elf smaller than a man.
    const SLook man = LookOf(Frame("spr_base_char_idle", 0));
    // Visible pixels stand in for body size. If the man had 300, the orc would need more than 450
    // and the elf fewer than 340.
    EXPECT_GT(orc.pixels, 1.5 * man.pixels);
    EXPECT_LT(elf.pixels, man.pixels + 40);

    const SLook mana = LookOf(Frame("spr_manadrop", 0));
    const SLook health = LookOf(Frame("spr_healthdrop", 0));
    EXPECT_GT(mana.b, mana.r) << "mana is blue";
    EXPECT_GT(health.r, health.b) << "health is red";
    // The brightest pixel is tested instead of the mean, so a dark centre inside the ring does not
    // matter.
    EXPECT_GE(LookOf(Frame("spr_portal", 0)).brightest, 250.0) << "a bright ring";
}

TEST_F(VeldoraAssetsTest, EveryFrameIsPaintedAndEverySoundIsShortMonoPcm)
{
    for (const VeldoraSpriteInfo& sprite : kVeldoraSprites) {
        for (int frame = 0; frame < sprite.frames; ++frame) {
            const SPackImage image = Frame(sprite.name, frame);
            ASSERT_EQ(image.width, sprite.width) << sprite.name;
            ASSERT_EQ(image.height, sprite.height) << sprite.name;
            int opaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    opaque += image.Alpha(x, y) != 0 ? 1 : 0;
            EXPECT_GT(opaque, 0) << sprite.name << " frame " << frame << " is empty";
        }
    }

    // Holds the sample data of each sound without its header. Two names that share identical
    // samples collapse into one entry and fail the size check at the end.
    std::set<std::vector<uint8_t>> distinct;
    for (const char* name : kVeldoraSounds) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> wav = ReadFileBytes(s_folder->Path() + "/game/sounds/" + name + ".wav");
        // The furthest header read is the four bytes at offset 40, so 44 bytes keep every read
        // below inside the file.
        ASSERT_GE(wav.size(), 44u);
        // WAV numbers are little-endian: bytes 0x22, 0x56 give 0x5622, which is 22050. u32 joins
        // two such halves, low half first.
        auto u16 = [&](size_t at) { return static_cast<uint32_t>(wav[at] | wav[at + 1] << 8); };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(u16(20), 1u);  // PCM
        EXPECT_EQ(u16(22), 1u);  // mono
        EXPECT_EQ(u32(24), 22050u);
        EXPECT_EQ(u16(34), 16u);  // bits
        // Data bytes divided by two bytes per sample and by the sample rate; 44100 bytes last one
        // second. Offset 40 holds the data size only with the plain 44 byte header, so an extra
        // chunk before the data would break this reading.
        const double seconds = u32(40) / 2.0 / 22050.0;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LE(seconds, 1.5);
        distinct.insert(std::vector<uint8_t>(wav.begin() + 44, wav.end()));
    }
    EXPECT_EQ(distinct.size(), std::size(kVeldoraSounds));
}

}  // namespace
