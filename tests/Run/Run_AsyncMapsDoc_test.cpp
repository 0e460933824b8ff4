// docs/events.md says, event by event, what async_load holds: every key that the run-time puts
// into the map of an asynchronous event is named in that event's section of the page. The maps
// are made here by the engine's own builders, without a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Dialog/Dialog_Request.h"
#include "Function/Function_FileHttp.h"
#include "Function/Function_IAPRecords.h"
#include "Function/Function_IAPStore.h"
#include "Function/Zuka_FunctionsService.h"
#include "Graphics/Graphics_WebImage.h"
#include "LoadSave/LoadSave_Http.h"
#include "Networking/Networking_Manager.h"
#include "Run/Run_State.h"
#include "Steam/Steam_LeaderboardRequest.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "TestPaths.h"

namespace {

std::string EventsPage()
{
    std::ifstream in(std::string(TestPath_Fixtures()) + "/../../docs/events.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The section of the page whose heading names the event ("### Dialog (`async:63`)"), up to the
// next heading; "" when there is none.
std::string Section(const std::string& page, int32_t event)
{
    const std::string tag = "(`async:" + std::to_string(event) + "`)";
    std::istringstream in(page);
    std::string line;
    std::string section;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) {
            if (inside)
                break;
            inside = line.rfind("### ", 0) == 0 && line.find(tag) != std::string::npos;
            continue;
        }
        if (inside)
            section += line + "\n";
    }
    return section;
}

void AddKeys(const CDS_Map& map, std::set<std::string>* keys)
{
    for (const ScriptValue* key = map.FindFirst(); key != nullptr; key = map.FindNext(key))
        keys->insert(key->text != nullptr ? key->text : "");
}

class AsyncMapsDocTest : public ::testing::Test {
protected:
    // The keys of the map of that id, which is then destroyed.
    void Take(int32_t event, int32_t map)
    {
        const CDS_Map* record = Ds_MapGet(map);
        ASSERT_NE(record, nullptr) << "event " << event;
        AddKeys(*record, &m_keys[event]);
        DS_MapDestroy(map);
    }

    // A request on the request list, for the builders that read one.
    static HTTP_REQ_CONTEXT* Request()
    {
        return new HTTP_REQ_CONTEXT("http://127.0.0.1/", 0, nullptr, nullptr, nullptr);
    }

    std::map<int32_t, std::set<std::string>> m_keys;
};

TEST_F(AsyncMapsDocTest, EveryKeyOfAnEventMapIsNamedInItsSectionOfThePage)
{
    int32_t map = -1;
    // Image Loaded: a web sprite's or background's download.
    WebImage_Complete(nullptr, 3, &map);
    Take(kWebImageEvent, map);

    // HTTP: the three completions of the builtins and the progress of a download.
    HTTP_REQ_CONTEXT* request = Request();
    EXPECT_EQ(File_HttpTextResult(request, nullptr, &map), 62);
    Take(62, map);
    File_HttpBufferResult(request, reinterpret_cast<void*>(intptr_t{-1}), &map);
    Take(62, map);
    File_HttpFileResult(request, nullptr, &map);
    Take(62, map);
    EXPECT_EQ(Run_MakeHttpAsyncMap(request, &map), 62);
    Take(62, map);
    LoadSave_HttpUnlink(request);

    // Dialog: text fields and questions, messages, logins.
    for (HttpCompletionFunc done : {InputQuery_OnTextDone, InputQuery_OnMessageDone, InputQuery_OnLoginDone}) {
        request = Request();
        EXPECT_EQ(done(request, nullptr, &map), kDialogAsyncEvent);
        Take(kDialogAsyncEvent, map);
        LoadSave_HttpUnlink(request);
    }

    // In-App Purchase: one answer of each type, through the store's step as the pass runs it.
    IAP_QueueStatusEvent(0);
    IAP_QueueProductDetailsEvent(R"({"productId": "gold", "title": "Gold"})");
    IAP_QueuePurchaseEvent(R"({"productId": "gold", "orderId": "o1", "purchaseState": 0})");
    IAP_QueueConsumeEvent(R"({"productId": "gold", "token": "t", "consumed": "true"})");
    IAP_QueueResultEvent(0);
    for (IapQueuedEvent& queued : IAP_TakeQueuedEvents()) {
        ASSERT_NE(queued.map, nullptr) << queued.message;
        IAP_StoreStep(queued.map.get(), queued.json.get());
        AddKeys(*queued.map, &m_keys[66]);
    }
    IAP_ResetStore();
    IAP_ClearTables();

    // Cloud: a description with its result, and an error.
    const char response[] = "about\0result";
    EXPECT_EQ(Zuka_CloudResultToAsyncMap({1, 0, response, sizeof response - 1}, &map), 67);
    Take(67, map);
    Zuka_CloudResultToAsyncMap({2, -1, "failed", 6}, &map);
    Take(67, map);

    // Networking: a connection and data; the map is the module's own.
    Network_PostConnectEvent(0, 1, true);
    ASSERT_NE(Ds_MapGet(Network_AsyncMapId()), nullptr);
    AddKeys(*Ds_MapGet(Network_AsyncMapId()), &m_keys[68]);
    Network_PostDataEvent(1, -1, 0);
    AddKeys(*Ds_MapGet(Network_AsyncMapId()), &m_keys[68]);
    Networking_Shutdown();

    // Steam: a leaderboard download that came and one that failed.
    for (const bool succeeded : {true, false}) {
        auto* download = new CSteamDownloadRequest();
        download->m_boardName = "hiscores";
        download->Finish(succeeded);
        EXPECT_EQ(download->m_completion(download, nullptr, &map), kSteamAsyncEvent);
        Take(kSteamAsyncEvent, map);
        LoadSave_HttpUnlink(download);
    }

    const std::string page = EventsPage();
    ASSERT_FALSE(page.empty());
    for (const auto& [event, keys] : m_keys) {
        const std::string section = Section(page, event);
        if (section.empty()) {
            ADD_FAILURE() << "docs/events.md has no section for async:" << event;
            continue;
        }
        EXPECT_GE(keys.size(), 2u) << event;
        for (const std::string& key : keys)
            EXPECT_NE(section.find("\"" + key + "\""), std::string::npos)
                << "docs/events.md does not name the key \"" << key << "\" of async:" << event;
    }
}

}  // namespace
