// A socket for a subsystem that is not built yet: the engine calls the subsystem through a table
// of functions. The table starts as the stand-in, which answers as the subsystem's absence does;
// a subsystem plugs in by installing its own table, and a test can install a counting fake.
#pragma once

template <class Table>
class CSocket {
public:
    explicit constexpr CSocket(const Table* standIn) : m_standIn(standIn), m_current(standIn) {}

    const Table& operator*() const { return *m_current; }
    const Table* operator->() const { return m_current; }

    // Installs `table` (nullptr puts the stand-in back) and answers the table it replaced.
    const Table* Install(const Table* table)
    {
        const Table* previous = m_current;
        m_current = table != nullptr ? table : m_standIn;
        return previous;
    }

    const Table* StandIn() const { return m_standIn; }

private:
    const Table* m_standIn;
    const Table* m_current;
};
