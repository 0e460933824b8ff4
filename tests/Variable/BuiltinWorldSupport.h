// A world test with the whole builtin-variable table registered before the world starts and
// emptied after it ends.
#pragma once

#include <memory>

#include "Object/WorldTestSupport.h"
#include "Variable/BuiltinVariableSupport.h"

class BuiltinWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        m_table = std::make_unique<CBuiltinTable>();
        WorldTest::SetUp();
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        m_table.reset();
    }

private:
    std::unique_ptr<CBuiltinTable> m_table;
};
