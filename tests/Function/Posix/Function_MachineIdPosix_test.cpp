// The machine identifier read from the standard files: whatever this machine has, a non-empty
// line without white space around it, or "NOT SUPPORTED".
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Function/Function_MachineId.h"

TEST(FunctionMachineIdPosix, TheStandardSourcesGiveATrimmedLineOrNotSupported)
{
    Platform_SetMachineIdSources({});
    const std::string id = Platform_GetMachineGuid();
    ASSERT_FALSE(id.empty());
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(id.front())));
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(id.back())));
    EXPECT_EQ(id.find('\n'), std::string::npos);
}
