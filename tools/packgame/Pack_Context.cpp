/*
 * Holds the state that the chunk writers share during one packing run and turns their failures
 * into messages. Writers fetch chunks by id in whatever order suits them; a fixed table puts the
 * chunks into file order only when OrderedChunks is asked. Code pieces and their strings are
 * appended to lists, and the position in the list serves as the id, so entries must keep their
 * places. Errors end in FailText, which returns false so that a caller can record and return in
 * one statement, while warnings go to a list of their own. A code piece's file must be noted
 * before the piece is added.
 */
#include "packgame/Pack_Context.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <sys/stat.h>

#include "Support/Support_ShownText.h"

namespace packgame {

namespace {

// The order in which chunks stand in the file. The runner reads "TPAG" before "TXTR", and "SOND"
// before the "AUDO" entries it points at.
const char* const s_chunkOrder[] = {"GEN8", "OPTN", "EXTN", "SOND", "SPRT", "BGND", "PATH",
                                    "SCPT", "SHDR", "FONT", "TMLN", "OBJT", "ROOM", "DAFL",
                                    "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR", "AUDO"};

// Position of a chunk id in the file order, for example 0 for "GEN8" and 15 for "CODE". An unknown
// id gets the table's size, one past the last valid rank, which Chunk tests for and OrderedChunks
// never reaches.
size_t ChunkRank(const char* id)
{
    for (size_t i = 0; i < std::size(s_chunkOrder); ++i) {
        if (std::strncmp(s_chunkOrder[i], id, 4) == 0)
            return i;
    }
    return std::size(s_chunkOrder);
}

// Largest file that a game folder may name; the whole data file must stay below 4 GiB anyway.
constexpr long kMaxInputFile = 1L << 30;

}  // namespace

CPackContext::CPackContext(std::string gameDir) : m_gameDir(std::move(gameDir)) {}

CPackChunk& CPackContext::Chunk(const char* id)
{
    for (auto& chunk : m_chunks) {
        if (std::strncmp(chunk->Id(), id, 4) == 0)
            return *chunk;
    }
    // An id without a rank records an error but still gets a chunk, because the method has to
    // return a reference. OrderedChunks leaves that chunk out.
    if (ChunkRank(id) == std::size(s_chunkOrder))
        FailText(std::string("internal error: no place in the file for chunk '") + id + "'");
    // Each chunk is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    m_chunks.push_back(std::make_unique<CPackChunk>(id));
    return *m_chunks.back();
}

std::vector<const CPackChunk*> CPackContext::OrderedChunks() const
{
    std::vector<const CPackChunk*> ordered;
    for (size_t rank = 0; rank < std::size(s_chunkOrder); ++rank) {
        for (const auto& chunk : m_chunks) {
            if (ChunkRank(chunk->Id()) == rank)
                ordered.push_back(chunk.get());
        }
    }
    return ordered;
}

int CPackContext::Find(EPackKind kind, const std::string& name) const
{
    const auto& names = Names(kind);
    // With duplicate names the first one wins, so a later resource of the same name cannot be
    // found by name.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

int32_t CPackContext::AddCode(const std::string& name, const std::string& source, const std::string& key)
{
    // The file is looked up here and copied into the piece; a NoteCodeFile call for this key that
    // comes later does not change it.
    m_code.push_back({name, source, key, CodeFile(key)});
    return static_cast<int32_t>(m_code.size()) - 1;
}

std::string CPackContext::CodeFile(const std::string& key) const
{
    const auto file = m_codeFiles.find(key);
    return file != m_codeFiles.end() ? file->second : std::string();
}

int CPackCodeCursor::LineAt(int32_t position)
{
    // A negative position counts as 0 and one past the text as its end, so a bad position still
    // yields a place.
    const size_t end = std::min(static_cast<size_t>(std::max(position, 0)), m_source.size());
    if (end < m_at) {
        m_at = 0;
        m_line = 1;
        m_column = 1;
    }
    for (; m_at < end; ++m_at) {
        if (m_source[m_at] == '\n') {
            ++m_line;
            m_column = 1;
        } else if ((static_cast<unsigned char>(m_source[m_at]) & 0xC0) != 0x80) {
            ++m_column;
        }
    }
    return m_line;
}

std::string CPackContext::CodePlace(const SCodePiece& piece, int32_t position)
{
    CPackCodeCursor cursor(piece.source);
    return CodePlace(piece, cursor, position);
}

std::string CPackContext::CodePlace(const SCodePiece& piece, CPackCodeCursor& cursor, int32_t position)
{
    // The cursor has to move before Column() is read. Doing it in a statement of its own fixes
    // that order, which the operands of one long expression would not guarantee.
    const int line = cursor.LineAt(position);
    return Support_ShownText(piece.key) + (piece.file.empty() ? "" : " (" + Support_ShownText(piece.file) + ")") +
           ": line " + std::to_string(line) + ", column " + std::to_string(cursor.Column());
}

int32_t CPackContext::CodeString(const std::string& text)
{
    // Equal texts share one index. New ones are only appended, so an index already compiled into
    // code stays right.
    const auto found = m_codeStringIndex.find(text);
    if (found != m_codeStringIndex.end())
        return found->second;
    const auto index = static_cast<int32_t>(m_codeStrings.size());
    m_codeStrings.push_back(text);
    m_codeStringIndex.emplace(text, index);
    return index;
}

namespace {

// "game.json: <place>: <message>", or "game.json: <message>" for no place.
std::string Placed(const std::string& shownPlace, const std::string& message)
{
    return shownPlace.empty() ? "game.json: " + message : "game.json: " + shownPlace + ": " + message;
}

}  // namespace

std::string Pack_Quoted(const std::string& name)
{
    return "'" + Support_ShownText(name) + "'";
}

bool CPackContext::Fail(const std::string& key, const std::string& message)
{
    // Only the key is made showable here; the message goes in as it is, so callers pass names
    // through Pack_Quoted first.
    return FailText(Placed(Support_ShownText(key), message));
}

void CPackContext::Warn(const std::string& key, const std::string& message)
{
    m_warnings.push_back(Placed(Support_ShownText(key), message));
}

bool CPackContext::FailInCode(const SCodePiece& piece, int32_t position, const std::string& message)
{
    return FailText(Placed(CodePlace(piece, position), message));
}

void CPackContext::WarnInCode(const SCodePiece& piece, int32_t position, const std::string& message)
{
    m_warnings.push_back(Placed(CodePlace(piece, position), message));
}

void CPackContext::WarnInCode(const SCodePiece& piece, CPackCodeCursor& cursor, int32_t position,
                              const std::string& message)
{
    m_warnings.push_back(Placed(CodePlace(piece, cursor, position), message));
}

bool CPackContext::FailText(const std::string& text)
{
    // Failed() tests whether this text is empty, so an empty message is replaced; otherwise the
    // failure would go unnoticed.
    if (m_error.empty())
        m_error = text.empty() ? std::string("unknown error") : text;
    return false;
}

bool CPackContext::ReadFile(const std::string& key, const std::string& name, std::vector<uint8_t>& out)
{
    out.clear();
    if (name.empty())
        return Fail(key, "empty file name");
    const std::string path = name[0] == '/' ? name : m_gameDir + "/" + name;
    auto failRead = [&](const char* reason) { return Fail(key, "cannot read " + Pack_Quoted(name) + ": " + reason); };
    struct stat info;
    // The checks come before opening because fopen can succeed on a directory and can block on a
    // named pipe.
    if (stat(path.c_str(), &info) != 0)
        return failRead(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return failRead("not a regular file");
    if (info.st_size > kMaxInputFile)
        return failRead("file too large");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return failRead(std::strerror(errno));
    const long size = static_cast<long>(info.st_size);
    out.resize(static_cast<size_t>(size));
    // An empty file is valid and skips fread, since data() of an empty vector may be null.
    const size_t got = size > 0 ? std::fread(out.data(), 1, out.size(), file) : 0;
    // The error state has to be read before fclose, after which the stream no longer exists.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    // Fewer bytes than stat reported means the file shrank in between. The buffer is emptied so
    // that no partial content reaches the caller.
    if (readError || got != out.size()) {
        out.clear();
        return failRead(readError ? "read error" : "file changed while reading");
    }
    return true;
}

bool CPackContext::ReadTextFile(const std::string& key, const std::string& name, std::string& out)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(key, name, bytes))
        return false;
    // The emptiness test keeps a possibly null pointer from memchr. On either failure `out` keeps
    // its former content.
    if (!bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr)
        return Fail(key, Pack_Quoted(name) + " holds a zero byte; text files only");
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace packgame
