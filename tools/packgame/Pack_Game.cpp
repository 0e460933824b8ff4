#include "packgame/Pack_Game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <json-c/json.h>

#include "Corvantix/Corvantix_Signals.h"
#include "Support/Support_ShownText.h"
#include "packgame/Pack_CodeIds.h"
#include "packgame/Pack_Compile.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_DebugInfo.h"
#include "packgame/Pack_Extensions.h"
#include "packgame/Pack_Json.h"
#include "packgame/Pack_JsonKeys.h"
#include "packgame/Pack_Layout.h"
#include "packgame/Pack_Media.h"
#include "packgame/Pack_Output.h"
#include "packgame/Pack_Stop.h"
#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

struct SJsonDeleter {
    void operator()(json_object* obj) const { json_object_put(obj); }
};
using JsonPtr = std::unique_ptr<json_object, SJsonDeleter>;

struct SKindKey {
    EPackKind kind;
    const char* key;
};

// The arrays of named resources; an entry's index is its place in its array.
const SKindKey s_kindKeys[] = {
    {EPackKind::Sprite, "sprites"},     {EPackKind::Background, "backgrounds"},
    {EPackKind::Font, "fonts"},         {EPackKind::Sound, "sounds"},
    {EPackKind::Path, "paths"},         {EPackKind::Script, "scripts"},
    {EPackKind::Timeline, "timelines"}, {EPackKind::Object, "objects"},
    {EPackKind::Room, "rooms"},         {EPackKind::Shader, "shaders"},
};

// Parses the whole text as one json value, each key of an object given once; errors name the line.
JsonPtr ParseJson(CPackContext& ctx, const std::string& text)
{
    std::unique_ptr<json_tokener, void (*)(json_tokener*)> tokener(json_tokener_new(), json_tokener_free);
    if (!tokener) {
        ctx.FailText("game.json: out of memory");
        return nullptr;
    }
    JsonPtr root(json_tokener_parse_ex(tokener.get(), text.c_str(), static_cast<int>(text.size())));
    const json_tokener_error status = json_tokener_get_error(tokener.get());
    size_t end = json_tokener_get_parse_end(tokener.get());
    if (status == json_tokener_continue) {
        ctx.FailText("game.json: unexpected end of file");
        return nullptr;
    }
    if (status != json_tokener_success) {
        const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        ctx.FailText("game.json: line " + std::to_string(line) + ": " + json_tokener_error_desc(status));
        return nullptr;
    }
    while (end < text.size() && std::strchr(" \t\r\n", text[end]) != nullptr)
        ++end;
    if (end < text.size()) {
        const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        ctx.FailText("game.json: line " + std::to_string(line) + ": text after the end of the game description");
        return nullptr;
    }
    // The reader keeps the last value of a key given twice; the first must not vanish unseen.
    if (!Pack_CheckKeysGivenOnce(ctx, text))
        return nullptr;
    return root;
}

// Every resource's name, before any chunk is written, so that any chunk can refer to any
// resource. Names are required and unique within their kind.
bool CollectNames(CPackContext& ctx, CPackObject& top)
{
    for (const SKindKey& kindKey : s_kindKeys) {
        json_object* list = nullptr;
        if (!top.Array(kindKey.key, list))
            return false;
        const size_t count = list != nullptr ? json_object_array_length(list) : 0;
        for (size_t i = 0; i < count; ++i) {
            CPackObject entry(ctx, json_object_array_get_idx(list, i), Pack_ElementKey(kindKey.key, i));
            std::string name;
            if (!entry.Valid() || !entry.String("name", name, true))
                return false;
            if (name.empty())
                return ctx.Fail(entry.Key("name"), "empty name");
            const int earlier = ctx.Find(kindKey.kind, name);
            if (earlier >= 0)
                return ctx.Fail(entry.Key("name"), Pack_Quoted(name) + " is also the name of " +
                                                       Pack_ElementKey(kindKey.key, static_cast<size_t>(earlier)));
            ctx.AddName(kindKey.kind, name);
        }
    }
    return true;
}

bool WriteMedia(CPackContext& ctx, CPackObject& top)
{
    if (top.Has("sounds") && !Pack_WriteSounds(ctx, top.Get("sounds")))
        return false;
    if (top.Has("sprites") && !Pack_WriteSprites(ctx, top.Get("sprites")))
        return false;
    if (top.Has("backgrounds") && !Pack_WriteBackgrounds(ctx, top.Get("backgrounds")))
        return false;
    if (top.Has("fonts") && !Pack_WriteFonts(ctx, top.Get("fonts")))
        return false;
    return Pack_WriteTextures(ctx);
}

bool WriteGameChunks(CPackContext& ctx, CPackObject& top, SPackGeneral& general)
{
    if (top.Has("paths") && !Pack_WritePaths(ctx, top.Get("paths")))
        return false;
    Pack_WriteExtensions(ctx);
    const bool extensionScripts = ctx.extensions && !ctx.extensions->scripts.empty();
    if ((top.Has("scripts") || extensionScripts) && !Pack_WriteScripts(ctx, top.Get("scripts")))
        return false;
    if (top.Has("shaders") && !Pack_WriteShaders(ctx, top.Get("shaders")))
        return false;
    if (top.Has("timelines") && !Pack_WriteTimelines(ctx, top.Get("timelines")))
        return false;
    if (top.Has("objects") && !Pack_WriteObjects(ctx, top.Get("objects"), Pack_PhysicsScale(top.Get("rooms"))))
        return false;
    return Pack_WriteRooms(ctx, top.Get("rooms"), general);
}

// The game folder given must be a folder holding game.json: one that is not is named, with what
// it must be (the error of the file alone named only game.json).
bool CheckGameFolder(CPackContext& ctx)
{
    const std::filesystem::path folder = ctx.GameDir();
    std::error_code error;
    const char* fault = !std::filesystem::exists(folder, error)                 ? "no such folder"
                        : !std::filesystem::is_directory(folder, error)         ? "not a folder"
                        : !std::filesystem::exists(folder / "game.json", error) ? "no game.json in this folder"
                                                                                : nullptr;
    if (fault == nullptr)
        return true;
    return ctx.FailText(Support_ShownText(ctx.GameDir()) + ": " + fault +
                        "; the game folder given must hold game.json");
}

bool BuildGame(CPackContext& ctx, std::vector<uint8_t>& image)
{
    std::string text;
    if (!CheckGameFolder(ctx) || !ctx.ReadTextFile("", "game.json", text))
        return false;
    JsonPtr root = ParseJson(ctx, text);
    if (!root)
        return false;
    ctx.jsonText = std::move(text);
    CPackObject top(ctx, root.get(), "");
    if (!top.Valid() ||
        !top.CheckKeys({"name", "window", "debugger", "game_id", "steam_app_id", "options", "constants", "sprites", "backgrounds",
                        "fonts", "sounds", "paths", "scripts", "shaders", "timelines", "objects", "rooms", "legacy_audio",
                        "extensions"}))
        return false;
    if (top.Has("legacy_audio") && !top.Bool("legacy_audio", ctx.legacyAudio))
        return false;
    ctx.newAudio = !ctx.legacyAudio;
    json_object* rooms = nullptr;
    if (!top.Array("rooms", rooms, true))
        return false;
    if (json_object_array_length(rooms) == 0)
        return ctx.Fail("rooms", "at least one room is needed (the first room listed is run first)");
    if (!CollectNames(ctx, top) || !Pack_DetectCodeIds(ctx, top) || !Pack_ReadExtensions(ctx, top))
        return false;
    // A compiled game carries code ids only: there is nothing to compile or to debug.
    if (ctx.codeIds)
        ctx.bytecode = false;

    SPackGameOptions options;
    SPackGeneral general;
    if (!Pack_ReadGameOptions(ctx, top, options) || !Pack_ReadGeneral(ctx, top, options, general) ||
        !WriteMedia(ctx, top) || !WriteGameChunks(ctx, top, general) || ctx.Failed())
        return false;
    // Every chunk that names code is written: the code ids are handed out.
    if (ctx.bytecode && !Pack_WriteCode(ctx, options))
        return false;
    if (ctx.codeIds)
        Pack_WriteEmptyCodeChunks(ctx);
    // Written last: the options take the audio form the sound writer chose, the general chunk the
    // instance and tile ids the rooms handed out. Their place in the file is fixed all the same.
    if (!Pack_WriteOptions(ctx, options) || !Pack_WriteGeneral(ctx, general))
        return false;
    return !ctx.Failed() && Pack_BuildImage(ctx, image);
}

// The debug-information file beside the data file, or no stale one there.
bool WriteDebugInfo(const SPackRequest& request, const CPackContext& ctx, std::string& error)
{
    const std::string path = Pack_DebugInfoPath(request.outFile);
    if (path.empty())
        return true;
    if (ctx.bytecode && request.debugInfo) {
        if (Pack_WriteFileAtomic(path, Pack_BuildDebugInfo(ctx), error))
            return true;
        // An earlier file must not stay beside the new data file: it describes other code.
        std::remove(path.c_str());
        error = "the data file is written, but not its debug information: " + error;
        return false;
    }
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove the earlier debug information " + Pack_Quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool Pack_Game(const SPackRequest& request, std::string& error, std::vector<std::string>* warnings)
{
    if (request.version < kPackMinVersion || request.version > kPackMaxVersion) {
        error = "data-file version " + std::to_string(request.version) + " is not supported (" +
                std::to_string(kPackMinVersion) + " to " + std::to_string(kPackMaxVersion) + ")";
        return false;
    }
    CPackContext ctx(request.gameDir.empty() ? std::string(".") : request.gameDir);
    ctx.SetVersion(request.version);
    ctx.bytecode = !request.sourceText;
    std::vector<uint8_t> image;
    const bool built = BuildGame(ctx, image) && !ctx.Failed();
    if (warnings != nullptr)
        *warnings = ctx.Warnings();
    if (!built) {
        error = ctx.Failed() ? ctx.Error() : std::string("game.json: could not be packed");
        return false;
    }
    if (request.warningsAsErrors && !ctx.Warnings().empty()) {
        error = std::to_string(ctx.Warnings().size()) + " warning(s) treated as errors (--warnings-as-errors)";
        return false;
    }
    // Stopped before this, nothing is written; from here, every file is.
    if (!Corvantix_HoldStopEnd()) {
        error = kPackStoppedText;
        return false;
    }
    if (!Pack_WriteFileAtomic(request.outFile, image, error))
        return false;
    // Streamed sounds beside the data file, where the runner looks for them by their asset names.
    const std::filesystem::path folder = std::filesystem::path(request.outFile).parent_path();
    for (const CPackContext::SStreamedFile& file : ctx.streamedFiles) {
        if (!Pack_WriteFileAtomic((folder / file.name).string(), file.bytes, error))
            return false;
    }
    return WriteDebugInfo(request, ctx, error);
}

}  // namespace packgame
