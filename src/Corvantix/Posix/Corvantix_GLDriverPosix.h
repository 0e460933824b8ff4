// Sanitizer builds keep the system's OpenGL driver loaded for the whole process, so that its own
// leaks stay attributable (and suppressed by name). Other builds do nothing.
#pragma once

void Window_KeepGLDriverLoaded();
