// One way for every test to leave the engine's modules as it found them: a listener, installed by the
// test binary's entry, that puts each module back to its start state after every test.
#pragma once

// Gives the process a scratch working folder, save area and temporary folder of its own, and adds the
// listener. Call once, after GoogleTest is initialised.
void TestIsolation_Install();
