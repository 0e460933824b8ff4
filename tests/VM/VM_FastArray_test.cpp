/*
 * Builds small assembler programs from text fragments, runs each one through Outcome and compares
 * the single string it answers with the expected one. The fragments are joined in order, stores
 * first and a read last, so the value left on the stack is the element under test. Errors come
 * back through the same string, which lets one table hold results of different kinds.
 */
#include <gtest/gtest.h>

#include <string>

#include "Code/Code_Variable.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"

namespace {

// Element stores and reads of a local array, its instance code (local) and index on the stack.
std::string Store(int32_t id, int32_t index, const std::string& value, const char* type)
{
    // The value goes on the stack first, then the instance and the index, which the indexed pop
    // finds on top. The type must be the one the value text leaves on the stack: "push.d" goes
    // with "d", a text ended by "conv.i.s" with "s".
    return value + "\npush.e -7\npush.i " + std::to_string(index) + "\npop.v." + type + " stack " +
           std::to_string(id) + " indexed\n";
}
std::string StoreReal(int32_t id, int32_t index, double value)
{
    return Store(id, index, "push.d " + std::to_string(value), "d");
}
std::string Read(int32_t id, int32_t index)
{
    // Ends with the element still on the stack, so a program that finishes with this has it as its
    // result.
    return "push.e -7\npush.i " + std::to_string(index) + "\npush.v stack " + std::to_string(id) + " indexed\n";
}

class VMFastArrayTest : public VMTest {
protected:
    // Runs the program; the value it leaves on top, as "r:<real>", "s:<text>" or "error: <text>".
    static std::string Outcome(const std::string& program)
    {
        CVMAssembler code;
        // The program is passed as an argument of "%s", so that its own characters are not taken
        // as a format.
        code.Add("%s", program.c_str());
        CValueHolder result;
        const bool ran = Run(code, result.get());
        std::string outcome;
        if (!ran)
            outcome = "error: " + ErrorText();
        else if (result->kind == VALUE_STRING)
            outcome = std::string("s:") + (result->text != nullptr ? result->text : "");
        else if (result->kind == VALUE_REAL)
            outcome = "r:" + std::to_string(result->real);
        else
            outcome = "k" + std::to_string(result->kind);
        // The flag is cleared once the error text has been copied, so a case that fails on purpose
        // cannot mark the next case of the table.
        g_WatchError = false;
        return outcome;
    }
    // Formats with std::to_string as Outcome does, so both sides round to six decimals alike.
    static std::string Real(double x) { return "r:" + std::to_string(x); }
};

TEST_F(VMFastArrayTest, LocalElementsStoreGrowAndReadBack)
{
    const int32_t a = Var(0);
    const int32_t b = Var(1);
    // Elements 0 to 4 get 10 to 14, which is why reading element 4 gives 14.
    std::string fiveInRow;
    for (int32_t i = 0; i < 5; ++i)
        fiveInRow += StoreReal(a, i, 10 + i);
    // Storing at 7 after five elements skips 5 and 6, and storing at 64001 skips far more; the
    // skipped ones read as real 0. The last row expects "k2" because Outcome gives just the kind
    // number for a value that is neither text nor real.
    const struct {
        std::string program;
        std::string expected;
    } cases[] = {
        {StoreReal(a, 0, 1.5) + Read(a, 0), Real(1.5)},
        {fiveInRow + StoreReal(a, 7, 1) + Read(a, 4), Real(14)},
        {fiveInRow + StoreReal(a, 7, 1) + Read(a, 6), Real(0)},  // skipped: a new element
        {fiveInRow + StoreReal(a, 64001, 5) + Read(a, 64001), Real(5)},
        {fiveInRow + StoreReal(a, 64001, 5) + Read(a, 64000), Real(0)},
        {fiveInRow + Store(a, 2, "push.e 3", "i") + Read(a, 2), Real(3)},
        {fiveInRow + Store(a, 2, "push.e 6\nconv.i.v", "v") + Read(a, 2), Real(6)},
        {fiveInRow + Store(a, 1, "push.e 5\nconv.i.s", "s") + Read(a, 1), "s:5"},
        // A text element overwritten by a real (the fixture sees the text freed).
        {fiveInRow + Store(a, 1, "push.e 5\nconv.i.s", "s") + StoreReal(a, 1, 2) + Read(a, 1), Real(2)},
        {fiveInRow + Store(a, 3, "push.e 5\nconv.i.s\nconv.s.v", "v") + Read(a, 3), "s:5"},
        // An array element: the item holds another reference to it.
        {StoreReal(b, 0, 1) + Store(a, 1, "push.v local " + std::to_string(b), "v") + Read(a, 1), "k2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(c.program), c.expected) << c.program;
}

TEST_F(VMFastArrayTest, AWriteThroughASharingVariableLeavesTheOriginal)
{
    const int32_t a = Var(0);
    const int32_t b = Var(1);
    // After b = a, storing 9 in b[0] must leave a[0] at 1, while b[1] still holds the 2 it got
    // from a.
    const std::string shared = StoreReal(a, 0, 1) + StoreReal(a, 1, 2) + "push.v local " + std::to_string(a) +
                               "\npop.v.v local " + std::to_string(b) + "\n" + StoreReal(b, 0, 9);
    EXPECT_EQ(Outcome(shared + Read(a, 0)), Real(1));
    EXPECT_EQ(Outcome(shared + Read(b, 0)), Real(9));
    EXPECT_EQ(Outcome(shared + Read(b, 1)), Real(2));
}

TEST_F(VMFastArrayTest, LocalArrayErrorsKeepTheirMessages)
{
    const int32_t a = Var(0);
    const std::string name = Code_Variable_GetName(a);
    const std::string id = std::to_string(a);
    const std::string pair = StoreReal(a, 0, 1) + StoreReal(a, 1, 1);
    // The messages show an index as two parts, split at 32000: 4 gives [0,4] and 32000 gives
    // [1,0]. The range names the length of the row asked for, 2 after the two stores, or -1 for a
    // row that does not exist.
    const struct {
        std::string program;
        std::string expected;
    } cases[] = {
        {pair + Read(a, 4),
         "error: Push :: Execution Error - Variable Index [0,4] out of range [1,2] - -7." + name + "(" + id + ",4)"},
        {pair + Read(a, 32000),
         "error: Push :: Execution Error - Variable Index [1,0] out of range [1,-1] - -7." + name + "(" + id +
             ",32000)"},
        // A negative index stops the run as the array check word does (-1 would name the whole value).
        {pair + Store(a, -5, "push.e 1", "i"), "error: Array index must be +'ve"},
        {pair + StoreReal(a, -32001, 1), "error: Array index must be +'ve"},
        {pair + StoreReal(a, -1, 1), "error: Array index must be +'ve"},
        {pair + Read(a, -1), "error: Array index must be +'ve"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(c.program), c.expected) << c.program;
}

}  // namespace
