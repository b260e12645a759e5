// Start-up to the first frame, against its anchor in the same run.  Each iteration
// starts a fresh process and waits for it to end:
//   StartUp_BareEglFrame  the anchor (Bench/Anchors/BareEglFrame.cpp): a program that
//                         only draws one OpenGL ES 1.1 frame headless on EGL;
//   StartUp_Host          the host program, headless on the virtual clock, for one
//                         frame of the sample title (the game library loaded, the
//                         game entered, one update drawn, the game left);
//   StartUp_Paired        both in turn, the order swapped every iteration; the time
//                         is the host's, with the counters host_ms, anchor_ms,
//                         ratio (host over anchor, summed over the iterations) and
//                         cpu_ratio (the same of their processor time).
// Wall-clock time, as the work is in the child processes; cpu_ms (and cpu_ratio) is
// the children's user and system time, all threads, which a busy machine disturbs
// less.  Pin the cores for figures worth comparing (taskset).  Needs
// build/SampleTitle.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wall = -1; // seconds; negative when the program failed
    double cpu = 0;   // user and system seconds of all its threads
};

// Runs the program to its end with its output discarded.
Run runProgram(const std::vector<std::string>& args)
{
    Run run;
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return run;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

class DataFolder {
public:
    DataFolder()
    {
        char pattern[] = "/tmp/snorvel-startup-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path = pattern;
        }
    }
    ~DataFolder()
    {
        if (!path.empty()) {
            std::system(("rm -rf '" + path + "'").c_str());
        }
    }
    std::string path;
};

std::vector<std::string> anchorCommand()
{
    return {BARE_EGL_FRAME};
}

std::vector<std::string> hostCommand(const DataFolder& data)
{
    return {STARTUP_HOST, "--title",         STARTUP_TITLE, "--data", data.path,
            "--headless", "--virtual-clock", "--frames",    "1"};
}

void runAlone(benchmark::State& state, const std::vector<std::string>& command)
{
    double cpu = 0;
    for (auto _ : state) {
        const Run run = runProgram(command);
        if (run.wall < 0) {
            state.SkipWithError(("cannot run " + command[0]).c_str());
            break;
        }
        cpu += run.cpu;
        state.SetIterationTime(run.wall);
    }
    if (state.iterations() > 0) {
        state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
    }
}

void StartUp_BareEglFrame(benchmark::State& state)
{
    runAlone(state, anchorCommand());
}
BENCHMARK(StartUp_BareEglFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void StartUp_Host(benchmark::State& state)
{
    DataFolder data;
    runAlone(state, hostCommand(data));
}
BENCHMARK(StartUp_Host)->Unit(benchmark::kMillisecond)->UseManualTime();

void StartUp_Paired(benchmark::State& state)
{
    DataFolder data;
    const std::vector<std::string> anchorArgs = anchorCommand();
    const std::vector<std::string> hostArgs = hostCommand(data);
    Run anchor, host, anchorTotal, hostTotal;
    anchorTotal.wall = hostTotal.wall = 0;
    bool anchorFirst = true;
    for (auto _ : state) {
        if (anchorFirst) {
            anchor = runProgram(anchorArgs);
        }
        host = runProgram(hostArgs);
        if (!anchorFirst) {
            anchor = runProgram(anchorArgs);
        }
        anchorFirst = !anchorFirst;
        if (anchor.wall < 0 || host.wall < 0) {
            state.SkipWithError("cannot run the host or its anchor");
            break;
        }
        anchorTotal.wall += anchor.wall;
        anchorTotal.cpu += anchor.cpu;
        hostTotal.wall += host.wall;
        hostTotal.cpu += host.cpu;
        state.SetIterationTime(host.wall);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && anchorTotal.wall > 0 && anchorTotal.cpu > 0) {
        state.counters["host_ms"] = hostTotal.wall / n * 1e3;
        state.counters["anchor_ms"] = anchorTotal.wall / n * 1e3;
        state.counters["ratio"] = hostTotal.wall / anchorTotal.wall;
        state.counters["cpu_ratio"] = hostTotal.cpu / anchorTotal.cpu;
    }
}
BENCHMARK(StartUp_Paired)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
