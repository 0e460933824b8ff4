/*
 * Holds the chosen form as one flag, checked until told otherwise.
 */
#include "Buffer/Buffer_VertexMode.h"

namespace {

bool s_checked = true;

}  // namespace

void Vertex_SelectHandlers(bool checked)
{
    s_checked = checked;
}

bool Vertex_HandlersChecked()
{
    return s_checked;
}
