/*
 * Checks how the stack, queue, list, priority queue and grid write themselves as hexadecimal text
 * and read it back. Small Form structs give the five containers the same Make, Fill and Contents
 * functions, so one template can run a case against each of them. CValues builds and owns the
 * input values, HexText builds expected or damaged texts by hand, and Describe turns values into
 * comparable strings. A typical test fills a container, writes its text, reads that into another
 * container, then compares contents or writes again and compares texts. The fixture compares
 * memory use before and after each test, so the containers have to be destroyed inside the test
 * body.
 */
#include "Support/Support_DSText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/Support_DSMapTable.h"
#include "Support/DSTestValue.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"

namespace {

// A text handed out by WriteToText, as a string ("<null>" for none); the block is freed.
std::string TakeText(char* text)
{
    // The copy has to be made before the block is freed. A missing text becomes "<null>", which
    // contains no valid stream and so shows up as a mismatch in the comparisons.
    std::string copy = text != nullptr ? text : "<null>";
    MEM_FREE(text);
    return copy;
}

// A value with everything it holds: "r:1", "s:a", "a{(r:1,s:x)()}" (rows in parentheses),
// "i64:5", "i32:5", "u", "p:0" / "p:x", tagged reals as "t<kind word hex>:<real>".
std::string Describe(const ScriptValue* value)
{
    char text[64];
    // The switch uses the raw kind word, not Kind(), so a real carrying a tag misses the
    // VALUE_REAL case and reaches the default branch.
    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_STRING:
        return DescribeValue(value);
    case VALUE_ARRAY: {
        std::string out = "a{";
        const ScriptArray* record = value->array;
        // An array value may have no record at all; it is then described as "a{}", the same as a
        // record with no rows.
        for (int32_t r = 0; record != nullptr && r < record->rowCount; ++r) {
            out += "(";
            for (int32_t c = 0; c < record->rows[r].length; ++c)
                out += (c > 0 ? "," : "") + Describe(&record->rows[r].values[c]);
            out += ")";
        }
        return out + "}";
    }
    case VALUE_INT64:
        std::snprintf(text, sizeof text, "i64:%lld", static_cast<long long>(value->i64));
        return text;
    case VALUE_INT32:
        std::snprintf(text, sizeof text, "i32:%d", value->i32);
        return text;
    case VALUE_UNDEFINED:
        return "u";
    case VALUE_PTR:
        return value->ptr != nullptr ? "p:x" : "p:0";
    default:
        std::snprintf(text, sizeof text, "t%08X:%g", value->kind, value->real);
        return text;
    }
}

// What a value reads back as: kinds other than real, string and array keep their kind word only,
// with a clear payload; a tagged real is the plain real 0.
std::string DescribeReadBack(const ScriptValue* value)
{
    switch (value->kind) {
    case VALUE_INT64:
        return "i64:0";
    case VALUE_INT32:
        return "i32:0";
    case VALUE_PTR:
        return "p:0";
    case VALUE_ARRAY: {
        std::string out = "a{";
        const ScriptArray* record = value->array;
        for (int32_t r = 0; record != nullptr && r < record->rowCount; ++r) {
            out += "(";
            for (int32_t c = 0; c < record->rows[r].length; ++c)
                out += (c > 0 ? "," : "") + DescribeReadBack(&record->rows[r].values[c]);
            out += ")";
        }
        return out + "}";
    }
    default:
        // Kind() reports a tagged real as real while the raw word differs; that pair of tests
        // singles out tagged reals. Plain reals, strings and undefined values survive unchanged
        // and go to Describe.
        return value->Kind() == VALUE_REAL && value->kind != VALUE_REAL ? "r:0" : Describe(value);
    }
}

// Builds stream texts by hand: records in little-endian order, rendered in upper-case digits.
class HexText {
public:
    // The bytes are copied as they lie in memory, so the little-endian order comes from the
    // machine running the test. On such a machine 301, which is 0x12D, becomes "2D010000".
    HexText& Int(int32_t number) { return Bytes(&number, sizeof number); }
    HexText& Real(double real) { return Bytes(&real, sizeof real); }
    // A real takes 12 bytes, or 24 digits: a four-byte kind word followed by the eight bytes of
    // the double.
    HexText& RealValue(double real) { return Int(VALUE_REAL).Real(real); }
    HexText& StringValue(const char* text)
    {
        // The length counts bytes and leaves out the terminator, which is not written: "ab" gives
        // the kind word, 2, then 61 62 as "6162".
        Int(VALUE_STRING).Int(static_cast<int32_t>(std::strlen(text)));
        return Bytes(text, std::strlen(text));
    }
    HexText& Bytes(const void* bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            // Two digits and the terminator. The cast to an unsigned byte keeps values from 0x80
            // up at two digits instead of a sign-extended number.
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", static_cast<const uint8_t*>(bytes)[i]);
            m_text += pair;
        }
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Values owned by a test.
class CValues {
public:
    ScriptValue* Real(double real) { return Keep(new CTestValue(real)); }
    ScriptValue* String(const char* text) { return Keep(new CTestValue(text)); }
    // Sets the raw fields directly, for values the constructors do not offer, such as an array
    // kind without a record. The payload is written before the kind, and nothing is allocated for
    // it.
    ScriptValue* Bare(uint32_t kind, uint64_t bits)
    {
        ScriptValue* value = Keep(new CTestValue());
        value->bits = bits;
        value->kind = kind;
        return value;
    }
    // An array value whose element `index` (packed row * 32000 + column) is each given value in turn.
    ScriptValue* Array(std::initializer_list<std::pair<int32_t, const ScriptValue*>> elements)
    {
        ScriptValue* array = Keep(new CTestValue());
        // Elements are stored one by one, so indexes may leave gaps: 0 and 32001 give a row 0 with
        // one element and a row 1 whose column 0 was never set.
        for (const auto& [index, element] : elements)
            ScriptValue::SetElement(array, element, index);
        return array;
    }
    // Arrays nested `depth` deep around an array holding the real 1.
    ScriptValue* Nested(int32_t depth)
    {
        // The innermost array counts too, so Nested(0) is one array and Nested(2) is three,
        // described as "a{(a{(a{(r:1)})})}".
        ScriptValue* inner = Array({{0, Real(1.0)}});
        for (int32_t i = 0; i < depth; ++i)
            inner = Array({{0, inner}});
        return inner;
    }
    const std::vector<const ScriptValue*>& All() const { return m_order; }
    // Marks a value as one of the container's contents (in order).
    const ScriptValue* Use(const ScriptValue* value)
    {
        // Creating a value does not make it content. Helpers such as the inner part of a nested
        // array stay out of this list, and one value may be marked more than once.
        m_order.push_back(value);
        return value;
    }

private:
    ScriptValue* Keep(CTestValue* value)
    {
        // Each value lives in its own allocation, so the pointers handed out stay valid while the
        // vector grows. They end with this CValues object.
        m_values.emplace_back(value);
        return value->Ptr();
    }

    std::vector<std::unique_ptr<CTestValue>> m_values;
    std::vector<const ScriptValue*> m_order;
};

using Describer = std::string (*)(const ScriptValue*);

// Each container behind one interface: filled with a row of values, its values read back in
// order, created empty.
struct StackForm {
    using Type = CDS_Stack;
    static constexpr const char* kName = "stack";
    static constexpr int32_t kMagic = DS_TEXT_STACK;
    static std::unique_ptr<Type> Make() { return std::make_unique<Type>(); }
    static void Fill(Type* stack, const std::vector<const ScriptValue*>& values)
    {
        // The Fill functions return void because ASSERT_TRUE needs that. A failure leaves Fill
        // alone, and the caller then carries on with a partly filled container.
        for (const ScriptValue* value : values)
            ASSERT_TRUE(stack->Push(value));
    }
    static std::vector<std::string> Contents(const Type& stack, Describer describe)
    {
        std::vector<std::string> out;
        // Slots are read from the bottom up, so the contents come out in the order pushed, without
        // popping and thus without changing the container.
        for (int32_t i = 0; i < stack.Size(); ++i)
            out.push_back(describe(&stack.Slots()[i]));
        return out;
    }
};

struct QueueForm {
    using Type = CDS_Queue;
    static constexpr const char* kName = "queue";
    static constexpr int32_t kMagic = DS_TEXT_QUEUE;
    static std::unique_ptr<Type> Make() { return std::make_unique<Type>(); }
    // A value enqueued and dequeued first, so the live range does not start at slot 0.
    static void Fill(Type* queue, const std::vector<const ScriptValue*>& values)
    {
        CTestValue first("gone"), out;
        // The extra entry is removed after the real values are in, so for a non-empty row the head
        // moves past slot 0 while live values follow it. Round trips then also exercise a head
        // that is not zero.
        ASSERT_TRUE(queue->Enqueue(first.Get()));
        for (const ScriptValue* value : values)
            ASSERT_TRUE(queue->Enqueue(value));
        ASSERT_TRUE(queue->Dequeue(out.Ptr()));
    }
    static std::vector<std::string> Contents(const Type& queue, Describer describe)
    {
        std::vector<std::string> out;
        // Reads the live range in place; dequeuing instead would move the head and could compact
        // the slots before the text is compared.
        for (int32_t i = queue.HeadIndex(); i < queue.TailIndex(); ++i)
            out.push_back(describe(&queue.Slots()[i]));
        return out;
    }
};

struct ListForm {
    using Type = CDS_List;
    static constexpr const char* kName = "list";
    static constexpr int32_t kMagic = DS_TEXT_LIST;
    static std::unique_ptr<Type> Make() { return std::make_unique<Type>(); }
    static void Fill(Type* list, const std::vector<const ScriptValue*>& values)
    {
        for (const ScriptValue* value : values)
            ASSERT_TRUE(list->Add(value));
    }
    static std::vector<std::string> Contents(const Type& list, Describer describe)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list.Size(); ++i)
            out.push_back(describe(list.Get(i)));
        return out;
    }
};

struct PriorityForm {
    using Type = CDS_Priority;
    static constexpr const char* kName = "priority";
    static constexpr int32_t kMagic = DS_TEXT_PRIORITY;
    static std::unique_ptr<Type> Make() { return std::make_unique<Type>(); }
    // Each value's priority is the value the same distance from the other end.
    static void Fill(Type* queue, const std::vector<const ScriptValue*>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(queue->Add(values[i], values[values.size() - 1 - i]));
    }
    static std::vector<std::string> Contents(const Type& queue, Describer describe)
    {
        std::vector<std::string> out;
        // The priority is put in front of its value, so a reader that swaps the two sequences is
        // noticed unless they happen to be equal.
        for (int32_t i = 0; i < queue.Size(); ++i)
            out.push_back(describe(queue.PriorityAt(i)) + "=" + describe(queue.ValueAt(i)));
        return out;
    }
};

struct GridForm {
    using Type = CDS_Grid;
    static constexpr const char* kName = "grid";
    static constexpr int32_t kMagic = DS_TEXT_GRID;
    static std::unique_ptr<Type> Make() { return std::make_unique<Type>(0, 0); }
    // n values: a grid of n x 2 whose second row repeats the first in reverse.
    static void Fill(Type* grid, const std::vector<const ScriptValue*>& values)
    {
        const auto n = static_cast<int32_t>(values.size());
        // An empty row leaves the grid at 0 x 0 as Make created it, which is the empty grid the
        // round trip then writes.
        if (n == 0)
            return;
        ASSERT_TRUE(grid->SetSize(n, 2));
        for (int32_t x = 0; x < n; ++x) {
            ASSERT_TRUE(grid->Set(x, 0, values[x]));
            // Three values a, b, c make a 3 x 2 grid with the rows a b c and c b a, so writing
            // rows and columns the wrong way round changes the result.
            ASSERT_TRUE(grid->Set(x, 1, values[n - 1 - x]));
        }
    }
    static std::vector<std::string> Contents(const Type& grid, Describer describe)
    {
        // The size comes first in the list, so grids of different shape do not compare equal even
        // when their cells read the same.
        std::vector<std::string> out{std::to_string(grid.Width()) + "x" + std::to_string(grid.Height())};
        for (int32_t y = 0; y < grid.Height(); ++y) {
            for (int32_t x = 0; x < grid.Width(); ++x)
                out.push_back(describe(grid.Get(x, y)));
        }
        return out;
    }
};

class DSTextTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    // Containers live inside the tests: everything they read must be gone by now.
    void TearDown() override { EXPECT_EQ(MemoryManager::TotalUsed(), m_baseline); }

    // A container filled with a string, an array and a real, for texts that must leave it alone.
    template <typename Form> std::unique_ptr<typename Form::Type> Prefilled()
    {
        // These values end when the function returns, so the container handed out must keep its
        // string and array alive by itself.
        CTestValue text("keep"), real(7.0), array;
        CTestValue::MakeArray(&array, {1.0, 2.0});
        auto container = Form::Make();
        Form::Fill(container.get(), {text.Get(), array.Get(), real.Get()});
        return container;
    }

    int64_t m_baseline = 0;
};

// ---- Exact texts -----------------------------------------------------------------------------

TEST_F(DSTextTest, AnEmptyListAndAListHoldingOneHaveTheirExactTexts)
{
    CDS_List list;
    EXPECT_EQ(TakeText(list.WriteToText()), "2D01000000000000");
    CTestValue one(1.0);
    ASSERT_TRUE(list.Add(one.Get()));
    const std::string text = TakeText(list.WriteToText());
    // The digits split into 2D010000 for the magic 301, 01000000 for the count, 00000000 for the
    // real kind and 000000000000F03F for the double 1.0.
    EXPECT_EQ(text, "2D0100000100000000000000000000000000F03F");

    CDS_List back;
    ASSERT_TRUE(back.ReadFromText(text.c_str()));
    EXPECT_EQ(ListForm::Contents(back, Describe), std::vector<std::string>{"r:1"});
    EXPECT_EQ(back.Capacity(), 1);  // exactly the count read
    // The same list is read into a second time, so an empty text must also release the value and
    // the block of the earlier read.
    ASSERT_TRUE(back.ReadFromText("2D01000000000000"));
    EXPECT_EQ(back.Size(), 0);
    EXPECT_EQ(back.Capacity(), 0);
}

TEST_F(DSTextTest, EachContainerOpensWithItsMagicAndFields)
{
    CTestValue one(1.0), two(2.0);
    CDS_Stack stack;
    EXPECT_EQ(TakeText(stack.WriteToText()), "6500000000000000");
    CDS_Queue queue;
    // 0xC9 is 201, followed by three zero words: tail, head and capacity, in that order.
    EXPECT_EQ(TakeText(queue.WriteToText()), "C9000000000000000000000000000000");
    CDS_Priority priority;
    ASSERT_TRUE(priority.Add(one.Get(), two.Get()));
    EXPECT_EQ(TakeText(priority.WriteToText()),
              HexText().Int(501).Int(1).RealValue(2.0).RealValue(1.0).Text());  // priorities, then values
    // A grid without cells still has a size. The 0 and the 3 must both be written, though no cell
    // follows them.
    CDS_Grid grid(0, 3);
    EXPECT_EQ(TakeText(grid.WriteToText()), HexText().Int(601).Int(0).Int(3).Text());
}

TEST_F(DSTextTest, GridCellsAreWrittenColumnByColumn)
{
    CTestValue one(1.0), two(2.0);
    const HexText expected = HexText().RealValue(1.0).RealValue(2.0);
    // Both shapes hold the same two values in the same order, so their texts differ in the width
    // and height words alone.
    const struct {
        int32_t width, height, secondX, secondY;
    } cases[] = {{2, 1, 1, 0}, {1, 2, 0, 1}};
    for (const auto& c : cases) {
        CDS_Grid grid(c.width, c.height);
        ASSERT_TRUE(grid.Set(0, 0, one.Get()));
        ASSERT_TRUE(grid.Set(c.secondX, c.secondY, two.Get()));
        const std::string text = TakeText(grid.WriteToText());
        EXPECT_EQ(text, HexText().Int(601).Int(c.width).Int(c.height).Text() + expected.Text());

        // Starting at 5 x 5 shows that reading replaces the size instead of filling the cells that
        // are already there.
        CDS_Grid back(5, 5);
        ASSERT_TRUE(back.ReadFromText(text.c_str()));
        EXPECT_EQ(back.Width(), c.width);
        EXPECT_EQ(back.Height(), c.height);
        EXPECT_EQ(Describe(back.Get(c.secondX, c.secondY)), "r:2");
    }
    // 3 x 2: column 0 is (0,0) (0,1), then column 1...
    CDS_Grid grid(3, 2);
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 2; ++y) {
            // Each cell encodes its place as x * 10 + y, so (2, 1) holds 21 and a wrong order is
            // visible in the expected sequence 0, 1, 10, 11, 20, 21.
            CTestValue cell(x * 10.0 + y);
            ASSERT_TRUE(grid.Set(x, y, cell.Get()));
        }
    }
    HexText columns = HexText().Int(601).Int(3).Int(2);
    for (double cell : {0.0, 1.0, 10.0, 11.0, 20.0, 21.0})
        columns.RealValue(cell);
    EXPECT_EQ(TakeText(grid.WriteToText()), columns.Text());
}

// ---- Round trips -----------------------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing; they put
    // their results into the CValues object passed in.
    void (*build)(CValues* values);
};

const RoundTripCase kRoundTrips[] = {
    {"nothing", [](CValues*) {}},
    {"reals",
     [](CValues* v) {
         // Negative zero and the smallest positive double differ from zero by few bits. Writing
         // the text a second time in CheckRoundTrip compares those bits exactly.
         for (double real : {1.0, -0.5, 1e300, 0.0, -0.0, 5e-324})
             v->Use(v->Real(real));
     }},
    {"strings",
     [](CValues* v) {
         v->Use(v->String("hello"));
         v->Use(v->String(""));
         v->Use(v->String(nullptr));
         // A length of 300 needs a second byte in the length word: 2C010000. The temporary string
         // lives until the whole statement ends, so its pointer is valid during the call.
         v->Use(v->String(std::string(300, 'x').c_str()));
         // Bytes above 0x7F must survive as they are. The letter t ends the hex escape before it
         // because it is not a hex digit.
         v->Use(v->String("\xC3\xA9t\xC3\xA9 ,:"));
     }},
    {"nested arrays",
     [](CValues* v) {
         // The second index means row 1, column 1, which leaves column 0 of that row without a
         // value of its own; the gap has to survive the trip as well.
         const ScriptValue* inner = v->Array({{0, v->Real(2.0)}, {ARRAY_ROW_STRIDE + 1, v->String("deep")}});
         // Jumping from row 0 to row 2 leaves row 1 without elements, so a row of no given values
         // is written between two filled ones.
         v->Use(v->Array({{0, v->Real(1.0)}, {1, v->String("x")}, {ARRAY_ROW_STRIDE * 2, inner}}));
         v->Use(v->Bare(VALUE_ARRAY, 0));  // no record: an array of no rows
         v->Use(v->Nested(40));
     }},
    {"mixed kinds",
     [](CValues* v) {
         v->Use(v->Real(3.25));
         v->Use(v->String("s"));
         // The payload 99 is lost inside an array just as it is at the top level: the element is
         // expected back as "i64:0".
         v->Use(v->Array({{0, v->Bare(VALUE_INT64, 99)}, {1, v->Bare(VALUE_UNDEFINED, 0)}}));
         v->Use(v->Bare(VALUE_UNDEFINED, 0));
         v->Use(v->Bare(VALUE_INT64, 0x123456789));
         v->Use(v->Bare(VALUE_INT32, 42));
         // The address is never followed; Describe just tests it for null. It must come back as a
         // null pointer.
         v->Use(v->Bare(VALUE_PTR, 0x1000));
     }},
};

template <typename Form> void CheckRoundTrip(const CValues& values)
{
    SCOPED_TRACE(Form::kName);
    auto source = Form::Make();
    // Content is compared through two describers: the source as it should read back, the result as
    // it is. An int64 of 5 thus expects "i64:0" on both sides.
    Form::Fill(source.get(), values.All());
    const std::string text = TakeText(source->WriteToText());

    auto back = Form::Make();
    CValues other;
    // The target starts with content of its own, so a reader that appends to it or forgets to
    // release it is caught by the comparison or by TearDown.
    Form::Fill(back.get(), {other.String("previous content")});
    ASSERT_TRUE(back->ReadFromText(text.c_str()));
    EXPECT_EQ(Form::Contents(*back, Describe), Form::Contents(*source, DescribeReadBack));
    // The same text again: the layout (queue head, tail and capacity, grid size) came back too.
    EXPECT_EQ(TakeText(back->WriteToText()), text);
}

TEST_F(DSTextTest, EveryContainerRoundTripsEveryKindOfContent)
{
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        // The values are created anew for each case and outlive the five checks that share them.
        CValues values;
        c.build(&values);
        CheckRoundTrip<StackForm>(values);
        CheckRoundTrip<QueueForm>(values);
        CheckRoundTrip<ListForm>(values);
        CheckRoundTrip<PriorityForm>(values);
        CheckRoundTrip<GridForm>(values);
    }
}

TEST_F(DSTextTest, AQueueReadsBackItsHeadTailAndCapacityAndDequeuesTheSameValues)
{
    CDS_Queue queue;
    for (int32_t i = 0; i < 20; ++i) {
        // Reals and strings alternate, so a slot shifted by one place changes the kind as well as
        // the value.
        CTestValue value = i % 2 == 0 ? CTestValue(static_cast<double>(i)) : CTestValue(std::to_string(i));
        ASSERT_TRUE(queue.Enqueue(value.Get()));
    }
    CTestValue out;
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(queue.Dequeue(out.Ptr()));
    const std::string text = TakeText(queue.WriteToText());

    CDS_Queue back;
    CTestValue old("old");
    ASSERT_TRUE(back.Enqueue(old.Get()));
    ASSERT_TRUE(back.ReadFromText(text.c_str()));
    // Five values are gone and five is not above half of 20, so no compaction took place and the
    // text still has to carry the head as 5.
    EXPECT_EQ(back.HeadIndex(), 5);
    EXPECT_EQ(back.TailIndex(), 20);
    EXPECT_EQ(back.Capacity(), queue.Capacity());
    CTestValue a, b;
    // Both queues are drained side by side. The final Empty check catches a copy that holds more
    // values than the original.
    while (queue.Dequeue(a.Ptr())) {
        ASSERT_TRUE(back.Dequeue(b.Ptr()));
        EXPECT_EQ(Describe(b.Get()), Describe(a.Get()));
    }
    EXPECT_TRUE(back.Empty());
}

TEST_F(DSTextTest, AQueueTextKeepsOnlyTheLiveSlots)
{
    // Strings outside head .. tail - 1 (no writer puts them there) become the real 0, so that
    // compaction, which moves over those slots without releasing them, loses nothing.
    const std::string text =
        HexText().Int(201).Int(2).Int(1).Int(3).StringValue("dead0").StringValue("live").StringValue("dead2").Text();
    // The words after the magic are tail 2, head 1 and capacity 3, so slot 1 is the one live slot
    // among the three strings.
    CDS_Queue queue;
    ASSERT_TRUE(queue.ReadFromText(text.c_str()));
    EXPECT_EQ(Describe(&queue.Slots()[0]), "r:0");
    EXPECT_EQ(Describe(queue.Head()), "s:live");
    EXPECT_EQ(Describe(&queue.Slots()[2]), "r:0");
    CTestValue value("more"), out;
    // Each round adds one value and removes one, so the head keeps advancing until the slots are
    // compacted. A string hidden in a dead slot would then be lost and show up in TearDown.
    for (int32_t i = 0; i < 64; ++i) {
        ASSERT_TRUE(queue.Enqueue(value.Get()));
        ASSERT_TRUE(queue.Dequeue(out.Ptr()));
    }
}

TEST_F(DSTextTest, ATextOfAnotherContainerIsRefusedAndChangesNothing)
{
    CTestValue one(1.0);
    std::vector<std::string> texts;  // stack, queue, list, priority, grid: each holding the real 1
    {
        CDS_Stack stack;
        ASSERT_TRUE(stack.Push(one.Get()));
        texts.push_back(TakeText(stack.WriteToText()));
        CDS_Queue queue;
        ASSERT_TRUE(queue.Enqueue(one.Get()));
        texts.push_back(TakeText(queue.WriteToText()));
        CDS_List list;
        ASSERT_TRUE(list.Add(one.Get()));
        texts.push_back(TakeText(list.WriteToText()));
        CDS_Priority priority;
        ASSERT_TRUE(priority.Add(one.Get(), one.Get()));
        texts.push_back(TakeText(priority.WriteToText()));
        CDS_Grid grid(1, 1);
        ASSERT_TRUE(grid.Set(0, 0, one.Get()));
        texts.push_back(TakeText(grid.WriteToText()));
    }
    auto stack = Prefilled<StackForm>();
    auto queue = Prefilled<QueueForm>();
    auto list = Prefilled<ListForm>();
    auto priority = Prefilled<PriorityForm>();
    auto grid = Prefilled<GridForm>();
    // The texts are recorded before the first read, as the reference for the refusals. The order
    // matches texts, so one index selects both a container and its own text.
    std::string before[] = {TakeText(stack->WriteToText()), TakeText(queue->WriteToText()),
                            TakeText(list->WriteToText()), TakeText(priority->WriteToText()),
                            TakeText(grid->WriteToText())};
    for (size_t t = 0; t < texts.size(); ++t) {
        const char* text = texts[t].c_str();
        // Container and text agree when their indexes do, so each text is accepted once in its row
        // of five reads.
        EXPECT_EQ(stack->ReadFromText(text), t == 0) << t;
        EXPECT_EQ(queue->ReadFromText(text), t == 1) << t;
        EXPECT_EQ(list->ReadFromText(text), t == 2) << t;
        EXPECT_EQ(priority->ReadFromText(text), t == 3) << t;
        EXPECT_EQ(grid->ReadFromText(text), t == 4) << t;
        const std::string after[] = {TakeText(stack->WriteToText()), TakeText(queue->WriteToText()),
                                     TakeText(list->WriteToText()), TakeText(priority->WriteToText()),
                                     TakeText(grid->WriteToText())};
        // After each text the five containers are written again: the one that accepted it must
        // produce that text, the other four what they produced before.
        for (size_t c = 0; c < texts.size(); ++c)
            EXPECT_EQ(after[c], c == t ? texts[t] : before[c]) << "text " << t << " into container " << c;
        // The accepting container now holds new content, so its reference has to move along before
        // the next text is tried.
        before[t] = texts[t];
    }
}

TEST_F(DSTextTest, DigitsOfEitherCaseAndStrayCharactersDecode)
{
    CDS_List source;
    CTestValue text("Hi there"), real(-2.75);
    ASSERT_TRUE(source.Add(text.Get()));
    ASSERT_TRUE(source.Add(real.Get()));
    const std::string upper = TakeText(source.WriteToText());
    std::string lower = upper;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Guards the test itself: without a letter among the digits the lower-case variant would equal
    // the original and prove nothing.
    ASSERT_NE(lower, upper);
    // A pair that is not two digits is skipped; a final single digit is ignored.
    const std::string stray = upper.substr(0, 8) + "G7" + upper.substr(8, 16) + "  " + upper.substr(24) + "F";

    // The insertions at 8 and 24 are two characters long at even positions, so the pairs after
    // them stay aligned. "G7" is dropped as a pair although 7 alone is a digit.
    for (const std::string& variant : {lower, stray, upper + "A"}) {
        CDS_List list;
        ASSERT_TRUE(list.ReadFromText(variant.c_str())) << variant;
        EXPECT_EQ(ListForm::Contents(list, Describe), (std::vector<std::string>{"s:Hi there", "r:-2.75"}));
    }
    CDS_List list;
    // In the last text the minus sign shifts the pairs: "-2" is skipped and "D0", "10" follow, so
    // the first word is 0x10D0 and not 301. "2D0" yields the single byte 2D, which is no magic
    // either.
    for (const char* garbage : {"", "Hello, world!", "zz", "2D0", "-2D01000000000000"}) {
        EXPECT_FALSE(list.ReadFromText(garbage)) << garbage;
    }
    EXPECT_FALSE(list.ReadFromText(nullptr));
}

// ---- Damaged texts ---------------------------------------------------------------------------

TEST_F(DSTextTest, ATextThatEndsEarlyReadsAsZeros)
{
    // These texts are accepted, unlike the refused ones further down. A number cut short counts as
    // 0 as a whole: of a count of 2 with two bytes present nothing is kept. A count passes when
    // the bytes left could hold that many kind words: two values need 8 and 12 are there.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> list;  // what a list reads
    } cases[] = {
        {"magic alone: count 0", HexText().Int(301).Text(), {}},
        {"count cut short: 0", HexText().Int(301).Bytes("\x02\x00", 2).Text(), {}},
        {"second value missing", HexText().Int(301).Int(2).RealValue(1.0).Text(), {"r:1", "r:0"}},
        {"real cut short", HexText().Int(301).Int(1).Int(VALUE_REAL).Bytes("\x00\x00\xF0\x3F", 4).Text(), {"r:0"}},
        {"string cut short", HexText().Int(301).Int(1).Int(VALUE_STRING).Int(5).Bytes("ab", 2).Text(), {"s:"}},
        {"length missing", HexText().Int(301).Int(1).Int(VALUE_STRING).Text(), {"s:"}},
        {"array element cut short",
         HexText().Int(301).Int(1).Int(VALUE_ARRAY).Int(1).Int(1).Int(VALUE_REAL).Text(),
         {"a{(r:0)}"}},
    };
    for (const auto& c : cases) {
        CDS_List list;
        ASSERT_TRUE(list.ReadFromText(c.text.c_str())) << c.name;
        EXPECT_EQ(ListForm::Contents(list, Describe), c.list) << c.name;
    }
    CDS_Queue queue;
    // Tail, head and capacity are missing and read as 0, which is a valid empty queue.
    ASSERT_TRUE(queue.ReadFromText(HexText().Int(201).Text().c_str()));
    EXPECT_EQ(queue.Capacity(), 0);
    EXPECT_TRUE(queue.Empty());
    CDS_Grid grid(3, 3);
    // Two cells need at least 8 bytes and the one real supplies 12, so the size is accepted and
    // the second cell becomes the real 0. The old 3 x 3 size must be gone.
    ASSERT_TRUE(grid.ReadFromText(HexText().Int(601).Int(2).Int(1).RealValue(5.0).Text().c_str()));
    EXPECT_EQ(GridForm::Contents(grid, Describe), (std::vector<std::string>{"2x1", "r:5", "r:0"}));
    CDS_Priority priority;
    // The one real present is the priority, since priorities come first; its value is missing and
    // becomes 0.
    ASSERT_TRUE(priority.ReadFromText(HexText().Int(501).Int(1).RealValue(4.0).Text().c_str()));
    EXPECT_EQ(PriorityForm::Contents(priority, Describe), std::vector<std::string>{"r:4=r:0"});
}

// A text that cannot come from a writer, refused by every container it is read into.
struct RefusedCase {
    const char* name;
    std::string text;
};

std::vector<RefusedCase> RefusedTexts()
{
    // The return type is deduced as HexText, not as a reference, so each call hands out a fresh
    // copy and no case inherits the digits of another.
    const auto list = [] { return HexText().Int(301); };
    const auto oneValue = [&] { return list().Int(1); };
    std::string deep = oneValue().Text();
    // Each step adds the header of an array with one row of one element, so the next header is
    // that element. The text is complete and well formed; its depth alone makes it unacceptable.
    for (int32_t i = 0; i < 2000; ++i)
        deep += HexText().Int(VALUE_ARRAY).Int(1).Int(1).Text();
    deep += HexText().RealValue(1.0).Text();
    // Several numbers are chosen to overflow 32-bit arithmetic: 65536 x 65536 cells is 2^32, which
    // wraps to 0, and so do 0x40000000 rows at four bytes each. Others miss the byte check
    // narrowly: a count of 4 needs 16 bytes of kind words where 12 are left. The queue words are
    // tail, head, capacity, so 1, 2, 2 puts the head past the tail.
    return {
        {"no magic", HexText().Int(999).Int(0).Text()},
        {"negative count", list().Int(-1).Text()},
        {"huge count", list().Int(0x7FFFFFFF).RealValue(1.0).Text()},
        {"count beyond the bytes left", list().Int(4).RealValue(1.0).Text()},
        {"unknown kind", oneValue().Int(7).Text()},
        {"kind 0x10000", oneValue().Int(0x10000).Text()},
        {"tagged string", oneValue().Int(static_cast<int32_t>(VALUE_TAG_MAP | VALUE_STRING)).Int(0).Text()},
        {"tagged integer", oneValue().Int(static_cast<int32_t>(VALUE_TAG_LIST | VALUE_INT32)).Text()},
        {"negative string length", oneValue().Int(VALUE_STRING).Int(-4).Text()},
        {"negative row count", oneValue().Int(VALUE_ARRAY).Int(-1).Text()},
        {"huge row count", oneValue().Int(VALUE_ARRAY).Int(0x40000000).Int(0).Int(0).Text()},
        {"huge row length", oneValue().Int(VALUE_ARRAY).Int(1).Int(0x7FFFFFF0).Int(0).Text()},
        {"rows beyond the bytes left", oneValue().Int(VALUE_ARRAY).Int(2).Int(0).Text()},
        {"arrays nested 2000 deep", deep},
        {"queue head past tail", HexText().Int(201).Int(1).Int(2).Int(2).RealValue(0).RealValue(0).Text()},
        {"queue tail past capacity", HexText().Int(201).Int(3).Int(0).Int(2).RealValue(0).RealValue(0).Text()},
        {"queue negative head", HexText().Int(201).Int(0).Int(-1).Int(0).Text()},
        {"queue huge capacity", HexText().Int(201).Int(0).Int(0).Int(0x7FFFFFFF).Text()},
        {"queue capacity missing", HexText().Int(201).Int(1).Int(0).Text()},
        {"priority huge count", HexText().Int(501).Int(0x40000000).Int(VALUE_UNDEFINED).Text()},
        {"priority values missing", HexText().Int(501).Int(2).Int(VALUE_UNDEFINED).Int(VALUE_UNDEFINED).Text()},
        {"grid negative width", HexText().Int(601).Int(-1).Int(1).Text()},
        {"grid beyond its cap", HexText().Int(601).Int(70000).Int(70000).Text()},
        {"grid of 2^32 cells", HexText().Int(601).Int(65536).Int(65536).Int(VALUE_UNDEFINED).Text()},
        {"grid cells beyond the bytes left", HexText().Int(601).Int(3).Int(3).RealValue(1).Text()},
    };
}

template <typename Form> void CheckRefused(const RefusedCase& c, typename Form::Type* container)
{
    // Taken on each call, so the comparison stays correct although the same container serves the
    // whole table of cases.
    const std::string before = TakeText(container->WriteToText());
    std::string text = c.text;
    // The stack shares the list's records: the list cases go to it under its own magic.
    const std::string listMagic = HexText().Int(DS_TEXT_LIST).Text();
    // Only the first eight digits, the magic, are swapped. Cases with the magic of another
    // container stay as they are and are refused for that reason alone.
    if (Form::kMagic == DS_TEXT_STACK && text.compare(0, listMagic.size(), listMagic) == 0)
        text.replace(0, listMagic.size(), HexText().Int(DS_TEXT_STACK).Text());
    EXPECT_FALSE(container->ReadFromText(text.c_str())) << Form::kName << ": " << c.name;
    EXPECT_EQ(TakeText(container->WriteToText()), before) << Form::kName << ": " << c.name;
}

TEST_F(DSTextTest, ImpossibleTextsAreRefusedAndChangeNothing)
{
    auto stack = Prefilled<StackForm>();
    auto list = Prefilled<ListForm>();
    auto queue = Prefilled<QueueForm>();
    auto priority = Prefilled<PriorityForm>();
    auto grid = Prefilled<GridForm>();
    // Each text goes to each container. A text meant for the grid, for instance, must also be
    // turned down by the other four on its magic.
    for (const RefusedCase& c : RefusedTexts()) {
        CheckRefused<StackForm>(c, stack.get());
        CheckRefused<ListForm>(c, list.get());
        CheckRefused<QueueForm>(c, queue.get());
        CheckRefused<PriorityForm>(c, priority.get());
        CheckRefused<GridForm>(c, grid.get());
    }
}

TEST_F(DSTextTest, ATextCutAtAnyByteNeverBreaksAContainer)
{
    // Every prefix of a rich text: read as far as it goes or refused, never a crash or a leak, and a
    // refused prefix leaves the container as it was.
    CValues values;
    // The contents of the named cases are gathered into one row of values, so the cuts fall inside
    // strings, nested arrays and bare kind words alike.
    for (const RoundTripCase& c : kRoundTrips)
        c.build(&values);
    // The parameter is passed for its type alone; decltype recovers the Form so that one lambda
    // serves the five containers. A failed ASSERT ends the check for that container.
    const auto check = [&](auto form) {
        using Form = decltype(form);
        SCOPED_TRACE(Form::kName);
        auto source = Form::Make();
        Form::Fill(source.get(), values.All());
        const std::string text = TakeText(source->WriteToText());
        // One target serves the whole run, so a prefix is read over whatever the last accepted one
        // left there, not over fresh content.
        auto target = Prefilled<Form>();
        int32_t accepted = 0;
        // The length counts digits, so odd values also end in half a pair, and the upper bound is
        // included so that the last round reads the complete text.
        for (size_t length = 0; length <= text.size(); ++length) {
            const std::string before = TakeText(target->WriteToText());
            if (target->ReadFromText(text.substr(0, length).c_str()))
                ++accepted;
            else
                ASSERT_EQ(TakeText(target->WriteToText()), before) << length;
        }
        // Guards against a reader that refuses whatever it is given, for which the comparison
        // after a refusal would always hold.
        EXPECT_GT(accepted, 0);
        EXPECT_EQ(TakeText(target->WriteToText()), text);  // the whole text was read last
    };
    check(StackForm());
    check(QueueForm());
    check(ListForm());
    check(PriorityForm());
    check(GridForm());
}

// ---- Arrays and kinds ------------------------------------------------------------------------

TEST_F(DSTextTest, ArraysReadBackAsNewRecordsOwnedByTheirSlots)
{
    CValues values;
    CDS_List list;
    ASSERT_TRUE(list.Add(values.Array({{0, values.Real(1.0)}, {1, values.Nested(2)}})));
    CDS_List back;
    ASSERT_TRUE(back.ReadFromText(TakeText(list.WriteToText()).c_str()));
    const ScriptValue* array = back.Get(0);
    ASSERT_EQ(array->kind, VALUE_ARRAY);
    EXPECT_NE(array->array, list.Get(0)->array);
    EXPECT_EQ(array->array->refCount, 1);
    // The owner is the address of the slot itself, and an array inside an array is owned by its
    // element in the outer row. Reading has to set this at each level.
    EXPECT_EQ(array->array->owner, array);
    const ScriptValue* inner = &array->array->rows[0].values[1];
    EXPECT_EQ(inner->array->owner, inner);
    EXPECT_EQ(Describe(array), "a{(r:1,a{(a{(a{(r:1)})})})}");
}

TEST_F(DSTextTest, ArraysDeeperThanTheValueWalksEndInAnEmptyArray)
{
    CValues values;
    CDS_Stack stack;
    // This makes 1101 nested arrays, more than the writer follows, so the real 1 at the centre
    // does not reach the text.
    ASSERT_TRUE(stack.Push(values.Nested(1100)));
    CDS_Stack back;
    ASSERT_TRUE(back.ReadFromText(TakeText(stack.WriteToText()).c_str()));
    int32_t depth = 0;
    const ScriptValue* level = back.Top();
    // Descends through the first element while the array has rows; the count of such levels is the
    // nesting limit the test checks.
    while (level->kind == VALUE_ARRAY && level->array->rowCount > 0) {
        level = &level->array->rows[0].values[0];
        ++depth;
    }
    EXPECT_EQ(level->kind, VALUE_ARRAY);  // the last level written: an array of no rows
    EXPECT_EQ(depth, kValueMaxNesting);
}

TEST_F(DSTextTest, ATaggedRealReadsBackAsAPlainZeroThatOwnsNothing)
{
    const int32_t id = DS_MapRegister(new CDS_Map());
    ASSERT_GE(id, 0);
    {
        CDS_List owner;
        CTestValue real(static_cast<double>(id));
        ASSERT_TRUE(owner.Add(real.Get()));
        // The tag makes this entry the owner of the map whose id the real holds, so releasing the
        // entry destroys that map.
        ASSERT_TRUE(owner.MarkOwner(0, VALUE_TAG_MAP));
        const std::string text = TakeText(owner.WriteToText());
        // The expected text ends after the tagged kind word: the id is not written, so a reader
        // could not reach the map through it.
        EXPECT_EQ(text, HexText().Int(301).Int(1).Int(static_cast<int32_t>(VALUE_TAG_MAP)).Text());
        {
            CDS_List copy;
            ASSERT_TRUE(copy.ReadFromText(text.c_str()));
            EXPECT_EQ(copy.Get(0)->kind, VALUE_REAL);
            EXPECT_EQ(copy.Get(0)->real, 0.0);
        }
        // Checked after the inner block, when the copy has been destroyed; a tag kept by the
        // reader would have taken the map along.
        EXPECT_NE(Ds_MapTable().Get(id), nullptr);  // the copy owned nothing
        // Reading over the owner releases its values as Clear does: the map it owned goes.
        ASSERT_TRUE(owner.ReadFromText(text.c_str()));
        EXPECT_EQ(Ds_MapTable().Get(id), nullptr);
    }
    DS_MapDestroy(id);  // when a check above failed
}

}  // namespace
