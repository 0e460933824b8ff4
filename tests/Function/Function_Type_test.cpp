/*
 * Calls script built-ins by name through the fixture's Real, Text and Call helpers and checks the
 * values they return, the errors they report and the state they leave behind. The type tests run a
 * set of values against a table, while the array tests change one shared array record and inspect
 * it directly. Out-of-range array access shows up in the global g_ArrayBoundsError, separately
 * from the messages read with TakeError. The random tests share one generator, so whatever needs a
 * repeatable sequence seeds it first, and some go below the script layer to the Math_ and Random_
 * functions.
 */
#include "Function/Function_Type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Support/Support_Random.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Type tests

TEST_F(FunctionTest, TypeTestsCompareTheWholeKindWord)
{
    CValueHolder array;
    FillRows(array.get(), {{1}});
    // One value of each kind, and a real tagged as owning a ds_map.
    auto values = [&]() {
        // The order matters: trueFor in the table below is a position in this list, so a value
        // inserted here shifts the expected indices.
        return std::vector<ScriptValue>{R(3),
                                        OfKind(VALUE_REAL | VALUE_TAG_MAP),
                                        S("x"),
                                        Shared(array.value),
                                        OfKind(VALUE_INT64, 5),
                                        OfKind(VALUE_INT32, 5),
                                        OfKind(VALUE_UNDEFINED),
                                        OfKind(VALUE_PTR, 0x1000)};
    };
    struct Case {
        const char* name;
        int trueFor;  // the index of the one value the test accepts, -1 for none
    };
    // The tagged real at index 1 is accepted by no entry, not even is_real, because the tag bit
    // makes its kind word differ from VALUE_REAL. The -1 entries must reject all eight values.
    const Case cases[] = {{"is_real", 0},      {"is_string", 2}, {"is_array", 3}, {"is_int64", 4}, {"is_int32", 5},
                          {"is_undefined", 6}, {"is_ptr", 7},    {"is_vec3", -1}, {"is_vec4", -1}, {"is_matrix", -1}};
    for (const Case& c : cases) {
        std::vector<ScriptValue> all = values();
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + " of value " + std::to_string(i));
            EXPECT_EQ(Real(c.name, {all[i]}), static_cast<int>(i) == c.trueFor ? 1 : 0);
        }
    }
    // With no argument the test answers 0, the same as a plain "no", so the reported message is
    // what tells the two apart.
    EXPECT_EQ(Real("is_real"), 0);
    EXPECT_NE(TakeError().find("is_real :: Illegal argument count"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Arrays

class ArrayBuiltins : public FunctionTest {
protected:
    // Row 0 has four elements and row 1 has one; the expected lengths and packed indices in the
    // tests below depend on this shape.
    void SetUp() override
    {
        FunctionTest::SetUp();
        FillRows(m_array.get(), {{10, 20, 30, 40}, {50}});
    }
    void TearDown() override
    {
        // Released before the base fixture is torn down, the reverse of the set-up order.
        ScriptValue::Free(m_array.get());
        FunctionTest::TearDown();
    }

    // Every call hands out a value on the same record, so a write made by a built-in can be seen
    // through Record() and At().
    ScriptValue A() { return Shared(m_array.value); }
    ScriptArray* Record() { return m_array->array; }
    // Reads the number without checking the row, the column or the element's kind; use it only
    // where a real element is known to exist.
    double At(int32_t row, int32_t column) { return Record()->rows[row].values[column].real; }
    // Reads the flag and clears the whole error record, so each expected miss is tested once and
    // does not leak into the next check. Look at other fields, such as the column, before calling
    // it.
    bool BoundsErrorRaised()
    {
        const bool raised = g_ArrayBoundsError.flag;
        g_ArrayBoundsError = ArrayBoundsError();
        return raised;
    }

    CValueHolder m_array;
};

TEST_F(ArrayBuiltins, LengthsOfRowsAndTheArray)
{
    EXPECT_EQ(Real("array_length_1d", {A()}), 4);
    EXPECT_EQ(Real("array_length_2d", {A(), R(1)}), 1);
    // A fractional row is truncated: 0.9 selects row 0, with its four elements.
    EXPECT_EQ(Real("array_length_2d", {A(), R(0.9)}), 4);
    EXPECT_EQ(Real("array_length_2d", {A(), R(-1)}), 0);
    EXPECT_EQ(Real("array_length_2d", {A(), R(2)}), 0);  // the row count
    // A string is not converted to a row number; row 1 would have answered 1.
    EXPECT_EQ(Real("array_length_2d", {A(), S("1")}), 0);
    EXPECT_EQ(Real("array_height_2d", {A()}), 2);
    EXPECT_EQ(Real("array_height_2d", {R(5)}), 0);
    EXPECT_EQ(Real("array_length_1d", {S("abc")}), 0);
    EXPECT_EQ(Real("array_length_1d"), 0);                         // nothing to read
    EXPECT_EQ(Real("array_height_2d", {OfKind(VALUE_ARRAY)}), 0);  // no record
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArrayBuiltins, GetReadsElementsAndRecordsMisses)
{
    EXPECT_EQ(Real("array_get", {A(), R(2)}), 30);
    // A single index packs row and column as row * 32000 + column, so 32000 is row 1, column 0,
    // which holds 50.
    EXPECT_EQ(Real("array_get", {A(), R(32000)}), 50);
    EXPECT_FALSE(BoundsErrorRaised());
    EXPECT_EQ(Real("array_get", {A(), R(7)}), 0);
    // The flag is read directly here because BoundsErrorRaised would wipe the column before it
    // could be checked.
    EXPECT_TRUE(g_ArrayBoundsError.flag);
    EXPECT_EQ(g_ArrayBoundsError.column, 7);
    EXPECT_TRUE(BoundsErrorRaised());
    EXPECT_EQ(Real("array_get", {A(), R(-5)}), 0);
    EXPECT_TRUE(BoundsErrorRaised());
    {
        // Index -1 is not a miss: it yields the array itself, on the same record, whereas -5 above
        // is a bounds error.
        CValueHolder whole(Call("array_get", {A(), R(-1)}));
        ASSERT_EQ(whole->kind, VALUE_ARRAY);
        EXPECT_EQ(whole->array, Record());
    }
    EXPECT_EQ(Real("array_get", {A(), S("x")}), 10);  // the index getter's type error, then index 0
    EXPECT_TRUE(TakeFatal());
    // A first argument that is no array, or a missing index, answers 0 without recording a bounds
    // error.
    EXPECT_EQ(Real("array_get", {R(5), R(0)}), 0);
    EXPECT_EQ(Real("array_get", {A()}), 0);
    EXPECT_FALSE(BoundsErrorRaised());
}

TEST_F(ArrayBuiltins, SetWritesIntoTheSharedRecord)
{
    // Row 0 has four elements, so writing index 5 grows it to six and fills the gap at index 4.
    EXPECT_EQ(Real("array_set", {A(), R(5), R(7)}), 0);
    ASSERT_EQ(Record()->rows[0].length, 6);
    EXPECT_EQ(At(0, 5), 7);
    EXPECT_EQ(At(0, 4), 0);  // grown elements are real 0

    // The pre form answers the value just written, the post form the one it replaced.
    EXPECT_EQ(Text("array_set_pre", {A(), R(1), S("s")}), "s");
    EXPECT_STREQ(Record()->rows[0].values[1].text, "s");

    EXPECT_EQ(Real("array_set_post", {A(), R(3), R(7)}), 40);  // the previous element
    EXPECT_EQ(At(0, 3), 7);
    EXPECT_EQ(Real("array_set_post", {A(), R(10), R(1)}), 0);  // none before; not a bounds error
    EXPECT_EQ(At(0, 10), 1);
    EXPECT_FALSE(BoundsErrorRaised());

    EXPECT_EQ(Real("array_set", {A(), R(-5), R(1)}), 0);
    EXPECT_TRUE(BoundsErrorRaised());
    // A target that is no array and a call without a value both write nothing, so element 0 still
    // holds 10.
    EXPECT_EQ(Real("array_set", {R(5), R(0), R(1)}), 0);
    EXPECT_EQ(Real("array_set", {A(), R(0)}), 0);
    EXPECT_EQ(At(0, 0), 10);
}

TEST_F(ArrayBuiltins, TwoDimensionalAccess)
{
    EXPECT_EQ(Real("array_get_2D", {A(), R(1), R(0)}), 50);
    // Writing to row 2 of a two-row array adds the row, and column 5 gives it six elements.
    EXPECT_EQ(Real("array_set_2D", {A(), R(2), R(5), R(9)}), 0);
    ASSERT_EQ(Record()->rowCount, 3);
    ASSERT_EQ(Record()->rows[2].length, 6);
    EXPECT_EQ(At(2, 5), 9);
    EXPECT_EQ(Real("array_set_2D_pre", {A(), R(1), R(1), R(8)}), 8);
    EXPECT_EQ(At(1, 1), 8);
    EXPECT_EQ(Real("array_set_2D_post", {A(), R(0), R(0), R(3)}), 10);
    EXPECT_EQ(At(0, 0), 3);
    EXPECT_FALSE(BoundsErrorRaised());
}

// A row and column pair that names no element is refused rather than aliased or overflowed: a
// column of 32000 would be the next row's first element, and a row beyond 67108 overflows the
// packed index.
TEST_F(ArrayBuiltins, TwoDimensionalIndicesAreBoundsChecked)
{
    struct Case {
        double row;
        double column;
    };
    // The last row that fits is 67108, since 67108 * 32000 = 2147456000; 67109 * 32000 =
    // 2147488000 exceeds the int32 maximum of 2147483647. A pair of 0 and -1 would pack to -1, the
    // index that means the whole array in array_get.
    const Case cases[] = {{0, 32000}, {0, -1}, {-1, 0}, {70000, 0}, {67109, 0}, {1e12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ", " + std::to_string(c.column));
        EXPECT_EQ(Real("array_get_2D", {A(), R(c.row), R(c.column)}), 0);
        EXPECT_TRUE(BoundsErrorRaised());
        EXPECT_EQ(Real("array_set_2D", {A(), R(c.row), R(c.column), R(9)}), 0);
        EXPECT_TRUE(BoundsErrorRaised());
        EXPECT_EQ(Real("array_set_2D_post", {A(), R(c.row), R(c.column), R(9)}), 0);
        EXPECT_TRUE(BoundsErrorRaised());
    }
    // The refused writes must not have grown anything. Had column 32000 of row 0 been aliased, the
    // 50 in row 1 would now be 9.
    EXPECT_EQ(Record()->rowCount, 2);
    EXPECT_EQ(Record()->rows[0].length, 4);
    EXPECT_EQ(Record()->rows[1].length, 1);
    EXPECT_EQ(At(1, 0), 50);
}

// ---------------------------------------------------------------------------------------------
// Random numbers

class RandomBuiltins : public FunctionTest {
protected:
    void Seed(double seed) { Real("random_set_seed", {R(seed)}); }
};

TEST_F(RandomBuiltins, ASeedRepeatsItsSequence)
{
    // Mixes all the drawing built-ins, so a change in how many numbers any of them consumes shifts
    // the later values too.
    auto draws = [&]() {
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(Real("random", {R(10)}));
            out.push_back(Real("random_range", {R(5), R(6)}));
            out.push_back(Real("irandom", {R(100)}));
            out.push_back(Real("irandom_range", {R(1), R(6)}));
            out.push_back(Real("choose", {R(1), R(2), R(3)}));
        }
        return out;
    };
    Seed(12345);
    const std::vector<double> first = draws();
    Seed(12345);
    EXPECT_EQ(draws(), first);
    EXPECT_EQ(Real("random_get_seed"), 12345);
    Seed(12346);
    EXPECT_NE(draws(), first);

    Seed(-1);
    EXPECT_EQ(Real("random_get_seed"), 4294967295.0);  // read back unsigned
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
    Seed(4294967297.0);                                // the low 32 bits of the truncation
    EXPECT_EQ(Real("random_get_seed"), 1);
    Seed(7.9);
    EXPECT_EQ(Real("random_get_seed"), 7);
}

TEST_F(RandomBuiltins, DrawsStayInTheirRanges)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        double low;
        double high;  // inclusive
        bool whole;
    };
    // Bounds may come in either order, and irandom includes its limit. The range 1.5 to 3.2 gives
    // only 1 and 2; truncating both bounds separately would also let 3 through. For random the
    // limit is excluded when positive, hence nextafter, the largest double below it.
    const Case cases[] = {
        {"irandom", {5}, 0, 5, true},
        {"irandom", {-3}, -3, 0, true},
        {"irandom", {5.9}, 0, 5, true},
        {"irandom", {0.5}, 0, 0, true},
        {"irandom", {0}, 0, 0, true},
        {"irandom", {-0.5}, 0, 0, true},
        {"irandom_range", {1, 6}, 1, 6, true},
        {"irandom_range", {6, 1}, 1, 6, true},
        {"irandom_range", {1.5, 3.2}, 1, 2, true},
        {"irandom_range", {-2, -2}, -2, -2, true},
        {"random", {10}, 0, std::nextafter(10.0, 0.0), false},
        {"random", {0}, 0, 0, false},
        {"random", {-4}, -4, 0, false},
        {"random_range", {5, 2}, 2, std::nextafter(5.0, 0.0), false},
    };
    // A fixed seed makes the coverage check below repeatable rather than a matter of luck.
    Seed(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (" " + std::to_string(c.args[0])));
        std::set<double> seen;
        for (int i = 0; i < 400; ++i) {
            std::vector<ScriptValue> args;
            for (double x : c.args)
                args.push_back(R(x));
            const double x = Real(c.name, std::move(args));
            ASSERT_GE(x, c.low);
            ASSERT_LE(x, c.high);
            if (c.whole) {
                ASSERT_EQ(x, std::trunc(x));
                seen.insert(x);
            }
        }
        if (c.whole) {
            // For irandom(5) this expects 5 - 0 + 1 = 6 distinct values among the 400 draws.
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1));  // every value turns up
        }
    }
}

// An empty or unusable range answers its low end without a division by zero, and huge bounds
// keep their sign.
TEST_F(RandomBuiltins, DegenerateRangesNeverDivideByZero)
{
    const double nan = std::nan("");
    EXPECT_EQ(Real("irandom", {R(nan)}), 0);
    EXPECT_EQ(Real("irandom", {R(INFINITY)}), 0);
    EXPECT_EQ(Real("irandom_range", {R(nan), R(3)}), 0);
    EXPECT_EQ(Real("irandom_range", {R(1), R(-INFINITY)}), 0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(Real("irandom", {R(1e300)}), 0);
        EXPECT_LE(Real("irandom", {R(-1e300)}), 0);
    }

    // Notes the first number after seed 5, then seeds again: getting the same number after the
    // zero modulus shows that the call used up no draw.
    Random_Seed(5);
    const uint32_t next = Random_Next();
    Random_Seed(5);
    EXPECT_EQ(Math_RandomModulo(0), 0);  // nothing drawn
    EXPECT_EQ(Random_Next(), next);
    for (int i = 0; i < 50; ++i) {
        // INT64_MIN has no positive counterpart in int64_t, so this covers a modulus that cannot
        // simply be negated.
        EXPECT_LE(Math_RandomModulo(INT64_MIN), 0);
        const int64_t r = Math_Irandom(INT32_MAX);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, INT32_MAX);
        const int64_t s = Math_Irandom(INT32_MIN);
        EXPECT_LE(s, 0);
        EXPECT_GE(s, static_cast<int64_t>(INT32_MIN));
    }
    EXPECT_EQ(Math_Irandom(0), 0);
}

TEST_F(RandomBuiltins, ChooseCopiesOneArgument)
{
    EXPECT_EQ(Real("choose"), 0);
    EXPECT_EQ(Text("choose", {S("only")}), "only");
    {
        CValueHolder tagged(Call("choose", {OfKind(VALUE_REAL | VALUE_TAG_LIST)}));
        EXPECT_EQ(tagged->kind, VALUE_REAL);  // handed back without the ownership tag
    }
    Seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        CValueHolder picked(Call("choose", {S("a"), R(2), S("c")}));
        // Strings and reals are reduced to text so that one set can count all three choices.
        seen.insert(picked->kind == VALUE_STRING ? picked->text : std::to_string(picked->real));
    }
    EXPECT_EQ(seen.size(), 3u);

    ScriptValue values[] = {R(4), R(5)};
    ScriptValue out = ScriptValue::Undefined();
    // With a count of 0 the output is left as it was, so it stays undefined.
    Math_Choose(&out, 0, values);
    EXPECT_EQ(out.kind, VALUE_UNDEFINED);
    Math_Choose(&out, 2, values);
    EXPECT_TRUE(out.real == 4 || out.real == 5);
}

TEST_F(RandomBuiltins, RandomizeSeedsFromTheClock)
{
    const double seed = Real("randomize");
    // randomize answers the seed as a signed number and random_get_seed as an unsigned one; the
    // casts turn -7, for example, into 4294967289.
    EXPECT_EQ(Real("random_get_seed"), static_cast<uint32_t>(static_cast<int32_t>(seed)));
    EXPECT_GE(seed, -2147483648.0);
    EXPECT_LE(seed, 2147483647.0);
}

// CX_RANDOM_SEED fixes the seed, so that tests and recorded runs replay the same draws; a value
// that is not a 32-bit integer leaves the clock in charge.
TEST_F(RandomBuiltins, RandomizeTakesTheSeedFromTheEnvironment)
{
    const char* before = std::getenv("CX_RANDOM_SEED");
    // Copied into a string because the later setenv calls may invalidate the pointer from getenv.
    const std::string saved = before != nullptr ? before : "";
    const struct {
        const char* text;
        double seed;
    } fixed[] = {{"12345", 12345}, {"-7", -7}, {"4294967295", -1}};
    // 4294967295 is accepted as an unsigned 32-bit value and answered as -1, the same bits read as
    // signed.
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.text);
        setenv("CX_RANDOM_SEED", c.text, 1);
        EXPECT_EQ(Real("randomize"), c.seed);
        const double first = Real("random", {R(1000)});
        EXPECT_EQ(Real("randomize"), c.seed);
        EXPECT_EQ(Real("random", {R(1000)}), first);
    }
    // The clock's seed cannot be predicted, so only the agreement between the two built-ins is
    // checked.
    for (const char* text : {"12x", "99999999999", ""}) {
        SCOPED_TRACE(text);
        setenv("CX_RANDOM_SEED", text, 1);
        const double seed = Real("randomize");
        EXPECT_EQ(Real("random_get_seed"), static_cast<uint32_t>(static_cast<int32_t>(seed)));
    }
    // The pointer is only compared with null here, which keeps a variable that was unset apart
    // from one that was set but empty.
    if (before != nullptr)
        setenv("CX_RANDOM_SEED", saved.c_str(), 1);
    else
        unsetenv("CX_RANDOM_SEED");
}

TEST_F(RandomBuiltins, WrongArgumentCountsAreRefused)
{
    EXPECT_EQ(Real("random"), 0);
    EXPECT_NE(TakeError().find("random :: Illegal argument count"), std::string::npos);
    // A surplus argument is refused just like a missing one, and the message starts with the
    // built-in's name.
    EXPECT_EQ(Real("random_get_seed", {R(1)}), 0);
    EXPECT_NE(TakeError().find("random_get_seed :: Illegal argument count"), std::string::npos);
    EXPECT_EQ(Real("irandom_range", {R(1)}), 0);
    EXPECT_NE(TakeError().find("irandom_range :: Illegal argument count"), std::string::npos);
}

}  // namespace
