// Vertex buffer and vertex format tests: the two families registered once, and a guard that
// puts the vertex tables back as a test found them (its buffers deleted with their device
// buffers, its formats freed when there were none before, the checked handlers installed).
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "Buffer/Buffer_Vertex.h"
#include "Buffer/Buffer_VertexFormat.h"
#include "Code/Code_Function.h"
#include "Function/Function_Vertex.h"
#include "Graphics/Graphics_Interface.h"

inline void RegisterVertexFamilies()
{
    int32_t id = -1;
    if (!Code_Function_Find("vertex_create_buffer", &id))
        Vertex_RegisterFunctions();
    if (!Code_Function_Find("vertex_format_begin", &id))
        VertexFormat_RegisterFunctions();
}

class CVertexTablesGuard {
public:
    CVertexTablesGuard()
    {
        RegisterVertexFamilies();
        for (int32_t id = 0; id < VertexBuffer_TableSize(); ++id) {
            if (VertexBuffer_Get(id) != nullptr)
                m_buffers.insert(id);
        }
        m_formats = VertexFormat_Count();
        m_building = VertexFormat_Building();
    }
    ~CVertexTablesGuard()
    {
        Vertex_SelectHandlers(true);
        for (int32_t id = 0; id < VertexBuffer_TableSize(); ++id) {
            CVertexBuffer* buffer = VertexBuffer_Get(id);
            if (buffer == nullptr || m_buffers.count(id) != 0)
                continue;
            D3DVertexBuffer::Release(buffer->deviceBuffer);
            buffer->deviceBuffer = nullptr;
            VertexBuffer_Delete(id);
        }
        if (m_formats == 0 && !m_building && m_buffers.empty())
            VertexFormat_FreeAll();
    }
    CVertexTablesGuard(const CVertexTablesGuard&) = delete;
    CVertexTablesGuard& operator=(const CVertexTablesGuard&) = delete;

private:
    std::set<int32_t> m_buffers;
    int32_t m_formats = 0;
    bool m_building = false;
};
