// "OPTN": the game's global settings and its constants.
#include <json-c/json.h>

#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

// Appends each member of "constants" to options.constants as a name and a text, in the order
// json-c keeps them, which is that of game.json. A null object, as when the key is absent, adds
// nothing and is no error.
bool ReadConstants(CPackContext& ctx, json_object* constants, SPackGameOptions& options)
{
    if (constants == nullptr)
        return true;
    if (!json_object_is_type(constants, json_type_object))
        return ctx.Fail("constants", "expected an object of names and values");
    json_object_object_foreach(constants, name, value)
    {
        const std::string key = std::string("constants.") + name;
        // An empty key is legal JSON, so it has to be refused here. The error names the whole
        // object, as there is no name to show.
        if (*name == '\0')
            return ctx.Fail("constants", "empty constant name");
        // A constant is kept as text whatever its JSON type, so the number 10 becomes "10". A
        // string gets past both type tests and is filled in by Pack_JsonText, which can still
        // fail; true, null, arrays and objects are refused.
        std::string text;
        if (json_object_is_type(value, json_type_int) || json_object_is_type(value, json_type_double))
            text = json_object_to_json_string_ext(value, JSON_C_TO_STRING_PLAIN);
        else if (!json_object_is_type(value, json_type_string))
            return ctx.Fail(key, "expected a text or a number");
        else if (!Pack_JsonText(ctx, value, key, text))
            return false;
        options.constants.emplace_back(name, text);
    }
    return true;
}

}  // namespace

// Reads two separate top-level keys, "options" and then "constants". Without "options" the
// settings keep the values the caller passed in, and the constants are still read.
bool Pack_ReadGameOptions(CPackContext& ctx, CPackObject& top, SPackGameOptions& options)
{
    if (top.Has("options")) {
        CPackObject obj(ctx, top.Get("options"), "options");
        // Int reads into 64 bits, so the colour passes through a local that starts at the present
        // value. The upper bound 0xFFFFFF is 16777215, so narrowing it to 32 bits afterwards loses
        // nothing.
        int64_t colour = options.windowColour;
        if (!obj.CheckKeys({"fullscreen", "show_cursor", "window_colour", "alt_enter_fullscreen",
                            "freeze_on_lost_focus", "abort_on_error"}) ||
            !obj.Bool("fullscreen", options.fullscreen) || !obj.Bool("show_cursor", options.showCursor) ||
            !obj.Int("window_colour", colour, 0, 0xFFFFFF) ||
            !obj.Bool("alt_enter_fullscreen", options.altEnterFullscreen) ||
            !obj.Bool("freeze_on_lost_focus", options.freezeOnLostFocus) ||
            !obj.Bool("abort_on_error", options.abortOnError))
            return false;
        options.windowColour = static_cast<uint32_t>(colour);
    }
    return ReadConstants(ctx, top.Get("constants"), options);
}

// Writes the fixed words, then the number of constants, then each constant as a name and a value.
// The audio word comes from ctx, not from options, so ctx.newAudio must be settled before this
// call.
bool Pack_WriteOptions(CPackContext& ctx, const SPackGameOptions& options)
{
    CPackChunk& chunk = ctx.Chunk("OPTN");
    // Words 0..136 in order; the ones without a game.json key carry the runner's defaults.
    const uint32_t words[] = {
        options.fullscreen ? 1u : 0u,          // 0 start in full screen
        0,                                     // 4
        ctx.newAudio ? 1u : 0u,                // 8 new audio engine
        0,                                     // 12
        options.showCursor ? 1u : 0u,          // 16 show the cursor
        100,                                   // 20
        0,                                     // 24
        0,                                     // 28
        options.windowColour,                  // 32 window colour
        0,                                     // 36 set the display mode
        0,                                     // 40 colour depth: unchanged
        0,                                     // 44 resolution: unchanged
        0,                                     // 48 frequency: unchanged
        0,                                     // 52
        0,                                     // 56
        options.altEnterFullscreen ? 1u : 0u,  // 60 Alt+Enter
        1,                                     // 64
        1,                                     // 68
        1,                                     // 72
        1,                                     // 76
        1,                                     // 80
        0,                                     // 84
        options.freezeOnLostFocus ? 1u : 0u,   // 88 freeze when not active
        1,                                     // 92
        0,                                     // 96
        0,                                     // 100
        0,                                     // 104 offset: none
        0,                                     // 108
        0,                                     // 112
        1,                                     // 116
        0,                                     // 120
        0,                                     // 124
        options.abortOnError ? 1u : 0u,        // 128 abort on all errors
        0,                                     // 132 unset variables read as 0
        0,                                     // 136
    };
    // The array's order is the file's layout: entry 8 sits at byte 8 * 4 = 32. The 35 words fill
    // bytes 0 to 139, which puts the constants' count at byte 140; one word more or less would
    // shift it.
    for (uint32_t word : words)
        chunk.U32(word);
    chunk.U32(static_cast<uint32_t>(options.constants.size()));
    // Two constants give a count of 2 followed by four strings, name and value in turn.
    for (const auto& [name, value] : options.constants) {
        chunk.String(name);
        chunk.String(value);
    }
    // A failure recorded in ctx earlier in the run also makes this false, even if the chunk itself
    // was written.
    return !ctx.Failed();
}

}  // namespace packgame
