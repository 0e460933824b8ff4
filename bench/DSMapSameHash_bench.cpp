// Keys made to share one CRC-32, the ds_map key hash, or its low bits, as a file, a peer or an
// HTTP reply may hold them: each added to a map and then found (text keys and real keys) or
// deleted, and a JSON object of them decoded into a map (json_decode). Beside them, texts of the
// same shape whose hashes differ. At 20,000 and 40,000 keys: a cost linear in the keys gives a
// ratio near 2, one that walks the keys of a hash or of a bucket for each key near 4.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSizeRatio.h"
#include "Function/Function_FileJson.h"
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

// Each key added, then `then(map, key)` for each in the same order.
template <typename Then>
void AddThen(benchmark::State& state, const char* key, const CKeyValues& keys, const Then& then)
{
    CBenchSizeRatio ratio(state, key);
    const ScriptValue value = ScriptValue::Real(1);
    for (auto _ : state) {
        ratio.Time([&] {
            CDS_Map map;
            for (const ScriptValue& k : keys.Get())
                map.Add(&k, &value);
            for (const ScriptValue& k : keys.Get())
                then(map, k);
        });
    }
}

void AddThenFind(benchmark::State& state, const char* key, const CKeyValues& keys)
{
    AddThen(state, key, keys, [](CDS_Map& map, const ScriptValue& k) { benchmark::DoNotOptimize(map.Find(&k)); });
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

}  // namespace
