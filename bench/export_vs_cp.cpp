// pelmora-render --export of every action and direction of the demo character (the viewer's BMP
// series: 512 files) as a whole process, beside `cp -r` of the same files, and beside another
// build's pelmora-render when one is given, all in turns within one run (A B C A B C ...), so the
// machine's drift falls on all alike. Each run writes into a folder of its own, emptied first;
// with --over the folder still holds the files of the run before (an export run again). Prints
// each command's median processor time (user and system, the system's own accounting of the
// finished process) and wall time, and the medians of the ratios taken run by run.
//
//   bench_export_vs_cp PELMORA_RENDER [--other PELMORA_RENDER] [--runs N] [--over]

#include "demo/DemoGame.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct TTimes {
    double Cpu = 0;  // seconds
    double Wall = 0; // seconds
};

// Runs `args` to its end, its output thrown away; exits when it cannot be run or fails.
TTimes Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) std::exit(1);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "bench_export_vs_cp: " << args[0] << " failed\n";
        std::exit(1);
    }
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
            std::chrono::duration<double>(end - start).count()};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    std::string render, other;
    int runs = 15;
    bool over = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--other" && i + 1 < argc)
            other = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--over")
            over = true;
        else if (render.empty() && a[0] != '-')
            render = a;
        else
            render.clear(), i = argc;
    }
    if (render.empty()) {
        std::cerr << "usage: bench_export_vs_cp PELMORA_RENDER [--other PELMORA_RENDER] "
                     "[--runs N] [--over]\n";
        return 2;
    }
    pelmora::fixture::TTempDir work;
    pelmora::WriteDemoGame(work / "demo");
    const auto series = [&](const std::string& tool, const std::string& folder) {
        return std::vector<std::string>{tool,
                                        "--game",
                                        work / "demo",
                                        "--character",
                                        work / "demo/demo.plm",
                                        "--all-actions",
                                        "--all-directions",
                                        "--quiet",
                                        "--export",
                                        folder + "/w.bmp"};
    };
    std::filesystem::create_directory(work / "files");
    Run(series(render, work / "files"));
    const std::size_t files =
        static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(work / "files"),
                                               std::filesystem::directory_iterator()));

    std::vector<std::string> names = {"pelmora-render", "cp"};
    if (!other.empty()) names.push_back("other build");
    std::map<std::string, std::vector<TTimes>> times;
    for (int run = -1; run < runs; ++run) // run -1 warms up, uncounted
        for (const std::string& name : names) {
            const std::string out = work / ("out-" + name.substr(0, name.find(' ')));
            if (!over || !std::filesystem::exists(out)) {
                std::filesystem::remove_all(out);
                std::filesystem::create_directory(out);
            }
            const TTimes t = name == "cp"               ? Run({"cp", "-r", work / "files/.", out})
                             : name == "pelmora-render" ? Run(series(render, out))
                                                        : Run(series(other, out));
            if (run >= 0) times[name].push_back(t);
        }

    const auto ratios = [&](const std::string& a, const std::string& b) {
        std::vector<double> r;
        for (int i = 0; i < runs; ++i)
            r.push_back(times[a][i].Cpu / std::max(times[b][i].Cpu, 1e-6));
        return Median(r);
    };
    std::printf("%zu files, %d runs, %s\n", files, runs,
                over ? "over the files of the run before" : "into an empty folder");
    for (const std::string& name : names) {
        std::vector<double> cpu, wall;
        for (const TTimes& t : times[name])
            cpu.push_back(t.Cpu), wall.push_back(t.Wall);
        std::printf("%-15s cpu %7.1f ms  wall %7.1f ms", name.c_str(), 1000 * Median(cpu),
                    1000 * Median(wall));
        if (name != "cp") std::printf("  cpu / cp %.2f", ratios(name, "cp"));
        if (name == "other build")
            std::printf("  pelmora-render / other %.2f", ratios("pelmora-render", name));
        std::printf("\n");
    }
    return 0;
}
