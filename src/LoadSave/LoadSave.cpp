// Whole-file reads and writes of the file layer.
#include "LoadSave/LoadSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSavePaths.h"
#include "LoadSave/LoadSaveFileWriter.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"
#include "Support/Support_ShownText.h"

namespace {

// Callers keep sizes in 32-bit signed integers.
constexpr off_t kMaxFileSize = INT32_MAX;

// A descriptor of the plain file at `path` open for reading, or -1. Folders, devices and pipes
// are refused (opening a pipe must not wait for a writer).
int OpenPlainFile(const std::string& path)
{
    if (path.empty())
        return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    // The type is read from the open descriptor rather than the path, so the file checked is the
    // very one that will be read, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

void* ReadResolved(const std::string& path, size_t* outSize)
{
    return path.empty() ? nullptr : LoadSave_ReadWholeFile(path.c_str(), outSize);
}

bool ExistsResolved(const std::string& path)
{
    // Existing means that the file can be opened for reading: one without read permission counts
    // as missing, as a folder does.
    const int fd = OpenPlainFile(path);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Makes the folder part of a resolved path ("/" separated) with its missing parents.
void MakeFolderFor(const std::string& path)
{
    const size_t cut = path.rfind('/');
    // A path without a slash has no folder part, and one like "/a.txt" lies in the root, which
    // needs no making.
    if (cut == std::string::npos || cut == 0)
        return;
    std::string folder = path.substr(0, cut);
    if (!Support_DirectoryExists(folder.c_str()))
        Support_ForceDirectories(folder.data());
}

// Writes the bytes as the whole file `path` (LoadSaveFileWriter.h): a failed write leaves the old
// file whole. Answers 0 or the error number.
int WriteWholeFile(const std::string& path, const void* bytes, size_t size)
{
    CWholeFileWriter writer(path);
    const int error = writer.Write(bytes, size);
    // Commit runs only after the whole write succeeded. Otherwise the writer goes out of scope
    // uncommitted and the write's error is the answer.
    return error != 0 ? error : writer.Commit();
}

}  // namespace

void* LoadSave_ReadWholeFile(const char* path, size_t* outSize)
{
    // Set before anything can fail, so the early returns leave a size of 0 behind.
    if (outSize != nullptr)
        *outSize = 0;
    const int fd = OpenPlainFile(Support_LocalPath(path));
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size > kMaxFileSize) {
        DebugConsole.Output("Error! file '%s' is too large to read\n", Support_ShownText(path).c_str());
        close(fd);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // At least one byte is asked for, so an empty file gives a block with size 0, while null is
    // kept for failure. The caller owns the block.
    char* block = static_cast<char*>(MEM_ALLOC_CLEAR(size > 0 ? size : 1));
    size_t got = 0;
    while (got < size) {
        // A read may give fewer bytes than asked for, so each one continues at the count so far:
        // 10000 bytes may come as 4096 and then 5904. A read broken off by a signal is simply
        // repeated.
        const ssize_t n = read(fd, block + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            MEM_FREE(block);
            return nullptr;
        }
        if (n == 0)
            break;  // the file shrank meanwhile: what was there is the file
        got += static_cast<size_t>(n);
    }
    close(fd);
    // The size reported is what was really read, which is less than the block's when the file
    // shrank.
    if (outSize != nullptr)
        *outSize = got;
    return block;
}

void* LoadSave_ReadSaveFile(const char* name, size_t* outSize)
{
    if (outSize != nullptr)
        *outSize = 0;
    return ReadResolved(LoadSave_SavePath(name), outSize);
}

void* LoadSave_ReadBundleFile(const char* name, size_t* outSize)
{
    if (outSize != nullptr)
        *outSize = 0;
    return ReadResolved(LoadSave_BundlePath(name), outSize);
}

void* LoadSave_ReadSaveOrBundleFile(const char* name, size_t* outSize)
{
    if (outSize != nullptr)
        *outSize = 0;
    if (name == nullptr)
        return nullptr;
    // The save file takes precedence. Once it is found, its read decides: a failure there gives
    // null and does not fall back to the bundle.
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, outSize);
    if (LoadSave_BundleFileExists(name))
        return LoadSave_ReadBundleFile(name, outSize);
    return nullptr;
}

bool LoadSave_SaveFileExists(const char* name)
{
    return ExistsResolved(LoadSave_SavePath(name));
}

bool LoadSave_BundleFileExists(const char* name)
{
    return ExistsResolved(LoadSave_BundlePath(name));
}

bool LoadSave_WriteSaveFile(const char* name, const void* bytes, size_t size)
{
    // Null bytes are accepted with size 0, which writes an empty file.
    if (bytes == nullptr && size > 0)
        return false;
    if (LoadSavePath_SaveFolder().empty()) {
        DebugConsole.Output("Error! no save folder, not writing '%s'\n", Support_ShownText(name).c_str());
        return false;
    }
    const std::string path = LoadSave_SavePath(name);
    if (path.empty())
        return false;
    MakeFolderFor(path);
    return WriteWholeFile(path, bytes, size) == 0;
}

bool _WriteFile(const char* path, const void* bytes, size_t size)
{
    std::string local = Support_LocalPath(path);
    // Normalised before the folder test below, so that the test and the write use the same path. A
    // relative path skips this step.
    if (!local.empty() && local[0] == '/')
        local = LoadSavePath_Normalise("/", local);
    // This is the answer when no write is tried: ENOENT for an empty path, EINVAL for null bytes
    // with a size above 0. A write that is tried replaces it with its own result.
    int error = local.empty() ? ENOENT : EINVAL;
    if (!local.empty() && (bytes != nullptr || size == 0)) {
        // Missing folders are made only for paths within the save folder. Elsewhere the folder is
        // not created here.
        if (LoadSavePath_IsWithin(local, LoadSavePath_SaveFolder()))
            MakeFolderFor(local);
        error = WriteWholeFile(local, bytes, size);
    }
    if (error == 0)
        return true;
    // The error came back as a return value, and perror takes its text from errno.
    errno = error;
    perror("_WriteFile");
    return false;
}

void LoadSave_Prepare() {}
