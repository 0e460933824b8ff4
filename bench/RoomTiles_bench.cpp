// tile_add and tile_delete through their builtins on the current room, 1,000 to 100,000 tiles: the
// cost per tile should stay flat as the room fills. Tiles are deleted in a scattered order (ends
// and middle mixed), with a tile_get_id by position now and then as scripts that walk the tiles do.
#include "BenchScale.h"

#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "Background/Background_Table.h"
#include "Function/Function_GraphicsMedia.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Value/Code_Value.h"

namespace {

// A current room with no tiles and a background for tiles to name; freed when it goes.
class CTileRoom {
public:
    CTileRoom()
    {
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        Run_ReplaceRoomStates(std::move(states), 0);
        m_background = Background_AddEmpty();
    }
    ~CTileRoom()
    {
        Run_FreeRoomStates();
        Background_FreeAll();
    }
    CTileRoom(const CTileRoom&) = delete;
    CTileRoom& operator=(const CTileRoom&) = delete;

    // tile_add(background, 0, 0, 16, 16, x, y, depth): the new id.
    double Add(int64_t i) const
    {
        ScriptValue args[8] = {ScriptValue::Real(m_background), ScriptValue::Real(0),
                               ScriptValue::Real(0),            ScriptValue::Real(16),
                               ScriptValue::Real(16),           ScriptValue::Real(static_cast<double>(i % 640)),
                               ScriptValue::Real(static_cast<double>(i / 640 % 480)),
                               ScriptValue::Real(static_cast<double>(i % 7))};
        ScriptValue result = ScriptValue::Real(0);
        F_TileAdd(&result, nullptr, nullptr, 8, args);
        return result.real;
    }
    static void Delete(double id)
    {
        ScriptValue arg = ScriptValue::Real(id);
        ScriptValue result = ScriptValue::Real(0);
        F_TileDelete(&result, nullptr, nullptr, 1, &arg);
    }
    static double IdAt(int64_t position)
    {
        ScriptValue arg = ScriptValue::Real(static_cast<double>(position));
        ScriptValue result = ScriptValue::Real(0);
        F_TileGetId(&result, nullptr, nullptr, 1, &arg);
        return result.real;
    }

private:
    int32_t m_background = -1;
};

// The ids in a scattered order: a stride coprime with the count walks every one once.
std::vector<double> Scattered(const std::vector<double>& ids)
{
    std::vector<double> order;
    order.reserve(ids.size());
    const size_t n = ids.size();
    size_t stride = n / 3 + 1;
    while (std::gcd(stride, n) != 1)
        ++stride;
    for (size_t i = 0, at = 0; i < n; ++i, at = (at + stride) % n)
        order.push_back(ids[at]);
    return order;
}

void BM_Tile_Add(benchmark::State& state)
{
    const CTileRoom room;
    const int64_t n = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i)
            benchmark::DoNotOptimize(room.Add(i));
        state.PauseTiming();
        Run_CurrentRoom()->ClearTiles();
        state.ResumeTiming();
    }
    Bench_CountItems(state, n);
}
BENCHMARK(BM_Tile_Add)->Apply(Bench_OverItemCounts);

void BM_Tile_Delete(benchmark::State& state)
{
    const CTileRoom room;
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> ids;
        ids.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i)
            ids.push_back(room.Add(i));
        const std::vector<double> order = Scattered(ids);
        state.ResumeTiming();
        for (size_t i = 0; i < order.size(); ++i) {
            CTileRoom::Delete(order[i]);
            if (i % 64 == 0)
                benchmark::DoNotOptimize(CTileRoom::IdAt(static_cast<int64_t>(i) % (n - static_cast<int64_t>(i))));
        }
    }
    Bench_CountItems(state, n);
}
BENCHMARK(BM_Tile_Delete)->Apply(Bench_OverItemCounts);

}  // namespace
