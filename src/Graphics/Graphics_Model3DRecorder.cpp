// A model's recording for one texture: its primitives as point, line and triangle lists, kept in
// device buffers made on the first draw.
#include "Graphics/Graphics_Model3D.h"

#include "Graphics/Graphics_3DPrimitive.h"
#include "Graphics/Graphics_RenderStates.h"

// Expands primitives into plain lists and draws those from device buffers. The lists in memory are
// the master copy: AddVertices and Recolour change them and release the buffers, and Draw builds a
// missing buffer again from its list. The lists, the buffers and the kinds Draw uses share one
// index order (triangles, lines, points), so the three arrays must change together.
void GraphicsRecorder::AddVertices(int32_t kind, int32_t count, const Vertex3D* v)
{
    if (count <= 0 || v == nullptr)
        return;
    FreeBuffers();
    std::vector<Vertex3D>& triangles = m_lists[0];
    std::vector<Vertex3D>& lines = m_lists[1];
    switch (kind) {
    case GR_LineList:
        lines.insert(lines.end(), v, v + count);
        break;
    case GR_LineStrip:
        for (int32_t i = 0; i + 1 < count; ++i) {
            lines.push_back(v[i]);
            lines.push_back(v[i + 1]);
        }
        break;
    case GR_TriangleList:
        triangles.insert(triangles.end(), v, v + count);
        break;
    case GR_TriangleStrip:
        // Every second triangle is turned back so they all keep the strip's winding order.
        for (int32_t i = 0; i + 2 < count; ++i) {
            // Five vertices give (0,1,2), (3,2,1) and (2,3,4); without the swap the middle one
            // would face the other way and culling could drop it.
            const bool even = i % 2 == 0;
            triangles.push_back(v[even ? i : i + 2]);
            triangles.push_back(v[i + 1]);
            triangles.push_back(v[even ? i + 2 : i]);
        }
        break;
    case GR_TriangleFan:
        for (int32_t i = 1; i + 1 < count; ++i) {
            triangles.push_back(v[0]);
            triangles.push_back(v[i]);
            triangles.push_back(v[i + 1]);
        }
        break;
    default:
        m_lists[2].insert(m_lists[2].end(), v, v + count);
        break;
    }
}

void GraphicsRecorder::FreeBuffers()
{
    for (D3DVertexBuffer*& buffer : m_buffers) {
        D3DVertexBuffer::Release(buffer);
        // A null pointer is Draw's sign to build the buffer again.
        buffer = nullptr;
    }
}

void GraphicsRecorder::Recolour(uint32_t colour)
{
    for (std::vector<Vertex3D>& list : m_lists) {
        for (Vertex3D& vertex : list) {
            if (vertex.colour == m_marker)
                vertex.colour = colour;
        }
    }
    FreeBuffers();
    // The marker follows the new colour, so the next call finds the same vertices again.
    m_marker = colour;
}

void GraphicsRecorder::Draw(D3DTexture* texture)
{
    static constexpr int32_t kKinds[3] = {GR_TriangleList, GR_LineList, GR_PointList};
    // Drawing forces repeat on; the caller's setting is put back at the end.
    const bool repeat = GR_GetTextureRepeat();
    GR_SetTextureRepeat(true);
    Graphics::Flush();
    for (int32_t i = 0; i < 3; ++i) {
        std::vector<Vertex3D>& list = m_lists[i];
        if (list.empty())
            continue;
        const auto count = static_cast<int32_t>(list.size());
        if (m_buffers[i] == nullptr) {
            list.shrink_to_fit();
            // A list whose buffer cannot be made is skipped, and the remaining lists are still
            // drawn.
            if (!Graphics::CreateVertexBuffer(&m_buffers[i], static_cast<int32_t>(sizeof(Vertex3D)), count, 0))
                continue;
            D3DVertexBuffer::Update(m_buffers[i], list.data(), list.size() * sizeof(Vertex3D));
        }
        Graphics::DrawVertexBuffer(kKinds[i], count, 0, static_cast<int32_t>(sizeof(Vertex3D)), texture, m_buffers[i]);
    }
    GR_SetTextureRepeat(repeat);
}
