// The hand-written test skeletons of tests/fixtures/skeleton, read into the runtime.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Sprite/Skeleton/Skeleton_Atlas.h"
#include "Sprite/Skeleton/Skeleton_Data.h"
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
