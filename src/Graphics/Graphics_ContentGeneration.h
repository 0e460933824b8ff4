// A serial that changes whenever a resource record's content is replaced, so that work started for
// the old content (an image download) can tell that its result is stale. Serials are never
// repeated in a run: a record made later in the same slot has a new one, and a copy is new content.
// Main thread only.
#pragma once

#include <cstdint>

class CContentGeneration {
public:
    CContentGeneration() : m_value(Next()) {}
    CContentGeneration(const CContentGeneration&) : m_value(Next()) {}
    CContentGeneration& operator=(const CContentGeneration&)
    {
        m_value = Next();
        return *this;
    }

    uint64_t Value() const { return m_value; }
    void Renew() { m_value = Next(); }

private:
    static uint64_t Next()
    {
        static uint64_t s_last = 0;
        return ++s_last;
    }

    uint64_t m_value;
};
