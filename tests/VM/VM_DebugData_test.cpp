// The debugger's windows onto the script data structures and its one-element setters: the window
// rule at negative, inside and past-the-end starts, a map window's length that counts the pairs
// written, grid columns checked against the width, and refused ids and positions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Buffer/Buffer_Standard.h"
#include "Services/Debug.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"
#include "Support/Support_DSTables.h"
#include "VM/VM_DebugData.h"
#include "VM/VM_DebugWrite.h"

namespace {

// Reads back what the writers wrote.
class CPacketReader {
public:
    // Keeps a pointer into the packet rather than a copy, and takes its size once, so the packet
    // must be fully written before the reader is made and must outlive it.
    explicit CPacketReader(const Buffer_Standard& packet) : m_data(packet.data), m_size(packet.used) {}
    uint32_t U32()
    {
        uint32_t value = 0;
        Take(&value, 4);
        return value;
    }
    double F64()
    {
        double value = 0;
        Take(&value, 8);
        return value;
    }
    // A value written as a real: its kind must be the real's.
    double Real()
    {
        EXPECT_EQ(U32(), static_cast<uint32_t>(VALUE_REAL));
        return F64();
    }
    // The length word counts the closing zero byte: a one-character key has length 2, of which one
    // byte is text. With a length of 0 no byte is taken, zero keeps its 1 and the check fails, so
    // even an empty text has to carry its zero.
    std::string Text()
    {
        const uint32_t length = U32();
        std::string text(length > 0 ? length - 1 : 0, '\0');
        Take(text.data(), text.size());
        char zero = 1;
        Take(&zero, length > 0 ? 1 : 0);
        EXPECT_EQ(zero, 0);
        return text;
    }
    bool AtEnd() const { return m_at == m_size; }

private:
    // Returns nothing and fills an out pointer because ASSERT_LE can only leave a void function.
    // When a read would pass the end, neither out nor m_at changes, so U32 and F64 give their
    // initial 0 and the test goes on with a recorded failure.
    void Take(void* out, size_t bytes)
    {
        ASSERT_LE(m_at + static_cast<int32_t>(bytes), m_size) << "read past the packet";
        memcpy(out, m_data + m_at, bytes);
        m_at += static_cast<int32_t>(bytes);
    }
    const uint8_t* m_data;
    int32_t m_size;
    int32_t m_at = 0;
};

// Containers made in the process-wide tables and taken out again; the debugger's string writer.
class VMDebugDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = g_DebugDriver.Install(nullptr);
        m_driver = *g_DebugDriver.StandIn();
        m_driver.writeString = VM_DebugWriteText;
        g_DebugDriver.Install(&m_driver);
        // Has to be read before the test makes a container. TearDown empties all tables only if
        // this was true, so containers that other tests left there are not destroyed.
        m_tablesWereEmpty = Ds_ListTable().Count() == 0 && Ds_MapTable().Count() == 0 &&
                            Ds_StackTable().Count() == 0 && Ds_QueueTable().Count() == 0 &&
                            Ds_PriorityTable().Count() == 0 && Ds_GridTable().Count() == 0;
    }
    void TearDown() override
    {
        // The installed driver is a member of this fixture, so it must be out of use before the
        // fixture goes away.
        g_DebugDriver.Install(m_previous);
        if (m_list >= 0)
            delete Ds_ListTable().Release(m_list);
        if (m_map >= 0)
            delete Ds_MapTable().Release(m_map);
        if (m_grid >= 0)
            delete Ds_GridTable().Release(m_grid);
        if (m_stack >= 0)
            delete Ds_StackTable().Release(m_stack);
        if (m_queue >= 0)
            delete Ds_QueueTable().Release(m_queue);
        if (m_priority >= 0)
            delete Ds_PriorityTable().Release(m_priority);
        // Ids start from 0 again for whoever comes next.
        if (m_tablesWereEmpty)
            Ds_DestroyAll();
    }

    // The table holds the item under the new id until Release hands it back for deletion. Callers
    // put the id in the matching member, or release it themselves.
    template <typename T, typename Table> static int32_t Keep(Table& table, T* item)
    {
        const int32_t id = table.NewIndex();
        EXPECT_TRUE(table.Store(id, item));
        return id;
    }

    // Element i holds the value i, so the first value of a window equals its start. Overwrites
    // m_list: a test that calls this twice must release the first list in between.
    CDS_List* MakeList(int32_t count)
    {
        auto* list = new CDS_List();
        for (int32_t i = 0; i < count; ++i) {
            const ScriptValue value = ScriptValue::Real(i);
            list->Add(&value);
        }
        m_list = Keep(Ds_ListTable(), list);
        return list;
    }

    DebugDriver m_driver{};
    const DebugDriver* m_previous = nullptr;
    bool m_tablesWereEmpty = false;
    // An id of -1 means the test made no such container, and TearDown skips it.
    int32_t m_list = -1;
    int32_t m_map = -1;
    int32_t m_grid = -1;
    int32_t m_stack = -1;
    int32_t m_queue = -1;
    int32_t m_priority = -1;
};

TEST_F(VMDebugDataTest, ListWindowsByTheirStart)
{
    MakeList(120);
    // With 120 elements, start 100 leaves 20 to show, while start 0 is cut to 50. A start of 120
    // or more shows none, and so does -1, because this list is too long to be shown whole.
    const struct {
        int32_t start;
        uint32_t length;
        double first;
    } cases[] = {{-1, 0, 0}, {100, 20, 100}, {0, 50, 0}, {119, 1, 119}, {120, 0, 0}, {500, 0, 0}};
    for (const auto& c : cases) {
        Buffer_Standard packet;
        GetDSList(&packet, m_list, c.start);
        CPacketReader read(packet);
        EXPECT_EQ(read.U32(), 120u) << c.start;
        // Asserted rather than expected, since the loop below reads as many values as the table
        // row says and would misread the packet if the length differed.
        ASSERT_EQ(read.U32(), c.length) << c.start;
        for (uint32_t i = 0; i < c.length; ++i)
            EXPECT_EQ(read.Real(), c.first + i) << c.start;
        EXPECT_TRUE(read.AtEnd()) << c.start;
    }
    // A small list shows whole with a negative start.
    delete Ds_ListTable().Release(m_list);
    // MakeList writes the new id over the old one, which is why the long list is released and
    // deleted first.
    MakeList(3);
    Buffer_Standard packet;
    GetDSList(&packet, m_list, -1);
    CPacketReader read(packet);
    EXPECT_EQ(read.U32(), 3u);
    EXPECT_EQ(read.U32(), 3u);
}

TEST_F(VMDebugDataTest, UnknownIdsWriteTheNoContainerWord)
{
    // The six windows share one signature, so one loop covers them. An unknown id must give a
    // single word and nothing after it, whichever container kind was asked for.
    void (*const windows[])(IBuffer*, int32_t, int32_t) = {GetDSList, GetDSStack, GetDSQueue,
                                                            GetDSPriority, GetDSMap, GetDSGrid};
    for (auto window : windows) {
        for (int32_t id : {-1, 100000, INT32_MAX}) {
            Buffer_Standard packet;
            window(&packet, id, 0);
            CPacketReader read(packet);
            EXPECT_EQ(read.U32(), kDebugNoContainer);
            EXPECT_TRUE(read.AtEnd());
        }
    }
    const ScriptValue value = ScriptValue::Real(1);
    EXPECT_FALSE(SetDSList(-1, 0, &value));
    EXPECT_FALSE(SetDSStack(12345, 0, &value));
    EXPECT_FALSE(SetDSQueue(12345, 0, &value));
    EXPECT_FALSE(SetDSPriority(12345, 0, &value));
    EXPECT_FALSE(SetDSMap(12345, 0, &value));
    EXPECT_FALSE(SetDSGrid(12345, 0, 0, &value));
}

TEST_F(VMDebugDataTest, MapWindowLengthCountsThePairsWritten)
{
    auto* map = new CDS_Map();
    map->AddKeyValue("a", 1, nullptr);
    map->AddKeyValue("b", 2, nullptr);
    map->AddKeyValue("c", 3, nullptr);
    m_map = Keep(Ds_MapTable(), map);
    // A start inside the map leaves the pairs from there on, so start 1 of 3 gives 2. The first
    // word stays at the full size of 3 even when no pair follows.
    const struct {
        int32_t start;
        uint32_t pairs;
    } cases[] = {{-1, 3}, {0, 3}, {1, 2}, {2, 1}, {3, 0}, {40, 0}};
    for (const auto& c : cases) {
        Buffer_Standard packet;
        GetDSMap(&packet, m_map, c.start);
        CPacketReader read(packet);
        EXPECT_EQ(read.U32(), 3u);
        ASSERT_EQ(read.U32(), c.pairs) << c.start;
        for (uint32_t i = 0; i < c.pairs; ++i) {
            EXPECT_EQ(read.U32(), static_cast<uint32_t>(VALUE_STRING));
            // The walk order of the map is not assumed, so only the shape of each pair is checked:
            // a text key of one character, then a real value.
            EXPECT_EQ(read.Text().size(), 1u);
            read.Real();
        }
        EXPECT_TRUE(read.AtEnd()) << c.start;
    }
    // The n-th entry of the walk takes the new value; past the end nothing changes.
    Buffer_Standard before;
    // Finds out which key stands at position 1, as the order is the map's own. The three words
    // skipped are the map's size, the number of pairs and the kind of the first key.
    GetDSMap(&before, m_map, 1);
    CPacketReader first(before);
    first.U32();
    first.U32();
    first.U32();
    const std::string key = first.Text();
    const ScriptValue value = ScriptValue::Real(42);
    EXPECT_TRUE(SetDSMap(m_map, 1, &value));
    EXPECT_FALSE(SetDSMap(m_map, 3, &value));
    EXPECT_FALSE(SetDSMap(m_map, -1, &value));
    // Looks the entry up by key, which shows that the setter changed the same entry that the
    // window listed at position 1. The size check then shows it replaced a value and added no
    // entry.
    const ScriptValue keyValue = ScriptValue::String(key.c_str());
    const CDS_MapEntry* entry = map->Find(&keyValue);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value.real, 42);
    EXPECT_EQ(map->Size(), 3);
    ScriptValue::Free(const_cast<ScriptValue*>(&keyValue));
}

TEST_F(VMDebugDataTest, GridColumnsCheckedAgainstTheWidth)
{
    auto* grid = new CDS_Grid(3, 2);
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 2; ++y) {
            // The value names its own cell: column 2, row 1 holds 21. The first cell of a window
            // therefore tells which column it started from.
            const ScriptValue value = ScriptValue::Real(x * 10 + y);
            grid->Set(x, y, &value);
        }
    }
    m_grid = Keep(Ds_GridTable(), grid);
    // A negative start shows the whole small grid, while the starts 1 and 2 show just the column
    // they name. Start 1 gives one column with the cells 10 and 11, although column 2 follows it.
    const struct {
        int32_t start;
        uint32_t columns;
        double firstCell;
    } cases[] = {{-1, 3, 0}, {1, 1, 10}, {2, 1, 20}, {3, 0, 0}, {1000, 0, 0}};
    for (const auto& c : cases) {
        Buffer_Standard packet;
        GetDSGrid(&packet, m_grid, c.start);
        CPacketReader read(packet);
        EXPECT_EQ(read.U32(), 3u);
        EXPECT_EQ(read.U32(), 2u);
        ASSERT_EQ(read.U32(), c.columns) << c.start;
        // Each column brings its 2 rows. Cells after the first are read only to move on, so that
        // AtEnd can prove the packet holds no more than it announced.
        for (uint32_t i = 0; i < c.columns * 2; ++i) {
            const double cell = read.Real();
            if (i == 0)
                EXPECT_EQ(cell, c.firstCell) << c.start;
        }
        EXPECT_TRUE(read.AtEnd()) << c.start;
    }
    const ScriptValue value = ScriptValue::Real(-5);
    EXPECT_TRUE(SetDSGrid(m_grid, 2, 1, &value));
    EXPECT_EQ(grid->Get(2, 1)->real, -5);
    // Width 3 and height 2 are themselves the first refused positions, as columns and rows count
    // from 0.
    EXPECT_FALSE(SetDSGrid(m_grid, 3, 0, &value));
    EXPECT_FALSE(SetDSGrid(m_grid, 0, 2, &value));
    EXPECT_FALSE(SetDSGrid(m_grid, -1, 0, &value));

    // A grid above 400 cells shows no column for a negative start.
    auto* large = new CDS_Grid(21, 20);
    // The grid has 21 * 20 = 420 cells. Its id stays in a local because m_grid still holds the
    // small grid for TearDown, so this one is released by hand at the end.
    const int32_t largeId = Keep(Ds_GridTable(), large);
    Buffer_Standard packet;
    GetDSGrid(&packet, largeId, -1);
    CPacketReader read(packet);
    read.U32();
    read.U32();
    EXPECT_EQ(read.U32(), 0u);
    delete Ds_GridTable().Release(largeId);
}

TEST_F(VMDebugDataTest, StacksFromTheTopQueuesFromTheHeadPrioritiesInPairs)
{
    auto* stack = new CDS_Stack();
    auto* queue = new CDS_Queue();
    auto* priority = new CDS_Priority();
    for (int32_t i = 0; i < 3; ++i) {
        const ScriptValue value = ScriptValue::Real(i);
        // The weight is the value plus 0.5, which lets the priority check below match each pair
        // without knowing the order.
        const ScriptValue weight = ScriptValue::Real(i + 0.5);
        stack->Push(&value);
        queue->Enqueue(&value);
        priority->Add(&value, &weight);
    }
    ScriptValue dropped = ScriptValue::Real(0);
    queue->Dequeue(&dropped);  // the head moves on: 1, 2 are left
    m_stack = Keep(Ds_StackTable(), stack);
    m_queue = Keep(Ds_QueueTable(), queue);
    m_priority = Keep(Ds_PriorityTable(), priority);

    Buffer_Standard stackPacket;
    GetDSStack(&stackPacket, m_stack, 0);
    CPacketReader stackRead(stackPacket);
    EXPECT_EQ(stackRead.U32(), 3u);
    EXPECT_EQ(stackRead.U32(), 3u);
    EXPECT_EQ(stackRead.Real(), 2);
    EXPECT_EQ(stackRead.Real(), 1);
    EXPECT_EQ(stackRead.Real(), 0);

    Buffer_Standard queuePacket;
    GetDSQueue(&queuePacket, m_queue, 1);
    CPacketReader queueRead(queuePacket);
    // The total counts what is left after the Dequeue, and position 0 is the new head. Start 1
    // therefore shows just the last element, 2.
    EXPECT_EQ(queueRead.U32(), 2u);
    EXPECT_EQ(queueRead.U32(), 1u);
    EXPECT_EQ(queueRead.Real(), 2);
    EXPECT_TRUE(queueRead.AtEnd());

    Buffer_Standard priorityPacket;
    GetDSPriority(&priorityPacket, m_priority, -1);
    CPacketReader priorityRead(priorityPacket);
    EXPECT_EQ(priorityRead.U32(), 3u);
    ASSERT_EQ(priorityRead.U32(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const double value = priorityRead.Real();
        // The priority follows as a bare double with no kind word, unlike the value before it,
        // hence F64 and not Real.
        EXPECT_EQ(priorityRead.F64(), value + 0.5);
    }
    EXPECT_TRUE(priorityRead.AtEnd());

    const ScriptValue text = ScriptValue::String("new");
    // Setters count positions as the windows do: 0 is the top of the stack and the current head of
    // the queue. With 3 and 2 elements left, positions 3 and 2 are the first ones refused.
    EXPECT_TRUE(SetDSStack(m_stack, 0, &text));
    EXPECT_EQ(std::string(stack->Top()->text), "new");
    EXPECT_FALSE(SetDSStack(m_stack, 3, &text));
    EXPECT_TRUE(SetDSQueue(m_queue, 0, &text));
    EXPECT_EQ(std::string(queue->Head()->text), "new");
    EXPECT_FALSE(SetDSQueue(m_queue, 2, &text));
    EXPECT_TRUE(SetDSPriority(m_priority, 2, &text));
    EXPECT_EQ(std::string(priority->ValueAt(2)->text), "new");
    EXPECT_FALSE(SetDSPriority(m_priority, -1, &text));
    // An element replaced by a copy of itself stays whole.
    EXPECT_TRUE(SetDSStack(m_stack, 0, stack->Top()));
    // Source and target were the same element, so a setter that freed the old text before copying
    // the new one would have lost it.
    EXPECT_EQ(std::string(stack->Top()->text), "new");
    ScriptValue::Free(const_cast<ScriptValue*>(&text));
}

TEST_F(VMDebugDataTest, ListSetterAndCounts)
{
    MakeList(2);
    const ScriptValue value = ScriptValue::Real(9);
    EXPECT_TRUE(SetDSList(m_list, 1, &value));
    EXPECT_FALSE(SetDSList(m_list, 2, &value));
    EXPECT_EQ(Ds_ListTable().Get(m_list)->Get(1)->real, 9);

    Buffer_Standard packet;
    VM_DebugWriteDsCounts(&packet);
    CPacketReader read(packet);
    // The words come in the order list, stack, map, queue, priority, grid. They are compared with
    // the live counts because the tables are process-wide and may hold more than this test made.
    EXPECT_EQ(read.U32(), static_cast<uint32_t>(Ds_ListTable().Count()));
    EXPECT_EQ(read.U32(), static_cast<uint32_t>(Ds_StackTable().Count()));
    EXPECT_EQ(read.U32(), static_cast<uint32_t>(Ds_MapTable().Count()));
    EXPECT_EQ(read.U32(), static_cast<uint32_t>(Ds_QueueTable().Count()));
    EXPECT_EQ(read.U32(), static_cast<uint32_t>(Ds_PriorityTable().Count()));
    EXPECT_EQ(read.U32(), static_cast<uint32_t>(Ds_GridTable().Count()));
    EXPECT_TRUE(read.AtEnd());
    // The count must reach past the list's id: with id 0 it is at least 1.
    EXPECT_GE(Ds_ListTable().Count(), m_list + 1);
}

}  // namespace
