// The slot tables of the binary-file and text-file builtins and the path rules they share. Binary
// slots 1..31 hold a file read whole into memory (mode 0) or a C stream (modes 1 and 2); text slots
// 1..31 hold a file or text read into memory (state 1) or a C stream written to (state 2); text
// slot 0 is the single file of file_open_read and its companions, a C stream either way. Every
// name a script gives goes through the file layer's resolvers: writes land in the save folder,
// reads look there first and in the game folder second. A file made anew (binary mode 1 and
// file_bin_rewrite, text writes that are no appends) is written whole or not at all: its stream
// writes a temporary file that replaces it at the close, so a runner killed before the close
// leaves the file as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "LoadSave/LoadSaveFile.h"
#include "LoadSave/LoadSaveFileWriter.h"

// Slots of each table; ids 1..FILE_SLOT_COUNT - 1 are handed out.
constexpr int32_t FILE_SLOT_COUNT = 32;

constexpr int32_t FILE_BIN_READ = 0;
constexpr int32_t FILE_BIN_WRITE = 1;
constexpr int32_t FILE_BIN_READ_WRITE = 2;

constexpr int32_t FILE_TEXT_FREE = 0;
constexpr int32_t FILE_TEXT_READING = 1;
constexpr int32_t FILE_TEXT_WRITING = 2;

struct FileStreamCloser {
    void operator()(FILE* stream) const { fclose(stream); }
};
using CFileStream = std::unique_ptr<FILE, FileStreamCloser>;

struct FileMemoryCloser {
    void operator()(LoadSaveFile* file) const { LoadSave_fclose(file); }
};
using CFileMemory = std::unique_ptr<LoadSaveFile, FileMemoryCloser>;

// Which way a stream opened for both last moved bytes: the C library wants a seek between a read
// and a write.
enum class FileDirection { None, Read, Write };

using CFileReplacement = std::unique_ptr<CWholeFileWriter>;

// Closes a stream; a failed write or close (bytes that did not reach the disk) goes to the debug
// console. With a replacement, the stream wrote its temporary file, which then takes the place of
// `path` unless something failed (the file then stays as it was); the replacement is gone after.
void File_CloseStream(CFileStream& stream, const std::string& path, CFileReplacement* replacement = nullptr);
// Opens a stream (C mode `mode`, one that writes only) that makes the file at `path` anew, whole or
// not at all: it writes a temporary file beside it, which `replacement` puts in its place when the
// stream is closed by File_CloseStream. False, with neither set, when it cannot be made.
bool File_OpenReplacing(const std::string& path, const char* mode, CFileStream* stream, CFileReplacement* replacement);
// Makes the C library stream's next read or write legal after the other kind.
void File_TurnStream(FILE* stream, FileDirection* last, FileDirection next);

struct BinaryFileSlot {
    std::string path;  // the resolved path it was opened with
    std::string name;  // the name as the script gave it
    int32_t mode = FILE_BIN_READ;
    CFileMemory memory;  // mode 0
    CFileStream stream;  // modes 1 and 2
    CFileReplacement replacement;  // mode 1: what replaces the file at the close
    FileDirection last = FileDirection::None;
    bool inUse = false;

    void Close();
};

struct TextFileSlot {
    std::string name;    // the resolved path, or the text of a slot opened from a string
    CFileMemory reader;  // state 1 of slots 1..31
    CFileStream stream;  // state 2, and both states of slot 0
    CFileReplacement replacement;  // state 2 but for appends: what replaces the file at the close
    int32_t state = FILE_TEXT_FREE;

    void Close();
};

// Empty the tables, closing whatever is open.
void File_InitBinaryTable();
void File_InitTextTable();

// The slot of an id, nullptr outside 1..31 (text: 0..31).
BinaryFileSlot* File_BinarySlot(int32_t id);
TextFileSlot* File_TextSlot(int32_t id);

// The first free slot of 1..31, or -1 after the error "Cannot open another file (maximum exceeded).".
int32_t File_FreeBinarySlot();
int32_t File_FreeTextSlot();

// Where `name` is read from: its save-folder path when it is a plain file there, else its
// game-folder path when it is one there; "" otherwise (refused names included).
std::string File_ReadPath(const char* name);
// Where `name` is written: its save-folder path, with its folders made; "" when it is refused.
// A file of that name only in the game folder is copied there first when `copyFromGame` is set,
// so that appending or updating it changes the copy and never the game's own file.
std::string File_WritePath(const char* name, bool copyFromGame);
// The whole plain file at `path` in memory (in text mode a leading UTF-8 signature skipped);
// nullptr when it cannot be read.
CFileMemory File_LoadMemory(const std::string& path, bool text);
// Reads over a copy of the text's bytes.
CFileMemory File_MemoryFromText(const std::string& text);
