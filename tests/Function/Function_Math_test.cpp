/*
 * Calls the math builtins by name with plain numbers and compares each real result with the number
 * in a table row. Check turns a row's arguments into script values, makes the call and then
 * requires that neither an error nor a fatal report came with it. The tests of refused input make
 * their calls directly, so they can look for the report as well as the fallback result. The last
 * two tests call the C++ functions themselves, without the lookup by name.
 */
#include "Function/Function_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Function/FunctionTestSupport.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

// One call and the number it must give. A row without a tolerance is compared exactly, and NaN as
// the expected value accepts any NaN.
struct RealCase {
    const char* name;
    std::vector<double> args;
    double expected;
    double tolerance = 0;  // 0: exact
};

class MathBuiltins : public FunctionTest {
protected:
    void Check(const RealCase& c)
    {
        std::vector<ScriptValue> args;
        for (double x : c.args)
            args.push_back(R(x));
        // std::to_string writes six decimals, so 1.00000001 shows as 1.000000 in the trace; close
        // arguments may look alike in a failure message.
        std::string trace = c.name;
        for (double x : c.args)
            trace += " " + std::to_string(x);
        SCOPED_TRACE(trace);
        const double got = Real(c.name, std::move(args));
        // NaN is unequal to itself, so it must be caught before the equality check. EXPECT_EQ
        // takes -0.0 and 0.0 as equal, so a row expecting 0 leaves the sign of zero open.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << got;
        else if (c.tolerance == 0)
            EXPECT_EQ(got, c.expected);
        else
            EXPECT_NEAR(got, c.expected, c.tolerance);
        // The right number is not enough: a row that also leaves a report behind fails.
        EXPECT_EQ(TakeError(), "");
        EXPECT_FALSE(TakeFatal());
    }
};

TEST_F(MathBuiltins, RoundingPowersAndLogarithms)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -10000000000.5 gives
    // -10000000000. The row for 2^52 + 1 rules out floor(x + 0.5): doubles of that size have no
    // halves, so the sum would land on 4503599627370498. frac keeps the sign of its argument, and
    // sign gives -1 for NaN, not 0 or NaN.
    const RealCase cases[] = {
        {"abs", {-3}, 3},
        {"abs", {0.1}, 0.10000000149011612},  // computed in single precision
        {"round", {2.5}, 2},
        {"round", {3.5}, 4},
        {"round", {-2.5}, -2},
        {"round", {2.6}, 3},
        {"round", {1e10}, 1e10},  // beyond 32 bits
        {"round", {-1e10 - 0.5}, -1e10},
        {"round", {4503599627370497.0}, 4503599627370497.0},  // 2^52 + 1: already whole
        {"round", {1e300}, 1e300},
        {"round", {kNaN}, kNaN},
        {"floor", {-1.5}, -2},
        {"ceil", {-1.5}, -1},
        {"ceil", {1e300}, 1e300},
        {"sign", {5}, 1},
        {"sign", {0}, 0},
        {"sign", {-0.001}, -1},
        {"sign", {kNaN}, -1},
        {"frac", {-2.5}, -0.5},
        {"frac", {3.25}, 0.25},
        {"sqrt", {16}, 4},
        {"sqr", {-3}, 9},
        {"exp", {0}, 1},
        {"ln", {1}, 0},
        {"ln", {0}, -std::numeric_limits<double>::infinity()},
        {"log2", {8}, 3, 1e-12},
        {"log10", {1000}, 3, 1e-12},
        {"power", {2, 10}, 1024},
        {"power", {-8, 1.0 / 3}, kNaN},
        {"logn", {2, 8}, 3, 1e-12},  // logn(base, x)
    };
    for (const RealCase& c : cases)
        Check(c);
}

TEST_F(MathBuiltins, TrigonometryInSinglePrecisionCutsTinyResults)
{
    // The sine of the single-precision pi is about -8.7e-8, so the exact 0 holds only because tiny
    // results are cut; the sine of 0.000001 is lost in the same way. Rows with a float cast expect
    // the nearest float widened to double, which differs from the double kPi / 2.
    const RealCase cases[] = {
        {"sin", {kPi}, 0},
        {"sin", {0.000001}, 0},
        {"sin", {kPi / 2}, 1},
        {"cos", {0}, 1},
        {"tan", {kPi / 4}, 1, 1e-6},
        {"dcos", {90}, 0},
        {"dsin", {30}, 0.5, 1e-6},
        {"dtan", {45}, 1, 1e-6},
        {"arcsin", {1.00000001}, static_cast<float>(kPi / 2)},  // rounds to 1 in single precision
        {"arccos", {1}, 0},
        {"arctan", {1}, static_cast<float>(kPi / 4)},
        {"arctan2", {1, 0}, static_cast<float>(kPi / 2)},  // arctan2(y, x)
        {"arctan2", {0, -1}, static_cast<float>(kPi)},
        {"darcsin", {1}, 90, 1e-5},
        {"darccos", {0}, 90, 1e-5},
        {"darctan", {1}, 45, 1e-5},
        {"darctan2", {-1, 0}, -90, 1e-5},
        {"degtorad", {180}, 3.1415927410125732},  // the single-precision pi, in double precision
        {"radtodeg", {3.1415927410125732}, 180, 1e-12},
    };
    for (const RealCase& c : cases)
        Check(c);
}

TEST_F(MathBuiltins, AggregatesAndInterpolation)
{
    // min, max, mean and median give 0 for no arguments, without a report. For an even count
    // median takes one of the values and does not average: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and
    // gives 3, not 2.5. lerp does not limit its third argument: 10 + (20 - 10) * 2 is 30.
    const RealCase cases[] = {
        {"min", {3, 1, 2}, 1},
        {"min", {}, 0},
        {"max", {1, 5, -5}, 5},
        {"max", {}, 0},
        {"min3", {3, 2, 1}, 1},
        {"max3", {3, 7, 1}, 7},
        {"mean", {1, 2, 3, 4}, 2.5},
        {"mean", {}, 0},
        {"median", {5, 1, 3}, 3},
        {"median", {4, 1, 3, 2}, 3},  // the upper of the two middle values
        {"median", {7}, 7},
        {"median", {}, 0},
        {"median", {2, 2, 1, 2}, 2},
        {"clamp", {5, 0, 3}, 3},
        {"clamp", {-1, 0, 3}, 0},
        {"clamp", {2, 0, 3}, 2},
        {"lerp", {10, 20, 0.25}, 12.5},
        {"lerp", {10, 20, 2}, 30},
    };
    for (const RealCase& c : cases)
        Check(c);
}

// Values above 2147483647 are ordered like any other: the selection does not overwrite what it
// took with 2147483647.
TEST_F(MathBuiltins, MedianOrdersLargeValues)
{
    // All three are above 2147483647. If a taken value were replaced by that number, it would be
    // the smallest one left after 3e9 and be picked second, in place of 4e9.
    Check({"median", {5e9, 4e9, 3e9}, 4e9});
    Check({"median", {3e9, 1, 2}, 2});
}

TEST_F(MathBuiltins, Geometry)
{
    // Angles are in degrees and y grows downward, so a point at y -10 lies at 90 and one at y 10
    // at 270; lengthdir_y agrees by giving -10 for 90. angle_difference takes the first angle
    // minus the second and brings it within half a turn: 10 - 350 is -340, plus 360 is 20, and 720
    // - 90 is 630, minus 720 is -90.
    const RealCase cases[] = {
        {"point_distance", {0, 0, 3, 4}, 5},
        {"point_distance", {1, 1, 1, 1}, 0},
        {"point_distance_3d", {0, 0, 0, 1, 2, 2}, 3},
        {"point_direction", {0, 0, 10, 0}, 0},
        {"point_direction", {0, 0, 0, -10}, 90},
        {"point_direction", {0, 0, -10, 0}, 180},
        {"point_direction", {0, 0, 0, 10}, 270},
        {"point_direction", {5, 5, 5, 5}, 0},
        {"point_direction", {0, 0, 10, -10}, 45, 1e-4},
        {"point_direction", {0, 0, 10, 10}, 315, 1e-4},
        {"lengthdir_x", {10, 90}, 0},  // the tiny cosine is cut to its whole part
        {"lengthdir_y", {10, 90}, -10},
        {"lengthdir_x", {10, 60}, 5, 1e-5},
        {"lengthdir_y", {10, 180}, 0},
        {"lengthdir_x", {10, 180}, -10},
        {"dot_product", {1, 2, 3, 4}, 11},
        {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32},
        {"dot_product_normalised", {1, 0, 0, 1}, 0},
        {"dot_product_normalised", {2, 0, 3, 0}, 1},
        {"dot_product_normalised", {0, 0, 1, 1}, kNaN},  // a zero vector: no guard, no trap
        {"dot_product_3d_normalised", {0, 0, 2, 0, 0, -5}, -1},
        {"angle_difference", {10, 350}, 20},
        {"angle_difference", {350, 10}, -20},
        {"angle_difference", {0, 180}, -180},
        {"angle_difference", {720, 90}, -90},
    };
    for (const RealCase& c : cases)
        Check(c);
}

TEST_F(MathBuiltins, DomainAndKindErrorsGiveZero)
{
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"sqrt", {R(-1)}, "Cannot apply sqrt to negative number."});
    // Floats just above 1 are about 1.2e-7 apart, so 1.0000002 stays above 1 and is refused, while
    // the 1.00000001 of the trigonometry table becomes 1 and is accepted.
    cases.push_back({"arcsin", {R(1.0000002)}, "Error in function arcsin()."});
    cases.push_back({"arcsin", {R(1.01)}, "Error in function arcsin()."});
    // The degree forms report under the name of the radian form: darcsin says arcsin().
    cases.push_back({"darcsin", {R(-2)}, "Error in function arcsin()."});
    cases.push_back({"arccos", {R(-1.5)}, "Error in function arccos()."});
    cases.push_back({"darccos", {R(3)}, "Error in function arccos()."});
    cases.push_back({"min", {R(1), S("a")}, "Error min(): illegal argument; strings not permitted"});
    cases.push_back({"max", {S("a")}, "Error max(): illegal argument; strings not permitted"});
    // min3 and max3 also report as min() and max(), but with a shorter text than the real min and
    // max.
    cases.push_back({"min3", {R(1), OfKind(VALUE_UNDEFINED), R(3)}, "Error min(): illegal argument"});
    cases.push_back({"max3", {R(1), R(2), S("3")}, "Error max(): illegal argument"});
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.error);
        EXPECT_EQ(Real(c.name, std::move(c.args)), 0);
        EXPECT_NE(TakeError().find(c.error), std::string::npos);
    }
}

// A wrong argument count never lets a handler read past the arguments passed: it is reported and
// the result stays 0 (lerp gives 0 without a report).
TEST_F(MathBuiltins, WrongArgumentCountsAreRefused)
{
    struct Case {
        const char* name;
        int32_t count;
    };
    // arctan2 gets one argument too many and the other rows one too few, so the count is checked
    // from both sides.
    const Case cases[] = {{"abs", 0},   {"power", 1},           {"arctan2", 3},
                          {"clamp", 2}, {"point_distance", 3},  {"dot_product_3d_normalised", 5},
                          {"min3", 2},  {"math_set_epsilon", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptValue> args;
        for (int32_t i = 0; i < c.count; ++i)
            args.push_back(R(7));
        EXPECT_EQ(Real(c.name, std::move(args)), 0);
        EXPECT_NE(TakeError().find(std::string(c.name) + " :: Illegal argument count"), std::string::npos);
    }
    EXPECT_EQ(Real("lerp", {R(1), R(2)}), 0);
    EXPECT_EQ(TakeError(), "");
}

// Arguments read as numbers take int32 and int64 values; any other kind is the getters' fatal
// type error, after which the handler goes on with 0.
TEST_F(MathBuiltins, NumberArgumentsAcceptIntegerKindsAndRefuseOthers)
{
    EXPECT_EQ(Real("sqr", {OfKind(VALUE_INT32, 5)}), 25);
    EXPECT_EQ(Real("power", {OfKind(VALUE_INT64, 2), R(3)}), 8);
    EXPECT_FALSE(TakeFatal());
    // The text is not parsed as a number; that would give 3.
    EXPECT_EQ(Real("floor", {S("3.5")}), 0);
    EXPECT_TRUE(TakeFatal());
    // The undefined last argument counts as 0 after the report, so the distance runs from (0, 0)
    // to (3, 0) and is 3.
    EXPECT_EQ(Real("point_distance", {R(0), R(0), R(3), OfKind(VALUE_UNDEFINED)}), 3);
    EXPECT_TRUE(TakeFatal());
}

TEST_F(MathBuiltins, AngleDifferenceNeedsTwoReals)
{
    // Here a wrong count is fatal too, where the builtins in the table above report an illegal
    // argument count. The result is 0 each time.
    EXPECT_EQ(Real("angle_difference", {S("10"), R(20)}), 0);
    EXPECT_TRUE(TakeFatal());
    EXPECT_EQ(Real("angle_difference", {R(10)}), 0);
    EXPECT_TRUE(TakeFatal());
    EXPECT_EQ(Real("angle_difference", {R(10), R(20), R(30)}), 0);
    EXPECT_TRUE(TakeFatal());
}

TEST_F(MathBuiltins, SetEpsilonTakesZeroUpToOneExclusive)
{
    EXPECT_EQ(Real("math_set_epsilon", {R(0)}), 0);
    EXPECT_FALSE(TakeFatal());
    EXPECT_EQ(Math_GetEpsilon(), 0);
    Real("math_set_epsilon", {R(0.5)});
    EXPECT_EQ(Math_GetEpsilon(), 0.5);
    // 1.0 is the excluded upper end. NaN fails every ordered comparison, so a check written as
    // "below 0 or at least 1" would let it through; the range has to be tested for acceptance. The
    // 0.5 set before must survive each refusal.
    for (double bad : {1.0, -0.1, kNaN}) {
        SCOPED_TRACE(bad);
        Real("math_set_epsilon", {R(bad)});
        EXPECT_TRUE(TakeFatal());
        EXPECT_EQ(Math_GetEpsilon(), 0.5);
    }
    Real("math_set_epsilon", {S("0.1")});  // the getter's type error; nothing is set
    EXPECT_TRUE(TakeFatal());
    EXPECT_EQ(Math_GetEpsilon(), 0.5);
}

TEST_F(MathBuiltins, TypedBodiesForCompiledScripts)
{
    EXPECT_EQ(Math_Abs(-0.1), static_cast<double>(0.1f));  // single precision, as abs
    EXPECT_EQ(Math_Sign(-3), -1);
    EXPECT_EQ(Math_Sign(kNaN), -1);
    EXPECT_EQ(Math_DegToRad(180), 3.1415927410125732);
    EXPECT_EQ(TakeError(), "");
}

TEST(MathCores, PointDirectionAndLengthdirInSinglePrecision)
{
    EXPECT_EQ(Math_PointDirection(0, 0, 1, 0), 0.0f);
    // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign bit is checked separately.
    EXPECT_FALSE(std::signbit(Math_PointDirection(0, 0, 1, 0)));
    EXPECT_EQ(Math_PointDirection(0, 0, -1, 0), 180.0f);
    EXPECT_NEAR(Math_PointDirection(0, 0, 1, 1), 315.0f, 1e-4);
    // The single-precision cosine of 90 degrees is about -4.4e-8, which times 10 is not 0; the
    // exact comparison needs the cut to a whole number.
    EXPECT_EQ(Math_LengthdirX(10, 90), 0.0f);
    EXPECT_NEAR(Math_LengthdirY(10, 270), 10.0f, 1e-5);
    EXPECT_NEAR(Math_LengthdirX(10, 45), 7.0710678f, 1e-5);  // not near a whole number: kept
}

}  // namespace
