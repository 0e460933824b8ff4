// Keeps the high-score table of a test: the entries as they stood (names without text included)
// and the changed flag are put back when the keeper goes.
#pragma once

#include <optional>
#include <string>

#include "Platform/MemoryManager.h"
#include "Run/Score_Main.h"
#include "Run/Score_Store.h"

class CScoreTableKeeper {
public:
    CScoreTableKeeper() : m_changed(Score_HasChanged())
    {
        for (int32_t place = 1; place <= SCORE_ENTRY_COUNT; ++place) {
            const char* name = nullptr;
            Score_GetEntry(place, &name, &m_scores[place - 1]);
            m_names[place - 1] = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
        }
    }
    ~CScoreTableKeeper()
    {
        for (int32_t place = 1; place <= SCORE_ENTRY_COUNT; ++place) {
            const std::optional<std::string>& name = m_names[place - 1];
            Score_TakeEntry(place, name ? MEM_STRDUP(name->c_str()) : nullptr, m_scores[place - 1]);
        }
        Score_SetChanged(m_changed);
    }
    CScoreTableKeeper(const CScoreTableKeeper&) = delete;
    CScoreTableKeeper& operator=(const CScoreTableKeeper&) = delete;

private:
    std::optional<std::string> m_names[SCORE_ENTRY_COUNT];
    int32_t m_scores[SCORE_ENTRY_COUNT] = {};
    bool m_changed;
};
