/*
 * Compares argv[1] with a table of helper words and, on an exact match, runs that helper in place
 * of the calling program. Control comes back to the caller only when no word matches.
 */
#include "Corvantix/Corvantix_Helpers.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/Base_MessageBox.h"
#include "Graphics_API/Graphics_ShaderChild.h"

namespace {

// Constant: the runner's early hook reads it before the static constructors run.
constexpr HelperProgram kHelperPrograms[] = {
    {kMessageBoxHelperWord, MessageBox_HelperMain},
    {kShaderHelperWord, ShaderHelper_Main},
};

}  // namespace

std::span<const HelperProgram> Corvantix_HelperPrograms()
{
    return kHelperPrograms;
}

const HelperProgram* Corvantix_FindHelper(int argc, char** argv)
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr)
        return nullptr;
    for (const HelperProgram& helper : kHelperPrograms) {
        if (std::strcmp(argv[1], helper.word) == 0)
            return &helper;
    }
    return nullptr;
}

void Corvantix_RunHelperIfCalled(int argc, char** argv)
{
    const HelperProgram* helper = Corvantix_FindHelper(argc, argv);
    if (helper == nullptr)
        return;
    // An ignored signal stays ignored across exec, so the helper could otherwise inherit that from
    // the program that started it.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    const int code = helper->main(argc, argv);
    // _Exit need not flush stdio, so output still buffered could be lost without this.
    std::fflush(nullptr);
    std::_Exit(code);
}
