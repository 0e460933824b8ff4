/*
 * Cuts a unit's source into tokens in one forward pass and computes the value of a number's
 * spelling. Code_Lex builds a CLexer over the source and appends what Next returns until it meets
 * the end token or a character no token starts with. Next skips blanks and comments, then picks a
 * reader by the first character; the reader moves the shared position m_pos past what it took, and
 * the following call goes on from there. At answers blanks and then zero bytes past the text, so
 * the readers can look ahead without bounds checks of their own.
 */
#include "Code/Code_Phase1.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"

namespace {

// The scan reads this many blanks past the text, so the end token sits there.
constexpr int32_t kTrailingBlanks = 3;
// Sources longer than this cannot be addressed by 32-bit token positions.
constexpr size_t kMaxSourceLength = INT32_MAX - 16;

struct Spelling {
    const char* text;
    int32_t code;
};

// Some words share their code with a symbol, so the parser cannot tell `begin` from `{` or `and`
// from `&&`. A word that is not listed becomes an identifier.
constexpr Spelling kKeywords[] = {
    {"begin", TOKEN_BEGIN},       {"end", TOKEN_END_BLOCK},   {"if", TOKEN_IF},         {"then", TOKEN_THEN},
    {"else", TOKEN_ELSE},         {"while", TOKEN_WHILE},     {"do", TOKEN_DO},         {"for", TOKEN_FOR},
    {"until", TOKEN_UNTIL},       {"repeat", TOKEN_REPEAT},   {"exit", TOKEN_EXIT},     {"break", TOKEN_BREAK},
    {"continue", TOKEN_CONTINUE}, {"with", TOKEN_WITH},       {"return", TOKEN_RETURN}, {"switch", TOKEN_SWITCH},
    {"case", TOKEN_CASE},         {"default", TOKEN_DEFAULT}, {"var", TOKEN_VAR},       {"globalvar", TOKEN_GLOBALVAR},
    {"and", TOKEN_AND},           {"or", TOKEN_OR},           {"not", TOKEN_NOT},       {"div", TOKEN_DIV},
    {"mod", TOKEN_MOD},           {"xor", TOKEN_XOR},
};

// Searched before the one-character table, otherwise `<=` would split into `<` and `=`. No
// spelling occurs twice, so the order of the rows does not matter.
constexpr Spelling kTwoCharacterOperators[] = {
    {"!=", TOKEN_NOT_EQUAL},     {"&&", TOKEN_AND},         {"&=", TOKEN_AND_ASSIGN},
    {"*=", TOKEN_MUL_ASSIGN},    {"+=", TOKEN_ADD_ASSIGN},  {"-=", TOKEN_SUB_ASSIGN},
    {"/=", TOKEN_DIV_ASSIGN},    {":=", TOKEN_ASSIGN},      {"<=", TOKEN_LESS_EQUAL},
    {"<>", TOKEN_NOT_EQUAL},     {"<<", TOKEN_SHIFT_LEFT},  {"==", TOKEN_EQUAL},
    {">=", TOKEN_GREATER_EQUAL}, {">>", TOKEN_SHIFT_RIGHT}, {"^=", TOKEN_XOR_ASSIGN},
    {"^^", TOKEN_XOR},           {"||", TOKEN_OR},          {"|=", TOKEN_OR_ASSIGN},
};

constexpr Spelling kOneCharacterTokens[] = {
    {"!", TOKEN_NOT},          {"%", TOKEN_MOD},           {"&", TOKEN_BIT_AND}, {"(", TOKEN_OPEN},
    {")", TOKEN_CLOSE},        {"*", TOKEN_TIMES},         {"+", TOKEN_PLUS},    {",", TOKEN_COMMA},
    {"-", TOKEN_MINUS},        {".", TOKEN_DOT},           {"/", TOKEN_DIVIDE},  {":", TOKEN_COLON},
    {";", TOKEN_SEMICOLON},    {"<", TOKEN_LESS},          {"=", TOKEN_ASSIGN},  {">", TOKEN_GREATER},
    {"[", TOKEN_OPEN_BRACKET}, {"]", TOKEN_CLOSE_BRACKET}, {"^", TOKEN_BIT_XOR}, {"{", TOKEN_BEGIN},
    {"|", TOKEN_BIT_OR},       {"}", TOKEN_END_BLOCK},     {"~", TOKEN_BIT_NOT},
};

// Lengths of the shortest and longest words in kKeywords, `if` and `globalvar`. KeywordCode skips
// the table outside this range, so a longer keyword is found only after the upper bound is raised
// too.
constexpr size_t kShortestKeyword = 2;
constexpr size_t kLongestKeyword = 9;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsWordCharacter(char c)
{
    return IsLetter(c) || IsDigit(c);
}

// 0 .. 15 for a hexadecimal digit, -1 otherwise.
int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t KeywordCode(std::string_view word)
{
    if (word.size() < kShortestKeyword || word.size() > kLongestKeyword)
        return TOKEN_IDENTIFIER;
    for (const Spelling& keyword : kKeywords) {
        if (word == keyword.text)
            return keyword.code;
    }
    return TOKEN_IDENTIFIER;
}

// Reads tokens from a text followed by three blanks. Positions stay within int32.
class CLexer {
public:
    // The cast fits because Code_Lex refuses longer sources first. A text of 10 bytes gives m_end
    // 13, the position of its end token. The view does not own the text, which must outlive the
    // lexer.
    explicit CLexer(std::string_view text) : m_text(text), m_end(static_cast<int32_t>(text.size()) + kTrailingBlanks) {}

    CodeToken Next()
    {
        SkipBlanksAndComments();
        CodeToken token;
        // Taken after the skip, so it is the first byte of the token itself; ReadString moves it
        // past the quote.
        token.position = m_pos;
        if (m_pos >= m_end) {
            token.code = TOKEN_END;
            return token;
        }
        const char c = At(m_pos);
        if (c == '$') {
            ReadHexNumber(&token);
        } else if (IsDigit(c) || (c == '.' && IsDigit(At(m_pos + 1)))) {
            // A "." starts a number only when a digit follows: `.5` is one number, while `a.b` has
            // a dot token between two names.
            ReadDecimalNumber(&token);
        } else if (IsLetter(c)) {
            ReadWord(&token);
        } else if (c == '\'' || c == '"') {
            ReadString(&token);
        } else {
            ReadOperator(&token);
        }
        return token;
    }

private:
    // The text, then blanks up to m_end, then zero bytes.
    char At(int32_t i) const
    {
        if (i < static_cast<int32_t>(m_text.size()))
            return m_text[static_cast<size_t>(i)];
        return i < m_end ? ' ' : '\0';
    }

    void SkipBlanksAndComments()
    {
        for (;;) {
            // The signed cast makes bytes of 128 and above negative, and so blanks, even where
            // plain char is unsigned.
            while (m_pos < m_end && static_cast<signed char>(At(m_pos)) <= 32)
                ++m_pos;
            if (At(m_pos) != '/')
                return;
            if (At(m_pos + 1) == '/') {
                m_pos += 2;
                while (m_pos < m_end && At(m_pos) != '\r' && At(m_pos) != '\n')
                    ++m_pos;
                // After "\r\n" only the "\r" is taken here; the "\n" goes as a blank in the next
                // round.
                if (m_pos < m_end)
                    ++m_pos;  // the line end belongs to the comment
            } else if (At(m_pos + 1) == '*') {
                m_pos += 2;
                while (m_pos < m_end && !(At(m_pos) == '*' && At(m_pos + 1) == '/'))
                    ++m_pos;
                m_pos = m_pos < m_end ? m_pos + 2 : m_end;
            } else {
                return;
            }
        }
    }

    // The reader must have moved m_pos past the token already. The range stays inside m_text,
    // since the blanks beyond it are not digits.
    void Take(CodeToken* token, int32_t code, int32_t start)
    {
        token->code = code;
        token->text.assign(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(m_pos - start)));
    }

    void ReadHexNumber(CodeToken* token)
    {
        const int32_t start = m_pos++;
        while (HexDigit(At(m_pos)) >= 0)
            ++m_pos;
        Take(token, TOKEN_NUMBER, start);
    }

    // A second "." ends the number: `1.2.3` becomes `1.2` and then `.3`. A trailing dot, as in
    // `1.`, belongs to the number.
    void ReadDecimalNumber(CodeToken* token)
    {
        const int32_t start = m_pos;
        bool seenDot = false;
        for (;; ++m_pos) {
            const char c = At(m_pos);
            if (c == '.' && !seenDot)
                seenDot = true;
            else if (!IsDigit(c))
                break;
        }
        Take(token, TOKEN_NUMBER, start);
    }

    void ReadWord(CodeToken* token)
    {
        const int32_t start = m_pos;
        while (IsWordCharacter(At(m_pos)))
            ++m_pos;
        const std::string_view word = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(m_pos - start));
        token->code = KeywordCode(word);
        // Keywords carry only their code; their text stays empty.
        if (token->code == TOKEN_IDENTIFIER)
            token->text.assign(word);
    }

    // Up to the same quote character. An unclosed string runs to the last trailing blank, which
    // it leaves out.
    void ReadString(CodeToken* token)
    {
        const char quote = At(m_pos++);
        const int32_t start = m_pos;
        token->position = start;
        // With the three bytes `'ab` m_end is 6, so the scan stops at 5. The text is then `ab`
        // from the source plus two blanks appended below, and no error is raised. For a closed
        // string the count of appended blanks is 0.
        while (m_pos < m_end - 1 && At(m_pos) != quote)
            ++m_pos;
        token->code = TOKEN_STRING;
        const int32_t inText = std::min(m_pos, static_cast<int32_t>(m_text.size()));
        if (inText > start)
            token->text.assign(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(inText - start)));
        token->text.append(static_cast<size_t>(m_pos - std::max(inText, start)), ' ');
        if (At(m_pos) == quote)
            ++m_pos;
    }

    void ReadOperator(CodeToken* token)
    {
        const char first = At(m_pos);
        const char second = At(m_pos + 1);
        for (const Spelling& op : kTwoCharacterOperators) {
            if (op.text[0] == first && op.text[1] == second) {
                token->code = op.code;
                m_pos += 2;
                return;
            }
        }
        for (const Spelling& op : kOneCharacterTokens) {
            if (op.text[0] == first) {
                token->code = op.code;
                ++m_pos;
                return;
            }
        }
        // Not reported here: Code_Lex turns this code into the compile error.
        token->code = TOKEN_UNKNOWN;
        ++m_pos;
    }

    std::string_view m_text;
    int32_t m_end;
    int32_t m_pos = 0;
};

}  // namespace

bool Code_Lex(const CCode* unit, CodeTokenList* tokens)
{
    Error_ClearFlag();
    tokens->clear();
    const char* source = unit->source != nullptr ? unit->source : "";
    const size_t length = std::strlen(source);
    if (length > kMaxSourceLength) {
        Error_CompileError(unit->source, unit->kind, 0, "Code too long.");
        return false;
    }
    // A token per six bytes is typical of script code; the array grows geometrically beyond that.
    tokens->reserve(length / 6 + 4);
    CLexer lexer(std::string_view(source, length));
    for (;;) {
        tokens->push_back(lexer.Next());
        // Valid only until the next push_back, which may move the array. On an unknown character
        // that token stays as the last one in the list.
        const CodeToken& token = tokens->back();
        if (token.code == TOKEN_UNKNOWN) {
            Error_CompileError(unit->source, unit->kind, token.position, "Unexpected symbol.");
            return false;
        }
        if (token.code == TOKEN_END)
            return true;
    }
}

// Stops at the first character that does not fit and returns the value so far, so an empty text
// gives 0.
double Code_NumberValue(std::string_view text)
{
    double value = 0;
    if (!text.empty() && text[0] == '$') {
        // `$1F` runs 1, then 1 * 16 + 15 = 31.
        for (size_t i = 1; i < text.size() && HexDigit(text[i]) >= 0; ++i)
            value = value * 16 + HexDigit(text[i]);
        return value;
    }
    bool afterDot = false;
    double scale = 1;  // after the ".": the place value of the last digit
    for (const char c : text) {
        if (c == '.') {
            if (afterDot)
                break;
            afterDot = true;
        } else if (!IsDigit(c)) {
            break;
        } else if (!afterDot) {
            value = value * 10 + (c - '0');
        } else {
            // For `3.25` the scale goes 0.1, 0.01 and the value 3, 3.2, 3.25. Each step rounds in
            // double precision, so the last bits can differ from those of a library conversion
            // such as strtod.
            scale /= 10;
            value = value + (c - '0') * scale;
        }
    }
    return value;
}
