/*
 * Checks TFont through the font file behind its handle and through the ascent of its metrics. A
 * setter must leave a handle that fits every property set so far, not only the changed one, and a
 * copy must carry the same properties on a handle of its own. The expected file names need the
 * DejaVu faces to be installed.
 */
#include "Base/Base_Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/MemoryManager.h"

namespace {

std::string FileOf(const IZKFont& font)
{
    return std::filesystem::path(FontFace_GetFile(font.GetHandle())).filename().string();
}

std::string NameOf(const IZKFont& font)
{
    // GetName hands over a block the caller must free, so the text is copied out before MEM_FREE.
    char* name = font.GetName();
    std::string text = name ? name : "(null)";
    MEM_FREE(name);
    return text;
}

TEST(TFontTest, SettersRemakeTheHandle)
{
    TFont font("DejaVu Sans", -12);
    ASSERT_NE(font.GetHandle(), nullptr);
    EXPECT_EQ(FileOf(font), "DejaVuSans.ttf");
    const int smallAscent = FontFace_GetMetrics(font.GetHandle()).ascent;

    font.SetHeight(-36);
    EXPECT_EQ(font.GetHeight(), -36);
    // The height goes from 12 to 36, so the ascent should about triple; asking only for double
    // leaves room for rounding.
    EXPECT_GT(FontFace_GetMetrics(font.GetHandle()).ascent, smallAscent * 2);

    font.SetStyle(kFontStyleBold | kFontStyleItalic);
    EXPECT_EQ(font.GetStyle(), kFontStyleBold | kFontStyleItalic);
    EXPECT_EQ(FileOf(font), "DejaVuSans-BoldOblique.ttf");

    font.SetName("DejaVu Serif");
    EXPECT_EQ(NameOf(font), "DejaVu Serif");
    EXPECT_EQ(FileOf(font), "DejaVuSerif-BoldItalic.ttf");

    font.SetName(nullptr);
    EXPECT_EQ(NameOf(font), "(null)");
    EXPECT_EQ(FileOf(font), "DejaVuSans-BoldOblique.ttf");

    font.SetAttribute(0x1234);
    EXPECT_EQ(font.GetAttribute(), 0x1234u);
    EXPECT_NE(font.GetHandle(), nullptr);

    // An unknown face keeps its name but falls back to DejaVu Sans, as a null name does, still in
    // bold oblique.
    font.SetName("No Such Face");
    EXPECT_EQ(NameOf(font), "No Such Face");
    EXPECT_EQ(FileOf(font), "DejaVuSans-BoldOblique.ttf");
}

TEST(TFontTest, CopiesHoldHandlesOfTheirOwn)
{
    // Held by pointer so that it can be destroyed while the copies are still in use.
    auto original = std::make_unique<TFont>("DejaVu Sans Mono", -14, kFontStyleBold);
    original->SetAttribute(7);

    TFont copied(*original);
    TFont assigned;
    assigned = *original;
    TFont viaInterface;
    viaInterface.Assign(original.get());
    for (const TFont* font : {&copied, &assigned, &viaInterface}) {
        EXPECT_NE(font->GetHandle(), nullptr);
        EXPECT_NE(font->GetHandle(), original->GetHandle());
        EXPECT_EQ(font->GetAttribute(), 7u);
        EXPECT_EQ(font->GetHeight(), -14);
        EXPECT_EQ(font->GetStyle(), kFontStyleBold);
        EXPECT_EQ(NameOf(*font), "DejaVu Sans Mono");
        EXPECT_EQ(FileOf(*font), "DejaVuSansMono-Bold.ttf");
    }

    // Each font lives on after the original is gone; self-assignment and null change nothing.
    original.reset();
    assigned = assigned;
    assigned.Assign(nullptr);
    EXPECT_EQ(FontFace_GetMetrics(assigned.GetHandle()).ascent, FontFace_GetMetrics(copied.GetHandle()).ascent);
    EXPECT_EQ(NameOf(assigned), "DejaVu Sans Mono");
}

}  // namespace
