// Completion of sprite and background web loads: the asynchronous event's map, decoding by the
// bytes' signature, and answers without data or with undecodable data.
#include "Sprite/Sprite_Web.h"

#include "Background/Background_Table.h"
#include "Background/Background_Web.h"
#include "Graphics/TextureTestSupport.h"
#include "Graphics_API/Image_Pixels.h"
#include "LoadSave/LoadSave_Http.h"
#include "Platform/MemoryManager.h"
#include "Sprite/Sprite_Table.h"
#include "Support/DSTestValue.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"

#include <cstring>
#include <string>

namespace {

// A finished request as the asynchronous pass sees it: its bytes with the terminating zero.
struct FinishedRequest {
    explicit FinishedRequest(const Bytes& body, int32_t status = 200)
        : request("http://host/img.png", 0, nullptr, nullptr, nullptr)
    {
        request.m_httpStatus = status;
        if (body.empty())
            return;
        request.m_buffer = static_cast<uint8_t*>(MEM_ALLOC(body.size() + 1));
        std::memcpy(request.m_buffer, body.data(), body.size());
        request.m_buffer[body.size()] = 0;
        request.m_bufferSize = body.size() + 1;
        request.m_received = static_cast<int64_t>(body.size() + 1);
    }
    HTTP_REQ_CONTEXT request;
};

// The real or text stored under a key of a map, as "r:.." or "s:..".
std::string MapValue(int32_t id, const char* key)
{
    const CDS_Map* map = Ds_MapTable().Get(id);
    CTestValue k(key);
    const CDS_MapEntry* entry = map != nullptr ? map->Find(k.Get()) : nullptr;
    return entry != nullptr ? DescribeValue(&entry->value) : "absent";
}

class WebLoad : public TextureDrawTest {
protected:
    void TearDown() override
    {
        Sprite_FreeTable();
        Background_Init();
        TextureDrawTest::TearDown();
    }
};

}  // namespace

TEST_F(WebLoad, SpritesAreFilledFromTheBytesThatArrive)
{
    const int32_t index = Sprite_AddEmpty();
    SpriteWebRequest record{index, 2, 1, 1, 2, Sprite_Get(index)->generation.Value()};  // transparent
    int32_t map = -1;
    {
        FinishedRequest done(SolidPng(8, 4));
        EXPECT_EQ(Sprite_HttpCallback(&done.request, &record, &map), 60);
    }
    EXPECT_EQ(Sprite_Get(index)->frameCount, 2);
    EXPECT_EQ(Sprite_Get(index)->width, 4);
    EXPECT_EQ(MapValue(map, "filename"), "s:http://host/img.png");
    EXPECT_EQ(MapValue(map, "id"), "r:" + std::to_string(index));
    EXPECT_EQ(MapValue(map, "http_status"), "r:200");
    EXPECT_EQ(MapValue(map, "status"), "r:0");
    DS_MapDestroy(map);

    // Nothing arrived: status -1, the sprite is left as it was.
    {
        FinishedRequest nothing(Bytes{}, 404);
        EXPECT_EQ(Sprite_HttpCallback(&nothing.request, &record, &map), 60);
    }
    EXPECT_EQ(MapValue(map, "status"), "r:-1");
    EXPECT_EQ(MapValue(map, "http_status"), "r:404");
    DS_MapDestroy(map);
    EXPECT_EQ(Sprite_Get(index)->frameCount, 2);

    // Bytes of no image kind: the map still comes, with a console line.
    testing::internal::CaptureStdout();
    {
        FinishedRequest junk(Bytes{'h', 'e', 'l', 'l', 'o'});
        EXPECT_EQ(Sprite_HttpCallback(&junk.request, &record, &map), 60);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Failed to decode data in Sprite_Add http://host/img.png\n"), std::string::npos);
    EXPECT_EQ(MapValue(map, "status"), "r:0");
    DS_MapDestroy(map);

    // A sprite deleted before the answer is not brought back.
    Sprite_Delete(index);
    {
        FinishedRequest late(SolidPng(8, 4));
        EXPECT_EQ(Sprite_HttpCallback(&late.request, &record, &map), 60);
    }
    DS_MapDestroy(map);
    EXPECT_FALSE(Sprite_Exists(index));
}

TEST_F(WebLoad, BackgroundsAreFilledFromTheBytesThatArrive)
{
    const int32_t index = Background_AddEmpty();
    BackgroundWebRequest record{index, 4, Background_Get(index)->generation.Value()};  // preload
    int32_t map = -1;
    {
        FinishedRequest done(SolidPng(6, 5));
        EXPECT_EQ(Background_AsyncLoaded(&done.request, &record, &map), 60);
    }
    DS_MapDestroy(map);
    EXPECT_EQ(Background_Get(index)->GetWidth(), 6);
    EXPECT_TRUE(GR_Texture_Exists(Background_Get(index)->GetTextureSlot()));
}

// Downloaded bytes whose header declares frames too large are refused from the header: the map
// comes as for any answer, the console says why, and none of the pixels is decoded.
TEST_F(WebLoad, ImagesDeclaringFramesTooLargeAreRefusedBeforeDecoding)
{
    for (const DeclaredImage& image : ImagesDeclaring(8192, 8192)) {
        SCOPED_TRACE(image.format);
        ASSERT_FALSE(image.bytes.empty());
        const int32_t index = Sprite_AddEmpty();
        SpriteWebRequest record{index, 1, 0, 0, 0, Sprite_Get(index)->generation.Value()};
        const int64_t decoded = Image_DecodedPixels();
        int32_t map = -1;
        testing::internal::CaptureStdout();
        {
            FinishedRequest done(image.bytes);
            EXPECT_EQ(Sprite_HttpCallback(&done.request, &record, &map), 60);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Image_DecodedPixels(), decoded) << "no pixel is decoded";
        EXPECT_NE(out.find("frames of 8192 x 8192 pixels cannot be made (1 to 4096)"), std::string::npos) << out;
        EXPECT_NE(out.find("Failed to decode data in Sprite_Add http://host/img.png\n"), std::string::npos) << out;
        EXPECT_EQ(MapValue(map, "status"), "r:0");
        EXPECT_EQ(Sprite_Get(index)->frameCount, 0);
        DS_MapDestroy(map);
    }
}

// A load whose sprite or background got other content before the answer came (the slot deleted and
// made again, another resource assigned to it) leaves the new content alone; a load for the
// content as it is fills it.
TEST_F(WebLoad, AnswersForContentReplacedMeanwhileAreDropped)
{
    const auto complete = [](auto callback, void* record) {
        int32_t map = -1;
        FinishedRequest done(SolidPng(8, 4));
        EXPECT_EQ(callback(&done.request, record, &map), 60);
        DS_MapDestroy(map);
    };
    const int32_t other = Sprite_AddEmpty();
    const int32_t index = Sprite_AddEmpty();
    SpriteWebRequest remade{index, 2, 0, 0, 0, Sprite_Get(index)->generation.Value()};
    Sprite_Delete(index);
    Sprite_GetOrCreate(index);
    SpriteWebRequest assigned{index, 2, 0, 0, 0, Sprite_Get(index)->generation.Value()};
    Sprite_Assign(index, other);
    for (SpriteWebRequest* stale : {&remade, &assigned}) {
        complete(Sprite_HttpCallback, stale);
        EXPECT_EQ(Sprite_Get(index)->frameCount, 0);
    }
    SpriteWebRequest current{index, 2, 0, 0, 0, Sprite_Get(index)->generation.Value()};
    complete(Sprite_HttpCallback, &current);
    EXPECT_EQ(Sprite_Get(index)->frameCount, 2);

    const int32_t background = Background_AddEmpty();
    const int32_t source = Background_AddEmpty();
    BackgroundWebRequest before{background, 0, Background_Get(background)->generation.Value()};
    Background_Delete(background);
    ASSERT_TRUE(Background_Assign(background, source));
    complete(Background_AsyncLoaded, &before);
    EXPECT_EQ(Background_Get(background)->GetBitmap(), nullptr);
    BackgroundWebRequest now{background, 0, Background_Get(background)->generation.Value()};
    complete(Background_AsyncLoaded, &now);
    EXPECT_EQ(Background_Get(background)->GetWidth(), 8);
}
