/*
 * Counts the live dialog scopes, so an inner one ending leaves the outer dialog reported as up.
 */
#include "Support/Support_DialogUp.h"

namespace {

int s_dialogsUp = 0;

}  // namespace

CDialogUpScope::CDialogUpScope()
{
    ++s_dialogsUp;
}

CDialogUpScope::~CDialogUpScope()
{
    --s_dialogsUp;
}

bool Support_IsDialogUp()
{
    return s_dialogsUp > 0;
}
