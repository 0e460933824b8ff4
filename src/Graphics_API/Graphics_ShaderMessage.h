// A shader's error as one message: the stage it lies in, the file of that stage's text, the line
// and column there, and what is wrong. The translator process makes it from glslang's log, which is
// read in this one place, and sends it whole (Graphics_ShaderWire.h); packgame and the runner write
// it the one way ShaderMessage_Text gives, each after its own header.
#pragma once

#include <cstdint>
#include <string>

struct ShaderMessage {
    int32_t stage = 0;   // ShaderStage
    std::string file;    // "" when the stage's file is not known
    int32_t line = 0;    // from 1; 0 when the message names no line
    int32_t column = 0;  // from 1; 0 when the column is not known
    std::string text;
};

// The files of a shader's vertex and fragment texts ("" where not known), by stage.
struct ShaderFiles {
    std::string stage[2];
};

// The stage's name as messages write it ("vertex", "fragment").
const char* ShaderMessage_StageName(int32_t stage);

// The first error of a translation's log for the stage whose text is `source`: glslang's
// "ERROR: 0:3: 'flaot4' : unknown variable" gives line 3 and the text after the place, with the
// column of the quoted name where it stands once on that line; a missing entry point, which glslang
// writes as a warning of the link, says that the stage needs a function `main`. Any other log gives
// its first error line, or its first line.
ShaderMessage ShaderMessage_FromLog(int32_t stage, const std::string& log, const std::string& source,
                                    const std::string& file);

// The message as packgame and the runner write it: "shaders/x.fsh: line 3, column 5: 'flaot4' :
// unknown variable" with a line ("the fragment text: line 3: ..." without a file), "the translator
// crashed (signal 11) (shaders/x.fsh)" without one; the file and the text shown by Support_ShownText.
std::string ShaderMessage_Text(const ShaderMessage& message);
