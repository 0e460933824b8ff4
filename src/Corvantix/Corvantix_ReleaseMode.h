// Release mode of the script library: "cvl_release_mode" switches the grid and vertex builtins to
// their quiet forms. Bounds are checked in both forms; release mode only drops the messages.
#pragma once

void CVL_SetReleaseMode(bool checked);
