// Which form of the vertex-writing builtins is installed: with their error messages (checked) or
// quiet (release mode). Both forms check bounds; release mode only skips the messages.
#pragma once

void Vertex_SelectHandlers(bool checked);
bool Vertex_HandlersChecked();
