/*
 * Copies one image into another row by row, because their rows may differ in length.
 */
#include "packgame/Pack_Image.h"

#include <cstring>

namespace packgame {

void SPackImage::Blit(const SPackImage& source, int x, int y)
{
    const size_t rowBytes = static_cast<size_t>(source.width) * 4;
    for (int row = 0; row < source.height; ++row)
        memcpy(Pixel(x, y + row), source.Pixel(0, row), rowBytes);
}

}  // namespace packgame
