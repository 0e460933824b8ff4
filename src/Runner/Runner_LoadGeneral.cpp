// The general-information chunk ("GEN8", and "GEN7"/"GENL" of the same layout). Its version byte
// selects which fields are present and where the room order lies.
#include <algorithm>

#include "Base/Base_Console.h"
#include "Base/Base_CommandLineOptions.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_Load.h"

namespace {

// Applied to width and height alike, and only from version 8 on.
constexpr int32_t kLargestWindowSide = 16384;

// Payload offsets.
constexpr uint32_t kDebugger = 0;
constexpr uint32_t kVersion = 1;
// The name fields hold image offsets of texts, not the texts themselves.
constexpr uint32_t kDisplayName = 4;
constexpr uint32_t kConfigName = 8;
constexpr uint32_t kNextInstanceId = 12;
constexpr uint32_t kNextTileId = 16;
constexpr uint32_t kGameId = 20;
constexpr uint32_t kReserved = 24;
constexpr uint32_t kGameName = 40;
constexpr uint32_t kWindowWidth = 60;
constexpr uint32_t kWindowHeight = 64;
constexpr uint32_t kFlags = 68;
// Present from version 11 on; in version 10 the room order's count lies at this same offset.
constexpr uint32_t kValue64 = 104;
constexpr uint32_t kOptionBits = 112;
constexpr uint32_t kSteamAppId = 120;

// Every version holds the fields up to the flags word; later versions add more.
uint32_t FixedFieldsEnd(uint8_t version)
{
    // Gives the offset just past the last fixed field: 124 for version 13, 120 for 12, 112 for 11
    // and 72 for anything older.
    if (version >= 13)
        return kSteamAppId + 4;
    if (version >= 12)
        return kOptionBits + 8;
    if (version >= 11)
        return kValue64 + 8;
    return kFlags + 4;
}

}  // namespace

// For versions 11 to 13 the result equals FixedFieldsEnd, so a field added to the layout has to
// move both. Callers should pass the version already limited to the highest known one: a raw 14
// would reach the default case and give 100, the place used by versions 8 and 9.
uint32_t Runner_RoomOrderOffset(uint8_t version)
{
    switch (version) {
    case 10:
        return 104;
    case 11:
        return 112;
    case 12:
        return 120;
    case 13:
        return 124;
    default:
        return version < 8 ? 36 : 100;
    }
}

namespace {

// Holds the parsed fields until the whole chunk has been accepted, so a damaged chunk leaves
// g_GameInfo and g_RunnerImage as they were.
struct GeneralChunk {
    uint8_t debugger = 0;
    uint8_t version = 0;  // above the highest known version: read as that one
    const char* displayName = nullptr;
    const char* configName = nullptr;
    const char* gameName = nullptr;
    uint32_t nextInstanceId = 0;
    uint32_t nextTileId = 0;
    uint32_t gameId = 0;
    uint32_t reserved[4] = {};
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    uint32_t flags = 0;
    uint64_t value64 = 0;
    // Versions below 12 do not store this field and so count as having every option bit set.
    uint64_t optionBits = ~0ull;
    uint32_t steamAppId = 0;
    size_t roomOrder = 0;  // image offset of the first room index
    uint32_t roomCount = 0;
};

// Does no size check of its own; ParseGeneral compares the payload size with the version's needs
// before the first call.
uint32_t Word(const CImageReader& reader, size_t payload, uint32_t offset)
{
    return reader.U32At(payload + offset);
}

// The low word comes first: stored words 1 and 2 give 0x200000001.
uint64_t Word64(const CImageReader& reader, size_t payload, uint32_t offset)
{
    return static_cast<uint64_t>(Word(reader, payload, offset)) |
           static_cast<uint64_t>(Word(reader, payload, offset + 4)) << 32;
}

// Checks the payload against its version's layout and reads every field of it.
bool ParseGeneral(uint32_t id, uint8_t* payloadAddress, size_t size, GeneralChunk* out)
{
    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(id);
    const size_t payload = reader.OffsetOf(payloadAddress);
    // The version byte decides how much more is needed, so at first only the two bytes up to and
    // including it are required.
    if (!reader.Check(payload, size, "general information") ||
        !reader.CheckWithin(payload, kVersion + 1, payload, payload + size, "version byte"))
        return false;
    const uint8_t stored = payloadAddress[kVersion];
    out->version = stored > RUNNER_GENERAL_VERSION_MAX ? RUNNER_GENERAL_VERSION_MAX : stored;
    if (stored != out->version)
        DebugConsole.Output("General information version %d is read as version %d\n", stored, out->version);

    const uint32_t roomOrder = Runner_RoomOrderOffset(out->version);
    // Either part can reach further. Version 7 needs max(72, 40) = 72 bytes, while version 10
    // needs max(72, 108) = 108, which includes the room count.
    const uint32_t needed = std::max(FixedFieldsEnd(out->version), roomOrder + 4);
    if (size < needed)
        return reader.Fail("%zu bytes are too few for version %d, which needs %u", size, stored, needed);
    if (!reader.List(payload + roomOrder, payload + size, 4, &out->roomCount, "room order"))
        return false;
    // Steps over the count word to the first index.
    out->roomOrder = payload + roomOrder + 4;

    out->debugger = payloadAddress[kDebugger];
    if (!reader.String(Word(reader, payload, kDisplayName), &out->displayName, "display name") ||
        !reader.String(Word(reader, payload, kConfigName), &out->configName, "configuration name") ||
        !reader.String(Word(reader, payload, kGameName), &out->gameName, "game name"))
        return false;
    out->nextInstanceId = Word(reader, payload, kNextInstanceId);
    out->nextTileId = Word(reader, payload, kNextTileId);
    out->gameId = Word(reader, payload, kGameId);
    for (uint32_t i = 0; i < 4; ++i)
        out->reserved[i] = Word(reader, payload, kReserved + 4 * i);
    out->windowWidth = static_cast<int32_t>(Word(reader, payload, kWindowWidth));
    out->windowHeight = static_cast<int32_t>(Word(reader, payload, kWindowHeight));
    out->flags = Word(reader, payload, kFlags);
    // Older versions are let through because SetWindow ignores their window fields.
    if (out->version >= 8 && (out->windowWidth < 1 || out->windowWidth > kLargestWindowSide || out->windowHeight < 1 ||
                              out->windowHeight > kLargestWindowSide))
        return reader.Fail("a window of %d by %d cannot be made", out->windowWidth, out->windowHeight);
    // Each field is read only where its version has it; otherwise the default in GeneralChunk
    // stands. Read from a version 10 chunk, value64 would pick up the room count and the first
    // room index.
    if (out->version >= 11)
        out->value64 = Word64(reader, payload, kValue64);
    if (out->version >= 12)
        out->optionBits = Word64(reader, payload, kOptionBits);
    if (out->version >= 13)
        out->steamAppId = Word(reader, payload, kSteamAppId);
    return true;
}

// Both passes call this, and each call rewrites the flags from the chunk, so the windowed override
// has to be applied again every time. Below version 8 the window settings already in g_GameInfo
// stay.
void SetWindow(const GeneralChunk& general)
{
    if (general.version < 8)
        return;
    g_GameInfo.windowWidth = general.windowWidth;
    g_GameInfo.windowHeight = general.windowHeight;
    g_GameInfo.flags = general.flags;
    // "-inawindow" keeps the game in a window, whatever start the game asks for.
    if (g_Options.forceWindowed)
        g_GameInfo.flags &= ~GAMEINFO_FULLSCREEN;
}

// Stores the limited version, not the raw byte, so it can be passed on to Runner_RoomOrderOffset.
void KeepPayload(uint8_t* payload, size_t size, const GeneralChunk& general)
{
    g_RunnerImage.general = payload;
    g_RunnerImage.generalSize = static_cast<uint32_t>(size);
    g_RunnerImage.version = general.version;
    g_GameInfo.version = general.version;
    g_GameInfo.gameId = general.gameId;
}

// Copies the room order for the room tables.
void ReadRoomOrder(const GeneralChunk& general)
{
    const CImageReader reader = Runner_ImageReader();
    // Resizing to the exact count drops entries left from a longer order; a count of 0 leaves it
    // empty.
    g_GameInfo.roomOrder.resize(general.roomCount);
    for (uint32_t i = 0; i < general.roomCount; ++i)
        g_GameInfo.roomOrder[i] = static_cast<int32_t>(reader.U32At(general.roomOrder + 4 * static_cast<size_t>(i)));
}

}  // namespace

// Fills in what is needed before the window exists. The room order is checked here as part of
// parsing, but copied only by Runner_ReadGeneralChunk.
bool Runner_ReadGeneralHeader(uint32_t id, uint8_t* payload, size_t size)
{
    GeneralChunk general;
    if (!ParseGeneral(id, payload, size, &general))
        return false;
    KeepPayload(payload, size, general);
    g_GameInfo.debugger = general.debugger;
    // An absent name becomes an empty text, so a null pointer is never assigned.
    g_GameInfo.displayName = general.displayName != nullptr ? general.displayName : "";
    g_GameInfo.configName = general.configName != nullptr ? general.configName : "";
    g_GameInfo.name = general.gameName != nullptr ? general.gameName : "";
    // Only switches the restriction on; a game without the flag does not lift one that is already
    // set.
    if ((general.flags & GAMEINFO_RESTRICTED_EXTERNALS) != 0)
        g_Options.restrictedExternals = 1;
    g_GameInfo.value64 = general.value64;
    g_GameInfo.optionBits = general.optionBits;
    g_GameInfo.steamAppId = general.steamAppId;
    SetWindow(general);
    // Must follow SetWindow, whose result it copies. The main pass does not set the surface size
    // again.
    g_GameInfo.appSurfaceWidth = g_GameInfo.windowWidth;
    g_GameInfo.appSurfaceHeight = g_GameInfo.windowHeight;
    return true;
}

// Parses the chunk afresh instead of reusing the header pass's result, then adds what that pass
// left out: the reserved words, the instance and tile counters and the room order.
bool Runner_ReadGeneralChunk(uint8_t* payload, size_t size, uint8_t*)
{
    // The header pass has read the same bytes under their own chunk id.
    GeneralChunk general;
    if (!ParseGeneral(ChunkId("GEN8"), payload, size, &general))
        return false;
    KeepPayload(payload, size, general);
    for (int i = 0; i < 4; ++i)
        g_GameInfo.reserved[i] = general.reserved[i];
    g_GameInfo.lastInstanceId = static_cast<int32_t>(general.nextInstanceId);
    g_GameInfo.lastTileId = static_cast<int32_t>(general.nextTileId);
    SetWindow(general);
    ReadRoomOrder(general);
    return true;
}
