// The vertex buffer builtins ("Buffers..", after the buffer builtins) and the vertex format
// builtins ("Shaders..", after the shader builtins). Vertex buffer errors are fatal run-time
// errors; vertex format errors are not.
#pragma once

void Vertex_RegisterFunctions();
void VertexFormat_RegisterFunctions();
// Installs the checked element writers, vertex_submit and vertex_freeze (true: every argument,
// id and format checked with its message) or their quiet forms (false: elements written in the
// format's order; ids and missing formats still checked, silently).
void Vertex_SelectHandlers(bool checked);
bool Vertex_HandlersChecked();
