// Peak memory and time of the readers a hostile input aims at: the importer on pictures that
// declare far more than they draw, the catalogue reader on many groups and one big colour file,
// and the merge of batch indexes on a large index, many shares and a padded one. Each case runs
// in a child process of its own (the tools as their programs, the catalogue reader in a fork),
// whose peak resident set the system reports (getrusage); the inputs are written by another
// child first, so no case counts what the setup held.
//
//   bench_memory [TOOLS [WORDS]]   TOOLS: the build's tools folder (default: ../tools beside
//                                  this one); WORDS: only the cases whose name holds them

#include "catalogue/Catalogue.h"
#include "codec/Png.h"
#include "core/base/Bitmap24.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace pelmora;

namespace {

struct TFigures {
    double PeakMb = 0, Seconds = 0;
    int Code = 0;
};

// Runs `work` in a child; its exit code is the child's.
TFigures InChild(const std::function<int()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        int code = 1;
        try {
            code = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_memory: %s\n", e.what());
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    TFigures figures;
    figures.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.PeakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    figures.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return figures;
}

// Runs a program in `dir`, its output thrown away.
TFigures Program(const std::string& dir, std::vector<std::string> args) {
    return InChild([&] {
        if (chdir(dir.c_str()) != 0) return 127;
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        return 127;
    });
}

std::string gOnly; // the cases run: those whose name holds it

bool Runs(const char* name) {
    return std::string(name).find(gOnly) != std::string::npos;
}

void Print(const char* name, const TFigures& f) {
    std::printf("%-58s %9.1f MB %8.2f s%s\n", name, f.PeakMb, f.Seconds,
                f.Code == 0 ? "" : ("  (exit " + std::to_string(f.Code) + ")").c_str());
    std::fflush(stdout);
}

// A colour file of 3.2 MB: this many colours, each followed by a zero one.
constexpr std::size_t kColourLines = 152'000;

const char* const kEntry =
    "{\"group\": 1, \"groupName\": \"Legs\", \"animation\": \"Kilt\", \"safeName\": \"Kilt\", "
    "\"action\": 0, \"direction\": 1, \"file\": \"w_Kilt_a0_d1_%07llu.png\", \"frames\": 1, "
    "\"bounds\": {\"x\": 133, \"y\": 78, \"w\": 52, \"h\": 120}, \"task\": %llu}";

// The shares of a batch of `tasks` tasks, one file each, as the renderer writes them; `pad`
// spaces after the first share's list.
void WriteShares(const fs::path& dir, const std::string& prefix, unsigned long long of,
                 unsigned long long tasks, std::size_t pad = 0) {
    for (unsigned long long part = 1; part <= of; ++part) {
        std::FILE* out = std::fopen((dir / (prefix + std::to_string(part) + ".json")).c_str(), "w");
        std::fprintf(out,
                     "{\n  \"shard\": {\"part\": %llu, \"of\": %llu, \"tasks\": %llu, \"batch\": "
                     "\"04fa56470f532e15\"},\n  \"files\": [",
                     part, of, tasks);
        for (unsigned long long t = part - 1; t < tasks; t += of) {
            std::fputs(t == part - 1 ? "\n    " : ",\n    ", out);
            std::fprintf(out, kEntry, t, t);
        }
        std::fputs("\n  ]", out);
        if (part == 1)
            for (std::size_t i = 0; i < pad; ++i)
                std::fputc(' ', out);
        std::fputs("\n}\n", out);
        std::fclose(out);
    }
}

std::vector<std::string> Shares(const std::string& prefix, unsigned long long of) {
    std::vector<std::string> names;
    for (unsigned long long part = of; part >= 1; --part)
        names.push_back(prefix + std::to_string(part) + ".json");
    return names;
}

void Setup(const fs::path& work, const std::string& tools) {
    // The importer: a demo game folder and four pictures of 8192 x 8192 with one pixel drawn.
    Program(work.string(), {tools + "/mkdemo/pelmora-mkdemo", "game"});
    {
        TBitmap24 picture(8192, 8192);
        picture.SetPixel(4000, 5000, RGBColor(255, 255, 255));
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
            WritePng((work / name).string(), picture);
    }
    // The catalogues: a colour file of 3.2 MB, 200 groups naming it; 4,000,000 empty groups.
    fs::create_directories(work / "colours");
    fs::create_directories(work / "empty");
    {
        std::ofstream colours(work / "colours/big.txt", std::ios::binary);
        for (std::size_t i = 0; i < kColourLines; ++i)
            colours << "(" << (i % 250) + 1 << "," << i % 200 << ",7)\r\n(0,0,0)\r\n";
        std::ofstream catalogue(work / "colours/pelmora.dat", std::ios::binary);
        catalogue << "+\r\nWalk,0,-1\r\n+\r\n";
        for (int g = 0; g < 200; ++g)
            catalogue << "; Group" << g << ",big.txt\r\nAnimation," << 110 * g << ",0\r\n";
        std::ofstream empty(work / "empty/pelmora.dat", std::ios::binary);
        empty << "+\nWalk,0,-1\n+\n";
        for (int g = 0; g < 4'000'000; ++g)
            empty << ";g,\"\"\n";
    }
    // The merges: four shares of an 80 MB batch; 10,000 and 40,000 shares of one file each; two
    // shares, one padded with 200 MB of spaces.
    fs::create_directories(work / "merge");
    WriteShares(work / "merge", "big", 4, 350'000);
    WriteShares(work / "merge", "ten", 10'000, 10'000);
    WriteShares(work / "merge", "forty", 40'000, 40'000);
    WriteShares(work / "merge", "pad", 2, 1'000, 200'000'000);
}

} // namespace

int main(int argc, char** argv) {
    const std::string tools =
        argc > 1 ? fs::absolute(argv[1]).string()
                 : (fs::canonical("/proc/self/exe").parent_path().parent_path() / "tools").string();
    if (argc > 2) gOnly = argv[2];
    char pattern[] = "/tmp/bench_memory_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path work = pattern;
    const TFigures setup = InChild([&] {
        Setup(work, tools);
        return 0;
    });
    if (setup.Code != 0) {
        std::fprintf(stderr, "bench_memory: the inputs could not be written\n");
        return 1;
    }

    Print("a child that does nothing (the floor)", InChild([] { return 0; }));
    const auto run = [&](const char* name, const std::function<TFigures()>& figures) {
        if (Runs(name)) Print(name, figures());
    };
    run("import: four 8192 x 8192 PNGs of one pixel", [&] {
        return Program(work.string(), {tools + "/import/pelmora-import", "--game", "game", "--out",
                                       "out", "--body", "420", "--action", "0", "--key", "#000000",
                                       "a.png", "b.png", "c.png", "d.png"});
    });
    // A case that did not read what it was given exits 3.
    const auto catalogue = [&](const char* dir, std::size_t groups, std::size_t colours) {
        return InChild([&] {
            TCatalogue read;
            LoadCatalogue(read, (work / dir).string());
            if (read.Groups.size() == groups && read.Groups[0].Colors.size() == colours) return 0;
            std::fprintf(stderr, "bench_memory: %zu groups read, %zu colours in the first\n",
                         read.Groups.size(),
                         read.Groups.empty() ? 0 : read.Groups[0].Colors.size());
            return 3;
        });
    };
    run("catalogue: 200 groups naming one 3.2 MB colour file",
        [&] { return catalogue("colours", 200, kColourLines); });
    run("catalogue: 4,000,000 empty groups", [&] { return catalogue("empty", 4'000'000, 18); });
    const auto merge = [&](const std::string& prefix, unsigned long long of) {
        std::vector<std::string> args = {tools + "/render/pelmora-render", "--merge-index"};
        for (const std::string& name : Shares(prefix, of))
            args.push_back(name);
        args.insert(args.end(), {"-o", prefix + ".json"});
        return Program((work / "merge").string(), args);
    };
    run("merge: four shares of an 80 MB batch index", [&] { return merge("big", 4); });
    run("merge: 10,000 shares", [&] { return merge("ten", 10'000); });
    run("merge: 40,000 shares", [&] { return merge("forty", 40'000); });
    run("merge: two shares, one padded with 200 MB of spaces", [&] { return merge("pad", 2); });
    fs::remove_all(work);
    return 0;
}
