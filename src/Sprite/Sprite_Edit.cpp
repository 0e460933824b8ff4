// Editing run-time frames: adding a frame, merging another sprite's frames and taking alpha from
// another sprite.
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Sprite/Sprite_Class.h"

// Appends one converted frame; run-time bitmap sprites only, since frames backed by data-file page
// entries have no bitmaps here to extend. Each refusal comes before the frame list is touched, so
// a false return leaves the sprite as it was.
bool CSprite::AddFromBitmap(TBitmap* bitmap, bool transparentOn, bool smoothOn, bool keepAlpha)
{
    if (bitmap == nullptr || kind != kKindBitmap || UsesDataFileEntries())
        return false;
    std::unique_ptr<CBitmap32> frame(keepAlpha ? CBitmap32::CreateFromTBitmapAlpha(bitmap, transparentOn, smoothOn)
                                               : CBitmap32::CreateFromTBitmap(bitmap, transparentOn, smoothOn));
    if (frame == nullptr || !frame->IsValid() || frame->GetWidth() <= 0 || frame->GetHeight() <= 0)
        return false;
    // The first frame fixes the sprite's size, so it alone is held to kLargestFrame. Later frames
    // are resized to fit: a 64 x 48 bitmap added to a 32 x 32 sprite becomes 32 x 32.
    if (frameBitmaps.empty()) {
        if (frame->GetWidth() > kLargestFrame || frame->GetHeight() > kLargestFrame)
            return false;
        width = frame->GetWidth();
        height = frame->GetHeight();
    } else {
        frame->Resize(width, height);
    }
    frameBitmaps.push_back(std::move(frame));
    RebuildFromFrames();
    return true;
}

// Appends the source's frames after this sprite's own, in order; merging a 3-frame sprite with
// itself gives 6.
void CSprite::Merge(const CSprite& source)
{
    if (frameBitmaps.empty()) {
        Error_ShowAction("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (source.frameBitmaps.empty()) {
        Error_ShowAction("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    // Copied first: the source may be this sprite.
    std::vector<std::unique_ptr<CBitmap32>> added;
    for (const auto& bitmap : source.frameBitmaps) {
        added.emplace_back(CBitmap32::CreateCopy(bitmap.get()));
        // All frames of a sprite share its width and height, so the copies are resized and the
        // source's bitmaps stay unchanged.
        added.back()->Resize(width, height);
    }
    for (auto& bitmap : added)
        frameBitmaps.push_back(std::move(bitmap));
    RebuildFromFrames();
}

// Takes alpha frame by frame; a source without frames is ignored with no message.
void CSprite::SetAlphaFromSprite(const CSprite& source)
{
    if (source.frameCount <= 0)
        return;
    if (UsesDataFileEntries() || frameBitmaps.empty()) {
        Error_ShowAction("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated",
                         false);
        return;
    }
    if (source.UsesDataFileEntries() || source.frameBitmaps.empty()) {
        Error_ShowAction("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    // A shorter source repeats: 5 frames against 2 use source frames 0, 1, 0, 1, 0.
    for (size_t i = 0; i < frameBitmaps.size(); ++i)
        frameBitmaps[i]->SetAlphaFrom(source.frameBitmaps[i % source.frameBitmaps.size()].get());
    // The changed pixels need new textures, and the page entries must then be remade because they
    // hold the slot numbers.
    InitTexture();
    InitLocalTPE();
}
