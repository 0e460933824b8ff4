// The achievement request list, its state machine and its cache file. The list, the state, the
// current request and the wait counter are shared with a platform's service, which may append or
// report results from another thread: they are guarded by one lock ("comsachievementcache"). The
// platform's send calls run outside the lock, so a service may report its result from within them.
#include <bit>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Function/Zuka_Achievement.h"
#include "Function/Zuka_AchievementCache.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

using RequestList = std::list<AchievementRequest>;

struct AchievementQueue {
    std::mutex lock;  // "comsachievementcache"
    RequestList requests;
    // The request sent last; end() when there is none. Cleared whenever that request is freed.
    RequestList::iterator current = requests.end();
    int32_t state = ACHIEVEMENT_IDLE;
    int32_t wait = 0;
    bool available = false;
};

AchievementQueue& Queue()
{
    static AchievementQueue queue;
    return queue;
}

// Runs `work` on the queue under its lock and answers what it answers.
template <class Work> auto WithQueue(Work work)
{
    AchievementQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.lock);
    return work(queue);
}

std::string CacheFileName(const char* userName)
{
    return std::string(userName) + "achievementcache.dat";
}

// The caller holds the lock.
bool SaveLocked(AchievementQueue& queue)
{
    const char* userName = g_AchievementPlatform->userName();
    if (userName == nullptr)
        return false;
    const std::vector<uint8_t> bytes = ZukaCache_Encode(queue.requests);
    return LoadSave_WriteSaveFile(CacheFileName(userName).c_str(), bytes.data(), bytes.size());
}

// False when the list is full: the request is dropped.
bool AppendLocked(AchievementQueue& queue, AchievementRequest request)
{
    if (queue.requests.size() >= static_cast<size_t>(kAchievementQueueLimit))
        return false;
    queue.requests.push_back(std::move(request));
    return true;
}

void FreeLocked(AchievementQueue& queue, RequestList::iterator request)
{
    if (request == queue.current)
        queue.current = queue.requests.end();
    queue.requests.erase(request);
}

void ClearLocked(AchievementQueue& queue)
{
    queue.requests.clear();
    queue.current = queue.requests.end();
    queue.state = ACHIEVEMENT_IDLE;
    queue.wait = 0;
}

// The caller holds the lock. Reads the records into the empty list, then writes the file once, so
// that it holds exactly what was loaded.
void LoadLocked(AchievementQueue& queue)
{
    const char* userName = g_AchievementPlatform->userName();
    if (!queue.requests.empty() || userName == nullptr)
        return;
    size_t size = 0;
    std::unique_ptr<void, MemFree> file(LoadSave_ReadSaveFile(CacheFileName(userName).c_str(), &size));
    if (file == nullptr)
        return;
    for (AchievementRequest& request :
         ZukaCache_Decode(static_cast<const uint8_t*>(file.get()), size, kAchievementQueueLimit))
        AppendLocked(queue, std::move(request));
    SaveLocked(queue);
}

void PauseLocked(AchievementQueue& queue)
{
    queue.wait = kAchievementPauseSteps;
    queue.state = ACHIEVEMENT_PAUSING;
}

// What the idle queue sends next, copied out of the list so that it is sent without the lock.
struct Send {
    int32_t kind;
    std::string name;
    uint32_t value;
};

// One transition; the caller holds the lock. Answers the request to send, if any.
std::optional<Send> StepLocked(AchievementQueue& queue)
{
    switch (queue.state) {
    case ACHIEVEMENT_IDLE: {
        const auto head = queue.requests.begin();
        if (head->kind < 1 || head->kind > 3) {
            // A kind no service knows: dropped, and the queue rests.
            FreeLocked(queue, head);
            SaveLocked(queue);
            PauseLocked(queue);
            return std::nullopt;
        }
        queue.current = head;
        queue.state = ACHIEVEMENT_WAITING;
        return Send{head->kind, head->name, head->value};
    }
    case ACHIEVEMENT_SUCCEEDED:
        if (queue.current != queue.requests.end())
            FreeLocked(queue, queue.current);
        SaveLocked(queue);
        queue.state = ACHIEVEMENT_IDLE;
        break;
    case ACHIEVEMENT_FAILED:
        // Retried after the others, once the pause is over.
        PauseLocked(queue);
        if (queue.current != queue.requests.end())
            queue.requests.splice(queue.requests.end(), queue.requests, queue.current);
        SaveLocked(queue);
        queue.current = queue.requests.end();
        break;
    case ACHIEVEMENT_PAUSING:
        if (queue.wait <= 0)
            queue.state = ACHIEVEMENT_IDLE;
        else
            --queue.wait;
        break;
    default:  // waiting, or a state no transition leaves
        break;
    }
    return std::nullopt;
}

}  // namespace

void Zuka_SetAchievementsAvailable(bool available)
{
    WithQueue([available](AchievementQueue& queue) { queue.available = available; });
}

bool Zuka_GetAchievementsAvailable()
{
    return WithQueue([](AchievementQueue& queue) { return queue.available; });
}

void Zuka_ResetAchievements()
{
    WithQueue(ClearLocked);
}

bool Zuka_LoadAchievementCache()
{
    WithQueue(LoadLocked);
    return false;
}

void Zuka_InitAchievementServices()
{
    g_AchievementPlatform->initServices();
}

bool Zuka_SaveAchievementCache()
{
    return WithQueue(SaveLocked);
}

void Zuka_QueueAchievementRequest(int32_t kind, const char* name, uint32_t value)
{
    WithQueue([&](AchievementQueue& queue) {
        LoadLocked(queue);
        if (AppendLocked(queue, AchievementRequest{kind, name != nullptr ? name : "", value}))
            SaveLocked(queue);
    });
}

void Zuka_SetAchievementQueueState(int32_t state)
{
    WithQueue([state](AchievementQueue& queue) { queue.state = state; });
}

void Zuka_AchievementQueueStep()
{
    const std::optional<Send> send = WithQueue([](AchievementQueue& queue) -> std::optional<Send> {
        if (!queue.available || queue.requests.empty())
            return std::nullopt;
        return StepLocked(queue);
    });
    if (!send)
        return;
    const bool started = send->kind == 1
                             ? g_AchievementPlatform->sendScoreRequest(send->kind, send->name.c_str(),
                                                                      std::bit_cast<int32_t>(send->value))
                             : g_AchievementPlatform->sendAchievementRequest(send->kind, send->name.c_str(),
                                                                            std::bit_cast<float>(send->value));
    // A request the service did not take counts as failed, so the queue does not wait for ever.
    if (!started)
        WithQueue([](AchievementQueue& queue) {
            if (queue.state == ACHIEVEMENT_WAITING)
                queue.state = ACHIEVEMENT_FAILED;
        });
}

std::vector<AchievementRequest> Zuka_AchievementRequests()
{
    return WithQueue([](AchievementQueue& queue) {
        return std::vector<AchievementRequest>(queue.requests.begin(), queue.requests.end());
    });
}

int32_t Zuka_AchievementQueueState()
{
    return WithQueue([](AchievementQueue& queue) { return queue.state; });
}

bool Zuka_AchievementCurrentRequest(std::string* name)
{
    return WithQueue([name](AchievementQueue& queue) {
        if (queue.current == queue.requests.end())
            return false;
        *name = queue.current->name;
        return true;
    });
}
