// Image files a game saved, read back with the run-time's decoder.
#pragma once

#include "Graphics_API/Image_Decode.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Pixels as 0xAARRGGBB words, row by row; no words when the file is no readable image.
struct SavedImage {
    std::vector<uint32_t> words;
    int32_t width = 0;
    int32_t height = 0;
};

inline SavedImage ReadSavedImage(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SavedImage image;
    uint32_t* pixels = Image_Decode(bytes.data(), bytes.size(), &image.width, &image.height);
    if (pixels == nullptr)
        return SavedImage{};
    image.words.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height);
    MEM_FREE(pixels);
    return image;
}

// The pixel at (x, y) of the image file as 0xRRGGBB; -1 without a readable image holding it.
inline int64_t SavedImagePixel(const std::string& path, int32_t x, int32_t y)
{
    const SavedImage image = ReadSavedImage(path);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || image.words.empty())
        return -1;
    return image.words[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF;
}
