// Sanitizer builds keep the libraries the OpenGL driver loaded mapped until the process ends: a
// leak inside a driver that was unloaded cannot be named, so it could not be suppressed. Other
// builds do nothing.
#pragma once

// Pins every library mapped now; called once the driver is loaded.
void GLDriver_KeepLibrariesLoaded();
