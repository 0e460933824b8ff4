// The generator's own tools, shared by its expression and statement parts: appending words and
// operands, the static type stack with its conversions, labels and branches, line records, and
// the compile error that stops generation.
#pragma once

#include <cstdint>

#include "Code/VM_Gen.h"
#include "VM/VM_Format.h"

// The range of a 16-bit immediate operand.
constexpr int32_t kImmediateMin = -32768;
constexpr int32_t kImmediateMax = 32767;

// An opcode with one type, or with two (first: the top item, the right operand; second: the one
// below it, or conv's target, or the value stored by pop), and an immediate.
void VMGen_Emit(VMGen* gen, uint8_t opcode, uint8_t firstType, uint8_t secondType = 0, int32_t immediate = 0);
// A word as it stands, and the inline operands that follow a word.
void VMGen_EmitWord(VMGen* gen, uint32_t word);
void VMGen_EmitOperand32(VMGen* gen, uint32_t value);
void VMGen_EmitOperand64(VMGen* gen, uint64_t value);

// The static type stack. Popping an empty stack gives VM_TYPE_E.
void VMGen_PushType(VMGen* gen, uint8_t type);
uint8_t VMGen_PopType(VMGen* gen);
uint8_t VMGen_TopType(const VMGen* gen);
// Converts the top item to `wanted` (conv from its type) unless it already is of that type.
void VMGen_Convert(VMGen* gen, uint8_t wanted);

// The right operand of a comparison (on top) against a left one of type `left`, where the machine
// has no instruction for the pair: 64-bit integers compare with truth values and with each other
// only through a real (a truth value against a 64-bit integer as an integer).
void VMGen_AdjustCompared(VMGen* gen, uint8_t left);

// Labels are indexes into gen->labels.
int32_t VMGen_NewLabel(VMGen* gen, const char* name);
// A branch-shaped word (b, bt, bf, pushenv, popenv) to the label: its offset when the label is
// resolved, else patched when it is.
void VMGen_Branch(VMGen* gen, uint8_t opcode, int32_t label);
// Resolves the label at the current end of the code and patches every branch waiting for it.
void VMGen_Resolve(VMGen* gen, int32_t label);

// Starts a line record for a statement at this text position (none when the code has not moved
// since the last record).
void VMGen_MarkLine(VMGen* gen, int32_t textPosition);

// Records the compile error (the first one wins) and marks the generation failed.
void VMGen_Fail(VMGen* gen, int32_t position, const char* message);

// The code of an expression, leaving its value on the stack with its type on the type stack.
void VMGen_EmitExpression(VMGen* gen, const CodeNode& node);
// The code of a statement; the type stack is as before afterwards.
void VMGen_EmitStatement(VMGen* gen, const CodeNode& node);

// A variable access (read, or store of the value on top of the stack): the target and index code
// of a variable node, then push.v or pop.v.
void VMGen_EmitVariableRead(VMGen* gen, const CodeNode& variable);
void VMGen_EmitVariableStore(VMGen* gen, const CodeNode& variable);
// A plain access by id and instance code, independent of a tree node (the generator's own
// temporaries).
void VMGen_EmitPlainRead(VMGen* gen, int32_t id, int32_t instance);
void VMGen_EmitPlainStore(VMGen* gen, int32_t id, int32_t instance);

// The type of the result a two-operand instruction leaves, by its operand types as the machine
// places it.
uint8_t VMGen_ResultType(uint8_t opcode, uint8_t left, uint8_t right);

// Statement parts that change the flow (VM_GenFlow.cpp).
void VMGen_EmitWith(VMGen* gen, const CodeNode& node);
void VMGen_EmitSwitch(VMGen* gen, const CodeNode& node);
void VMGen_EmitBreak(VMGen* gen);
void VMGen_EmitContinue(VMGen* gen);
void VMGen_EmitExit(VMGen* gen);
void VMGen_EmitReturn(VMGen* gen, const CodeNode& node);
// Runs the body of a loop, with block or switch inside its scope.
void VMGen_EmitScoped(VMGen* gen, const VMGenScope& scope, const CodeNode& body);
