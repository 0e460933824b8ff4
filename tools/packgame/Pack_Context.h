// The state of one packing run: the game folder, the chunks being built, the string pool, the
// resource names of every kind (so any chunk can refer to any resource by index) and the first
// error met.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "packgame/Pack_Chunk.h"

struct json_object;

namespace packgame {

struct SPackExtensions;

// Resource kinds that game.json names; an entry's index is its position in its array.
enum class EPackKind { Sprite, Background, Font, Sound, Path, Script, Timeline, Object, Room, Shader, Count };

// Line and column of positions in a code text (lines from 1, columns counting characters from 1),
// walking on from the last position asked; a position before it starts again from the text's start.
class CPackCodeCursor {
public:
    explicit CPackCodeCursor(const std::string& source) : m_source(source) {}
    // Moves to `position` (clamped to the text) and answers its line; Column() its column.
    int LineAt(int32_t position);
    int Column() const { return m_column; }

private:
    const std::string& m_source;
    size_t m_at = 0;
    int m_line = 1;
    int m_column = 1;
};

class CPackContext {
public:
    explicit CPackContext(std::string gameDir);

    const std::string& GameDir() const { return m_gameDir; }
    // The text of game.json once it is read, for errors that name a key's line.
    std::string jsonText;
    // The data-file version written in the general-information chunk (13 unless told otherwise).
    int Version() const { return m_version; }
    void SetVersion(int version) { m_version = version; }

    // The options chunk's new-audio flag: "SOND" and "AUDO" are read by the new audio engine's
    // readers when set. The sound writer sets it to the form it writes.
    bool newAudio = true;
    // A top-level "legacy_audio": true asks for the legacy engine (WAV sounds only).
    bool legacyAudio = false;
    // Streamed sounds are played from files of their own: each is written beside the data file
    // under its asset name once the data file is written.
    struct SStreamedFile {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<SStreamedFile> streamedFiles;

    // The chunk with this id, made on first use. Chunks are written in the file's fixed chunk
    // order whatever order they were made in; a chunk never asked for is not written. Every
    // payload starts at a multiple of 4 in the file and is padded to a multiple of 4.
    CPackChunk& Chunk(const char* id);
    // The chunks that were made, in file order.
    std::vector<const CPackChunk*> OrderedChunks() const;

    // Resource names, filled before any chunk is written. Find returns -1 for an unknown name.
    void AddName(EPackKind kind, const std::string& name) { m_names[static_cast<int>(kind)].push_back(name); }
    int Find(EPackKind kind, const std::string& name) const;
    const std::vector<std::string>& Names(EPackKind kind) const { return m_names[static_cast<int>(kind)]; }

    // Records an error as "game.json: <key>: <message>" ("game.json: <message>" for an empty key);
    // the first one wins. Returns false. The key path is shown as Support_ShownText shows a text the
    // user gave: each name of the message is too, by Pack_Quoted.
    bool Fail(const std::string& key, const std::string& message);
    // Records an error text as it is.
    bool FailText(const std::string& text);
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Records a warning "game.json: <key>: <message>"; warnings never stop the packing.
    void Warn(const std::string& key, const std::string& message);
    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // Reads a file named in game.json (relative to the game folder). On failure records
    // "game.json: <key>: cannot read '<name>': <reason>" and returns false.
    bool ReadFile(const std::string& key, const std::string& name, std::vector<uint8_t>& out);
    bool ReadTextFile(const std::string& key, const std::string& name, std::string& out);

    // Script code. With bytecode (the default) every piece is registered here while its chunk is
    // written, the chunk holds its code id, and the pieces are compiled into the "CODE" chunk once
    // every chunk that names code is written (Pack_CodeChunks.h). With source text the chunks hold
    // the text itself.
    bool bytecode = true;
    // A compiled game: its scripts and object events name functions of the program by code id
    // ({"code_id": N}); the file carries those ids and no code of its own (Pack_CodeIds.h).
    bool codeIds = false;
    struct SCodePiece {
        std::string name;    // the code unit's name ("Script.scr_move", ...)
        std::string source;  // the text
        std::string key;     // where game.json gives it, for errors
        std::string file;    // the game folder's file the text was read from ("" for a text in game.json)
    };
    // Registers a piece and answers its code id.
    int32_t AddCode(const std::string& name, const std::string& source, const std::string& key);
    // The code given at `key` of game.json was read from `file`: the piece registered under that
    // key names the file in its errors and warnings.
    void NoteCodeFile(const std::string& key, const std::string& file) { m_codeFiles[key] = file; }
    // The file the code at `key` was read from ("" for a text in game.json).
    std::string CodeFile(const std::string& key) const;
    // An error or a warning about a piece's code: "game.json: <key> (<file>): line L, column C:
    // <message>" (without the file for a text in game.json). Lines count from 1, columns count
    // characters from 1.
    bool FailInCode(const SCodePiece& piece, int32_t position, const std::string& message);
    void WarnInCode(const SCodePiece& piece, int32_t position, const std::string& message);
    // The same for the places of one piece taken in the order of their positions, as its warnings
    // come: each walks on from where `cursor` (made for the piece's text) stopped, so that all the
    // piece's places cost one pass over its text.
    void WarnInCode(const SCodePiece& piece, CPackCodeCursor& cursor, int32_t position, const std::string& message);
    const std::vector<SCodePiece>& CodePieces() const { return m_code; }
    // The texts that compiled code pushes: they take the first entries of the string chunk, in
    // this order, so that a text's index here is its index there. Answers the index.
    int32_t CodeString(const std::string& text);
    const std::vector<std::string>& CodeStrings() const { return m_codeStrings; }
    // The line table of each compiled piece, in the order of CodePieces(): 2-word records {code
    // offset, position in the piece's text}, for the debug-information file.
    std::vector<std::vector<uint32_t>> codeLines;
    // The vertex and fragment text files of each shader ("" for none), in the shader chunk's
    // order, for the debug-information file: the runner names them in a shader's errors.
    std::vector<std::array<std::string, 2>> shaderFiles;

    // Free slot for the media writers to keep state between their calls (sprites, backgrounds and
    // fonts share the texture pages written last).
    std::shared_ptr<void> mediaState;
    // The extension packages of game.json (Pack_Extensions.h); none when it has no "extensions".
    std::shared_ptr<const SPackExtensions> extensions;

private:
    // Where a piece's code stands: "<key> (<file>): line L, column C", shown; with a cursor, walking
    // on from where it stopped.
    static std::string CodePlace(const SCodePiece& piece, int32_t position);
    static std::string CodePlace(const SCodePiece& piece, CPackCodeCursor& cursor, int32_t position);

    std::string m_gameDir;
    int m_version = 13;
    std::vector<std::unique_ptr<CPackChunk>> m_chunks;
    std::vector<std::string> m_names[static_cast<int>(EPackKind::Count)];
    std::string m_error;
    std::vector<std::string> m_warnings;
    std::vector<SCodePiece> m_code;
    std::map<std::string, std::string> m_codeFiles;
    std::vector<std::string> m_codeStrings;
    std::map<std::string, int32_t> m_codeStringIndex;
};

// A name the user gave, quoted, as a message shows it: "'name'", with control characters escaped
// and a long name cut short (Support_ShownText).
std::string Pack_Quoted(const std::string& name);

}  // namespace packgame
