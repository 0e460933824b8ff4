/*
 * Fills a game folder in a fixed order: subfolders, sprite frames and tile set, sounds, fonts,
 * then game.json. The && chain in Assets_WriteGameFolder stops at the first step that fails, and
 * that step has put the reason in the caller's error string. Folders come first because ofstream
 * and copy_file do not make missing ones. Files written before a failure stay on disk.
 */
#include "Assets_GameFolder.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Assets_Art.h"
#include "Assets_GameJson.h"
#include "Assets_Sounds.h"
#include "packgame/Pack_Png.h"

namespace {

namespace fs = std::filesystem;

bool MakeFolders(const std::string& folder, std::string& error)
{
    for (const char* sub : {"sprites", "backgrounds", "sounds", "fonts"}) {
        std::error_code code;
        fs::create_directories(fs::path(folder) / sub, code);
        if (code) {
            error = "cannot make " + (fs::path(folder) / sub).string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

bool WriteText(const fs::path& path, const std::string& text, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the test below also catches a write that fails only at
    // the flush, as on a full disk.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WritePng(const fs::path& path, const packgame::SPackImage& image, std::string& error)
{
    if (packgame::Pack_WritePng(path.string(), image))
        return true;
    error = "cannot write " + path.string();
    return false;
}

bool WriteSprites(const std::string& folder, std::string& error)
{
    for (const VeldoraSpriteInfo& sprite : kVeldoraSprites) {
        for (int frame = 0; frame < sprite.frames; ++frame) {
            packgame::SPackImage image;
            if (!Assets_PaintSprite(sprite, frame, image)) {
                error = std::string("no art for the sprite ") + sprite.name;
                return false;
            }
            if (!WritePng(fs::path(folder) / Assets_SpriteFrameFile(sprite.name, frame), image, error))
                return false;
        }
    }
    return WritePng(fs::path(folder) / "backgrounds" / "tileset_1.png", Assets_PaintTileset(), error);
}

// The font files are copied in, so the folder packs alone.
bool CopyFonts(const std::string& folder, const std::string& fontFolder, std::string& error)
{
    for (const VeldoraFontInfo& font : kVeldoraFonts) {
        std::error_code code;
        // Several fonts name the same file, so one run copies to the same target more than once;
        // without overwrite_existing the second copy would fail because the file is there.
        fs::copy_file(fs::path(fontFolder) / font.file, fs::path(folder) / "fonts" / font.file,
                      fs::copy_options::overwrite_existing, code);
        if (code) {
            error = "cannot copy " + (fs::path(fontFolder) / font.file).string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

}  // namespace

const char* Assets_DefaultFontFolder()
{
    // The value is a macro fixed at compile time; the program's second argument replaces it at run
    // time.
    return VELDORA_DEFAULT_FONT_DIR;
}

bool Assets_WriteGameFolder(const std::string& folder, const std::string& fontFolder, std::string& error)
{
    return MakeFolders(folder, error) && WriteSprites(folder, error) &&
           Assets_WriteSounds((fs::path(folder) / "sounds").string(), error) && CopyFonts(folder, fontFolder, error) &&
           WriteText(fs::path(folder) / "game.json", Assets_GameJson(), error);
}
