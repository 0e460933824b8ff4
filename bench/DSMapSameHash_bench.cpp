// Keys made to share one CRC-32, the ds_map key hash, or its low bits, as a file, a peer or an
// HTTP reply may hold them: each added to a map and then found (text keys and real keys) or
// deleted, and a JSON object of them decoded into a map (json_decode). Beside them, texts of the
// same shape whose hashes differ. At 20,000 and 40,000 keys: a cost linear in the keys gives a
// ratio near 2, one that walks the keys of a hash or of a bucket for each key near 4. And keys of
// distinct hashes aimed at homes in a row of the key index's fixed homes (AimedHomeKeys.h), at
// 20,000 and 80,000 keys: a ratio near 4 when linear, near 16 when each key walks a run of them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSizeRatio.h"
#include "Function/Function_FileJson.h"
#include "Support/AimedHomeKeys.h"
#include "Support/SameCrcKeys.h"
#include "Support/Support_DSMap.h"
#include "Value/Code_Value.h"

namespace {

// Owned key values, made before the timing.
class CKeyValues {
public:
    explicit CKeyValues(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            m_keys.push_back(ScriptValue::String(text.c_str()));
    }
    explicit CKeyValues(const std::vector<double>& reals)
    {
        for (const double real : reals)
            m_keys.push_back(ScriptValue::Real(real));
    }
    ~CKeyValues()
    {
        for (ScriptValue& key : m_keys)
            ScriptValue::Free(&key);
    }
    CKeyValues(const CKeyValues&) = delete;
    CKeyValues& operator=(const CKeyValues&) = delete;

    const std::vector<ScriptValue>& Get() const { return m_keys; }

private:
    std::vector<ScriptValue> m_keys;
};

// Texts of the shape of SameCrc_Texts whose hashes differ: the solved letters left at '@'.
std::vector<std::string> OrdinaryTexts(size_t count)
{
    std::vector<std::string> texts = SameCrc_Texts(count);
    for (std::string& text : texts)
        text.replace(7, std::string::npos, 10, '@');
    return texts;
}

// Each key added, then `then(map, key)` for each key of `over` (else of `keys`) in order.
template <typename Then>
void AddThen(benchmark::State& state, const char* key, const CKeyValues& keys, const Then& then,
             const CKeyValues* over = nullptr)
{
    CBenchSizeRatio ratio(state, key);
    const ScriptValue value = ScriptValue::Real(1);
    for (auto _ : state) {
        ratio.Time([&] {
            CDS_Map map;
            for (const ScriptValue& k : keys.Get())
                map.Add(&k, &value);
            for (const ScriptValue& k : (over != nullptr ? over : &keys)->Get())
                then(map, k);
        });
    }
}

void FindIn(CDS_Map& map, const ScriptValue& key)
{
    benchmark::DoNotOptimize(map.Find(&key));
}

void AddThenFind(benchmark::State& state, const char* key, const CKeyValues& keys)
{
    AddThen(state, key, keys, FindIn);
}

// Each key added, then each of `absent`, keys never added, looked up.
void AddThenFindAbsent(benchmark::State& state, const char* key, const CKeyValues& keys, const CKeyValues& absent)
{
    AddThen(state, key, keys, FindIn, &absent);
}

// Each key deleted, oldest first.
void AddThenDelete(benchmark::State& state, const char* key, const CKeyValues& keys)
{
    AddThen(state, key, keys, [](CDS_Map& map, const ScriptValue& k) { benchmark::DoNotOptimize(map.Delete(&k)); });
}

// The low bits of the hashes the keys below share: a bucket of the map, and every slot of a key
// index of up to 65536 slots were it placed by the hash's low bits.
constexpr int kSharedLowBits = 16;

void BM_DSMapSameHash_LowBits(benchmark::State& state)
{
    const CKeyValues keys(SameCrc_TextsSharingLowBits(static_cast<size_t>(state.range(0)), kSharedLowBits));
    AddThenFind(state, "texts of hashes sharing low bits", keys);
}

// Two keys of each hash, the hashes sharing their low bits: the second key of a hash is found
// past its first.
void BM_DSMapSameHash_LowBitsPairs(benchmark::State& state)
{
    const CKeyValues keys(SameCrc_TextsSharingLowBits(static_cast<size_t>(state.range(0)), kSharedLowBits, 2));
    AddThenFind(state, "pairs of hashes sharing low bits", keys);
}

void BM_DSMapSameHash_LowBitsDelete(benchmark::State& state)
{
    const CKeyValues keys(SameCrc_TextsSharingLowBits(static_cast<size_t>(state.range(0)), kSharedLowBits));
    AddThenDelete(state, "deleting texts of hashes sharing low bits", keys);
}

void BM_DSMapSameHash_TextsDelete(benchmark::State& state)
{
    const CKeyValues keys(SameCrc_Texts(static_cast<size_t>(state.range(0))));
    AddThenDelete(state, "deleting texts of one hash", keys);
}

void BM_DSMapSameHash_Texts(benchmark::State& state)
{
    const CKeyValues keys(SameCrc_Texts(static_cast<size_t>(state.range(0))));
    AddThenFind(state, "texts of one hash", keys);
}

void BM_DSMapSameHash_Reals(benchmark::State& state)
{
    const CKeyValues keys(SameCrc_Reals(static_cast<size_t>(state.range(0))));
    AddThenFind(state, "reals of one hash", keys);
}

void BM_DSMapSameHash_OrdinaryTexts(benchmark::State& state)
{
    const CKeyValues keys(OrdinaryTexts(static_cast<size_t>(state.range(0))));
    AddThenFind(state, "texts of many hashes", keys);
}

// {"key":0,...}: about 25 bytes a key, so 20,000 keys are half a megabyte.
std::string JsonObjectOf(const std::vector<std::string>& texts)
{
    std::string json = "{";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i != 0)
            json += ',';
        json.append("\"").append(texts[i]).append("\":").append(std::to_string(i));
    }
    json += '}';
    return json;
}

void Decode(benchmark::State& state, const char* key, const std::vector<std::string>& texts)
{
    const std::string json = JsonObjectOf(texts);
    ScriptValue argument = ScriptValue::String(json.c_str());
    CBenchSizeRatio ratio(state, key);
    for (auto _ : state) {
        int32_t id = -1;
        ratio.Time([&] { id = Json_Decode(&argument); });
        if (!DS_MapDestroy(id))
            state.SkipWithError("json_decode made no map");
    }
    ScriptValue::Free(&argument);
}

void BM_DSMapSameHash_JsonDecode(benchmark::State& state)
{
    Decode(state, "json of one hash", SameCrc_Texts(static_cast<size_t>(state.range(0))));
}

void BM_DSMapSameHash_JsonDecodeOrdinary(benchmark::State& state)
{
    Decode(state, "json of many hashes", OrdinaryTexts(static_cast<size_t>(state.range(0))));
}

// Keys aimed at homes in a row, `perHome` a home, highest home first.
std::vector<std::string> AimedTexts(const benchmark::State& state, size_t perHome)
{
    return AimedHome_Texts(static_cast<size_t>(state.range(0)) / perHome, perHome);
}

void BM_DSMapAimedHomes_Pairs(benchmark::State& state)
{
    const CKeyValues keys(AimedTexts(state, 2));
    AddThenFind(state, "pairs aimed at homes in a row", keys);
}

void BM_DSMapAimedHomes_Runs(benchmark::State& state)
{
    const CKeyValues keys(AimedTexts(state, 32));
    AddThenFind(state, "32 keys aimed at each home in a row", keys);
}

// As many absent keys, aimed at the same homes.
void BM_DSMapAimedHomes_RunsAbsent(benchmark::State& state)
{
    const size_t homes = static_cast<size_t>(state.range(0)) / 32;
    const std::vector<std::string> both = AimedHome_Texts(homes, 64);
    std::vector<std::string> added;
    std::vector<std::string> absent;
    for (size_t i = 0; i < both.size(); ++i)
        (i % 64 < 32 ? added : absent).push_back(both[i]);
    AddThenFindAbsent(state, "absent keys among 32 a home", CKeyValues(added), CKeyValues(absent));
}

void BM_DSMapAimedHomes_RunsDelete(benchmark::State& state)
{
    const CKeyValues keys(AimedTexts(state, 32));
    AddThenDelete(state, "deleting 32 keys aimed at each home", keys);
}

// One key a home, one run of full slots as long as the keys were the homes kept; then one more
// key aimed at its start added and deleted as many times as there are keys.
void BM_DSMapAimedHomes_AddDeleteAtRunStart(benchmark::State& state)
{
    const CKeyValues keys(AimedTexts(state, 1));
    const std::vector<uint32_t> extraKey{AimedHome_OtherKeyAtZero()};
    const CKeyValues extra(SameCrc_TextsOfCrcs(1, [&extraKey](size_t) { return extraKey[0]; }));
    const ScriptValue* added = &extra.Get()[0];
    AddThen(state, "adding and deleting a key at the start of a run", keys, [added](CDS_Map& map, const ScriptValue&) {
        const ScriptValue value = ScriptValue::Real(2);
        map.Add(added, &value);
        benchmark::DoNotOptimize(map.Delete(added));
    });
}

void BM_DSMapAimedHomes_JsonDecodePairs(benchmark::State& state)
{
    Decode(state, "json of pairs aimed at homes in a row", AimedTexts(state, 2));
}

void BM_DSMapAimedHomes_JsonDecodeRuns(benchmark::State& state)
{
    Decode(state, "json of 32 keys aimed at each home", AimedTexts(state, 32));
}

void OverAimedKeyCounts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(20000)->Arg(80000)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DSMapAimedHomes_Pairs)->Apply(OverAimedKeyCounts);
BENCHMARK(BM_DSMapAimedHomes_Runs)->Apply(OverAimedKeyCounts);
BENCHMARK(BM_DSMapAimedHomes_RunsAbsent)->Apply(OverAimedKeyCounts);
BENCHMARK(BM_DSMapAimedHomes_RunsDelete)->Apply(OverAimedKeyCounts);
BENCHMARK(BM_DSMapAimedHomes_AddDeleteAtRunStart)->Apply(OverAimedKeyCounts);
BENCHMARK(BM_DSMapAimedHomes_JsonDecodePairs)->Apply(OverAimedKeyCounts);
BENCHMARK(BM_DSMapAimedHomes_JsonDecodeRuns)->Apply(OverAimedKeyCounts);

void OverKeyCounts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(20000)->Arg(40000)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DSMapSameHash_Texts)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_Reals)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_OrdinaryTexts)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_LowBits)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_LowBitsPairs)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_LowBitsDelete)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_TextsDelete)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_JsonDecode)->Apply(OverKeyCounts);
BENCHMARK(BM_DSMapSameHash_JsonDecodeOrdinary)->Apply(OverKeyCounts);
// Ordinary keys at the aimed keys' larger count too.
BENCHMARK(BM_DSMapSameHash_OrdinaryTexts)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DSMapSameHash_JsonDecodeOrdinary)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
