// glslang's log read into one message and written the one way packgame and the runner write it.
#include "Graphics_API/Graphics_ShaderMessage.h"

#include <gtest/gtest.h>

#include <string>

TEST(GraphicsShaderMessage, TheLogsFirstErrorGivesItsPlaceAndTheColumnOfTheNameWhereItIsSure)
{
    const std::string source = "float4 main() : COLOR0\n{\n    float4 c = u_missing * flaot4(1);\n    return c * c;\n}\n";
    const struct {
        const char* what;
        // 0 is the vertex stage and 1 the fragment stage; with an empty file name the message
        // names the stage's text instead.
        int32_t stage;
        std::string log, file, text;
    } cases[] = {
        {"a name once on its line", 1, "ERROR: 0:3: 'u_missing' : unknown variable\nERROR: 1 compilation errors.  No code generated.\n",
         "x.fsh", "x.fsh: line 3, column 16: 'u_missing' : unknown variable"},
        {"the first error of several", 1, "WARNING: 0:1: 'x' : unused\nERROR: 0:3: 'flaot4' : unknown variable\nERROR: 0:4: 'c' : other\n",
         "x.fsh", "x.fsh: line 3, column 28: 'flaot4' : unknown variable"},
        {"a name twice on its line", 1, "ERROR: 0:4: 'c' : unknown variable\n", "x.fsh", "x.fsh: line 4: 'c' : unknown variable"},
        {"what is missing", 1, "ERROR: 0:3: ';' : Expected\n", "x.fsh", "x.fsh: line 3: ';' : Expected"},
        {"a name that is expected", 1, "ERROR: 0:3: 'c' : Expected\n", "x.fsh", "x.fsh: line 3: 'c' : Expected"},
        {"a line past the text", 1, "ERROR: 0:40: 'c' : unknown variable\n", "x.fsh", "x.fsh: line 40: 'c' : unknown variable"},
        {"no file", 0, "ERROR: 0:3: 'u_missing' : unknown variable\n", "",
         "the vertex text: line 3, column 16: 'u_missing' : unknown variable"},
        {"no entry point", 1, "WARNING: Linking fragment stage: Entry point not found\n", "x.fsh",
         "the fragment stage needs a function `main` (x.fsh)"},
        {"a line number past any int", 1, "ERROR: 0:99999999999: 'c' : unknown variable\n", "x.fsh",
         "0:99999999999: 'c' : unknown variable (x.fsh)"},
        {"an error with no place", 1, "ERROR: Linking fragment stage: something\n", "x.fsh",
         "Linking fragment stage: something (x.fsh)"},
        {"no error line", 1, "\nsome message\n", "x.fsh", "some message (x.fsh)"},
        {"an empty log", 1, "", "", "it does not translate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShaderMessage message = ShaderMessage_FromLog(c.stage, c.log, source, c.file);
        // The stage comes from the caller and not from the log, so it must be kept even when the
        // log is empty.
        EXPECT_EQ(message.stage, c.stage);
        EXPECT_EQ(ShaderMessage_Text(message), c.text);
    }
}
