// The hand-written test skeletons of tests/fixtures/skeleton, read into the runtime.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Sprite/Skeleton/Skeleton_Atlas.h"
#include "Sprite/Skeleton/Skeleton_Data.h"
#include "Sprite/Skeleton/Skeleton_Scramble.h"
#include "TestPaths.h"

inline std::string SkeletonFixtureText(const std::string& file)
{
    std::ifstream in(std::string(TestPath_Fixtures()) + "/skeleton/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Atlas and data of "<base>.atlas" and "<base>.json"; the data refer to the atlas.
struct SkeletonFixture {
    CSkeletonAtlas atlas;
    CSkeletonData data;
    std::string error;

    explicit SkeletonFixture(const std::string& base)
    {
        const std::string atlasText = SkeletonFixtureText(base + ".atlas");
        const std::string json = SkeletonFixtureText(base + ".json");
        if (atlas.Read(atlasText.data(), atlasText.size(), error))
            data.Read(json.data(), json.size(), &atlas, error);
    }
};

// A skeleton payload as a data file stores it after the kind word: a skipped word, the lengths of
// the scrambled JSON and atlas texts and of the page PNG, the page's size, then the three blocks.
inline std::vector<uint8_t> SkeletonPayload(const std::string& json, const std::string& atlas, const std::string& png,
                                            uint32_t pageWidth = 64, uint32_t pageHeight = 64)
{
    std::vector<uint8_t> out;
    const auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    word(0);
    for (size_t length : {json.size(), atlas.size(), png.size()})
        word(static_cast<uint32_t>(length));
    word(pageWidth);
    word(pageHeight);
    for (const std::string* text : {&json, &atlas}) {
        std::vector<uint8_t> block(text->begin(), text->end());
        Skeleton_Scramble(block.data(), block.size());
        out.insert(out.end(), block.begin(), block.end());
    }
    out.insert(out.end(), png.begin(), png.end());
    while (out.size() % 4 != 0)
        out.push_back(0);
    return out;
}

// The payload of the arm skeleton of tests/fixtures/skeleton.
inline std::vector<uint8_t> SkeletonArmPayload()
{
    return SkeletonPayload(SkeletonFixtureText("arm.json"), SkeletonFixtureText("arm.atlas"),
                           SkeletonFixtureText("arm.png"));
}
