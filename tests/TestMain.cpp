// The test binary's entry: each process works in a scratch folder of its own (shards run side by
// side), and every test starts from the modules' start state whatever ran before it.
#include "TestIsolation.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestIsolation_Install();
    return RUN_ALL_TESTS();
}
