// Third compile phase: a recursive-descent parser that builds a code unit's statement tree
// (Code_Tree.h) from its resolved tokens.
//
// Expressions, loosest binding first; every binary level is left-associative:
//   && || ^^  |  = < <= == != <> >= >  |  | & ^  |  << >>  |  + -  |  * / div mod %
//   then the prefix operators ! not - + ~, then postfix "." chains (a.b.c reads c of the
//   instance a.b names), then primaries: constants, calls, variables with up to two indices,
//   and parenthesised expressions.
//
// Every error is a compile error at the token where parsing stopped; the first one ends the
// parse. Nesting deeper than CODE_PARSE_MAX_NESTING, or a tree higher than CODE_TREE_MAX_HEIGHT,
// is the compile error "Statements nested too deeply." or "Expression too complex.".
#pragma once

#include <cstdint>

#include "Code/Code_Phase2.h"
#include "Code/Code_Tree.h"

// Deepest nesting of statements and sub-expressions the parser follows. Statements and
// expressions count apart; a source nested just inside both (calls in calls in if statements)
// takes about 1.5 MB of stack in a sanitised debug build, well within the main thread's.
constexpr int32_t CODE_PARSE_MAX_NESTING = 512;
// Most arguments a call takes.
constexpr int32_t CODE_MAX_ARGUMENTS = 16;

// Clears the error flag and parses a program into `root`: an empty program (only the end token),
// a single braced block (nothing may follow it: "Program ends before end of the code."), or a
// statement list. False when a compile error was raised.
bool Code_ParseProgram(const CCode* unit, const CodeResolvedList& tokens, CodeNode* root);
// Clears the error flag and parses one expression from the first token into `root`; tokens after
// it are not examined. Only the end token gives the constant real 0.
bool Code_ParseExpression(const CCode* unit, const CodeResolvedList& tokens, CodeNode* root);
