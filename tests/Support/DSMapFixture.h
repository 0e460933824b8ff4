// A test with a map of its own (4096 buckets), emptied when the test ends, and a check that the
// memory manager then holds what it held before.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/MemoryManager.h"
#include "Support/Support_DSMap.h"

class CDSMapFixture : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    void TearDown() override
    {
        map.Clear();
        EXPECT_EQ(MemoryManager::TotalUsed(), m_baseline);
    }

    CDS_Map map;

private:
    int64_t m_baseline = 0;
};
