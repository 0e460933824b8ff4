// Font builtins of the "Resource..": queries, fonts made from font files and sprites, deletion.
#include "Code/Code_Error.h"
#include "Font/Font_Class.h"
#include "Font/Font_Table.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// The font to replace (args[0]), or false after "Trying to replace non-existing font.".
bool FontToReplace(const ScriptValue* args)
{
    // The three replace builtins call this before looking at their other arguments, so when the
    // font and the sprite index are both bad, only the font message is shown.
    if (Font_Exists(Resource_Int(args, 0)))
        return true;
    // The callers then return without writing result, whereas a replacement that was tried and
    // failed stores 0.
    Error_ShowAction("Trying to replace non-existing font.", false);
    return false;
}

}  // namespace

FUNCTION_BUILTIN(F_FontExists)
{
    Function_SetReal(result, Font_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_FontName)
{
    Resource_SetName(result, Font_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_FontGetFontname)
{
    const CFontCX* font = Font_Get(Resource_Int(args, 0));
    // Either the font or its face name can be missing. Both cases leave a null face, which becomes
    // an empty text below, so a script cannot tell them apart.
    const char* face = font != nullptr ? font->GetFontName() : nullptr;
    Function_SetText(result, face != nullptr ? face : "");
}
FUNCTION_BUILTIN(F_FontGetSize)
{
    // The lambda takes a reference, so Resource_SetField must deal with a null font before calling
    // it. The getters below rely on the same rule.
    Resource_SetField(result, Font_Get(Resource_Int(args, 0)), [](const CFontCX& f) { return f.GetSize(); });
}
FUNCTION_BUILTIN(F_FontGetBold)
{
    Resource_SetField(result, Font_Get(Resource_Int(args, 0)), [](const CFontCX& f) { return f.GetBold() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_FontGetItalic)
{
    Resource_SetField(result, Font_Get(Resource_Int(args, 0)), [](const CFontCX& f) { return f.GetItalic() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_FontGetFirst)
{
    Resource_SetField(result, Font_Get(Resource_Int(args, 0)), [](const CFontCX& f) { return f.GetFirst(); });
}
FUNCTION_BUILTIN(F_FontGetLast)
{
    Resource_SetField(result, Font_Get(Resource_Int(args, 0)), [](const CFontCX& f) { return f.GetLast(); });
}

// font_add(name, size, bold, italic, first, last).
FUNCTION_BUILTIN(F_FontAdd)
{
    Function_SetReal(result, Font_Add(Resource_Text(args, 0), Resource_Int(args, 1), Resource_Flag(args, 2),
                                      Resource_Flag(args, 3), Resource_Int(args, 4), Resource_Int(args, 5)));
}
FUNCTION_BUILTIN(F_FontReplace)
{
    if (!FontToReplace(args))
        return;
    // args[0] names the font to replace, so every font_add argument sits one place later: the size
    // moves from args[1] to args[2], and last from args[5] to args[6].
    const bool done = Font_Replace(Resource_Int(args, 0), Resource_Text(args, 1), Resource_Int(args, 2),
                                   Resource_Flag(args, 3), Resource_Flag(args, 4), Resource_Int(args, 5),
                                   Resource_Int(args, 6));
    Function_SetReal(result, done ? 1 : 0);
}
FUNCTION_BUILTIN(F_FontAddSprite)
{
    // args[0] is the sprite here, not a font. A missing one ends the call before a font is made
    // and leaves result as it was.
    if (!Sprite_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to create font from non-existing sprite.", false);
        return;
    }
    Function_SetReal(result, Font_AddSprite(Resource_Int(args, 0), Resource_Int(args, 1), Resource_Flag(args, 2),
                                            Resource_Int(args, 3)));
}
FUNCTION_BUILTIN(F_FontAddSpriteExt)
{
    if (!Sprite_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to create font from non-existing sprite.", false);
        return;
    }
    // Only args[1] is read differently from F_FontAddSprite: it is a text here and a number there.
    Function_SetReal(result, Font_AddSpriteExt(Resource_Int(args, 0), Resource_Text(args, 1), Resource_Flag(args, 2),
                                               Resource_Int(args, 3)));
}
FUNCTION_BUILTIN(F_FontReplaceSprite)
{
    if (!FontToReplace(args))
        return;
    if (!Sprite_Exists(Resource_Int(args, 1))) {
        Error_ShowAction("Trying to replace font from non-existing sprite.", false);
        return;
    }
    // With the sprite in args[1], the values F_FontAddSprite takes from args[1] to args[3] come
    // from args[2] to args[4].
    const bool done = Font_ReplaceSprite(Resource_Int(args, 0), Resource_Int(args, 1), Resource_Int(args, 2),
                                         Resource_Flag(args, 3), Resource_Int(args, 4));
    Function_SetReal(result, done ? 1 : 0);
}
FUNCTION_BUILTIN(F_FontReplaceSpriteExt)
{
    if (!FontToReplace(args))
        return;
    if (!Sprite_Exists(Resource_Int(args, 1))) {
        Error_ShowAction("Trying to replace font from non-existing sprite.", false);
        return;
    }
    const bool done = Font_ReplaceSpriteExt(Resource_Int(args, 0), Resource_Int(args, 1), Resource_Text(args, 2),
                                            Resource_Flag(args, 3), Resource_Int(args, 4));
    Function_SetReal(result, done ? 1 : 0);
}
FUNCTION_BUILTIN(F_FontDelete)
{
    // Font_Delete itself reports whether it succeeded, so no Font_Exists test comes first. Result
    // is written only on success.
    if (!Font_Delete(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to delete non-existing font.", false);
        return;
    }
    Function_SetReal(result, 1);
}
