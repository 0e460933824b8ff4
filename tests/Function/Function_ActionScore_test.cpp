// The score, lives and health actions, absolute and relative, with the no-more-lives and
// no-more-health events they raise, the if actions' comparisons, the caption settings and the
// high-score table: called through the builtin table on a real instance of a small world.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Function/Function_Action.h"
#include "Function/Function_ActionScore.h"
#include "Function/Function_DataInterface.h"
#include "Function/MiscTestSupport.h"
#include "Run/Score_Main.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// Matches do not overlap, since each search starts behind the last one found. The part must not be
// empty: the search would then stay in place and never end.
size_t CountIn(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ActionScoreTest : public MiscWorldTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("action_set_score", &id))
            InitActionFunctions();
        MiscWorldTest::SetUp();
        // Score, lives and the run's variables are global, so they are copied here and put back in
        // TearDown.
        m_score = g_Run.score;
        m_lives = g_Run.lives;
        m_variables = g_VariableRun;
        // Each instance writes a word to the world's log when its event runs: sub-event 6 stands
        // for no more lives and 9 for no more health.
        const int32_t watcher = MakeObject(
            "obj_watcher", -1, {{EVENT_OTHER, 6, "world_log('lives');"}, {EVENT_OTHER, 9, "world_log('health');"}});
        Prepare();
        // Two instances are made and only the first calls the actions. The second shows whether an
        // event reaches every instance or just the caller.
        m_self = Create(watcher);
        Create(watcher);
    }
    void TearDown() override
    {
        // The relative flag is global and stays set after a call, so a test that leaves it on
        // would change the next one.
        g_ActionRelative = 0;
        g_Run.score = m_score;
        g_Run.lives = m_lives;
        g_VariableRun = m_variables;
        MiscWorldTest::TearDown();
    }

    // An answer that is not a number becomes -999, which no case expects, so it shows up as a
    // mismatch. The result is freed here because it may hold a string.
    double Answer(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = CallOn(m_self, name, std::move(args));
        const double real = result.Kind() == VALUE_REAL ? result.real : -999;
        ScriptValue::Free(&result);
        return real;
    }
    void Act(const char* name, std::vector<ScriptValue> args) { Answer(name, std::move(args)); }

    CGameInstance* m_self = nullptr;
    int32_t m_score = 0;
    int32_t m_lives = 0;
    VariableRunGlobals m_variables;
};

struct SetCase {
    double before;
    double value;
    bool relative;
    double after;
};

TEST_F(ActionScoreTest, ScoreAndLivesAreSetRoundedOrAdded)
{
    // A half goes to the even number, so 12.5 gives 12. In the relative case 5 - 7.6 is -2.6 and
    // gives -3, where cutting off the fraction would give -2. The last sum, 2147484000, is past
    // the 32-bit limit of 2147483647 and gives INT32_MIN, not the wrapped value -2147483296.
    const SetCase cases[] = {
        {5, 12, false, 12},
        {5, 12.4, false, 12},
        {5, 12.5, false, 12},
        {5, -3, false, -3},
        {5, 12, true, 17},
        {5, -7.6, true, -3},
        {5, 0, true, 5},
        // A sum beyond 32 bits gives what "score += x" gives.
        {2147483000.0, 1000, true, INT32_MIN},
    };
    for (const char* name : {"action_set_score", "action_set_life"}) {
        // The reference lets one table of cases serve both fields, which follow the same rules.
        int32_t& field = std::string(name) == "action_set_score" ? g_Run.score : g_Run.lives;
        for (const SetCase& c : cases) {
            field = static_cast<int32_t>(c.before);
            g_ActionRelative = c.relative ? 1 : 0;
            Act(name, {R(c.value)});
            EXPECT_EQ(field, c.after) << name << " " << c.before << (c.relative ? " + " : " = ") << c.value;
        }
    }
    g_ActionRelative = 0;
    // Health is a double and is neither rounded nor held to a range: 50 + 12.25 stays 62.25, and
    // 50 - 60 gives -10.
    const SetCase health[] = {{50, 12.25, false, 12.25}, {50, 12.25, true, 62.25}, {50, -60, true, -10}};
    for (const SetCase& c : health) {
        g_VariableRun.health = c.before;
        g_ActionRelative = c.relative ? 1 : 0;
        Act("action_set_health", {R(c.value)});
        EXPECT_EQ(g_VariableRun.health, c.after) << c.before << (c.relative ? " + " : " = ") << c.value;
    }
}

TEST_F(ActionScoreTest, LosingTheLastLifeOrHealthRunsTheEventOnceForEveryInstance)
{
    struct EventCase {
        const char* name;
        double before;
        double value;
        bool relative;
        size_t runs;  // per instance
    };
    // The event runs when the value goes from above zero to zero or below. Lives from 2 to -4
    // count once; from -1 to -5 they do not, as there was nothing left to lose. Health of 10 - 9.5
    // leaves 0.5, which is still above zero.
    const EventCase cases[] = {
        {"action_set_life", 3, 0, false, 1},     {"action_set_life", 0, 0, false, 0},
        {"action_set_life", 1, -1, true, 1},     {"action_set_life", 1, 1, true, 0},
        {"action_set_life", -1, -5, false, 0},   {"action_set_life", 2, -4, false, 1},
        {"action_set_health", 100, 0, false, 1}, {"action_set_health", 0, -5, false, 0},
        {"action_set_health", 10, -10, true, 1}, {"action_set_health", 10, -9.5, true, 0},
    };
    for (const EventCase& c : cases) {
        const bool lives = std::string(c.name) == "action_set_life";
        if (lives)
            g_Run.lives = static_cast<int32_t>(c.before);
        else
            g_VariableRun.health = c.before;
        g_ActionRelative = c.relative ? 1 : 0;
        // The log grows over the whole test, so it is emptied to count the runs of this case
        // alone.
        WorldLog().clear();
        Act(c.name, {R(c.value)});
        // Two watchers are alive, so one run of the event leaves two entries.
        EXPECT_EQ(CountIn(WorldLog(), lives ? "lives@0:7:6;" : "health@0:7:9;"), 2 * c.runs)
            << c.name << " " << c.before << " -> " << c.value << ": " << WorldLog();
        // Losing lives must not raise the health event, nor the other way round.
        EXPECT_EQ(CountIn(WorldLog(), lives ? "health" : "lives"), 0u) << c.name;
    }
    // From 3 to 0 twice: the second call finds no life to lose.
    g_ActionRelative = 0;
    g_Run.lives = 3;
    WorldLog().clear();
    Act("action_set_life", {R(0)});
    Act("action_set_life", {R(0)});
    EXPECT_EQ(CountIn(WorldLog(), "lives"), 2u) << WorldLog();
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionScoreTest, IfActionsCompareSmallerLargerOrEqual)
{
    struct IfCase {
        double current;
        double value;
        double operation;
        double answer;
    };
    // Operation 1 asks for smaller and 2 for larger; 0, 7 and -1 all ask for equal. The operation
    // is rounded, so 0.6 and 1.4 both mean smaller. The compared value is not: 10 against 10.4 is
    // not equal.
    const IfCase cases[] = {
        {10, 10, 0, 1},  {9, 10, 0, 0},   {11, 10, 0, 0},  {9, 10, 1, 1},
        {10, 10, 1, 0},  {11, 10, 2, 1},  {10, 10, 2, 0},  {10, 10, 7, 1},
        {10, 10, -1, 1}, {9, 10, 0.6, 1}, {9, 10, 1.4, 1}, {10, 10.4, 0, 0},  // the value is not rounded
    };
    for (const IfCase& c : cases) {
        // All three fields get the same number, so each row can be put to all three actions.
        g_Run.score = static_cast<int32_t>(c.current);
        g_Run.lives = static_cast<int32_t>(c.current);
        g_VariableRun.health = c.current;
        for (const char* name : {"action_if_score", "action_if_life", "action_if_health"})
            EXPECT_EQ(Answer(name, {R(c.value), R(c.operation)}), c.answer)
                << name << "(" << c.value << ", " << c.operation << ") at " << c.current;
    }
    g_VariableRun.health = 0.5;
    EXPECT_EQ(Answer("action_if_health", {R(0.75), R(1)}), 1);
}

TEST_F(ActionScoreTest, CaptionSettingsAreTakenWhole)
{
    // Cleared first, so that the check below shows the action setting it.
    g_VariableRun.scoreDisplayAssigned = 0;
    // The arguments are three pairs of a show number and a text, for score, lives and health in
    // that order.
    Act("action_set_caption", {R(1), S("Points: "), R(0.6), S(""), R(2), S("HP ")});
    EXPECT_EQ(g_VariableRun.scoreDisplayAssigned, 1);
    EXPECT_EQ(g_VariableRun.showScore, 1);
    EXPECT_EQ(g_VariableRun.captionScore, "Points: ");
    EXPECT_EQ(g_VariableRun.showLives, 1);  // 0.6 rounds to 1
    EXPECT_EQ(g_VariableRun.captionLives, "");
    EXPECT_EQ(g_VariableRun.showHealth, 0);  // only 1 shows
    EXPECT_EQ(g_VariableRun.captionHealth, "HP ");
    // A caption that is not a string is none; the old text goes.
    Act("action_set_caption", {R(0), R(5), R(1), S("Lives "), R(1.4), R(0)});
    EXPECT_EQ(g_VariableRun.showScore, 0);
    EXPECT_EQ(g_VariableRun.captionScore, "");
    EXPECT_EQ(g_VariableRun.captionLives, "Lives ");
    // 1.4 rounds to 1, so health is shown although its caption is now empty.
    EXPECT_EQ(g_VariableRun.showHealth, 1);
    EXPECT_EQ(g_VariableRun.captionHealth, "");
    EXPECT_EQ(TakeError(), "");
}

// The table goes in the 200 x 200 box about the middle of the room, whatever the action's arguments.
TEST(ActionHighscoreBox, IsTwoHundredPixelsAboutTheRoundedDownMiddle)
{
    // Half of 641 is 320.5, rounded down to 320, and 100 less gives 220; half of 479 gives 239 and
    // then 139. The box is not moved to fit a small room: 100 x 50 has its middle at 50, 25, so
    // the corner lies at -50, -75.
    const struct {
        float width, height;
        double x1, y1;
    } cases[] = {{640, 480, 220, 140}, {641, 479, 220, 139}, {100, 50, -50, -75}, {1, 1, -100, -100}};
    for (const auto& c : cases) {
        double box[4];
        Action_HighscoreBox(c.width, c.height, box);
        EXPECT_EQ(box[0], c.x1) << c.width;
        EXPECT_EQ(box[1], c.y1) << c.height;
        EXPECT_EQ(box[2], c.x1 + 200) << c.width;
        EXPECT_EQ(box[3], c.y1 + 200) << c.height;
    }
}

TEST_F(ActionScoreTest, HighscoreClearEmptiesTheTable)
{
    // The names are copied into strings, because the entries they come from are overwritten before
    // they are put back.
    struct Kept {
        std::string name;
        int32_t score;
    };
    std::vector<Kept> kept;
    for (int32_t rank = 1; rank <= SCORE_ENTRY_COUNT; ++rank)
        kept.push_back({Score_GetName(rank) != nullptr ? Score_GetName(rank) : "", Score_GetValue(rank)});
    // Filling the first rank and rank 10 makes sure the clear has something to remove at both
    // places.
    Score_SetEntry(1, "Ada", 900);
    Score_SetEntry(10, "Bob", 5);
    Act("action_highscore_clear", {});
    for (int32_t rank = 1; rank <= SCORE_ENTRY_COUNT; ++rank) {
        EXPECT_STREQ(Score_GetName(rank), SCORE_DEFAULT_NAME) << rank;
        EXPECT_EQ(Score_GetValue(rank), 0) << rank;
    }
    // Ranks count from 1 and the vector from 0. The checks above are EXPECTs, so a failure among
    // them still reaches this loop and the table is put back.
    for (int32_t rank = 1; rank <= SCORE_ENTRY_COUNT; ++rank)
        Score_SetEntry(rank, kept[rank - 1].name.c_str(), kept[rank - 1].score);
}

}  // namespace
