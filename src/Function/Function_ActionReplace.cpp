// action_replace_sprite, action_replace_sound and action_replace_background: a resource reloaded
// in place from a file, keeping its own settings (and, for a sprite, its origin). A resource that
// does not exist or a file that is not there is reported and nothing changes. The file is looked
// for where the reload reads it: images in the save folder, then the game's folder; sounds by
// their path as given.
#include "Background/Background_Class.h"
#include "Background/Background_Table.h"
#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Graphics/Graphics_Interface.h"
#include "LoadSave/LoadSave.h"
#include "Sound/Sound_Interface.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Support_Files.h"

namespace {

bool ImageFileExists(const char* file)
{
    return LoadSave_SaveFileExists(file) || LoadSave_BundleFileExists(file);
}

// The file name of argument 1 when the resource exists and `fileExists` finds the file; otherwise
// the report and nullptr.
const char* ReplacementFile(bool exists, const ScriptValue* args, bool (*fileExists)(const char*))
{
    if (!exists) {
        Error_ShowAction("Trying to replace non-existing resource.", false);
        return nullptr;
    }
    const char* file = Function_TextOf(&args[1]);
    if (file == nullptr || !fileExists(file)) {
        Error_ShowAction("File does not exist.", false);
        return nullptr;
    }
    return file;
}

}  // namespace

void F_ActionReplaceSprite(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0, 2}))
        return;
    const int32_t index = ActionGame_RoundArg(args, 0);
    const char* file = ReplacementFile(Sprite_Exists(index), args, ImageFileExists);
    if (file == nullptr)
        return;
    const CSprite* sprite = Sprite_Get(index);
    Sprite_Replace(index, file, ActionGame_RoundArg(args, 2), sprite->precise != 0, sprite->transparent != 0,
                   sprite->smooth != 0, sprite->preload != 0, sprite->xOrigin, sprite->yOrigin);
}

void F_ActionReplaceSound(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0}))
        return;
    const int32_t index = ActionGame_RoundArg(args, 0);
    if (const char* file = ReplacementFile(Sound_Exists(index), args, Support_FileExists))
        Sound_Replace(index, file, Sound_GetKind(index), Sound_GetPreload(index) == 1);
}

void F_ActionReplaceBackground(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0}))
        return;
    const int32_t index = ActionGame_RoundArg(args, 0);
    const char* file = ReplacementFile(Background_Exists(index), args, ImageFileExists);
    if (file == nullptr)
        return;
    const CBackgroundImage* background = Background_Get(index);
    Background_Replace(index, file, background->GetTransparent(), background->GetSmooth(), background->GetPreload());
}
