// The key index beside a chained table: after every append and removal it must name the same
// node as a walk of the table's chain (the oldest of the key), with keys that share buckets, keys
// that repeat, slots that collide in the index and removals from the middle of probe runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "Support/AimedHomeKeys.h"
#include "Support/Support_CRC32.h"
#include "Support/Support_Hash.h"
#include "Support/Support_HashKeyIndex.h"
#include "TestRandom.h"

namespace {

using Table = CHash<int>;
using Node = Table::Node;

class CIndexedTable {
public:
    CIndexedTable() : m_table(4) {}
    // With a fixed multiplier in place of the process's secret one (a test's own homes).
    explicit CIndexedTable(uint64_t multiplier) : m_table(4), m_index(multiplier) {}
    ~CIndexedTable() { m_table.Clear(HASH_RELEASE_NONE); }
    CIndexedTable(const CIndexedTable&) = delete;
    CIndexedTable& operator=(const CIndexedTable&) = delete;

    // Adds as the map does: the index is searched before the node is appended, and the search is
    // handed back when it found the key absent.
    void Add(int32_t key)
    {
        const auto spot = m_index.Search(key);
        ASSERT_EQ(spot.node, m_table.FindNode(key)) << "key " << key;
        // The search for an add, slot by slot, ends where the one for a lookup does.
        const auto walked = m_index.SearchToAdd(key);
        ASSERT_EQ(walked.node, spot.node) << "key " << key;
        ASSERT_EQ(std::make_pair(walked.slot, walked.reach), std::make_pair(spot.slot, spot.reach)) << "key " << key;
        Node* node = m_table.Insert(key, &m_value);
        if (spot.node == nullptr)
            m_index.AddAt(spot, node);
    }
    bool Has(int32_t key) const { return m_table.FindNode(key) != nullptr; }
    // Removes the oldest node of the key.
    void Remove(int32_t key)
    {
        Node* node = m_table.FindNode(key);
        ASSERT_NE(node, nullptr);
        m_index.Removing(node, Table::NextWithKey(node->next, key));
        m_table.DeleteNode(node, HASH_RELEASE_NONE);
    }
    // How far from its home the search for a present key ends (1: at its home).
    uint32_t Reach(int32_t key) const { return m_index.Search(key).reach; }
    void ExpectAgrees(const std::vector<int32_t>& keys) const
    {
        for (int32_t key : keys)
            EXPECT_EQ(m_index.Find(key), m_table.FindNode(key)) << "key " << key;
    }
    void Clear()
    {
        m_index.Clear();
        m_table.Clear(HASH_RELEASE_NONE);
    }

private:
    Table m_table;
    CHashKeyIndex<Node> m_index;
    int m_value = 0;
};

TEST(SupportHashKeyIndex, NamesTheOldestNodeOfEachKeyAsTheChainsDo)
{
    // Keys 16 apart share the table's buckets; keys 2^k apart would share homes by their low bits.
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 300; ++i)
        keys.push_back(i % 3 == 0 ? i * 16 : i % 3 == 1 ? i << 20 : -i);
    std::vector<int32_t> probes = keys;
    probes.push_back(12345);  // never added
    CIndexedTable table;
    table.ExpectAgrees(probes);
    for (int32_t key : keys)
        table.Add(key);
    for (size_t i = 0; i < keys.size(); i += 7)
        table.Add(keys[i]);  // repeats: the older node stays the oldest
    table.ExpectAgrees(probes);
    // Removing the oldest of a repeated key leaves the next; removing from the middle of probe
    // runs keeps the rest reachable.
    for (size_t i = 0; i < keys.size(); i += 2)
        table.Remove(keys[i]);
    table.ExpectAgrees(probes);
    for (size_t i = 1; i < keys.size(); i += 2)
        table.Remove(keys[i]);
    table.ExpectAgrees(probes);
    table.Clear();
    table.ExpectAgrees(probes);
    table.Add(keys[5]);
    table.ExpectAgrees(probes);
}

// Adds and removals in a repeatable random order over few keys, so the index fills close to its
// densest before each doubling and entries are moved along long probe runs both ways; after every
// step each key (present or not) must still name what the chains name.
TEST(SupportHashKeyIndex, AgreesWithTheChainsThroughRandomAddsAndRemovals)
{
    CTestRandom random(7);
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 120; ++i)
        keys.push_back(i % 2 == 0 ? i * 4096 : static_cast<int32_t>(random.Next(1u << 30)) - (1 << 29));
    CIndexedTable table;
    for (int step = 0; step < 3000; ++step) {
        const int32_t key = keys[random.Next(static_cast<uint32_t>(keys.size()))];
        if (random.Next(3) != 0 || !table.Has(key))
            table.Add(key);
        else
            table.Remove(key);
        if (step % 25 == 0)
            table.ExpectAgrees(keys);
    }
    table.ExpectAgrees(keys);
}

// A key added where its search ended must be found there afterwards, and every other key as
// before: when the slot array doubles between the search and the add, when the key's home run is
// full of other keys (keys a multiple of the slot count apart share a home), when removals have
// just moved entries back along that run, and when the key repeats (the oldest node stays).
TEST(SupportHashKeyIndex, AKeyAddedWhereItsSearchEndedIsFoundThere)
{
    const struct {
        const char* what;
        int32_t stride;  // key i is i * stride; 0: keys at random
        int32_t keys;
        int32_t removeEvery;  // 0: none removed
        uint64_t multiplier;  // 0: the process's; 1 puts every key's home at slot 0
    } cases[] = {
        {"one home for every key, through each doubling", 1 << 16, 150, 0, 1},
        {"keys spread over the slots", 7919, 400, 0, 0},
        {"keys at random, with removals", 0, 600, 2, 0},
        {"shared homes, with removals from inside the runs", 4096, 300, 3, 1},
        {"keys sharing low bits, with removals", 4096, 300, 3, 0},
        {"negative keys, with removals", -104729, 300, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexedTable table = c.multiplier != 0 ? CIndexedTable(c.multiplier) : CIndexedTable();
        CTestRandom random(11);
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < c.keys; ++i) {
            keys.push_back(c.stride != 0 ? i * c.stride : static_cast<int32_t>(random.Next(1u << 31)));
            table.Add(keys.back());
            table.ExpectAgrees(keys);
        }
        for (int32_t i = 0; i < c.keys; i += 5)
            table.Add(keys[static_cast<size_t>(i)]);
        table.ExpectAgrees(keys);
        if (c.removeEvery == 0)
            continue;
        for (int32_t i = 0; i < c.keys; i += c.removeEvery) {
            table.Remove(keys[static_cast<size_t>(i)]);
            // A repeated key keeps a node; the last node of any other leaves.
            if (i % 5 == 0)
                table.Remove(keys[static_cast<size_t>(i)]);
        }
        table.ExpectAgrees(keys);
        for (int32_t i = 0; i < c.keys; i += c.removeEvery) {
            table.Add(keys[static_cast<size_t>(i)]);
            table.ExpectAgrees(keys);
        }
    }
}

// Keys that are CRCs sharing their low 20 bits, all distinct (a CRC's linearity makes such keys
// in an instant), must not pile onto one probe run: a search for any of them ends within a few
// slots of its home, where a home taken from the key's low bits made each search walk the run.
TEST(SupportHashKeyIndex, KeysSharingTheirLowBitsKeepShortProbeRuns)
{
    const struct {
        const char* what;
        int lowBits;  // the low bits the keys share
    } cases[] = {
        {"low 16 bits", 16},
        {"low 20 bits", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexedTable table;
        std::vector<int32_t> keys;
        for (uint32_t i = 0; i < 4000; ++i)
            keys.push_back(static_cast<int32_t>((i << c.lowBits) | (0x5A5A5u & ((1u << c.lowBits) - 1))));
        for (int32_t key : keys)
            table.Add(key);
        table.ExpectAgrees(keys);
        uint32_t longest = 0;
        for (int32_t key : keys)
            longest = std::max(longest, table.Reach(key));
        // Robin Hood order keeps the longest search near the logarithm of the keys.
        EXPECT_LE(longest, 64u);
    }
}

// Keys in a row of equal steps sharing their low bits ((i << 20) | c), which a CRC's linearity
// makes as easily: the homes of such keys must spread whatever the process's multiplier is. The
// bare product's high bits of them form a lattice that for about one multiplier in two hundred
// piled them onto a few runs (a search of hundreds of slots among 4000 keys), and for a multiplier
// of 2^44 + 1 onto one home.
TEST(SupportHashKeyIndex, KeysInARowOfEqualStepsSpreadWhateverTheMultiplier)
{
    std::mt19937_64 draw(12345);
    std::vector<uint64_t> multipliers = {(uint64_t{1} << 44) | 1};
    for (int i = 0; i < 600; ++i)
        multipliers.push_back(draw() | 1);
    std::vector<Node> nodes(4000);
    uint32_t longest = 0;
    uint64_t worst = 0;
    for (int lowBits : {16, 20}) {
        for (uint64_t multiplier : multipliers) {
            CHashKeyIndex<Node> index(multiplier);
            for (uint32_t i = 0; i < nodes.size(); ++i) {
                nodes[i].key = static_cast<int32_t>((i << lowBits) | (0x5A5A5u & ((1u << lowBits) - 1)));
                const auto spot = index.SearchToAdd(nodes[i].key);
                if (spot.node == nullptr)
                    index.AddAt(spot, &nodes[i]);
            }
            if (index.LongestReach() > longest) {
                longest = index.LongestReach();
                worst = multiplier;
            }
        }
    }
    EXPECT_LE(longest, 32u) << "multiplier " << worst;
}

// Keys a game makes in a row (item0, item1, ...) and keys of no pattern, as many as a large map
// holds: no search reads more than a few dozen slots.
TEST(SupportHashKeyIndex, OrdinaryKeysKeepShortProbeRuns)
{
    const struct {
        const char* what;
        uint32_t (*key)(uint32_t i);
    } cases[] = {
        {"key0, key1, ...", [](uint32_t i) { return CRC32_String(("key" + std::to_string(i)).c_str()); }},
        {"item_0_0, item_0_1, ...",
         [](uint32_t i) { return CRC32_String(("item_" + std::to_string(i / 100) + "_" + std::to_string(i % 100)).c_str()); }},
        {"reals 0, 1, ...", [](uint32_t i) { const double d = i; return CRC32_Buffer(&d, sizeof d); }},
        {"random", [](uint32_t i) { return static_cast<uint32_t>(i * 0x9E3779B97F4A7C15ull >> 29) ^ i; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The index alone, as many keys as a large map holds: its table's chains would make the
        // checks of CIndexedTable take the square of them.
        std::vector<Node> nodes(200000);
        CHashKeyIndex<Node> index;
        uint32_t longest = 0;
        for (uint32_t i = 0; i < nodes.size(); ++i) {
            nodes[i].key = static_cast<int32_t>(c.key(i));
            const auto spot = index.SearchToAdd(nodes[i].key);
            longest = std::max(longest, spot.reach);
            if (spot.node == nullptr)
                index.AddAt(spot, &nodes[i]);
        }
        EXPECT_LE(longest, 64u);
        EXPECT_LE(index.LongestReach(), 64u);
    }
}

// Keys aimed at homes in a row of the fixed multiplier's homes, which anyone can work out, in
// the orders that hurt most: several keys a home added highest home first, each add landing near
// its home while every entry it pushes along drifts further from its own; and one key a home (one
// run of full slots as long as the keys), which a key added and removed at its start then moves
// along again and again. No such list may make a search read more than a few dozen slots, nor
// leave a run of full slots that an add or a removal moves along.
TEST(SupportHashKeyIndex, KeysAimedAtNeighbouringHomesKeepShortProbeRuns)
{
    const struct {
        const char* what;
        size_t homes;
        size_t perHome;
        int cycles;  // adds and removals of one more key aimed at home 0, after the keys
    } cases[] = {
        {"two keys a home, highest home first", 10000, 2, 0},
        {"32 keys a home, highest home first", 625, 32, 0},
        {"one key a home, then one more added and removed at the first", 20000, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> keys = AimedHome_Keys(c.homes, c.perHome);
        std::vector<Node> nodes(keys.size() + 1);
        CHashKeyIndex<Node> index;
        auto add = [&index](Node& node) {
            const auto spot = index.SearchToAdd(node.key);
            ASSERT_EQ(spot.node, nullptr) << "key " << node.key;
            index.AddAt(spot, &node);
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            nodes[i].key = static_cast<int32_t>(keys[i]);
            add(nodes[i]);
        }
        Node& extra = nodes.back();
        extra.key = static_cast<int32_t>(AimedHome_OtherKeyAtZero());
        for (int cycle = 0; cycle < c.cycles; ++cycle) {
            add(extra);
            index.Removing(&extra, nullptr);
        }
        for (size_t i = 0; i < keys.size(); ++i)
            ASSERT_EQ(index.Find(nodes[i].key), &nodes[i]) << "key " << nodes[i].key;
        EXPECT_EQ(index.Find(extra.key), nullptr);
        EXPECT_LE(index.LongestReach(), 64u);
        EXPECT_LE(index.LongestRun(), 400u);
    }
}

}  // namespace
