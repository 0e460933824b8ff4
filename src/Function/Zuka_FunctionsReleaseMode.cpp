// Release mode: "cvl_release_mode" switches the grid and vertex builtins to their quiet forms.
// Both forms check bounds; release mode only leaves out the messages.
#include "Code/Code_Error.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_Vertex.h"
#include "Function/Zuka_FunctionsService.h"

void CVL_SetReleaseMode(bool checked)
{
    SetGridAccessMode(checked);
    Vertex_SelectHandlers(checked);
}

// Without exactly one real argument the error is reported and the mode stays as it was.
FUNCTION_BUILTIN(F_CvlReleaseMode)
{
    Function_SetReal(result, 0);
    if (argc != 1 || args[0].Kind() != VALUE_REAL) {
        Error_Show("Too few arguments to cvl_release_mode()", false);
        return;
    }
    CVL_SetReleaseMode(!(args[0].real > 0.5));
}
