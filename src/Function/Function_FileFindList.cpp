// The result list of the file search.
#include "Function/Function_FileSearch.h"

#include <cstring>

void CFileFindList::Add(const char* name)
{
    if (name == nullptr || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return;
    if (m_seen.insert(name).second)
        m_names.emplace_back(name);
}

void CFileFindList::Clear()
{
    m_names.clear();
    m_seen.clear();
}
