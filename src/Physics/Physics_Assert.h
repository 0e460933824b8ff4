// The physics library's preconditions, checked before each call a script could break: the library
// ends the program on a failed assertion, so a failed check refuses the operation instead and
// reports a non-fatal error. In debug mode ("-debug" or the options file) the report is the
// checked condition's text followed by the context text ("%ls %s").
#pragma once

// Routes failed checks to the debug-mode report and clears the context text.
void PhysicsAssert_Install();
// Back to the plain report (tests).
void PhysicsAssert_Uninstall();
bool PhysicsAssert_Installed();
// The debug-mode report: nothing when `condition` holds.
void Physics_AssertHandler(bool condition, const wchar_t* expression);
// Copies at most 511 characters of `text` as the context, only while the debug report is on.
void Physics_SetAssertContext(const char* text);
// Answers `condition`; when false, reports `expression` as a failed physics check.
bool Physics_Check(bool condition, const wchar_t* expression);
