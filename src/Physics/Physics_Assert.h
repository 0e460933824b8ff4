// The physics library's preconditions, checked before each call a script could break: the library
// ends the program on a failed assertion, so a failed check refuses the operation instead. A
// refusal is a line on the debug console, "physics: <what is wrong>" (a diagnostic of the
// run-time: the output console keeps the game's own lines), and the operation answers its
// default; the game goes on. In debug mode ("-debug" or the options file) a refusal is reported
// as a non-fatal error instead, its text followed by the context text ("%s %s"). No text of the
// library's own reaches the game.
#pragma once

// Makes refusals non-fatal error reports and clears the context text (debug mode).
void PhysicsAssert_Install();
// Back to refusals as console lines (tests).
void PhysicsAssert_Uninstall();
bool PhysicsAssert_Installed();
// Copies at most 511 characters of `text` as the context, only while the debug report is on.
void Physics_SetAssertContext(const char* text);
// Answers `condition`; when false, refuses the operation with `refusal` as above.
bool Physics_Check(bool condition, const char* refusal);
// Physics_Check of a change to bodies, fixtures or joints against the world's lock: the library
// locks the world while it steps, when only its contact callbacks run (a Collision event runs
// after the step, on an unlocked world).
bool Physics_CheckUnlocked(bool locked);
// Refuses the operation with `refusal` as above, whatever refused it (Physics_Check, or the engine
// before the library is asked): the one way a refusal is reported.
void Physics_Refuse(const char* refusal);
