// The file layer: games name files by plain relative or absolute names, and this layer maps them
// onto the game folder (where the game's own files lie, read-mostly) and the save folder (where
// everything the game writes goes). Reads ask the save folder first and the game folder second
// (LoadSave_ReadSaveOrBundleFile, or the caller itself). Writes always go to the save folder,
// whose sub-folders are made on demand. A name that lies outside the current folder, the game
// folder and (for the save folder) the save folder is refused, unless the user picked exactly that
// file in a file dialog; resolved paths never lead out of those folders otherwise. So is, in the
// save folder, a name of the form of the temporary files of whole-file writes (LoadSaveWriteTemps.h).
// Blocks handed out come from the memory manager and are freed with MEM_FREE.
#pragma once

#include <cstddef>
#include <string>

// Path under which `name` is read from the game folder; "" when the name is refused.
std::string LoadSave_BundlePath(const char* name);
// Path under which `name` is written to (or read from) the save folder; "" when the name is
// refused (reported on the debug console) or there is no save folder.
std::string LoadSave_SavePath(const char* name);

// The same into a caller's buffer of `size` bytes. False, with `out` empty, when the name is
// refused or the path does not fit (a path is never cut short).
bool LoadSave_GetBundlePath(char* out, size_t size, const char* name);
bool LoadSave_GetSavePath(char* out, size_t size, const char* name);

// The whole file at `path` as is: a cleared block of its size (1 byte for an empty file) holding
// its bytes, and the size in *outSize. nullptr when it is not a readable plain file or is larger
// than 2 GiB - 1 bytes.
void* LoadSave_ReadWholeFile(const char* path, size_t* outSize);
// LoadSave_ReadWholeFile of the save path / the game-folder path of `name`.
void* LoadSave_ReadSaveFile(const char* name, size_t* outSize);
void* LoadSave_ReadBundleFile(const char* name, size_t* outSize);
// The usual order of a read: the save folder's file when it exists there, else the game folder's.
// nullptr (size 0) for a nullptr name and when neither folder holds a readable file.
void* LoadSave_ReadSaveOrBundleFile(const char* name, size_t* outSize);

// The resolved path is a plain file that can be opened for reading.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);

// Writes `size` bytes as the whole file `name` in the save folder, making its folders first.
// False when the name is refused, there is no save folder, or not every byte reached the disk;
// the old file stays as it was then.
bool LoadSave_WriteSaveFile(const char* name, const void* bytes, size_t size);

// Writes the bytes as the whole file at `path` as is (folders inside the save folder are made
// first). On failure the C library's report of the error, prefixed "_WriteFile", goes to the
// standard error output, and the answer is false.
bool _WriteFile(const char* path, const void* bytes, size_t size);

// Called by the start sequence while the game file is located; nothing to do here.
void LoadSave_Prepare();

// Replaces where the save folder comes from (the installed host's when nullptr); for tests.
using LoadSave_FolderSource = const char* (*)();
void LoadSave_SetSaveDirectorySource(LoadSave_FolderSource source);
