// First compile phase: the lexer cuts a code unit's source into tokens (keywords, identifiers,
// numbers, strings, operators and punctuation). The token codes double as the statement kinds
// and operator ids of the statement tree (Code_Tree.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CCode;

enum CodeTokenCode : int32_t {
    TOKEN_END = -2,      // end of the text
    TOKEN_UNKNOWN = -1,  // a character no token starts with
    TOKEN_IDENTIFIER = 0,
    TOKEN_NUMBER = 1,      // decimal, or "$" and hexadecimal digits
    TOKEN_STRING = 2,      // between two apostrophes or two double quotes; no escapes
    TOKEN_BEGIN = 11,      // { begin
    TOKEN_END_BLOCK = 12,  // } end
    TOKEN_IF = 13,
    TOKEN_THEN = 14,
    TOKEN_ELSE = 15,
    TOKEN_WHILE = 16,
    TOKEN_DO = 17,
    TOKEN_FOR = 18,
    TOKEN_UNTIL = 19,
    TOKEN_REPEAT = 20,
    TOKEN_EXIT = 21,
    TOKEN_BREAK = 22,
    TOKEN_CONTINUE = 23,
    TOKEN_WITH = 24,
    TOKEN_RETURN = 25,
    TOKEN_SWITCH = 26,
    TOKEN_CASE = 27,
    TOKEN_DEFAULT = 28,
    TOKEN_VAR = 29,
    TOKEN_GLOBALVAR = 30,
    TOKEN_ASSIGN = 101,  // = := (also equality inside expressions)
    TOKEN_ADD_ASSIGN = 102,
    TOKEN_SUB_ASSIGN = 103,
    TOKEN_MUL_ASSIGN = 104,
    TOKEN_DIV_ASSIGN = 105,
    TOKEN_OPEN = 106,   // (
    TOKEN_CLOSE = 107,  // )
    TOKEN_SEMICOLON = 108,
    TOKEN_COMMA = 109,
    TOKEN_OPEN_BRACKET = 110,
    TOKEN_CLOSE_BRACKET = 111,
    TOKEN_DOT = 112,
    TOKEN_COLON = 113,
    TOKEN_OR_ASSIGN = 114,
    TOKEN_AND_ASSIGN = 115,
    TOKEN_XOR_ASSIGN = 116,
    TOKEN_AND = 201,  // && and
    TOKEN_OR = 202,   // || or
    TOKEN_NOT = 203,  // ! not
    TOKEN_LESS = 204,
    TOKEN_LESS_EQUAL = 205,
    TOKEN_EQUAL = 206,      // ==
    TOKEN_NOT_EQUAL = 207,  // != <>
    TOKEN_GREATER_EQUAL = 208,
    TOKEN_GREATER = 209,
    TOKEN_PLUS = 210,
    TOKEN_MINUS = 211,
    TOKEN_TIMES = 212,
    TOKEN_DIVIDE = 213,
    TOKEN_DIV = 214,  // div: integer division
    TOKEN_MOD = 215,  // mod %
    TOKEN_XOR = 216,  // ^^ xor
    TOKEN_BIT_OR = 217,
    TOKEN_BIT_AND = 218,
    TOKEN_BIT_XOR = 219,
    TOKEN_BIT_NOT = 220,
    TOKEN_SHIFT_LEFT = 221,
    TOKEN_SHIFT_RIGHT = 222,
};

struct CodeToken {
    int32_t code = TOKEN_END;
    std::string text;      // identifiers, numbers (with a leading "$" for hexadecimal) and strings
    int32_t position = 0;  // byte offset of the token; for a string, just after its opening quote
};

using CodeTokenList = std::vector<CodeToken>;

// Clears the error flag and cuts the unit's source (none: the empty text) into `tokens`, ending
// with TOKEN_END at the text length + 3 (the scan reads three blanks past the text). A character
// no token starts with is the compile error "Unexpected symbol." at its position and false.
// Keywords are case-sensitive; bytes of 128 and above outside strings and comments count as blanks.
bool Code_Lex(const CCode* unit, CodeTokenList* tokens);
// The value of a number token's text, computed digit by digit in double precision: "$" and
// hexadecimal digits ("$" alone is 0), or decimal digits with at most one ".".
double Code_NumberValue(std::string_view text);
