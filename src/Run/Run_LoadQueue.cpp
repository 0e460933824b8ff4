// The load queue: at most one saved game waits for the start of the next step, and the name of a
// saved-game file waits for the -300 request at the end of a frame.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Save.h"
#include "Run/Run_SaveSum.h"
#include "Run/Run_State.h"
#include "Object/Instance_World.h"
#include "Support/Support_ShownText.h"

namespace {

// LoadSave_GetSavePath's buffer for the file's path.
constexpr size_t kPathSize = 1024;

std::unique_ptr<IBuffer> s_queued;
std::string s_requestedName;
bool s_hasRequestedName = false;

bool Queue(std::unique_ptr<IBuffer> buffer)
{
    if (s_queued) {
        DebugConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    s_queued = std::move(buffer);
    return true;
}

// A buffer holding a copy of `size` bytes (the buffer owns the copy).
std::unique_ptr<IBuffer> BufferOf(const uint8_t* bytes, size_t size)
{
    auto* block = static_cast<uint8_t*>(MEM_ALLOC(size > 0 ? size : 1));
    if (size > 0)
        std::memcpy(block, bytes, size);
    return std::make_unique<Buffer_Standard>(block, static_cast<int32_t>(size), BUFFER_FIXED, 1, true);
}

}  // namespace

void Run_LoadGameFile(const char* name)
{
    if (name == nullptr)
        return;
    size_t size = 0;
    // The save folder's file when it has one, else the game folder's; its checksum file is the
    // one beside it.
    const bool inSaveFolder = LoadSave_SaveFileExists(name);
    void* bytes = inSaveFolder ? LoadSave_ReadSaveFile(name, &size) : LoadSave_ReadBundleFile(name, &size);
    if (bytes == nullptr) {
        char path[kPathSize] = {};
        if (!LoadSave_GetSavePath(path, sizeof path, name))
            std::snprintf(path, sizeof path, "%s", name);
        DebugConsole.Output("WARNING: Game load failed, %s not found\n", Support_ShownText(path).c_str());
        return;
    }
    std::unique_ptr<IBuffer> buffer =
        std::make_unique<Buffer_Standard>(static_cast<uint8_t*>(bytes), static_cast<int32_t>(size), BUFFER_FIXED, 1, true);
    // A changed saved game (or checksum file) is refused as a file that is not a saved game is:
    // no bytes are queued, and the start of the next step reports that the load failed.
    const std::string sumName = Run_SaveSumName(name);
    switch (Run_CheckSaveSum(name, inSaveFolder, Run_SaveSumOf(bytes, size))) {
    case RunSaveSumCheck::NoSumFile:
    case RunSaveSumCheck::Listed:
        break;
    case RunSaveSumCheck::NotListed:
        DebugConsole.Output("WARNING: %s is not a saved game that %s lists\n", Support_ShownText(name).c_str(),
                            Support_ShownText(sumName).c_str());
        buffer = BufferOf(nullptr, 0);
        break;
    case RunSaveSumCheck::Damaged:
        DebugConsole.Output("WARNING: the checksum file %s is damaged\n", Support_ShownText(sumName).c_str());
        buffer = BufferOf(nullptr, 0);
        break;
    }
    Queue(std::move(buffer));
}

bool Run_QueueGameLoad(int32_t bufferId)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) {
        DebugConsole.Output("WARNING: No buffer available for %d\n", bufferId);
        return false;
    }
    // A copy of the bytes from the position on: the script's buffer stays its own.
    const int32_t from = buffer->position >= 0 && buffer->position < buffer->size ? buffer->position : buffer->size;
    return Queue(BufferOf(buffer->data + from, static_cast<size_t>(buffer->size - from)));
}

bool Run_ApplyQueuedLoad()
{
    if (!s_queued)
        return false;
    const std::unique_ptr<IBuffer> buffer = std::move(s_queued);
    return Run_LoadGame(buffer.get());
}

void Run_RequestGameLoad(const char* name)
{
    s_requestedName = name != nullptr ? name : "";
    s_hasRequestedName = name != nullptr;
    g_Run.pendingRoom = ROOM_LOAD_GAME;
}

void Run_PerformQueuedLoad()
{
    g_Run.pendingRoom = ROOM_NONE;
    IO_Clear();
    if (!s_hasRequestedName)
        return;
    const std::string name = std::move(s_requestedName);
    s_requestedName.clear();
    s_hasRequestedName = false;
    Run_LoadGameFile(name.c_str());
}

bool Run_GameLoadQueued()
{
    return s_queued != nullptr;
}

void Run_ClearGameLoadQueue()
{
    s_queued.reset();
    s_requestedName.clear();
    s_hasRequestedName = false;
}
