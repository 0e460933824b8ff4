// The extension packages as the game sees them: the passes that run every package's
// initialisation and finalisation functions, and the table the extension socket is given at start.
#pragma once

struct ExtensionDriver;

// Runs each package file's initialisation function (a script, or an extension function of the
// same package) with a temporary instance as self and other. A name that is neither, or a script
// that fails, is a fatal error and the answer is false.
bool Run_ExtensionInitPass();
// The same with the finalisation functions.
bool Run_ExtensionFinalPass();

// The packages' table for the extension socket; nullptr (the stand-in) in a build that cannot
// call native routines.
const ExtensionDriver* Run_ExtensionDriver();
