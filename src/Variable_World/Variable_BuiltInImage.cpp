// The builtin variables of an instance's sprite, image, mask, path and timeline state.
#include <cmath>

#include "Graphics/Graphics_Interface.h"
#include "Variable_World/Variable_BuiltInRows.h"

namespace {

using I = CGameInstance;

// An image index that is not finite would give no frame at all: it becomes 0.
float FiniteImage(const ScriptValue* value)
{
    // The test is made on the float, after the conversion, so a number that became infinite by
    // being converted is caught as well as one that was infinite from the start.
    const float image = BuiltIn_Float(value);
    return std::isfinite(image) ? image : 0.0f;
}

// Like the other setters here, returns false without an instance and touches nothing.
bool SetSpriteIndex(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    // Reading takes the field directly, but writing goes through the instance's own method.
    // Storing into i_spriteindex here would bypass whatever else that method does.
    self->SetSpriteIndex(BuiltIn_RoundFloat(value));
    return true;
}

bool SetImageIndex(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->i_imageindex = FiniteImage(value);
    return true;
}

// Reads -1 while the image is animating, which is any speed other than 0, including a negative
// one. With speed 0 it reads the image index, so a still image at index 3 gives 3.
bool GetImageSingle(I* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    return BuiltIn_Result(out, self->i_imagespeed != 0 ? -1.0 : static_cast<double>(self->i_imageindex));
}

bool SetImageSingle(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    // A negative value starts the animation at speed 1 and leaves the image index where it was.
    // Any other value shows that image and stops: writing 3 sets index 3 and speed 0, and reads
    // back as 3. A value that is not a number fails the comparison, takes the second branch and
    // shows image 0.
    if (BuiltIn_Real(value) < 0) {
        self->i_imagespeed = 1;
    } else {
        self->i_imageindex = FiniteImage(value);
        self->i_imagespeed = 0;
    }
    return true;
}

bool GetImageNumber(I* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    return BuiltIn_Result(out, self->GetImageNumber());
}

// Sprite sizes and origins scaled by the instance; 0 without a sprite.
template <int32_t CSprite::*Measure, float I::*Scale> bool GetSpriteMeasure(I* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    // The sprite is looked up at every read, so the result follows a change of sprite or scale at
    // once.
    const CSprite* sprite = Sprite_Get(self->i_spriteindex);
    if (sprite == nullptr)
        return BuiltIn_Result(out, 0.0);
    // The product is made in float and then widened. A width of 32 at scale 1.5 gives 48, and at
    // scale -1 it gives -32, so a mirrored instance reports a negative size.
    return BuiltIn_Result(out, static_cast<double>(static_cast<float>(sprite->*Measure) * (self->*Scale)));
}

bool GetImageBlend(I* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    // Read as unsigned so that a blend with its top bit set does not come out negative: a stored
    // -1 reads as 4294967295.
    return BuiltIn_Result(out, static_cast<uint32_t>(self->i_imageblend));
}

bool SetMaskIndex(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    // Written through the instance's method, as the sprite index is, while the row reads
    // i_maskindex directly.
    self->SetMaskIndex(BuiltIn_RoundFloat(value));
    return true;
}

// Path positions: a value that is not a number stays at the start of the path.
float PathFraction(const ScriptValue* value)
{
    // Only a value that is not a number is replaced. Infinite values and positions outside 0 to 1
    // are passed on to the instance's setters unchanged.
    const float position = BuiltIn_Float(value);
    return std::isnan(position) ? 0.0f : position;
}

bool SetPathPosition(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->SetPathPosition(PathFraction(value));
    return true;
}

bool SetPathPositionPrevious(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    // Uses the same conversion as path_position, so both positions treat a value that is not a
    // number alike.
    self->SetPathPositionPrevious(PathFraction(value));
    return true;
}

template <uint8_t I::*Flag> bool SetFlagByRounding(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    // Stores 1 or 0, never the assigned number. The timeline rows for running and loop share this
    // setter.
    self->*Flag = BuiltIn_ByRounding(value) ? 1 : 0;
    return true;
}

// Most float fields are built with BuiltIn_FloatFieldRow, which takes the field, the name and the
// setter; the other rows name their getter themselves. The field given for reading has to match
// the one the setter changes. path_index has no setter, and neither do the image count and the
// sprite measures, which are worked out at each read.
const BuiltinRow kImageRows[] = {
    {"sprite_index", BuiltIn_GetField<int32_t, &I::i_spriteindex>, SetSpriteIndex},
    BuiltIn_FloatFieldRow<&I::i_imageindex>("image_index", SetImageIndex),
    {"image_single", GetImageSingle, SetImageSingle},
    {"image_number", GetImageNumber, nullptr},
    {"sprite_width", GetSpriteMeasure<&CSprite::width, &I::i_imagescalex>, nullptr},
    {"sprite_height", GetSpriteMeasure<&CSprite::height, &I::i_imagescaley>, nullptr},
    {"sprite_xoffset", GetSpriteMeasure<&CSprite::xOrigin, &I::i_imagescalex>, nullptr},
    {"sprite_yoffset", GetSpriteMeasure<&CSprite::yOrigin, &I::i_imagescaley>, nullptr},
    BuiltIn_FloatFieldRow<&I::i_imagescalex>("image_xscale", BuiltIn_CallFloatSetter<&I::SetXScale>),
    BuiltIn_FloatFieldRow<&I::i_imagescaley>("image_yscale", BuiltIn_CallFloatSetter<&I::SetYScale>),
    BuiltIn_FloatFieldRow<&I::i_imageangle>("image_angle", BuiltIn_CallFloatSetter<&I::SetAngle>),
    BuiltIn_FloatFieldRow<&I::i_imagealpha>("image_alpha", BuiltIn_SetFloatField<&I::i_imagealpha>),
    {"image_blend", GetImageBlend, BuiltIn_SetRoundedField<&I::i_imageblend>},
    BuiltIn_FloatFieldRow<&I::i_imagespeed>("image_speed", BuiltIn_SetFloatField<&I::i_imagespeed>),
    {"mask_index", BuiltIn_GetField<int32_t, &I::i_maskindex>, SetMaskIndex},
    {"path_index", BuiltIn_GetField<int32_t, &I::i_pathindex>, nullptr},
    BuiltIn_FloatFieldRow<&I::i_pathposition>("path_position", SetPathPosition),
    BuiltIn_FloatFieldRow<&I::i_pathpositionprevious>("path_positionprevious", SetPathPositionPrevious),
    BuiltIn_FloatFieldRow<&I::i_pathspeed>("path_speed", BuiltIn_SetFloatField<&I::i_pathspeed>),
    BuiltIn_FloatFieldRow<&I::i_pathscale>("path_scale", BuiltIn_SetFloatField<&I::i_pathscale>),
    BuiltIn_FloatFieldRow<&I::i_pathorientation>("path_orientation", BuiltIn_SetFloatField<&I::i_pathorientation>),
    {"path_endaction", BuiltIn_GetField<int32_t, &I::i_pathend>, BuiltIn_SetRoundedField<&I::i_pathend>},
    {"timeline_index", BuiltIn_GetField<int32_t, &I::i_timelineindex>, BuiltIn_SetRoundedField<&I::i_timelineindex>},
    BuiltIn_FloatFieldRow<&I::i_timelineposition>("timeline_position", BuiltIn_SetFloatField<&I::i_timelineposition>),
    BuiltIn_FloatFieldRow<&I::i_timelinespeed>("timeline_speed", BuiltIn_SetFloatField<&I::i_timelinespeed>),
    {"timeline_running", BuiltIn_GetField<uint8_t, &I::i_timelinerunning>, SetFlagByRounding<&I::i_timelinerunning>},
    {"timeline_loop", BuiltIn_GetField<uint8_t, &I::i_timelineloop>, SetFlagByRounding<&I::i_timelineloop>},
};

}  // namespace

// Returns the rows of the private table, which has static storage and so stays valid after the
// call.
BuiltinRowSpan VariableRows_InstanceImage()
{
    return BuiltinRows(kImageRows);
}
