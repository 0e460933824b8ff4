// One INI text held as lists of sections, each a list of keys with text values. Parses a file
// (save folder first, then game folder) or a text, answers lookups, takes writes and deletions,
// and turns the lists back into text, which it writes to the file in the save folder when
// something changed.
//
// Both lists add new nodes at their head: parsing keeps sections and keys in the reverse of their
// order in the text, lookups find the last of repeated sections or keys, and the written text
// lists the newest first. Each list keeps an index from a name to its first node, so a lookup,
// write or deletion costs the same however many sections or keys there are. Everything written
// reads back identically: values that would not (empty, holding "#" or ";", starting with a
// quote, with blanks at either end) are written in quotes, and names or values that no text can
// hold are refused. Main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "Base/IniFileList.h"

struct IniKey {
    IniKey* next = nullptr;
    IniKey* prev = nullptr;
    IniKey* sameName = nullptr;  // the next key of this name in list order
    std::string key;
    std::string value;
};

struct IniSection {
    IniSection* next = nullptr;
    IniSection* prev = nullptr;
    IniSection* sameName = nullptr;  // the next section of this name in list order
    CIniList<IniKey, &IniKey::key> keys;
    std::string name;
};

class IniFile {
public:
    IniFile() = default;
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Forgets what is held, keeps `name` and parses the file; false (and nothing held) when it
    // cannot be read. With logContents the debug console gets the name and the text.
    bool OpenFile(const char* name, bool logContents);
    // Forgets what is held and parses `text`; the object has no file name then.
    bool OpenFromString(const char* text);
    bool OpenFromString(const char* text, size_t size);

    // The first section / key in list order with exactly this name; nullptr when none.
    IniSection* FindSection(const char* name) const;
    IniKey* FindKey(const char* section, const char* key) const;

    // The stored value, or the default. The text stays valid until the key changes.
    const char* ReadString(const char* section, const char* key, const char* defaultValue) const;
    // The value's leading integer (0 when it has none; clamped to the int range), or the default.
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    // The value's leading real in single precision (0 when it has none), or the default.
    float ReadReal(const char* section, const char* key, float defaultValue) const;

    // Sets the dirty flag, then stores a copy of the value (nullptr stores ""), making the
    // section and the key at the heads of their lists when missing. Section "SYSTEM_COMMAND" is
    // a command: key "INI_FILE_FLUSH" with value "NOW" writes the file at once; anything else
    // under it does nothing; both answer true. False for a missing section or key name and for
    // names or values that would not read back from the written text.
    bool WriteString(const char* section, const char* key, const char* value);
    // Unlinks and frees the first key of that name in the section / the first section of that
    // name, making the next of the name (when any) the one lookups find; false when missing.
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* name);

    // Bytes of the serialised text, without a terminator.
    size_t GetTextSize() const;
    // A new zero-terminated text (memory manager, freed by the caller with MEM_FREE) of every
    // section "[name]" CR LF followed by its keys "key=value" CR LF, in list order; *outSize gets
    // its length. When dirty and file-backed, the text is also written to the file in the save
    // folder; the dirty flag is cleared only when that write succeeded.
    char* Serialise(size_t* outSize = nullptr);

    IniSection* Sections() const { return m_sections.Head(); }
    const std::string& FileName() const { return m_fileName; }
    bool IsDirty() const { return m_dirty; }

private:
    void Clear();
    void Parse(const char* text, size_t size);
    IniSection* AddSection(const char* name, size_t length);
    static void AddKey(IniSection* section, std::string key, std::string value);

    std::string m_fileName;  // empty for a text opened from a string
    CIniList<IniSection, &IniSection::name> m_sections;
    bool m_dirty = false;
};
