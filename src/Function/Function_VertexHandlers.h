// The vertex buffer builtins' handlers, shared by the files that define and install them.
#pragma once

#include "Function/Function_Args.h"

struct CVertexBuffer;
struct D3DTexture;

// Reports a vertex buffer error (fatal) and answers false.
bool Vertex_Fail(const char* message);
// The texture a submit's argument names: -1 none (nullptr), a texture id or a page-entry handle;
// false for anything else.
bool Vertex_TextureArg(const ScriptValue* arg, D3DTexture** texture);

// Element writers: checked, then quiet.
FUNCTION_BUILTIN(F_VertexPosition);
FUNCTION_BUILTIN(F_VertexPosition3d);
FUNCTION_BUILTIN(F_VertexColour);
FUNCTION_BUILTIN(F_VertexArgb);
FUNCTION_BUILTIN(F_VertexTexcoord);
FUNCTION_BUILTIN(F_VertexNormal);
FUNCTION_BUILTIN(F_VertexFloat1);
FUNCTION_BUILTIN(F_VertexFloat2);
FUNCTION_BUILTIN(F_VertexFloat3);
FUNCTION_BUILTIN(F_VertexFloat4);
FUNCTION_BUILTIN(F_VertexUbyte4);
FUNCTION_BUILTIN(F_VertexPositionQuiet);
FUNCTION_BUILTIN(F_VertexPosition3dQuiet);
FUNCTION_BUILTIN(F_VertexColourQuiet);
FUNCTION_BUILTIN(F_VertexArgbQuiet);
FUNCTION_BUILTIN(F_VertexTexcoordQuiet);
FUNCTION_BUILTIN(F_VertexNormalQuiet);
FUNCTION_BUILTIN(F_VertexFloat1Quiet);
FUNCTION_BUILTIN(F_VertexFloat2Quiet);
FUNCTION_BUILTIN(F_VertexFloat3Quiet);
FUNCTION_BUILTIN(F_VertexFloat4Quiet);
FUNCTION_BUILTIN(F_VertexUbyte4Quiet);

FUNCTION_BUILTIN(F_VertexSubmit);
FUNCTION_BUILTIN(F_VertexFreeze);
FUNCTION_BUILTIN(F_VertexSubmitQuiet);
FUNCTION_BUILTIN(F_VertexFreezeQuiet);
