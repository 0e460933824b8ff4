// "GEN8": the general information of the game and the room order.
#include "Runner/Runner_Load.h"
#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

constexpr uint32_t kFlagFullscreen = 0x01;  // the runner starts the game in full screen, without a border
constexpr uint32_t kFlagDefault = 0x02;  // set in the runner's default flags word
constexpr uint32_t kFlagCursorShown = 0x20;
constexpr uint32_t kFlagResizable = 0x40;

// The last folder name of a path, for a game without "name".
std::string FolderName(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() || name == "." || name == ".." || name == "/" ? std::string("game") : name;
}

}  // namespace

bool Pack_ReadGeneral(CPackContext& ctx, CPackObject& top, const SPackGameOptions& options, SPackGeneral& general)
{
    general.name = FolderName(ctx.GameDir());
    if (!top.String("name", general.name))
        return false;
    if (general.name.empty())
        return ctx.Fail("name", "empty name");
    int64_t steamAppId = 0;
    if (!top.Bool("debugger", general.debugger) || !top.Int32("game_id", general.gameId) ||
        !top.Int("steam_app_id", steamAppId, 0, INT32_MAX))
        return false;
    general.steamAppId = static_cast<int32_t>(steamAppId);
    // A game that waits for a debugger never starts without one, and a compiled game has no code
    // a debugger could follow.
    if (general.debugger && ctx.codeIds)
        return ctx.Fail("debugger", "a game whose code is given by code id cannot wait for a debugger");
    bool resizable = false;
    bool borderless = false;
    if (top.Has("window")) {
        CPackObject window(ctx, top.Get("window"), "window");
        int64_t width = general.windowWidth;
        int64_t height = general.windowHeight;
        if (!window.CheckKeys({"width", "height", "resizable", "borderless"}) ||
            !window.Int("width", width, 1, 16384) || !window.Int("height", height, 1, 16384) ||
            !window.Bool("resizable", resizable) || !window.Bool("borderless", borderless))
            return false;
        general.windowWidth = static_cast<int32_t>(width);
        general.windowHeight = static_cast<int32_t>(height);
    }
    general.windowFlags = kFlagDefault | (borderless || options.fullscreen ? kFlagFullscreen : 0) |
                          (resizable ? kFlagResizable : 0) |
                          (options.showCursor ? kFlagCursorShown : 0);
    return true;
}

bool Pack_WriteGeneral(CPackContext& ctx, const SPackGeneral& general)
{
    const int version = ctx.Version();
    CPackChunk& chunk = ctx.Chunk("GEN8");
    chunk.U8(general.debugger ? 0 : 1);  // non-zero: no debugger server
    chunk.U8(static_cast<uint8_t>(version));
    chunk.U16(0);
    chunk.String(general.name);  // 4: shown by the debug overlay
    chunk.String("Default");     // 8: configuration
    chunk.I32(general.lastInstanceId);
    chunk.I32(general.lastTileId);
    chunk.I32(general.gameId);
    for (int i = 0; i < 4; ++i)  // 24
        chunk.U32(0);
    chunk.String(general.name);  // 40: names the save folder
    for (int i = 0; i < 4; ++i)  // 44
        chunk.U32(0);
    chunk.I32(general.windowWidth);   // 60
    chunk.I32(general.windowHeight);  // 64
    chunk.U32(general.windowFlags);   // 68
    const uint32_t orderPlace = Runner_RoomOrderOffset(static_cast<uint8_t>(version));
    while (chunk.Size() < orderPlace) {
        const uint32_t at = chunk.Size();
        if (version >= 12 && at == 112)
            chunk.U64(~0ull);  // gamepad support and the other option bits: all on
        else if (version >= 13 && at == 120)
            chunk.I32(general.steamAppId);
        else
            chunk.U32(0);
    }
    chunk.U32(general.roomCount);
    for (uint32_t room = 0; room < general.roomCount; ++room)
        chunk.U32(room);
    return !ctx.Failed();
}

}  // namespace packgame
