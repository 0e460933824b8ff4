// What code units need of the compiler and of the tree interpreter. The compiler's phases are
// Code_Phase1 (lexer) to Code_Phase4 (post-pass) over the statement tree of Code_Tree.h; the
// tree interpreter (Code_TreeRun.h) runs that tree.
#pragma once

#include "Code/Code_Main.h"

// Whether source text can be compiled at all.
bool Code_CompilerAvailable();
// Compiles the unit's source: tokens, statement tree (an expression whose root is a constant
// becomes a constant unit holding the value) and, unless the tree interpreter was chosen, the
// bytecode and line table. False with the compile error recorded; the unit is left uncompiled.
bool Code_CompileUnit(CCode* code);
// The two halves of Code_CompileUnit. The statement tree (and a constant unit's value) only:
bool Code_CompileTree(CCode* code);
// The bytecode and line table of a compiled tree (replacing what the unit had); a constant unit
// and an empty program get none. False with the compile error recorded when no code could be
// made.
bool Code_GenerateBytecode(CCode* code);
// Frees a statement tree; nullptr is ignored.
void Code_FreeTree(CodeNode* tree);
// Runs a compiled program or expression on the tree interpreter (releasing `result` first for an
// expression). False when the run failed; the compile error record then describes it.
bool Code_RunTree(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result);
// Shutdown hook of the compiler; it holds nothing between compiles.
void Code_Compiler_Free();
