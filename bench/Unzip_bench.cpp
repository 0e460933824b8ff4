// zip_unzip's extraction (Run_Unzip) of an archive of 4 MiB entries into the save folder: 8, 32 and
// 128 MiB in all. Items are the bytes written, so a flat rate per item shows a cost linear in the
// archive's size. The entries hold a repeating pattern that deflates to about a third.
#include <benchmark/benchmark.h>

#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LoadSave/LoadSaveTestAreas.h"
#include "Run/Run_Commands.h"

namespace {

constexpr size_t kEntryBytes = size_t{4} << 20;

// Writes the archive of `entries` entries of kEntryBytes each; false when libzip failed.
bool MakePatternArchive(const std::string& path, int64_t entries)
{
    std::vector<uint8_t> pattern(kEntryBytes);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>((i * 31 + i / 977) % 251);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        return false;
    for (int64_t i = 0; i < entries; ++i) {
        zip_source_t* source = zip_source_buffer(archive, pattern.data(), pattern.size(), 0);
        if (source == nullptr || zip_file_add(archive, ("part" + std::to_string(i)).c_str(), source, 0) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

void BM_Unzip_Extract(benchmark::State& state)
{
    const int64_t entries = state.range(0) / 4;
    CLoadSaveTestAreas areas;
    const std::string archive = areas.Game() + "/pack.zip";
    if (!MakePatternArchive(archive, entries)) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    const std::string folder = areas.Save() + "/out";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Run_Unzip(archive.c_str(), folder.c_str(), 0, 0, nullptr));
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries * static_cast<int64_t>(kEntryBytes));
}
BENCHMARK(BM_Unzip_Extract)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
