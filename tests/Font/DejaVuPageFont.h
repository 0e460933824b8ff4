// A real font for drawing tests: DejaVu Sans rendered by packgame's rasteriser onto a texture page
// and loaded through a "FONT" chunk as data-file font 0 ("fnt_dejavu"). Needs an open device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Font/FontChunk.h"
#include "Graphics/Graphics_Texture.h"
#include "packgame/Pack_FontRaster.h"

class CDejaVuPageFont {
public:
    static constexpr const char* kPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    CDejaVuPageFont() = default;
    CDejaVuPageFont(const CDejaVuPageFont&) = delete;
    CDejaVuPageFont& operator=(const CDejaVuPageFont&) = delete;
    ~CDejaVuPageFont() { FreeTexture(); }

    // Clears the font table and loads the font at `points` as font 0; `noAdvance` zeroes every
    // glyph's shift. A failure is added to the test and answers false.
    bool Make(int points, bool noAdvance = false)
    {
        Font_Init();
        FreeTexture();
        m_desc = FontEntryDesc{};
        std::ifstream in(kPath, std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        packgame::SPackFontRequest request;
        request.data = file.data();
        request.size = file.size();
        request.points = points;
        request.first = 32;
        request.last = 127;
        packgame::SPackFontRaster raster;
        std::string error;
        if (!packgame::Pack_RasterFont(request, raster, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        const packgame::SPackImage& sheet = raster.sheet;
        std::vector<uint32_t> pixels(static_cast<size_t>(sheet.width) * sheet.height);
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                const uint8_t* p = sheet.Pixel(x, y);
                pixels[static_cast<size_t>(y) * sheet.width + x] =
                    static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
            }
        }
        m_slot = GR_Texture_CreateFromPixels(sheet.width, sheet.height, pixels.data(), pixels.size() * 4);
        if (m_slot < 0) {
            ADD_FAILURE() << "no texture for the glyph sheet";
            return false;
        }
        const auto w = static_cast<int16_t>(sheet.width);
        const auto h = static_cast<int16_t>(sheet.height);
        m_desc.name = "fnt_dejavu";
        m_desc.page = TexturePageEntry{{0, 0, w, h, 0, 0, w, h, w, h}, static_cast<int16_t>(m_slot)};
        for (const packgame::SPackGlyph& g : raster.glyphs)
            m_desc.glyphs.push_back(Glyph(g.character, static_cast<int16_t>(g.x), static_cast<int16_t>(g.y),
                                          static_cast<int16_t>(g.width), static_cast<int16_t>(g.height),
                                          static_cast<int16_t>(noAdvance ? 0 : g.shift),
                                          static_cast<int16_t>(g.offset)));
        m_chunk = std::make_unique<CFontChunk>(std::vector<const FontEntryDesc*>{&m_desc});
        return m_chunk->Load();
    }

    // Frees the glyph sheet's texture; the font table itself is cleared with Font_Init.
    void FreeTexture()
    {
        if (m_slot >= 0)
            GR_Texture_Free(m_slot);
        m_slot = -1;
    }

private:
    int32_t m_slot = -1;
    FontEntryDesc m_desc;
    std::unique_ptr<CFontChunk> m_chunk;
};
