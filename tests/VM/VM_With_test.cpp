#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VM/VMCallSupport.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"
#include "Code/Code_Stop.h"
#include "VM/VM_Compiled.h"
#include "VM/VM_Locals.h"

namespace {

// Builtins are registered, and the world and the scripts go, outside the memory count.
class VMWithTest : public VMTest {
protected:
    void SetUp() override
    {
        TestBuiltins();
        VMTest::SetUp();
        m_world = std::make_unique<CFakeWorld>();
        SeenInstances().clear();
        m_self = &m_world->Add(90);
        m_other = &m_world->Add(91);
    }
    void TearDown() override
    {
        m_world.reset();
        Script_FreeAll();
        SeenInstances().clear();
        VMTest::TearDown();
    }

    bool RunAsSelf(const std::string& text, ScriptValue* result = nullptr)
    {
        CVMAssembler code;
        code.Add("%s", text.c_str());
        EXPECT_TRUE(code.Ok()) << code.Error();
        std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
        return VM_Execute("test", m_self->Handle(), m_other->Handle(), buffer.get(), result, nullptr, nullptr);
    }

    // The instances a with block over the target's code visits, as ids of self (other checked
    // to be the run's self), then a last entry for self and other after the block.
    std::vector<int32_t> Visits(const std::string& target)
    {
        SeenInstances().clear();
        RunAsSelf(target + "pushenv end\nstart:\n" + SelfCall() + "end:\npopenv start\n" + SelfCall());
        std::vector<int32_t> ids;
        const std::vector<VMSeen> seen = SeenInstances();
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            ids.push_back(FakeInstance::Of(seen[i].self)->id);
        EXPECT_FALSE(seen.empty());
        if (!seen.empty()) {
            EXPECT_EQ(seen.back().self, m_self->Handle()) << target;
            EXPECT_EQ(seen.back().other, m_other->Handle()) << target;
        }
        return ids;
    }

    static std::string SelfCall() { return "call.i " + std::to_string(TestBuiltins().selfTrace) + " 0\npopz.v\n"; }

    std::unique_ptr<CFakeWorld> m_world;
    FakeInstance* m_self = nullptr;
    FakeInstance* m_other = nullptr;
};

std::string Target(int32_t code)
{
    return "push.i " + std::to_string(code) + "\n";
}

TEST_F(VMWithTest, AllInstancesRunOneTwoOrFromTheLastBackwards)
{
    // One instance a: a. Two a, b: a, then b. Three a, b, c: c, b, a.
    const int32_t object = 5;
    std::vector<int32_t> added;
    const std::vector<std::vector<int>> expected = {{0}, {0, 1}, {2, 1, 0}, {3, 2, 1, 0}};
    for (const std::vector<int>& order : expected) {
        added.push_back(m_world->Add(object).id);
        std::vector<int32_t> ids;
        for (int k : order)
            ids.push_back(added[static_cast<size_t>(k)]);
        EXPECT_EQ(Visits(Target(object)), ids) << added.size() << " instances";
    }
    // all (-3) visits the room's list: self and other first, then the four.
    EXPECT_EQ(Visits(Target(-3)),
              (std::vector<int32_t>{added[3], added[2], added[1], added[0], m_other->id, m_self->id}));
}

TEST_F(VMWithTest, OtherIsTheOldSelfInsideTheBlock)
{
    const int32_t object = 6;
    m_world->Add(object);
    RunAsSelf(Target(object) + "pushenv end\nstart:\n" + SelfCall() + "end:\npopenv start");
    ASSERT_EQ(SeenInstances().size(), 1u);
    EXPECT_EQ(SeenInstances()[0].other, m_self->Handle());

    // with (self): other becomes self too; with (other): the two are swapped.
    const struct {
        int32_t target;
        FakeInstance* self;
        FakeInstance* other;
    } cases[] = {{-1, m_self, m_self}, {-6, m_self, m_self}, {-2, m_other, m_self}};
    for (const auto& c : cases) {
        SeenInstances().clear();
        RunAsSelf(Target(c.target) + "pushenv end\nstart:\n" + SelfCall() + "end:\npopenv start");
        ASSERT_EQ(SeenInstances().size(), 1u) << c.target;
        EXPECT_EQ(SeenInstances()[0].self, c.self->Handle()) << c.target;
        EXPECT_EQ(SeenInstances()[0].other, c.other->Handle()) << c.target;
    }
}

TEST_F(VMWithTest, WhichInstancesATargetNames)
{
    const int32_t object = 7;
    FakeInstance& own = m_world->Add(object);
    FakeInstance& marked = m_world->Add(object);
    marked.marked = true;
    FakeInstance& inactive = m_world->Add(object);
    inactive.active = false;
    m_world->Add(object + 1);
    FakeInstance& changed = m_world->AddChanged(object);
    FakeInstance& activated = m_world->AddActivated(object);
    const struct {
        int32_t target;
        std::vector<int32_t> ids;
    } cases[] = {
        // The object's own live instances, then those that changed to it and were activated.
        {object, {activated.id, changed.id, own.id}},
        {own.id, {own.id}},
        {inactive.id, {}},
        {marked.id, {}},
        {own.id + 1000, {}},  // no such instance
        {object + 2, {}},     // an object without instances
        {-4, {}},             // noone
        {-9, {}},             // no instance code
    };
    for (const auto& c : cases)
        EXPECT_EQ(Visits(Target(c.target)), c.ids) << c.target;
}

TEST_F(VMWithTest, GlobalAndLocalAreNoTargets)
{
    const struct {
        int32_t target;
        const char* error;
    } cases[] = {{-5, "Cannot use global in with statement"}, {-7, "Cannot use local in with statement"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(RunAsSelf(Target(c.target) + "pushenv end\nstart:\nend:\npopenv start"));
        EXPECT_EQ(ErrorText(), c.error);
        g_WatchError = false;
    }
}

TEST_F(VMWithTest, TheBodyActsOnEachInstance)
{
    const int32_t object = 8;
    FakeInstance* instances[3] = {&m_world->Add(object), &m_world->Add(object), &m_world->Add(object)};
    const int32_t x = Var(0);
    const int32_t n = Var(1);
    // with (object) { x = global.n; global.n += 1 }
    const std::string body = "push.v global " + std::to_string(n) + "\npop.v.v self " + std::to_string(x) +
                             "\npush.v global " + std::to_string(n) + "\npush.e 1\nadd.i.v\npop.v.v global " +
                             std::to_string(n) + "\n";
    EXPECT_TRUE(RunAsSelf(Target(object) + "pushenv end\nstart:\n" + body + "end:\npopenv start"));
    EXPECT_EQ(CFakeWorld::Real(*instances[2], x), 0);
    EXPECT_EQ(CFakeWorld::Real(*instances[1], x), 1);
    EXPECT_EQ(CFakeWorld::Real(*instances[0], x), 2);
}

TEST_F(VMWithTest, BreakEndsTheBlockAndGivesSelfAndOtherBack)
{
    const int32_t object = 9;
    for (int k = 0; k < 4; ++k)
        m_world->Add(object);
    // with (object) { trace; break } as the generator lays it out.
    RunAsSelf(Target(object) + "pushenv popenv\nstart:\n" + SelfCall() +
              "b end\npopenv:\npopenv start\nb cleanup\nend:\npopenv.break\ncleanup:\n" + SelfCall());
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    ASSERT_EQ(SeenInstances().size(), 2u);
    EXPECT_EQ(SeenInstances()[1].self, m_self->Handle());
    EXPECT_EQ(SeenInstances()[1].other, m_other->Handle());
    // The instance list went with the block (the fixture's memory count).
}

TEST_F(VMWithTest, ExitAndReturnInsideABlockEndIt)
{
    const int32_t object = 10;
    for (int k = 0; k < 3; ++k)
        m_world->Add(object);
    // At depth 0: exit inside nested blocks ends the run; the lists are given back.
    const std::string nested = Target(object) + "pushenv end1\nstart1:\n" + Target(-3) +
                               "pushenv end2\nstart2:\nexit.i\nend2:\npopenv start2\nend1:\npopenv start1\n";
    EXPECT_TRUE(RunAsSelf(nested));
    // exit leaves no result behind that a state could be mistaken for.
    CValueHolder none(ScriptValue::Real(-1));
    EXPECT_TRUE(RunAsSelf(Target(object) + "pushenv end\nstart:\nexit.i\nend:\npopenv start", none.get()));
    EXPECT_EQ(none->real, -1);

    // Inside script calls: exit and return leave the block, and the caller has its instances.
    InstallScripts({
        {"scr_exit", nested},
        {"scr_return", Target(object) + "pushenv end\nstart:\npush.e 42\nconv.i.v\nret.v\nend:\npopenv start\n"},
    });
    CValueHolder result;
    EXPECT_TRUE(RunAsSelf("call.i " + std::to_string(kScript) + " 0\npopz.v\ncall.i " + std::to_string(kScript + 1) +
                              " 0\n" + SelfCall(),
                          result.get()));
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    EXPECT_EQ(result->real, 42);
    ASSERT_EQ(SeenInstances().size(), 1u);
    EXPECT_EQ(SeenInstances()[0].self, m_self->Handle());
    EXPECT_EQ(SeenInstances()[0].other, m_other->Handle());
    EXPECT_EQ(VM_LocalsLevel(), 0);
}

TEST_F(VMWithTest, CodeCannotReachIntoAWithState)
{
    const struct {
        std::string code;
        std::string error;
    } cases[] = {
        {"popenv 0", "Malformed code... test: popenv at 0 finds no with block on top of the stack"},
        // An item left on top of the state when popenv runs.
        {Target(-1) + "pushenv end\nstart:\npush.e 1\nend:\npopenv start",
         "Malformed code... test: popenv at 16 finds no with block on top of the stack"},
        {Target(-1) + "pushenv end\nstart:\npopz.i\nend:\npopenv start",
         "Stack underflow... test: an instruction at 12 takes more than the stack holds"},
        {"push.e 1\npush.e 2\n" + Target(-1) + "pushenv end\nstart:\npush.d 1\npop.e.d 1 0\nend:\npopenv start",
         "Pop :: Execution Error - Instruction malformed"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(RunAsSelf(c.code)) << c.code;
        EXPECT_EQ(ErrorText(), c.error) << c.code;
        g_WatchError = false;
    }
}

// The compiled code's iterator: the same instances in the same order.
std::vector<int32_t> IterateIds(int32_t target, CGameInstance** self, CGameInstance** other, int32_t* count)
{
    WithIterator it;
    *count = WithIterator_Begin(&it, self, other, target);
    std::vector<int32_t> ids;
    if (*count > 0) {
        do {
            ids.push_back(FakeInstance::Of(*self)->id);
        } while (WithIterator_Next(&it, self));
    }
    WithIterator_End(&it, self, other);
    return ids;
}

TEST_F(VMWithTest, TheIteratorOfCompiledCodeVisitsInTheSameOrder)
{
    const int32_t object = 11;
    std::vector<int32_t> added;
    for (int k = 0; k < 3; ++k)
        added.push_back(m_world->Add(object).id);
    FakeInstance& changed = m_world->AddChanged(object);
    FakeInstance& activated = m_world->AddActivated(object);  // visited as a with block visits it
    const int32_t two = object + 1;
    const int32_t a = m_world->Add(two).id;
    const int32_t b = m_world->Add(two).id;
    const struct {
        int32_t target;
        int32_t count;
        std::vector<int32_t> ids;
    } cases[] = {
        {object, 5, {activated.id, changed.id, added[2], added[1], added[0]}},
        {two, 2, {a, b}},
        {added[1], 1, {added[1]}},
        {-1, 1, {m_self->id}},
        {-2, 1, {m_other->id}},
        {object + 5, 0, {}},
        {-4, -1, {}},
        {-5, -1, {}},
        {-7, -1, {}},
    };
    for (const auto& c : cases) {
        CGameInstance* self = m_self->Handle();
        CGameInstance* other = m_other->Handle();
        int32_t count = 0;
        EXPECT_EQ(IterateIds(c.target, &self, &other, &count), c.ids) << c.target;
        EXPECT_EQ(count, c.count) << c.target;
        EXPECT_EQ(self, m_self->Handle()) << c.target;
        EXPECT_EQ(other, m_other->Handle()) << c.target;
    }
    // Inside the block other is the old self (for self, self itself; for other, the swap).
    CGameInstance* self = m_self->Handle();
    CGameInstance* other = m_other->Handle();
    WithIterator it;
    ASSERT_EQ(WithIterator_Begin(&it, &self, &other, -2), 1);
    EXPECT_EQ(self, m_other->Handle());
    EXPECT_EQ(other, m_self->Handle());
    WithIterator_End(&it, &self, &other);
    ASSERT_EQ(WithIterator_Begin(&it, &self, &other, two), 2);
    EXPECT_EQ(other, m_self->Handle());
    WithIterator_End(&it, &self, &other);
}

// A stop request ends every with loop of compiled code: a block begun under it visits no
// instance, and one under way visits no further instance; self and other come back at the end.
TEST_F(VMWithTest, TheIteratorOfCompiledCodeEndsAtAStopRequest)
{
    const int32_t object = 11;
    for (int k = 0; k < 3; ++k)
        m_world->Add(object);
    for (const int32_t target : {object, -1, -2}) {
        SCOPED_TRACE(target);
        CGameInstance* self = m_self->Handle();
        CGameInstance* other = m_other->Handle();
        Code_RequestStop(CODE_STOP_SIGNAL);
        int32_t count = -9;
        EXPECT_TRUE(IterateIds(target, &self, &other, &count).empty());
        EXPECT_EQ(count, 0);
        EXPECT_EQ(self, m_self->Handle());
        EXPECT_EQ(other, m_other->Handle());
        Code_ClearStop();
    }
    CGameInstance* self = m_self->Handle();
    CGameInstance* other = m_other->Handle();
    WithIterator it;
    ASSERT_EQ(WithIterator_Begin(&it, &self, &other, object), 3);
    Code_RequestStop(CODE_STOP_ERROR);
    EXPECT_FALSE(WithIterator_Next(&it, &self));
    WithIterator_End(&it, &self, &other);
    Code_ClearStop();
    EXPECT_EQ(self, m_self->Handle());
    EXPECT_EQ(other, m_other->Handle());
}

TEST(VMCompiledText, DupAndConcatCopyThroughTheMemoryManager)
{
    const struct {
        const char* left;
        const char* right;
        const char* expected;  // nullptr: no text
    } cases[] = {
        {"ab", "cd", "abcd"}, {nullptr, "cd", "cd"}, {"ab", nullptr, "ab"}, {nullptr, nullptr, nullptr}, {"", "", ""}};
    for (const auto& c : cases) {
        char* text = VM_StrConcat(c.left, c.right);
        if (c.expected == nullptr) {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.expected);
        EXPECT_NE(text, c.left);
        EXPECT_NE(text, c.right);
        EXPECT_TRUE(MemoryManager::IsOurs(text));
        MEM_FREE(text);
    }
    EXPECT_EQ(VM_StrDup(nullptr), nullptr);
    char* copy = VM_StrDup("xyz");
    EXPECT_STREQ(copy, "xyz");
    MEM_FREE(copy);
}

TEST_F(VMWithTest, CompiledCallsCopyTheirArguments)
{
    CValueHolder text(ScriptValue::String("q"));
    CValueHolder number(ScriptValue::Real(3));
    ScriptValue* args[2] = {text.get(), number.get()};
    CValueHolder result(ScriptValue::Real(0));
    EXPECT_EQ(VM_CallBuiltin(TestBuiltins().concat, nullptr, nullptr, result.get(), 1, args), result.get());
    ASSERT_EQ(result->Kind(), VALUE_STRING);
    EXPECT_STREQ(result->text, "q");
    EXPECT_STREQ(text->text, "q");  // the caller's value is untouched

    CValueHolder real(ScriptValue::Real(0));
    VM_CallBuiltin(TestBuiltins().real, nullptr, nullptr, real.get(), 1, args + 1);
    EXPECT_EQ(real->real, 4);

    ScriptValue* many[17] = {};
    CValueHolder refused(ScriptValue::Real(-1));
    VM_CallBuiltin(TestBuiltins().concat, nullptr, nullptr, refused.get(), 17, many);
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(refused->real, -1);
}

}  // namespace
