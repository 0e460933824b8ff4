// Fourth compile phase: one depth-first walk over a parsed tree (children before their parent, in
// child order) that
// - collects the names declared by var statements; a later variable without a written target
//   (target -6) whose name is among them reads the local scope (-7);
// - turns a variable without indices whose target is a real constant into a plain variable
//   holding the rounded target (a string target is "Left hand side must be a real value.");
// - folds unary and binary operations on constants with the operators of Code_Operator.h (their
//   errors, such as "Division by 0.", become compile errors), except strings longer than
//   CODE_MAX_FOLDED_TEXT, which are left for run time;
// - turns a case label whose expression is a constant into a constant label.
#pragma once

#include <cstdint>

#include "Code/Code_Tree.h"

class CCode;

// Longest string the post-pass builds at compile time.
constexpr int64_t CODE_MAX_FOLDED_TEXT = 64 * 1024;

// Clears the error flag and walks the tree; false when a compile error was raised.
bool Code_PostPass(const CCode* unit, CodeNode* root);
