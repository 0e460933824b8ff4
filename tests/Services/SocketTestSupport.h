// Installs a table in a socket for a test's scope and puts back what was there.
#pragma once

#include "Services/Services_Socket.h"

template <class Table>
class CInstalled {
public:
    CInstalled(CSocket<Table>& socket, const Table* table) : m_socket(socket), m_previous(socket.Install(table)) {}
    ~CInstalled() { m_socket.Install(m_previous); }
    CInstalled(const CInstalled&) = delete;
    CInstalled& operator=(const CInstalled&) = delete;

private:
    CSocket<Table>& m_socket;
    const Table* m_previous;
};
