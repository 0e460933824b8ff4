// The builtin reference in docs/ is what the registration tables and the documentation rows say:
// the test regenerates it with the built builtinref program and compares it with the committed
// files. The rows' reader and check are tested on small texts.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "Support/SupportTestFolder.h"
#include "builtinref/BuiltinRef_Check.h"
#include "builtinref/BuiltinRef_Rows.h"

namespace {

namespace fs = std::filesystem;

// The first line where the two texts differ, both versions, for the failure message.
std::string FirstDifference(const std::string& committed, const std::string& generated)
{
    // The texts are walked in step, one line of each per round, so the first unequal pair ends the
    // search and its number, counted from 1, goes into the message.
    std::istringstream a(committed);
    std::istringstream b(generated);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        // Both reads are done before either result is tested, so the two streams stay on the same
        // line number. A read at the end of a stream can leave the previous line in its string,
        // which is why the message asks moreA and moreB and not whether the string is empty.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // getline drops the line ends, so texts that differ only in a last newline also end here
        // with an empty answer, while the comparison in ExpectSameFile still fails.
        if (!moreA && !moreB)
            return "";
        if (!moreA || !moreB || lineA != lineB)
            return "first difference at line " + std::to_string(line) + ":\n  committed: " +
                   (moreA ? lineA : "<end of file>") + "\n  generated: " + (moreB ? lineB : "<end of file>");
    }
}

// The project's root is taken as two levels above the fixtures folder, so rel is written from the
// root, as in "docs/builtins.md".
std::string ProjectPath(const std::string& rel)
{
    return std::string(TestPath_Fixtures()) + "/../../" + rel;
}

// The arguments are appended as they are: callers quote their own paths with ShellQuote, and can
// pass shell syntax such as a redirection.
RunResult RunBuiltinref(const std::string& arguments)
{
    return RunCommand(ShellQuote(TestPath_Builtinref()) + " " + arguments);
}

// Compares the whole texts but prints only the first differing line, since EXPECT_EQ on two long
// strings would put both into the failure message.
void ExpectSameFile(const fs::path& committed, const fs::path& generated)
{
    const std::string a = ReadText(committed);
    const std::string b = ReadText(generated);
    EXPECT_TRUE(a == b) << committed << " does not match the registration tables and the rows; regenerate it "
                        << "with `make docs` and commit it.\n"
                        << FirstDifference(a, b);
}

TEST(BuiltinReference, CommittedFilesMatchTheTablesAndTheRows)
{
    // An assertion, not an expectation: without the program every later check would fail for the
    // same reason and hide it.
    ASSERT_TRUE(fs::exists(TestPath_Builtinref())) << TestPath_Builtinref() << " is not built";
    CScratchFolder out;
    const RunResult run = RunBuiltinref("-o " + ShellQuote(out / "builtins.md") + " --rows " +
                                        ShellQuote(ProjectPath("src/Function/Docs")) + " --pages " +
                                        ShellQuote(out / "builtins") + " --complete");
    ASSERT_EQ(0, run.exitCode) << run.output;
    // Checked besides the exit code, so that a run that succeeds but still prints something fails
    // here too.
    EXPECT_EQ("", run.output);
    ExpectSameFile(ProjectPath("docs/builtins.md"), out / "builtins.md");
    // The pages are compared in both directions. The first loop starts from the generated pages
    // and finds those whose committed copy differs; the second starts from the committed ones and
    // finds those that the program did not write, using the names gathered here.
    std::set<std::string> generated;
    for (const fs::directory_entry& page : fs::directory_iterator(out / "builtins")) {
        generated.insert(page.path().filename().string());
        ExpectSameFile(ProjectPath("docs/builtins/" + page.path().filename().string()), page.path());
    }
    for (const fs::directory_entry& page : fs::directory_iterator(ProjectPath("docs/builtins")))
        EXPECT_EQ(1u, generated.count(page.path().filename().string())) << page.path() << " is no longer generated";
}

// The summary lists every family, a function with its argument count ("any" for a variable
// number), the colour constants with their bytes, and the builtin variables.
TEST(BuiltinReference, ListsFunctionsConstantsAndVariables)
{
    // Without -o the summary comes on standard output, where the checks below read it; the error
    // stream is dropped so that it cannot mix in.
    const RunResult run = RunBuiltinref("2>/dev/null");
    ASSERT_EQ(0, run.exitCode) << run.output;
    // The texts include their line ends, so a row has to match up to its last column. The third
    // column of `x` and `fps` is empty because this run is given no rows. The value of c_red, 255,
    // is 0x0000FF: red sits in the low byte.
    for (const char* expected : {"\n### Game\n", "\n### Math\n", "| `place_meeting` | 3 |\n",
                                 "| `show_debug_message` | 1 |\n", "| `c_red` | 255 (0x0000FF) |\n",
                                 "| `vk_left` | 37 |\n", "| `x` | read and write |  |\n", "| `fps` | read only |  |\n"})
        EXPECT_NE(std::string::npos, run.output.find(expected)) << expected;
    EXPECT_NE(std::string::npos, run.output.find("| any |\n"));
    // A wrong command line exits with 2, apart from the 1 that the tests below expect for faulty
    // rows.
    EXPECT_EQ(2, RunBuiltinref("--bad").exitCode);
    EXPECT_EQ(2, RunBuiltinref("--rows somewhere").exitCode);  // rows without pages
}

// With --complete, a registered builtin without a row fails the run and is named; a row for a
// name the family does not register fails it always.
TEST(BuiltinReference, ABuiltinWithoutItsRowFailsTheCompleteRun)
{
    CScratchFolder rows;
    CScratchFolder out;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program reads it. It describes abs alone, which leaves the other Math builtins
    // without rows.
    std::ofstream(rows / "Math.txt") << "= abs(x: real) -> real\nThe distance of x from 0.\n| a = 1;\n";
    const std::string args = "-o /dev/null --rows " + ShellQuote(rows.Path()) + " --pages " + ShellQuote(out / "pages");
    // The same arguments pass without --complete although round has no row, so the failure that
    // follows comes from that switch alone.
    const RunResult partial = RunBuiltinref(args);
    EXPECT_EQ(0, partial.exitCode) << partial.output;
    const RunResult complete = RunBuiltinref(args + " --complete");
    EXPECT_EQ(1, complete.exitCode);
    EXPECT_NE(std::string::npos, complete.output.find("Math: round has no documentation row")) << complete.output;
    // A function that has its row must not be named, or a run that reported every builtin would
    // pass the check above.
    EXPECT_EQ(std::string::npos, complete.output.find("abs has no")) << complete.output;

    // A family's rows may be split over several files: the name before the "-" still assigns this
    // one to Math. The run below has no --complete, so its failure comes from the stray row and
    // not from the missing ones.
    std::ofstream(rows / "Math-2.txt") << "= draw_text(x: real) -> nothing\nDraws.\n| a = 1;\n";
    const RunResult stray = RunBuiltinref(args);
    EXPECT_EQ(1, stray.exitCode);
    EXPECT_NE(std::string::npos, stray.output.find("Math-2.txt:1: draw_text is no builtin of the Math family"))
        << stray.output;
}

// A variable's row fills the third column of its line in the summary; one naming no builtin
// variable, or a second row of one, fails the run, and with --complete so does a variable without
// a row, named as a builtin without one is.
TEST(BuiltinReference, AVariableRowSaysWhatTheVariableHolds)
{
    CScratchFolder rows;
    CScratchFolder out;
    // A "~" line starts a variable's row. The description goes over two lines, and the line break
    // with its indent has to become one space, since the summary puts the text into a single table
    // cell.
    std::ofstream(rows / "Math.txt") << "~ fps\nFrames drawn in the last second,\n  a whole number.\n";
    const std::string args = "-o " + ShellQuote(out / "builtins.md") + " --rows " + ShellQuote(rows.Path()) +
                             " --pages " + ShellQuote(out / "pages");
    const RunResult described = RunBuiltinref(args);
    EXPECT_EQ(0, described.exitCode) << described.output;
    const std::string summary = ReadText(out / "builtins.md");
    EXPECT_NE(std::string::npos, summary.find("| `fps` | read only | Frames drawn in the last second, a whole number. |\n"));
    // A variable without a row keeps its line with an empty column and does not fail this run.
    EXPECT_NE(std::string::npos, summary.find("| `x` | read and write |  |\n"));
    const RunResult complete = RunBuiltinref(args + " --complete");
    EXPECT_EQ(1, complete.exitCode);
    // These are looked for one by one, so the run has to report all missing variables instead of
    // stopping at the first.
    for (const char* name : {"delta_time", "async_load", "x", "os_type"})
        EXPECT_NE(std::string::npos, complete.output.find(std::string("builtin variable ") + name + " has no row"))
            << name << "\n"
            << complete.output;
    EXPECT_EQ(std::string::npos, complete.output.find("variable fps has no row")) << complete.output;

    // Parts are read in name order: Math-2.txt before Math.txt.
    std::ofstream(rows / "Math-2.txt") << "~ fps\nAgain.\n\n~ no_such_variable\nNothing.\n";
    const RunResult wrong = RunBuiltinref(args);
    EXPECT_EQ(1, wrong.exitCode);
    EXPECT_NE(std::string::npos, wrong.output.find("Math.txt:1: fps has a row already")) << wrong.output;
    EXPECT_NE(std::string::npos, wrong.output.find("Math-2.txt:4: no_such_variable is no builtin variable"))
        << wrong.output;
}

TEST(BuiltinDocRows, AWellFormedRowReadsWhole)
{
    std::vector<BuiltinDocRow> rows;
    std::vector<std::string> errors;
    BuiltinRef_ParseRows("# a comment\n= draw_thing(x: real, [alpha: alpha], [values...: any]) -> nothing\n"
                         "Draws a thing,\n  on two lines.\n| draw_thing(1, 0.5, \"a\");\n| x = 2;\n\n"
                         "= count() -> int\nCounts.\n| n = count();\n",
                         "T.txt", &rows, &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(2u, rows.size());
    const BuiltinDocRow& row = rows[0];
    EXPECT_EQ("draw_thing", row.name);
    EXPECT_EQ("nothing", row.result);
    EXPECT_EQ("Draws a thing, on two lines.", row.text);
    EXPECT_EQ(2u, row.examples.size());
    EXPECT_EQ(2, row.line);
    // The signature drops the kinds, keeps the brackets of optional arguments and moves the dots
    // of a repeated one outside them: "[values...: any]" becomes "[values]...".
    EXPECT_EQ("draw_thing(x, [alpha], [values]...)", BuiltinRef_Signature(row));
    // Only x is required, so the minimum is 1. The repeated last argument takes away the upper
    // limit, which is written as -1. The row of count() has no arguments and gives 0 for both.
    EXPECT_EQ(1, BuiltinRef_MinArgs(row));
    EXPECT_EQ(-1, BuiltinRef_MaxArgs(row));
    EXPECT_EQ(0, BuiltinRef_MinArgs(rows[1]));
    EXPECT_EQ(0, BuiltinRef_MaxArgs(rows[1]));
}

TEST(BuiltinDocRows, AMalformedRowIsNamedByItsPlace)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"= f(x) -> real\nText.\n| f(1);\n", "T.txt:1: f: argument 'x' has no ': kind'"},
        {"= f(x: real)\nText.\n| f(1);\n", "T.txt:1: a row starts with '= name(arguments) -> result'"},
        {"= f(x: real) ->\nText.\n| f(1);\n", "T.txt:1: f: no result kind after '->'"},
        {"= 9f() -> real\nText.\n| x = 1;\n", "T.txt:1: '9f' is not a builtin name"},
        {"= f([a: real], b: real) -> real\nText.\n| x = 1;\n", "T.txt:1: f: only optional arguments may follow"},
        {"= f(a...: real, b: real) -> real\nText.\n| x = 1;\n", "T.txt:1: f: only optional arguments may follow"},
        {"= f() -> real\n| f();\n", "T.txt:1: f has no description"},
        {"= f() -> real\nText.\n", "T.txt:1: f has no example"},
        {"= f() -> real\nText.\n| f();\nMore text.\n", "T.txt:4: f: description after the example"},
        {"Stray text.\n", "T.txt:1: text outside a row"},
        {"~ speed\n", "T.txt:1: speed has no description"},
        {"~ speed\nHow fast.\n| x = speed;\n", "T.txt:3: speed: a variable row takes no example"},
        {"~ 9speed\nHow fast.\n", "T.txt:1: '9speed' is not a variable name"},
    };
    for (const auto& c : cases) {
        std::vector<BuiltinDocRow> rows;
        std::vector<BuiltinVarRow> variables;
        std::vector<std::string> errors;
        // The last argument receives the "~" rows. It is optional, as the other tests of the
        // parser leave it out.
        BuiltinRef_ParseRows(c.text, "T.txt", &rows, &errors, &variables);
        EXPECT_TRUE(rows.empty()) << c.text;
        EXPECT_TRUE(variables.empty()) << c.text;
        // Exactly one error: the remaining lines of a dropped row must not be reported again, for
        // example as text outside a row.
        ASSERT_EQ(1u, errors.size()) << c.text;
        // Compared as a prefix at position 0, so the place has to come first and the wording after
        // the expected part is free.
        EXPECT_EQ(0u, errors[0].find(c.error)) << errors[0];
    }
}

TEST(BuiltinDocRows, RowsArePairedWithTheRegisteredBuiltins)
{
    std::vector<BuiltinDocRow> rows;
    std::vector<std::string> errors;
    BuiltinRef_ParseRows("= one(a: real) -> real\nOne.\n| x = 1;\n\n"
                         "= two(a: real) -> real\nTwo takes two.\n| x = 2;\n\n"
                         "= any(a: real) -> real\nAny checks its own.\n| x = 3;\n\n"
                         "= one(a: real) -> real\nAgain.\n| x = 4;\n\n"
                         "= bad() -> real\nIts example is not code.\n| x = ;\n\n"
                         "= other() -> real\nNot registered.\n| x = 5;\n",
                         "F.txt", &rows, &errors);
    ASSERT_TRUE(errors.empty());
    BuiltinRefFamily family;
    family.name = "Fam";
    // The number is the registered argument count. With -1 the count is variable, so the row of
    // "any" with its one argument is no fault, while "two" with a single argument is one.
    family.builtins = {{"one", 1}, {"two", 2}, {"any", -1}, {"bad", 0}, {"none", 0}};
    std::vector<std::string> faults;
    std::vector<std::string> missing;
    // With false a builtin without a row goes only into missing; with true, as in the last call,
    // it is a fault as well.
    BuiltinRef_Match(&family, rows, false, &faults, &missing);
    ASSERT_EQ(4u, faults.size());
    EXPECT_EQ("F.txt:5: two takes 2 arguments, but its row lists two(a)", faults[0]);
    EXPECT_EQ(0u, faults[1].find("F.txt:13: one has a row already (F.txt:1)")) << faults[1];
    // Only the beginning is compared, because the compiler's own message follows it.
    EXPECT_EQ(0u, faults[2].find("F.txt:17: bad: the example does not compile: ")) << faults[2];
    EXPECT_EQ("F.txt:21: other is no builtin of the Fam family", faults[3]);
    EXPECT_EQ(std::vector<std::string>{"none"}, missing);
    EXPECT_EQ(&rows[0], family.rows[0]);
    EXPECT_EQ(nullptr, family.rows[4]);

    faults.clear();
    missing.clear();
    // The same family is matched again with no rows: all five builtins have to be missing, so
    // pairings left by the first call must not count.
    BuiltinRef_Match(&family, {}, true, &faults, &missing);
    EXPECT_EQ(5u, missing.size());
    ASSERT_EQ(5u, faults.size());
    EXPECT_EQ("Fam: one has no documentation row", faults[0]);
}

}  // namespace
