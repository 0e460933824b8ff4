// Stand-ins for the builtin library of data and world functions until it exists; each
// definition moves to that library when it is built. The registrars register nothing.
#include "Function/Function_DataInterface.h"

namespace {
bool g_GridAccessChecked = true;
}

void SetGridAccessMode(bool checked)
{
    g_GridAccessChecked = checked;
}

bool GridAccessChecked()
{
    return g_GridAccessChecked;
}
