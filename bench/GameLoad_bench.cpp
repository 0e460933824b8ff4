// What shaders add to a game's load, as whole processes: packgame packs one small game three times,
// with 0, 1 and 10 shaders (each translated at the load), and every iteration runs the runner on
// each of the three, headless, the game ending after 3 frames. The counters give each run's mean
// wall and processor time (the translator's included) in seconds, and the ratios of the shader
// games' wall time to the one without shaders: ratio_1 is what one shader costs a load
// (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchPaths.h"
#include "BenchShaderTexts.h"

extern char** environ;

namespace {

constexpr int kShaderCounts[] = {0, 1, 10};

// One run of a program: its wall time, its processor time with its children's, and whether it
// exited with 0.
struct ProcessRun {
    double wall = 0;
    double processor = 0;
    bool ok = false;
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// This process's environment with the drivers of a headless run.
std::vector<std::string> HeadlessEnvironment()
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('=') + 1);
        if (name != "SDL_VIDEODRIVER=" && name != "SDL_AUDIODRIVER=" && name != "ALSOFT_DRIVERS=")
            environment.push_back(text);
    }
    return environment;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Runs `words` (the program first), headless, with its output thrown away.
ProcessRun RunProcess(const std::vector<std::string>& words)
{
    const std::vector<std::string> environment = HeadlessEnvironment();
    std::vector<char*> argv = Pointers(words);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.processor = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A game folder of `shaders` shaders (one pair of texts for all) in `folder`.
void WriteGame(const std::string& folder, int shaders)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/tint.vsh") << bench_shader::kVertex;
    std::ofstream(folder + "/tint.fsh") << bench_shader::kFragment;
    std::string list;
    for (int i = 0; i < shaders; ++i)
        list += std::string(i > 0 ? ", " : "") + R"({"name": "shd_)" + std::to_string(i) +
                R"(", "vertex": "tint.vsh", "fragment": "tint.fsh"})";
    std::ofstream(folder + "/game.json") << R"({"name": "load", "window": {"width": 64, "height": 64}, "shaders": [)"
                                         << list << R"(],
        "objects": [{"name": "obj_count", "events": {"create": "frames = 0;", "step": "frames += 1; if (frames >= 3) game_end();"}}],
        "rooms": [{"name": "room0", "width": 64, "height": 64, "speed": 60,
                   "instances": [{"object": "obj_count", "x": 0, "y": 0}]}]})";
}

void BM_GameLoad_Shaders(benchmark::State& state)
{
    char pattern[] = "/tmp/bench_load_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern;
    std::vector<std::string> games;
    for (const int shaders : kShaderCounts) {
        const std::string game = folder + "/load" + std::to_string(shaders);
        WriteGame(game, shaders);
        games.push_back(game + ".data");
        if (!RunProcess({BenchPath_Packgame(), game, "-o", games.back()}).ok) {
            state.SkipWithError("packgame failed");
            std::filesystem::remove_all(folder);
            return;
        }
    }
    double wall[std::size(kShaderCounts)] = {};
    double processor[std::size(kShaderCounts)] = {};
    for (auto _ : state) {
        for (size_t i = 0; i < games.size(); ++i) {
            const ProcessRun run = RunProcess({BenchPath_Runner(), "-game", games[i], "-noerrors"});
            if (!run.ok)
                state.SkipWithError("the runner failed");
            wall[i] += run.wall;
            processor[i] += run.processor;
        }
    }
    std::filesystem::remove_all(folder);
    const double runs = static_cast<double>(state.iterations());
    for (size_t i = 0; i < games.size(); ++i) {
        const std::string n = std::to_string(kShaderCounts[i]);
        state.counters["wall_" + n] = wall[i] / runs;
        state.counters["cpu_" + n] = processor[i] / runs;
        if (i > 0)
            state.counters["ratio_" + n] = wall[i] / wall[0];
    }
}
BENCHMARK(BM_GameLoad_Shaders)->Iterations(9)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
