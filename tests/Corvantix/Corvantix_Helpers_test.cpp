// Every program of the engine started again with a helper word is that helper: the runner, veldora,
// packgame and this test binary each answer every word of the table the same.
#include "Corvantix/Corvantix_Helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/Base_MessageBox.h"
#include "Support/Posix/Support_ModalHelperPosix.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Graphics_API/ShaderHostileTexts.h"
#include "Support/Support_HelperProcess.h"
#include "TestPaths.h"

namespace {

// What a helper answers when its program started it: the test's judgement of one program.
using HelperProbe = std::function<void(const char* program, const char* word)>;

// The translator translates a sound pair of texts.
void ProbeTranslator(const char* program, const char* word)
{
    CShaderTranslator translator(std::chrono::seconds(60), {program, "helper", word});
    const ShaderTranslation t =
        translator.Translate(shader_hostile_texts::kPassThrough, shader_hostile_texts::kColour);
    EXPECT_TRUE(t.ok) << t.errors;
    EXPECT_FALSE(t.stages[kShaderFragment].glsl.empty());
}

// When a probe that waits for a helper gives up.
std::chrono::steady_clock::time_point s_probeDeadline;

// The environment without the variables that name a display, put back at the end of the scope.
class CNoDisplay {
public:
    CNoDisplay()
    {
        for (Saved& s : m_saved) {
            if (const char* value = std::getenv(s.name)) {
                s.value = value;
                s.set = true;
            }
            unsetenv(s.name);
        }
    }
    ~CNoDisplay()
    {
        for (const Saved& s : m_saved) {
            if (s.set)
                setenv(s.name, s.value.c_str(), 1);
        }
    }
    CNoDisplay(const CNoDisplay&) = delete;
    CNoDisplay& operator=(const CNoDisplay&) = delete;

private:
    struct Saved {
        const char* name;
        std::string value;
        bool set = false;
    };
    Saved m_saved[2] = {{"DISPLAY", {}, false}, {"WAYLAND_DISPLAY", {}, false}};
};

// The message box, with no display to show it on, answers that it could show none (-2), where a
// program that took the word for a command line of its own would answer nothing.
void ProbeMessageBox(const char* program, const char* word)
{
    const CNoDisplay noDisplay;
    s_probeDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int answer = 0;
    // The box's request: flags 0, title "Title", text "Text", no buttons (numbers 32-bit
    // little-endian, texts their byte count then their bytes).
    const std::string request("\0\0\0\0" "\5\0\0\0" "Title" "\4\0\0\0" "Text" "\0\0\0\0", 25);
    const ModalHelperOutcome outcome =
        Support_RunModalHelper(program, {"helper", word}, request, &answer,
                               [] { return std::chrono::steady_clock::now() < s_probeDeadline; });
    EXPECT_EQ(outcome, MODAL_HELPER_ANSWERED);
    EXPECT_EQ(answer, -2);
}

struct HelperCase {
    const char* word;
    HelperProbe probe;
};

const std::vector<HelperCase>& Probes()
{
    static const std::vector<HelperCase> probes = {
        {kShaderHelperWord, ProbeTranslator},
        {kMessageBoxHelperWord, ProbeMessageBox},
    };
    return probes;
}

TEST(CorvantixHelpers, EveryProgramAnswersEveryHelperWord)
{
    const std::vector<const char*> programs = {TestPath_Runner(), TestPath_Veldora(), TestPath_Packgame(),
                                               Support_OwnProgram()};
    for (const HelperProgram& helper : Corvantix_HelperPrograms()) {
        SCOPED_TRACE(helper.word);
        const auto probe = std::find_if(Probes().begin(), Probes().end(),
                                        [&](const HelperCase& c) { return std::strcmp(c.word, helper.word) == 0; });
        ASSERT_NE(probe, Probes().end()) << "a helper word without a probe in this test";
        for (const char* program : programs) {
            SCOPED_TRACE(program);
            probe->probe(program, helper.word);
        }
    }
}

// A helper takes the default action of SIGTERM whatever its parent left it: started with the
// signal ignored (a shell's trap, kept across exec), the translator of every program still ends
// when asked to, where it would otherwise wait for its socket's end for ever.
TEST(CorvantixHelpers, AHelperStartedWithSigtermIgnoredEndsWhenAsked)
{
    // The shell starts the helper with SIGTERM ignored, sends it SIGTERM until it ends and answers
    // how it ended (128 + the signal).
    const char* script = "trap '' TERM; \"$0\" \"$1\" & child=$!; "
                         "(while kill -TERM $child 2>/dev/null; do sleep 0.1; done) & "
                         "wait $child; echo $? >&3";
    for (const char* program : {TestPath_Runner(), TestPath_Veldora(), TestPath_Packgame()}) {
        SCOPED_TRACE(program);
        s_probeDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int answer = 0;
        const ModalHelperOutcome outcome =
            Support_RunModalHelper("/bin/sh", {"sh", "-c", script, program, kShaderHelperWord}, "", &answer,
                                   [] { return std::chrono::steady_clock::now() < s_probeDeadline; });
        EXPECT_EQ(outcome, MODAL_HELPER_ANSWERED);
        EXPECT_EQ(answer, 128 + SIGTERM);
    }
}

// The table finds a helper by its word in the word after the program's name only.
TEST(CorvantixHelpers, AHelperIsFoundByTheWordAfterTheProgramsName)
{
    for (const HelperProgram& helper : Corvantix_HelperPrograms()) {
        char name[] = "program";
        std::string word = helper.word;
        char other[] = "--other";
        char* called[] = {name, word.data(), nullptr};
        char* later[] = {name, other, word.data(), nullptr};
        EXPECT_EQ(Corvantix_FindHelper(2, called), &helper);
        EXPECT_EQ(Corvantix_FindHelper(3, later), nullptr);
        EXPECT_EQ(Corvantix_FindHelper(1, called), nullptr);
    }
    EXPECT_EQ(Corvantix_FindHelper(0, nullptr), nullptr);
}

}  // namespace
