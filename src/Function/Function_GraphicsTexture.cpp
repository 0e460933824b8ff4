// Texture builtins: the texture handles of sprites, backgrounds, fonts and surfaces, where an image
// lies on its page, and the sampling state. Handles are those of the texture table: a slot id or a
// tagged page-entry handle, never an address; a number that names nothing answers the default.
#include "Code/Code_Error.h"
#include "Font/Font_Class.h"
#include "Font/Font_Table.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsMedia.h"
#include "Function/Function_GraphicsSurface.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Object/Instance_Main.h"
#include "Graphics/Graphics_Interface.h"

#include <cmath>

// Answers script questions about textures and passes sampling settings to the renderer. A builtin
// turns its first argument into a sprite, background or font, whose handle is returned by
// Graphic_SetTextureResult or turned into page coordinates by ReturnUvs. Builtins that take a
// texture go through SlotArg instead, which accepts plain slots only. A handle to an image on a
// page therefore has coordinates, but texture_exists answers 0 for it and its size reads as 1.
// When a resource is not found, the lookup reports it and the result stays untouched.
void Graphic_ReturnRealArray(ScriptValue* result, const double* values, int32_t n)
{
    // Releases what result held before, as the elements are stored into it next.
    ScriptValue::Free(result);
    // Runs from the last index down, so the first store already asks for the full length: with n =
    // 4 it sets element 3 and the others fall inside.
    for (int32_t i = n - 1; i >= 0; --i) {
        const ScriptValue value = ScriptValue::Real(values[i]);
        ScriptValue::SetElement(result, &value, i);
    }
}

void Graphic_SetTextureResult(ScriptValue* result, int64_t handle)
{
    // Every negative handle becomes the real -1, so scripts see a single value for "no texture".
    if (handle < 0) {
        Function_SetReal(result, -1);
        return;
    }
    // The number itself is put into the pointer field and points at nothing, so it must not be
    // followed or freed. The step through intptr_t gives it the width of a pointer.
    result->ptr = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
    result->kind = VALUE_PTR;
}

namespace {

// The texture argument as a slot of the texture table; -1 when it names no slot (a page entry or
// nothing).
int32_t SlotArg(const ScriptValue* args)
{
    TextureRef ref;
    const int64_t value = static_cast<int64_t>(Arg_GetPointerInt(&args[0], 1));
    // The order matters: ref is read only after the resolve succeeded. The last test refuses a
    // slot number with no texture behind it.
    return GR_Texture_Resolve(value, &ref) && ref.entry == nullptr && GR_Texture_GetSlot(ref.slot) != nullptr
               ? ref.slot
               : -1;
}

// [left, top, right, bottom] of the image a handle names on its page: [0, 0, 1, 1] for a slot or
// for nothing.
void ReturnUvs(ScriptValue* result, int64_t handle)
{
    // These values remain when the handle names no page entry or its page has no usable size.
    double uvs[4] = {0, 0, 1, 1};
    TextureRef ref;
    if (GR_Texture_Resolve(handle, &ref) && ref.entry != nullptr) {
        const TexturePageEntry entry = GR_Texture_ReadEntry(ref.entry);
        const D3DTexture* page = GR_Texture_GetDeviceTexture(entry.texture);
        // Tested before the divisions below, which need sides above 0.
        if (page != nullptr && page->Width() > 0 && page->Height() > 0) {
            // Placement 0 and 1 are the corner and 6 and 7 the size, in page pixels. On a page
            // 1024 wide, a left of 256 and a width of 64 give 0.25 and 320 / 1024 = 0.3125.
            const float fx = 1.0f / static_cast<float>(page->Width());
            const float fy = 1.0f / static_cast<float>(page->Height());
            uvs[0] = static_cast<float>(entry.placement[0]) * fx;
            uvs[1] = static_cast<float>(entry.placement[1]) * fy;
            uvs[2] = static_cast<float>(entry.placement[0] + entry.placement[6]) * fx;
            uvs[3] = static_cast<float>(entry.placement[1] + entry.placement[7]) * fy;
        }
    }
    Graphic_ReturnRealArray(result, uvs, 4);
}

// The frame args[1] names: rounded, or the instance's image index floored when negative.
int32_t FrameArg(const ScriptValue* args, const CGameInstance* self)
{
    // An explicit frame is rounded but the image index is floored: an argument of 2.9 means frame
    // 3, an image index of 2.9 still frame 2. With no instance a negative frame is returned as it
    // is.
    const int32_t frame = Function_RoundInt32(Graphic_Float(args, 1));
    if (frame >= 0 || self == nullptr)
        return frame;
    return static_cast<int32_t>(std::floor(self->i_imageindex));
}

// The sprite args[0] names; nullptr after "Trying to get texture from non-existing sprite.".
const CSprite* TextureSpriteArg(const ScriptValue* args)
{
    // The report is made here, so callers only have to stop on nullptr.
    const CSprite* sprite = Sprite_Get(Graphic_Int(args, 0));
    if (sprite == nullptr)
        Error_ShowAction("Trying to get texture from non-existing sprite.", false);
    return sprite;
}

const CBackgroundImage* TextureBackgroundArg(const ScriptValue* args)
{
    const CBackgroundImage* background = Background_Get(Graphic_Int(args, 0));
    if (background == nullptr)
        Error_ShowAction("Trying to get texture from non-existing background.", false);
    return background;
}

const CFontCX* FontArg(const ScriptValue* args)
{
    const CFontCX* font = Font_Get(Graphic_Int(args, 0));
    if (font == nullptr)
        Error_ShowAction("trying to get texture from non-existing font", false);
    return font;
}

int64_t FontHandle(const CFontCX& font)
{
    // A font without a page entry gives -1, which becomes the real -1 as a texture and the full 0
    // to 1 range as coordinates.
    return font.GetPageEntry() != nullptr ? GR_Texture_EntryHandle(font.GetPageEntry()) : -1;
}

}  // namespace

FUNCTION_BUILTIN(F_SpriteGetTexture)
{
    const CSprite* sprite = TextureSpriteArg(args);
    if (sprite == nullptr)
        return;
    // The two refused kinds are sorted out before GetTexture is asked for a frame, and both answer
    // -1.
    if (sprite->kind == CSprite::kKindVector) {
        Error_ShowAction("sprite_get_texture: not supported for vector sprites", false);
        Function_SetReal(result, -1);
        return;
    }
    if (sprite->kind == CSprite::kKindSkeleton) {
        Error_ShowAction("sprite_get_texture: not supported for skeleton based sprites", false);
        Function_SetReal(result, -1);
        return;
    }
    Graphic_SetTextureResult(result, sprite->GetTexture(FrameArg(args, self)));
}
FUNCTION_BUILTIN(F_SpriteGetUvs)
{
    const CSprite* sprite = TextureSpriteArg(args);
    if (sprite == nullptr)
        return;
    // Lets only the bitmap kind through, where F_SpriteGetTexture names the kinds it refuses; a
    // new kind would pass there but stop here.
    if (sprite->kind != CSprite::kKindBitmap) {
        Error_ShowAction("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    ReturnUvs(result, sprite->GetTexture(FrameArg(args, self)));
}
FUNCTION_BUILTIN(F_BackgroundGetTexture)
{
    if (const CBackgroundImage* background = TextureBackgroundArg(args))
        Graphic_SetTextureResult(result, background->GetTexture());
}
FUNCTION_BUILTIN(F_BackgroundGetUvs)
{
    if (const CBackgroundImage* background = TextureBackgroundArg(args))
        ReturnUvs(result, background->GetTexture());
}
FUNCTION_BUILTIN(F_FontGetTexture)
{
    if (const CFontCX* font = FontArg(args))
        Graphic_SetTextureResult(result, FontHandle(*font));
}
FUNCTION_BUILTIN(F_FontGetUvs)
{
    if (const CFontCX* font = FontArg(args))
        ReturnUvs(result, FontHandle(*font));
}

FUNCTION_BUILTIN(F_TextureExists)
{
    // Answers 1 for plain slots only, as SlotArg gives -1 for page entries.
    Function_SetReal(result, SlotArg(args) >= 0 ? 1 : 0);
}
FUNCTION_BUILTIN(F_TextureGetWidth)
{
    const int32_t slot = SlotArg(args);
    // The fallback is 1 and not 0, so a script can still divide by the width.
    Function_SetReal(result, slot >= 0 ? GR_Texture_GetWidth(slot) : 1.0f);
}
FUNCTION_BUILTIN(F_TextureGetHeight)
{
    const int32_t slot = SlotArg(args);
    Function_SetReal(result, slot >= 0 ? GR_Texture_GetHeight(slot) : 1.0f);
}
FUNCTION_BUILTIN(F_TexturePreload)
{
    const int32_t slot = SlotArg(args);
    if (slot >= 0)
        GR_Texture_Preload(slot);
}
FUNCTION_BUILTIN(F_TextureSetPriority)
{
    const int32_t slot = SlotArg(args);
    // An unknown texture is skipped without a report, and the priority is then not read either.
    if (slot >= 0)
        GR_Texture_SetPriority(slot, Graphic_Int(args, 1));
}
FUNCTION_BUILTIN(F_TextureSetInterpolation)
{
    GR_SetTextureInterpolation(Graphic_Flag(args, 0));
}
FUNCTION_BUILTIN(F_TextureSetInterpolationExt)
{
    // The first number is passed on without a range check here; the plain form has no such number.
    GR_SetTextureInterpolationExt(Graphic_Int(args, 0), Graphic_Flag(args, 1));
}
FUNCTION_BUILTIN(F_TextureSetRepeat)
{
    GR_SetTextureRepeat(Graphic_Flag(args, 0));
}
FUNCTION_BUILTIN(F_TextureSetRepeatExt)
{
    GR_SetTextureRepeatExt(Graphic_Int(args, 0), Graphic_Flag(args, 1));
}
FUNCTION_BUILTIN(F_TextureSetBlending)
{
    GR_SetTextureBlending(Graphic_Flag(args, 0));
}
