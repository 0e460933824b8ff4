// Turns the input bytes into a small script program and runs it on every execution path: the
// machine with its statements fused, the machine with every instruction through its handler and
// the tree interpreter. Any difference in the variables left, the printed
// output or the kind of error stops the run (abort), with the program and what each path gave.
//
// The grammar keeps every program finite and every path's rules the same: loops count a counter
// of their own up to a small constant, conditions are comparisons of whole numbers of thousandths
// and a switch on a number takes it rounded (the paths round a bare number to a truth value by
// rules of their own, and the machine compares reals within an epsilon where the tree interpreter
// compares them exactly), text variables only grow by a bounded piece a statement, array indices
// are whole numbers (a fraction is rounded by the tree interpreter and truncated by the machine),
// those out of range appear only where the paths' orders of work cannot part them, and break and
// continue appear only inside loops.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Code/CodeTiers.h"

namespace {

// The scripts a program may call.
const std::vector<CodePathScript> kScripts = {
    {"fz_add", "return path_argument(0) + path_argument(1);"},
    {"fz_pick", "var a; a = path_argument(0); if (round(a * 1000) > 2000) return a - 2; if (round(a * 1000) < 0) exit; "
                "return a * 2;"},
    {"fz_count", "global.g1 += 1; return global.g1;"},
    {"fz_loop", "var i, n; n = 0; for (i = 0; i < round(path_argument(0)) mod 5; i += 1) n += i; return n;"},
};

class CProgramMaker {
public:
    CProgramMaker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::string Program()
    {
        std::string text = "var l0, l1, l2; l0 = " + Number() + "; l1 = " + Number() + "; l2 = " + Number() +
                           "; v0 = " + Number() + "; v1 = 0; global.g0 = " + Number() +
                           "; global.g1 = 0; s0 = 'a'; s1 = ''; a[0] = 1; ";
        const int count = 1 + Pick(10);
        for (int k = 0; k < count && m_at < m_size; ++k)
            text += Statement(0, false);
        return text;
    }

private:
    // The next byte, 0 past the end.
    uint32_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int Pick(int count) { return static_cast<int>(Byte() % static_cast<uint32_t>(count)); }

    std::string Number()
    {
        static const char* const kNumbers[] = {"0",   "1",   "2",          "3",           "-1",          "0.5",
                                               "1.5", "7",   "100",        "0.1",         "2147483647",  "-2.5",
                                               "0.3", "255", "2147483648", "10000000000.5", "-2147483648", "$FF"};
        return kNumbers[Pick(static_cast<int>(std::size(kNumbers)))];
    }

    std::string Text()
    {
        static const char* const kTexts[] = {"''", "'a'", "'bc'", "\"B\"", "'10'", "'a b'"};
        return kTexts[Pick(static_cast<int>(std::size(kTexts)))];
    }

    std::string NumericVariable()
    {
        static const char* const kNames[] = {"l0", "l1", "l2", "v0", "v1", "global.g0", "global.g1", "self.v0"};
        return kNames[Pick(static_cast<int>(std::size(kNames)))];
    }

    // What an index may be. Safe: a constant from 0 to 5 or a loop counter, which nothing
    // before the store's value can change and which never fails. InRange: also computed, never
    // below 0. Plain: a safe one or one below 0 or past 31999 (an error on every path), free of
    // calls, as a compound element store's index must be: the machine works it out twice, to read
    // and to store. Any: all of these.
    enum class IndexKind { Safe, InRange, Plain, Any };

    std::string Index(int depth, IndexKind kind, bool column)
    {
        int pick = 0;
        switch (kind) {
        case IndexKind::Safe:
            pick = Pick(2);
            break;
        case IndexKind::InRange:
            pick = Pick(3);
            pick = pick == 2 ? 6 : pick;
            break;
        case IndexKind::Plain:
            pick = Pick(5);
            break;
        case IndexKind::Any:
            pick = Pick(7);
            break;
        }
        switch (pick) {
        case 0:
            return std::to_string(Pick(6));
        case 1:
            return m_loops > 0 ? "c" + std::to_string(Pick(m_loops)) : "1";
        case 2:
            return std::to_string(-1 - Pick(2));
        case 3:
            // Past 31999 only as a column: the machine takes a single index as it packs, into the
            // rows a one-dimensional array may run on into, where the tree interpreter refuses it.
            if (!column)
                return "-1";
            return Pick(2) == 0 ? "32000" : "31999 + " + std::to_string(1 + Pick(2));
        case 4:
            return m_loops > 0 ? "1 - c" + std::to_string(Pick(m_loops)) : "-1";
        case 5:
            return "round(" + Numeric(depth + 1) + ") mod 6";
        default:
            return "abs(round(" + Numeric(depth + 1) + ") mod 6)";
        }
    }

    std::string Element(int depth, IndexKind kind)
    {
        const std::string array = Pick(2) == 0 ? "a" : "b";
        if (Pick(4) == 0) {
            const bool mayFail = kind == IndexKind::Plain || kind == IndexKind::Any;
            const std::string row = mayFail && Pick(4) == 0 ? "-1" : std::to_string(Pick(3));
            return array + "[" + row + ", " + Index(depth, kind, true) + "]";
        }
        return array + "[" + Index(depth, kind, false) + "]";
    }

    // A numeric variable that no script changes (fz_count counts in global.g1).
    std::string SteadyVariable()
    {
        static const char* const kNames[] = {"l0", "l1", "l2", "v0", "v1", "global.g0", "self.v0"};
        return kNames[Pick(static_cast<int>(std::size(kNames)))];
    }

    // A number that neither calls, fails nor reads a variable a script changes: what a store at
    // an index that may fail or call stores (the machine works a plain store's value out before
    // its index, the tree interpreter after).
    std::string PlainNumber()
    {
        if (Pick(3) == 0)
            return "(" + SteadyVariable() + " + " + Number() + ")";
        return Pick(2) == 0 ? Number() : SteadyVariable();
    }

    // A bitwise operator's operand as a whole number within 32 bits: a real is made an integer
    // by truncation on the machine and by rounding on the tree interpreter, and one beyond 32
    // bits keeps its low half on the one and becomes the lowest on the other.
    static std::string Int32(const std::string& number)
    {
        return "(round(" + number + ") mod 2147483648)";
    }

    // A real divisor 0 or at least 0.001 in size: the machine refuses one below its division
    // epsilon, the tree interpreter only 0.
    static std::string Divisor(const std::string& number)
    {
        return "(floor(" + number + " * 1000) / 1000)";
    }

    // An expression that gives a number (or fails with a type error).
    std::string Numeric(int depth)
    {
        if (depth >= 4)
            return Pick(2) == 0 ? Number() : NumericVariable();
        switch (Pick(14)) {
        case 0:
        case 1:
            return Number();
        case 2:
        case 3:
            return NumericVariable();
        case 4:
            return Element(depth, IndexKind::Any);
        case 5:
        case 6: {
            static const char* const kOperators[] = {"+", "-", "*", "/", "div", "mod", "%", "|", "&", "^", "<<", ">>"};
            const std::string op = kOperators[Pick(12)];
            std::string right = Numeric(depth + 1);
            std::string left = Numeric(depth + 1);
            if (op == "/" || op == "mod" || op == "%")
                right = Divisor(right);
            if (op == "|" || op == "&" || op == "^" || op == "<<" || op == ">>")
                return "(" + Int32(left) + " " + op + " " + Int32(right) + ")";
            // A quotient in steps of 0.001: a tiny one would compare within the machine's
            // comparison epsilon of 0 and exactly on the tree interpreter.
            if (op == "/")
                return "(round((" + left + " / " + right + ") * 1000) / 1000)";
            return "(" + left + " " + op + " " + right + ")";
        }
        case 7:
            return Pick(2) == 0 ? "-" + Numeric(depth + 1) : "~" + Int32(Numeric(depth + 1));
        case 8:
            // As a number: a truth value compares with a fraction by their difference truncated
            // on the machine, as a real on the tree interpreter.
            return "((" + Condition(depth + 1) + ") + 0)";
        case 9: {
            static const char* const kBuiltins[] = {"abs", "floor", "round", "sign", "frac", "ceil"};
            return std::string(kBuiltins[Pick(6)]) + "(" + Numeric(depth + 1) + ")";
        }
        case 10:
            return "string_length(" + Textual(depth + 1) + ")";
        case 11:
            switch (Pick(3)) {
            case 0:
                // One argument of the two may call or fail, the other is a constant: the paths
                // work arguments out in orders of their own, so two that could would part them,
                // and a call may change any variable the other reads.
                if (Pick(2) == 0)
                    return "fz_add(" + Numeric(depth + 1) + ", " + Number() + ")";
                return "fz_add(" + Number() + ", " + Numeric(depth + 1) + ")";
            case 1:
                return "fz_count()";
            default:
                return "fz_loop(" + Numeric(depth + 1) + ")";
            }
        case 12:
            // A text where a number belongs: a type error on every path.
            return "(" + Textual(depth + 1) + (Pick(2) == 0 ? " - " : " / ") + Numeric(depth + 1) + ")";
        default:
            return m_loops > 0 ? "c" + std::to_string(Pick(m_loops)) : Number();
        }
    }

    // An expression that gives a text; at most one variable, so a store grows it by a bounded piece.
    std::string Textual(int depth)
    {
        std::string text;
        switch (Pick(4)) {
        case 0:
            text = Text();
            break;
        case 1:
            text = Pick(2) == 0 ? "s0" : "s1";
            break;
        case 2:
            text = "string(" + Numeric(depth + 1) + ")";
            break;
        default:
            text = "string_upper(" + Text() + ")";
            break;
        }
        if (depth < 4 && Pick(3) == 0)
            text = "(" + text + " + " + (Pick(2) == 0 ? Text() : "string(" + Numeric(depth + 1) + ")") + ")";
        return text;
    }

    // A number as a whole count of thousandths, for a comparison: the machine compares reals
    // within its comparison epsilon, the tree interpreter exactly, so two reals a few units of
    // the last place apart (0.3 read from the text and 0.3 worked out) would part them; whole
    // numbers are equal or at least 1 apart on both.
    static std::string Thousandths(const std::string& number)
    {
        return "round(" + number + " * 1000)";
    }

    std::string Condition(int depth)
    {
        static const char* const kComparisons[] = {"<", "<=", "==", "!=", ">=", ">", "=", "<>"};
        const char* comparison = kComparisons[Pick(8)];
        if (depth >= 4)
            return "(" + Thousandths(NumericVariable()) + " " + comparison + " " + Thousandths(Number()) + ")";
        switch (Pick(8)) {
        case 0:
            return "(" + Textual(depth + 1) + " " + comparison + " " + Textual(depth + 1) + ")";
        case 1: {
            static const char* const kLogic[] = {"&&", "||", "^^", "and", "or", "xor"};
            return "(" + Condition(depth + 1) + " " + kLogic[Pick(6)] + " " + Condition(depth + 1) + ")";
        }
        case 2:
            return "!" + Condition(depth + 1);
        case 3:
            return Pick(2) == 0 ? "true" : "false";
        default:
            return "(" + Thousandths(Numeric(depth + 1)) + " " + comparison + " " + Thousandths(Numeric(depth + 1)) + ")";
        }
    }

    std::string Block(int depth, bool inSwitch)
    {
        std::string text = "{ ";
        const int count = Pick(4);
        for (int k = 0; k < count; ++k)
            text += Statement(depth + 1, inSwitch);
        return text + "} ";
    }

    // A loop over a counter of its own (c0, c1, c2 by nesting), up to a bound of at most 4.
    std::string Loop(int depth)
    {
        const std::string counter = "c" + std::to_string(m_loops);
        const std::string bound = std::to_string(Pick(5));
        const int kind = Pick(4);
        ++m_loops;
        const std::string body = Block(depth, false);
        --m_loops;
        switch (kind) {
        case 0:
            return "for (" + counter + " = 0; " + counter + " < " + bound + "; " + counter + " += 1) " + body;
        case 1:
            return counter + " = 0; while (" + counter + " < " + bound + ") { " + counter + " += 1; " + body + "} ";
        case 2:
            return counter + " = 0; do { " + counter + " += 1; " + body + "} until (" + counter + " >= " + bound +
                   "); ";
        default:
            return counter + " = 0; repeat (" + bound + ") { " + counter + " += 1; " + body + "} ";
        }
    }

    std::string Switch(int depth)
    {
        const bool onText = Pick(3) == 0;
        std::string text = "switch (" + (onText ? Textual(depth + 1) : "round(" + Numeric(depth + 1) + ")") + ") { ";
        const int cases = 1 + Pick(3);
        for (int k = 0; k < cases; ++k) {
            text += Pick(5) == 0 ? "default: " : "case " + (onText ? Text() : Number()) + ": ";
            text += Statement(depth + 1, true);
            if (Pick(2) == 0)
                text += "break; ";
        }
        return text + "} ";
    }

    std::string Statement(int depth, bool inSwitch)
    {
        if (depth >= 4)
            return NumericVariable() + " = " + Number() + "; ";
        switch (Pick(16)) {
        case 0:
        case 1:
        case 2: {
            static const char* const kAssignments[] = {"=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", ":="};
            const int k = Pick(9);
            std::string value = Numeric(depth);
            if (k >= 5 && k <= 7)
                value = Int32(value);
            else if (k == 4)
                value = Divisor(value);
            return NumericVariable() + " " + kAssignments[k] + " " + value + "; ";
        }
        case 3:
            switch (Pick(4)) {
            case 0:
                return Element(depth, IndexKind::Safe) + " = " + Numeric(depth) + "; ";
            case 1:
                return Element(depth, IndexKind::Any) + " = " + PlainNumber() + "; ";
            case 2:
                return Element(depth, IndexKind::Plain) + " += " + Numeric(depth) + "; ";
            default:
                return NumericVariable() + " = " + Element(depth, IndexKind::Any) + "; ";
            }
        case 4:
            return (Pick(2) == 0 ? "s0" : "s1") + std::string(Pick(2) == 0 ? " = " : " += ") + Textual(depth) + "; ";
        case 5:
        case 6:
            return "if " + Condition(depth) + " " + Block(depth, inSwitch) +
                   (Pick(2) == 0 ? "else " + Block(depth, inSwitch) : "");
        case 7:
        case 8:
            return m_loops < 3 ? Loop(depth) : "path_print(" + Numeric(depth) + "); ";
        case 9:
            return Switch(depth);
        case 10:
            if (m_loops > 0 || inSwitch)
                return "break; ";
            return "path_print(" + Textual(depth) + "); ";
        case 11:
            if (m_loops > 0)
                return "continue; ";
            return "path_print(" + Numeric(depth) + "); ";
        case 12:
            return Pick(4) == 0 ? "exit; " : "path_print(" + Numeric(depth) + "); ";
        case 13:
            return "v1 = fz_pick(" + Numeric(depth) + "); ";
        case 14:
            return "fz_count(); ";
        default:
            return "path_print(" + (Pick(2) == 0 ? Textual(depth) : Numeric(depth)) + "); ";
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    int m_loops = 0;  // loops around the statement being made
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CProgramMaker maker(data, size);
    const std::string program = maker.Program();
    const std::string differences = CodeTier_Differences(program, kScripts);
    if (!differences.empty()) {
        std::fprintf(stderr, "The execution paths differ on:\n%s\n%s", program.c_str(), differences.c_str());
        std::abort();
    }
    return 0;
}
