/*
 * Checks which values Math_SetEpsilon accepts and that a refused one changes nothing; the epsilon
 * is shared by the whole program, so the fixture saves it and puts it back.
 */
#include "Function/Function_DataInterface.h"

#include <gtest/gtest.h>

#include <limits>

class MathEpsilon : public ::testing::Test {
protected:
    void TearDown() override { Math_SetEpsilon(m_saved); }

    double m_saved = Math_GetEpsilon();
};

TEST_F(MathEpsilon, AcceptsOnlyValuesFromZeroBelowOne)
{
    struct Case {
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {0.0, true},
        {0.25, true},
        {0.9999999, true},
        {1.0, false},
        {-1e-12, false},
        {2.0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        // Starting from 0.125, which is no case's value, shows whether a refused value left the
        // epsilon alone.
        ASSERT_TRUE(Math_SetEpsilon(0.125));
        EXPECT_EQ(Math_SetEpsilon(c.value), c.accepted) << c.value;
        EXPECT_EQ(Math_GetEpsilon(), c.accepted ? c.value : 0.125) << c.value;
    }
}

TEST(MathEpsilonStart, IsOneHundredThousandth)
{
    // Assumes no earlier test left it changed (the fixture above restores it).
    EXPECT_EQ(Math_GetEpsilon(), 0.00001);
}
