// The size of a dialog form and where its parts go: the prompt's lines decide the height, so a
// prompt of several lines grows the form and moves its fields and buttons down. Platform-free; the
// forms' drawing half measures text with its own font.
#pragma once

#include "Dialog/Dialog_Form.h"

#include <string_view>

struct DialogFormLayout {
    float width = 0;
    float height = 0;
    float promptTop = 0;     // from the form's top edge (below the title bar)
    float promptHeight = 0;  // shown height; the prompt scrolls when it needs more
    float fieldsTop = 0;     // edit field(s) of input, login and choosers
    float buttonsTop = 0;
    int32_t promptLines = 0;  // lines the whole prompt takes
};

// Width in pixels of one line of text.
using DialogMeasureText = float (*)(std::string_view line, void* user);

struct DialogFormMetrics {
    float lineHeight = 16;     // a line of text
    float titleHeight = 24;    // the caption bar
    float rowHeight = 24;      // an edit field or a button
    float padding = 10;        // around and between the parts
    float maxHeight = 100000;  // the window's height: a taller prompt scrolls instead
    float maxWidth = 100000;   // the window's width: the form narrows to it (down to 240 pixels)
};

// Lines of `prompt` laid out `width` pixels wide: every piece between line breaks (CR, LF or CR LF)
// counts its measured width / width + 1 lines.
int32_t DialogForm_CountLines(std::string_view prompt, float width, DialogMeasureText measure, void* user);
DialogFormLayout DialogForm_Layout(DialogKind kind, std::string_view prompt, const DialogFormMetrics& metrics,
                                   DialogMeasureText measure, void* user);
