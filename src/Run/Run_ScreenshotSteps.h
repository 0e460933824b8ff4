// Screenshots at chosen steps of the frame loop, for tests and recorded runs: the environment
// variable CX_SCREENSHOT_STEPS lists "step:file" entries separated by commas (for example
// "120:intro.png,400:menu.png"). Steps count from 1, the first step of the main loop, so step n
// is the one that plays the n-th record of a playback file. After the frame of step n is shown,
// the window's pixels are written to the PNG file in the save folder (as screen_save writes
// them); a step that showed nothing (it ended in a room change) writes nothing and says so on
// the debug console. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunScreenshotStep {
    int64_t step = 0;
    std::string file;
};

// The entries of a list; false with the first bad entry named in *error (and no entries) when an
// entry is not a step of 1 or more, a colon and a file name. An empty list has no entries.
bool Run_ParseScreenshotSteps(const char* text, std::vector<RunScreenshotStep>* steps, std::string* error);

// The frame loop starts: the list is read again from the environment (a bad list: one line on the
// output console and no screenshots) and the step count starts from 0.
void Run_ScreenshotStepsStart();
// A step's frame is over; `shown` tells whether it was drawn and shown. Saves the step's files.
void Run_ScreenshotStepsAfterFrame(bool shown);
