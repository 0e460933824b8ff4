// Builds "SCPT" chunks for the script tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Code/CodeImageBuilder.h"

struct ScriptDesc {
    bool present;
    std::string name;
    std::string text;     // the source, for a game without bytecode
    uint32_t codeId = 0;  // for a game with bytecode or compiled code
};

// Appends the scripts' names, texts and entries and then the chunk; answers the payload's offset
// (its size is 4 + 4 * count).
inline uint32_t AddScriptChunk(CImageBuilder& image, const std::vector<ScriptDesc>& scripts, bool byCodeId)
{
    std::vector<uint32_t> entries;
    for (const ScriptDesc& s : scripts) {
        if (!s.present) {
            entries.push_back(0);
            continue;
        }
        const uint32_t name = image.AddString(s.name);
        const uint32_t code = byCodeId ? s.codeId : image.AddString(s.text);
        entries.push_back(image.AddWords({name, code}));
    }
    const uint32_t payload = image.AddList(static_cast<uint32_t>(entries.size()));
    for (uint32_t i = 0; i < entries.size(); ++i)
        image.SetListEntry(payload, i, entries[i]);
    return payload;
}

inline size_t ScriptChunkSize(size_t count)
{
    return 4 + 4 * count;
}
