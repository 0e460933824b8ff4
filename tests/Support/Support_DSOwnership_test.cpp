#include "Support/Support_DSOwnership.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <limits>

#include "Platform/MemoryManager.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"
#include "Support/DSTestValue.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"

namespace {

// Containers registered in the process-wide id tables, as the ds_* builtins make them. Every test
// leaves the tables as it found them and the memory manager's count where it was.
class DSOwnershipTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    void TearDown() override
    {
        for (int32_t id = 0; id < Ds_ListTable().Count(); ++id)
            delete Ds_ListTable().Release(id);
        for (int32_t id : m_maps)
            delete Ds_MapTable().Release(id);
        EXPECT_EQ(MemoryManager::TotalUsed(), m_baseline);
    }

    int32_t NewList()
    {
        const int32_t id = Ds_ListTable().NewIndex();
        EXPECT_TRUE(Ds_ListTable().Store(id, new CDS_List()));
        return id;
    }
    int32_t NewMap()
    {
        const int32_t id = Ds_MapTable().NewIndex();
        EXPECT_TRUE(Ds_MapTable().Store(id, new CDS_Map()));
        m_maps.push_back(id);
        return id;
    }
    static CDS_List* List(int32_t id) { return Ds_ListTable().Get(id); }
    static CDS_Map* Map(int32_t id) { return Ds_MapTable().Get(id); }

    // A real that owns the container of that id.
    static ScriptValue Owning(double id, uint32_t tag)
    {
        ScriptValue value = ScriptValue::Real(id);
        value.kind |= tag;
        return value;
    }

    std::vector<int32_t> m_maps;
    int64_t m_baseline = 0;
};

TEST_F(DSOwnershipTest, TheTagTestNeedsAClearKindAndAHighWord)
{
    const struct {
        uint32_t kind;
        bool tagged;
    } cases[] = {
        {0, false},
        {VALUE_TAG_MAP, true},
        {VALUE_TAG_LIST, true},
        {VALUE_TAG_MAP | VALUE_TAG_LIST, true},
        {VALUE_TAG_MAP | VALUE_STRING, false},
        {0x3FFFFFFF & ~0xFFFFu, false},
        {0x20000000, false},
    };
    for (const auto& c : cases) {
        ScriptValue value = ScriptValue::Real(1);
        value.kind = c.kind;
        EXPECT_EQ(DS_IsOwnerTag(&value), c.tagged) << std::hex << c.kind;
    }
}

TEST_F(DSOwnershipTest, ClearingAListDestroysTheMapItOwnsOnce)
{
    const int32_t mapId = NewMap();
    CTestValue key("k"), text("nested text");
    Map(mapId)->Add(key.Get(), text.Get());
    const int32_t listId = NewList();
    CTestValue id(mapId);
    List(listId)->Add(key.Get());
    List(listId)->Add(id.Get());
    EXPECT_FALSE(List(listId)->MarkOwner(0, VALUE_TAG_MAP));  // not a real
    EXPECT_FALSE(List(listId)->MarkOwner(2, VALUE_TAG_MAP));
    EXPECT_FALSE(List(listId)->MarkOwner(1, 0x20000000));
    ASSERT_TRUE(List(listId)->MarkOwner(1, VALUE_TAG_MAP));

    // A copy shares the id but does not own it.
    CDS_List copy;
    copy.CopyFrom(List(listId));
    EXPECT_EQ(copy.Get(1)->kind, static_cast<uint32_t>(VALUE_REAL));
    copy.Clear();
    EXPECT_NE(Map(mapId), nullptr);

    List(listId)->Clear();
    EXPECT_EQ(Map(mapId), nullptr);
    // A new map may take the freed id; clearing again must not touch it.
    const int32_t reused = NewMap();
    List(listId)->Clear();
    EXPECT_NE(Map(reused), nullptr);
}

TEST_F(DSOwnershipTest, ClearingAMapDestroysTheListItOwnsButACopyNever)
{
    const int32_t listId = NewList();
    CTestValue element("element");
    List(listId)->Add(element.Get());
    const int32_t otherListId = NewList();

    CDS_Map owner(16);
    CDS_Map target(16);
    CTestValue k("list"), other("other");
    const ScriptValue owns = Owning(listId, VALUE_TAG_LIST);
    const ScriptValue ownsOther = Owning(otherListId, VALUE_TAG_LIST);
    owner.Add(k.Get(), &owns);
    target.Add(other.Get(), &ownsOther);

    // Copying over `target` destroys what it owned; the copy itself owns nothing.
    target.CopyFrom(&owner);
    EXPECT_EQ(List(otherListId), nullptr);
    EXPECT_NE(List(listId), nullptr);
    EXPECT_EQ(target.Find(k.Get())->value.kind, static_cast<uint32_t>(VALUE_REAL));
    target.Clear();
    EXPECT_NE(List(listId), nullptr);

    // Handing the value out drops the tag too.
    CTestValue previous;
    owner.Set(k.Get(), &owns, previous.Ptr());
    EXPECT_EQ(previous.Get()->kind, static_cast<uint32_t>(VALUE_REAL));
    EXPECT_NE(List(listId), nullptr);  // stored again with the same ownership: kept

    owner.Clear();
    EXPECT_EQ(List(listId), nullptr);
}

TEST_F(DSOwnershipTest, OverwrittenOrRemovedOwnersDestroyWhatTheyOwned)
{
    const int32_t a = NewList(), b = NewList(), c = NewList(), d = NewMap();
    const int32_t holder = NewList();
    CDS_List* list = List(holder);
    const ScriptValue ownsA = Owning(a, VALUE_TAG_LIST), ownsB = Owning(b, VALUE_TAG_LIST);
    const ScriptValue ownsC = Owning(c, VALUE_TAG_LIST), ownsD = Owning(d, VALUE_TAG_MAP);
    list->Add(&ownsA);
    list->Add(&ownsB);
    list->Add(&ownsC);
    CTestValue plain(0.0);

    list->Replace(0, plain.Get());
    EXPECT_EQ(List(a), nullptr);
    list->Set(1, plain.Get());
    EXPECT_EQ(List(b), nullptr);
    list->Delete(2);
    EXPECT_EQ(List(c), nullptr);

    CDS_Map map;
    CTestValue key(5.0);
    map.Set(key.Get(), &ownsD);
    map.Delete(key.Get());
    EXPECT_EQ(Map(d), nullptr);
}

TEST_F(DSOwnershipTest, CyclesOfOwnershipNeitherCrashNorLeak)
{
    // A list that owns itself: clearing it leaves it alive and empty.
    const int32_t self = NewList();
    const ScriptValue ownsSelf = Owning(self, VALUE_TAG_LIST);
    List(self)->Add(&ownsSelf);
    List(self)->Clear();
    ASSERT_NE(List(self), nullptr);
    EXPECT_TRUE(List(self)->Empty());

    // A list and a map owning each other, cleared from either side or destroyed as a whole.
    for (int round = 0; round < 2; ++round) {
        const int32_t listId = NewList();
        const int32_t mapId = NewMap();
        const ScriptValue ownsMap = Owning(mapId, VALUE_TAG_MAP);
        const ScriptValue ownsList = Owning(listId, VALUE_TAG_LIST);
        CTestValue key("back");
        List(listId)->Add(&ownsMap);
        Map(mapId)->Add(key.Get(), &ownsList);
        if (round == 0) {
            List(listId)->Clear();
            EXPECT_EQ(Map(mapId), nullptr);
            ASSERT_NE(List(listId), nullptr);
        } else {
            ScriptValue outside = ownsList;
            DS_ReleaseOwned(&outside);
            EXPECT_EQ(Map(mapId), nullptr);
            EXPECT_EQ(List(listId), nullptr);
            EXPECT_EQ(outside.Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
        }
    }
}

TEST_F(DSOwnershipTest, ADeepChainIsDestroyedWithoutDeepRecursion)
{
    // Each list owns the next. Destroying the chain runs on a thread with a small stack, which a
    // recursion as deep as the chain would overflow.
    constexpr int kDepth = 4000;
    const int32_t top = NewList();
    int32_t parent = top;
    for (int i = 0; i < kDepth; ++i) {
        const int32_t child = NewList();
        const ScriptValue owns = Owning(child, VALUE_TAG_LIST);
        List(parent)->Add(&owns);
        parent = child;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const auto clear = [](void* list) -> void* {
        static_cast<CDS_List*>(list)->Clear();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, clear, List(top)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(List(parent), nullptr);
    EXPECT_EQ(List(top + 1), nullptr);
}

TEST_F(DSOwnershipTest, IdsOutsideTheTablesAreSkipped)
{
    const double ids[] = {-1.0, 1e12, std::numeric_limits<double>::quiet_NaN(), 100000.0};
    for (double id : ids) {
        ScriptValue map = Owning(id, VALUE_TAG_MAP);
        ScriptValue list = Owning(id, VALUE_TAG_LIST);
        DS_ReleaseOwned(&map);
        DS_ReleaseOwned(&list);
        EXPECT_EQ(map.Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
    }
}

}  // namespace
