// instance_id[i] read between changes of the active list: each read gives the instance at that
// position as the list stands then, not as it stood at an earlier read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Variable/BuiltinWorldSupport.h"

namespace {

constexpr double kNoInstance = -4;

class BuiltinInstanceIdTest : public BuiltinWorldTest {
protected:
    // instance_id[0 .. count] (one past the end included).
    std::vector<double> Ids()
    {
        std::vector<double> ids;
        for (int32_t i = 0; i <= m_room->active.count; ++i)
            ids.push_back(BuiltinReal(nullptr, "instance_id", i));
        return ids;
    }
};

TEST_F(BuiltinInstanceIdTest, ReadsFollowEveryChangeOfTheList)
{
    const int32_t object = MakeObject("obj", -1);
    CGameInstance* first = Create(object);
    CGameInstance* second = Create(object);
    EXPECT_EQ(Ids(), (std::vector<double>{double(first->i_id), double(second->i_id), kNoInstance}));

    CGameInstance* third = Create(object);
    EXPECT_EQ(Ids(), (std::vector<double>{double(first->i_id), double(second->i_id), double(third->i_id),
                                          kNoInstance}));

    first->SetDepth(5);  // sorted in again after the pass: last
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(Ids(), (std::vector<double>{double(second->i_id), double(third->i_id), double(first->i_id),
                                          kNoInstance}));

    second->SetMarked(1);
    m_room->PurgeDeleted();
    EXPECT_EQ(Ids(), (std::vector<double>{double(third->i_id), double(first->i_id), kNoInstance}));
    EXPECT_EQ(BuiltinReal(nullptr, "instance_id", -1), kNoInstance);
}

}  // namespace
