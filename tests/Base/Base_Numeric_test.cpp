// Reals made integers: in range they truncate or round as C does, outside they saturate (or give
// the lowest value, the processor's answer), and NaN never reaches an undefined conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Base/Base_Numeric.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BaseNumericTest, Int32ConversionsSaturateOrGiveTheLowest)
{
    struct Case {
        double in;
        int32_t truncated, rounded, orLowest;
    };
    const Case cases[] = {
        {2.5, 2, 2, 2},
        {-2.5, -2, -2, -2},
        {3.5, 3, 4, 3},
        {-0.9, 0, -1, 0},
        {2147483647.9, INT32_MAX, INT32_MAX, INT32_MAX},
        {2147483648.0, INT32_MAX, INT32_MAX, INT32_MIN},
        {-2147483648.9, INT32_MIN, INT32_MIN, INT32_MIN},
        {-2147483649.0, INT32_MIN, INT32_MIN, INT32_MIN},
        {1.30e10, INT32_MAX, INT32_MAX, INT32_MIN},
        {-6.49e32, INT32_MIN, INT32_MIN, INT32_MIN},
        {kInf, INT32_MAX, INT32_MAX, INT32_MIN},
        {-kInf, INT32_MIN, INT32_MIN, INT32_MIN},
        {kNaN, 0, 0, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Num_TruncateToInt32(c.in), c.truncated);
        EXPECT_EQ(Num_RoundToInt32(c.in), c.rounded);
        EXPECT_EQ(Num_TruncateOrLowest32(c.in), c.orLowest);
    }
}

// Reals just inside either bound truncate into the range; the first ones outside give the lowest.
TEST(BaseNumericTest, TruncateOrLowestAtTheBounds)
{
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {-2147483648.5, INT32_MIN},
        {-2147483648.0, INT32_MIN},
        {-2147483647.5, -2147483647},
        {2147483647.5, INT32_MAX},
        {std::nextafter(2147483648.0, 0.0), INT32_MAX},
        {std::nextafter(-2147483649.0, 0.0), INT32_MIN},
        {-0.5, 0},
        {-0.0, 0},
        {4.9e-324, 0},
        {31999.999, 31999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Num_TruncateOrLowest32(c.in), c.out);
    }
}

TEST(BaseNumericTest, Int64ConversionsSaturateOrGiveTheLowest)
{
    EXPECT_EQ(Num_TruncateToInt64(-7.9), -7);
    EXPECT_EQ(Num_TruncateToInt64(9.3e18), INT64_MAX);
    EXPECT_EQ(Num_TruncateToInt64(-kInf), INT64_MIN);
    EXPECT_EQ(Num_TruncateToInt64(kNaN), 0);
    EXPECT_EQ(Num_TruncateOrLowest64(9.2e18), static_cast<int64_t>(9.2e18));
    EXPECT_EQ(Num_TruncateOrLowest64(9.3e18), INT64_MIN);
    EXPECT_EQ(Num_TruncateOrLowest64(kNaN), INT64_MIN);
}

}  // namespace
