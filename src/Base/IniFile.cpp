/*
 * Keeps INI text as a list of sections, each with a list of keys, and turns them back into text.
 * Opening clears the old contents and parses; reads search the lists; writes and deletes change
 * them in memory and set m_dirty. Serialise builds the whole text and saves it when m_dirty is set
 * and a file name is known. The reading rules in Parse and ReadValue and the writing rules in
 * ValueQuote, SectionNameFits and KeyFits mirror each other, so a change to one side needs the
 * other.
 */
#include "Base/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_ShownText.h"

namespace {

constexpr char kUtf8Signature[] = "\xEF\xBB\xBF";
constexpr char kCannotQuote = 1;  // answer of ValueQuote for a value no text can hold

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsEdgeBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsCommentStart(char c)
{
    return c == '#' || c == ';';
}

// Position just after the line end at or after `pos`, or the end of the text.
size_t NextLine(std::string_view text, size_t pos)
{
    const size_t end = text.find('\n', pos);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// Steps over blanks and comments; answers whether a line end (or a comment, which runs to one)
// was passed.
bool SkipBlanks(std::string_view text, size_t& pos)
{
    bool crossed = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (IsBlank(c)) {
            crossed = crossed || c == '\n';
            ++pos;
        } else if (IsCommentStart(c)) {
            // The comment's line end is consumed with it, so it counts as crossed even when the
            // text ends without one.
            pos = NextLine(text, pos);
            crossed = true;
        } else {
            break;
        }
    }
    return crossed;
}

std::string_view TrimEnd(std::string_view text, bool (*strip)(char))
{
    while (!text.empty() && strip(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsKeyTail(char c)
{
    return IsBlank(c) || IsCommentStart(c);
}

// Reads the value at `pos` (after the "=" and its blanks) and moves past it.
std::string ReadValue(std::string_view text, size_t& pos)
{
    // The caller makes sure that pos is inside the text and on neither a blank nor a comment.
    const char quote = text[pos];
    if (quote == '"' || quote == '\'') {
        const size_t start = pos + 1;
        size_t end = start;
        while (end < text.size() && text[end] != quote && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end < text.size() && text[end] == quote) {
            // A closed quote keeps its text exactly; the rest of the line is ignored.
            pos = NextLine(text, end + 1);
            return std::string(text.substr(start, end - start));
        }
        // A quote not closed on its line still drops its opening mark and keeps comment
        // characters: "ab;c without an end reads as ab;c.
        pos = end;
        return std::string(TrimEnd(text.substr(start, end - start), IsEdgeBlank));
    }
    // Without quotes a comment character ends the value: 1 ; x reads as 1.
    size_t end = pos;
    while (end < text.size() && !IsCommentStart(text[end]) && text[end] != '\r' && text[end] != '\n')
        ++end;
    const std::string_view value = TrimEnd(text.substr(pos, end - pos), IsEdgeBlank);
    pos = end;
    return std::string(value);
}

// The quote a value needs to read back identically: 0 for none, '"' or '\'', or kCannotQuote.
char ValueQuote(std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return kCannotQuote;
    // Unquoted, each of these would read back changed: an empty value drops its key, a#b is cut to
    // a, a leading quote is removed and edge blanks are trimmed.
    const bool needed = value.empty() || value.find_first_of("#;") != std::string_view::npos || value[0] == '"' ||
                        value[0] == '\'' || IsEdgeBlank(value.front()) || IsEdgeBlank(value.back());
    if (!needed)
        return 0;
    // A quoted value ends at the first mark of its own kind, so the mark chosen must not occur
    // inside; a value holding both kinds fits only where no quotes are needed.
    if (value.find('"') == std::string_view::npos)
        return '"';
    return value.find('\'') == std::string_view::npos ? '\'' : kCannotQuote;
}

bool SectionNameFits(std::string_view name)
{
    return name.find_first_of("]\r\n") == std::string_view::npos;
}

bool KeyFits(std::string_view key)
{
    // The first "=" ends a key when read, so a=b would come back as key a.
    if (key.find_first_of("=\r\n") != std::string_view::npos)
        return false;
    // A leading "[" would read as a section header, a leading blank or comment character would be
    // skipped, and trailing ones are stripped by Parse.
    return key.empty() || (key.front() != '[' && !IsKeyTail(key.front()) && !IsKeyTail(key.back()));
}

}  // namespace

IniFile::~IniFile()
{
    Clear();
}

// Changes not yet saved are dropped, also on reopening and destruction; Serialise has to run
// before if they are to be kept.
void IniFile::Clear()
{
    m_sections.Clear();
    m_fileName.clear();
    m_dirty = false;
}

bool IniFile::OpenFile(const char* name, bool logContents)
{
    Clear();
    if (name == nullptr)
        return false;
    // Kept even when the read below fails, so entries written afterwards can still be saved under
    // this name.
    m_fileName = name;
    size_t size = 0;
    // A save file takes precedence over the bundled file of the same name.
    void* block =
        LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, &size) : LoadSave_ReadBundleFile(name, &size);
    if (block == nullptr)
        return false;
    const std::string text(static_cast<const char*>(block), size);
    MEM_FREE(block);
    if (logContents)
        DebugConsole.Output("%s file contents: %s\n", Support_ShownText(name).c_str(),
                            Support_ShownText(text, std::string_view::npos).c_str());
    Parse(text.data(), text.size());
    return true;
}

bool IniFile::OpenFromString(const char* text)
{
    return OpenFromString(text, text != nullptr ? strlen(text) : 0);
}

// No file name is set here, so Serialise only answers the text and writes no file.
bool IniFile::OpenFromString(const char* text, size_t size)
{
    Clear();
    if (text == nullptr)
        return false;
    Parse(text, size);
    return true;
}

void IniFile::Parse(const char* data, size_t size)
{
    std::string_view text(data, size);
    if (text.size() > 2 && text.substr(0, 3) == kUtf8Signature)
        text.remove_prefix(3);

    // Lines before the first section header, and after a header with no "]" on its line, belong
    // to no section and are skipped.
    IniSection* current = nullptr;
    size_t pos = 0;
    for (;;) {
        SkipBlanks(text, pos);
        if (pos >= text.size())
            break;
        if (text[pos] == '[') {
            const size_t close = text.find_first_of("]\n", pos + 1);
            if (close == std::string_view::npos || text[close] != ']') {
                current = nullptr;
                pos = NextLine(text, pos);
                continue;
            }
            current = AddSection(text.data() + pos + 1, close - pos - 1);
            // Parsing goes on just after the bracket, so in "[a] x=1" the key x belongs to a.
            pos = close + 1;
            continue;
        }
        // A key line: the key runs to the "=" of its line; a line without one is skipped.
        const size_t equals = text.find_first_of("=\n", pos);
        if (equals == std::string_view::npos || text[equals] != '=') {
            pos = NextLine(text, pos);
            continue;
        }
        // Comment characters at the key's end go with the blanks: "a ; =1" has the key a.
        std::string key(TrimEnd(text.substr(pos, equals - pos), IsKeyTail));
        pos = equals + 1;
        // A value must start on the key's line, before any comment.
        if (SkipBlanks(text, pos) || pos >= text.size())
            continue;
        // Read even when no section is open, because this is what moves pos past the value.
        std::string value = ReadValue(text, pos);
        if (current != nullptr)
            AddKey(current, std::move(key), std::move(value));
    }
}

// Does not look for the name, so a header repeated in the text makes a second section; WriteString
// searches first.
IniSection* IniFile::AddSection(const char* name, size_t length)
{
    IniSection* section = new IniSection;
    section->name.assign(name, length);
    m_sections.AddAtHead(section);
    return section;
}

void IniFile::AddKey(IniSection* section, std::string key, std::string value)
{
    IniKey* node = new IniKey;
    node->key = std::move(key);
    node->value = std::move(value);
    section->keys.AddAtHead(node);
}

IniSection* IniFile::FindSection(const char* name) const
{
    return name != nullptr ? m_sections.Find(name) : nullptr;
}

IniKey* IniFile::FindKey(const char* section, const char* key) const
{
    const IniSection* found = FindSection(section);
    return found != nullptr && key != nullptr ? found->keys.Find(key) : nullptr;
}

const char* IniFile::ReadString(const char* section, const char* key, const char* defaultValue) const
{
    const IniKey* node = FindKey(section, key);
    // The text belongs to the key and is good only until that key is changed or removed. An entry
    // with an empty value answers "", not the default.
    return node != nullptr ? node->value.c_str() : defaultValue;
}

int IniFile::ReadInt(const char* section, const char* key, int defaultValue) const
{
    const IniKey* node = FindKey(section, key);
    if (node == nullptr)
        return defaultValue;
    // Text without leading digits gives 0 rather than the default, and "12abc" gives 12. Going
    // through long long lets "3000000000" be clamped to INT_MAX instead of wrapping.
    const long long number = strtoll(node->value.c_str(), nullptr, 10);
    return number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : static_cast<int>(number);
}

float IniFile::ReadReal(const char* section, const char* key, float defaultValue) const
{
    const IniKey* node = FindKey(section, key);
    return node != nullptr ? static_cast<float>(strtod(node->value.c_str(), nullptr)) : defaultValue;
}

bool IniFile::WriteString(const char* section, const char* key, const char* value)
{
    // Set before the flush command is handled, since Serialise writes the file only when this is
    // set.
    m_dirty = true;
    // This section name is reserved for commands: nothing is stored under it. A flush calls
    // Serialise for its saving alone and frees the text.
    if (section != nullptr && strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key != nullptr && value != nullptr && strcmp(key, "INI_FILE_FLUSH") == 0 && strcmp(value, "NOW") == 0)
            MEM_FREE(Serialise());
        return true;
    }
    if (section == nullptr || key == nullptr)
        return false;
    if (value == nullptr)
        value = "";
    // Refused before any section is created, so a rejected entry leaves the lists as they were.
    if (!SectionNameFits(section) || !KeyFits(key) || ValueQuote(value) == kCannotQuote) {
        DebugConsole.Output("Error! INI entry [%s] '%s' cannot be written so that it reads back; not stored\n",
                            Support_ShownText(section).c_str(), Support_ShownText(key).c_str());
        return false;
    }
    IniSection* found = FindSection(section);
    if (found == nullptr)
        found = AddSection(section, strlen(section));
    IniKey* node = found->keys.Find(key);
    if (node == nullptr)
        AddKey(found, key, value);
    else
        node->value = value;
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key)
{
    IniSection* found = FindSection(section);
    // Removes one matching key, so a duplicate from the parsed text can remain and be found
    // afterwards.
    if (found == nullptr || key == nullptr || !found->keys.DeleteFirst(key))
        return false;
    m_dirty = true;
    return true;
}

bool IniFile::DeleteSection(const char* name)
{
    if (name == nullptr || !m_sections.DeleteFirst(name))
        return false;
    m_dirty = true;
    return true;
}

size_t IniFile::GetTextSize() const
{
    // Must count exactly what Serialise puts: 4 for the brackets and line end of a header, 3 for
    // "=" and line end, 2 for quotes. Section a with b=1 takes 5 + 5 = 10 bytes.
    size_t size = 0;
    for (const IniSection* section = m_sections.Head(); section != nullptr; section = section->next) {
        size += section->name.size() + 4;
        for (const IniKey* key = section->keys.Head(); key != nullptr; key = key->next)
            size += key->key.size() + key->value.size() + 3 + (ValueQuote(key->value) != 0 ? 2 : 0);
    }
    return size;
}

// The caller frees the answered block with MEM_FREE. Comments and blank lines of the opened text
// are not kept in the lists, so saving drops them.
char* IniFile::Serialise(size_t* outSize)
{
    const size_t size = GetTextSize();
    char* text = static_cast<char*>(MEM_ALLOC(size + 1));
    char* at = text;
    const auto put = [&at](std::string_view part) {
        memcpy(at, part.data(), part.size());
        at += part.size();
    };
    for (const IniSection* section = m_sections.Head(); section != nullptr; section = section->next) {
        put("[");
        put(section->name);
        put("]\r\n");
        for (const IniKey* key = section->keys.Head(); key != nullptr; key = key->next) {
            // This is not kCannotQuote: WriteString refuses such values, and ReadValue makes none,
            // as a quoted value lacks its own mark and an unquoted one needs no quotes.
            const char quote = ValueQuote(key->value);
            const std::string_view quoteText(&quote, quote != 0 ? 1 : 0);
            put(key->key);
            put("=");
            put(quoteText);
            put(key->value);
            put(quoteText);
            put("\r\n");
        }
    }
    *at = '\0';
    if (outSize != nullptr)
        *outSize = size;

    // After a failed write m_dirty stays set, so the next call tries again; the text is answered
    // either way.
    if (m_dirty && !m_fileName.empty()) {
        if (LoadSave_WriteSaveFile(m_fileName.c_str(), text, size))
            m_dirty = false;
        else
            DebugConsole.Output("Error! could not write INI file '%s'\n", Support_ShownText(m_fileName).c_str());
    }
    return text;
}
