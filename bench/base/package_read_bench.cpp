// Reading a package entry beside reading the same bytes from a plain disk file, both through
// cLomar_FILE with the package open (goal: the entry read at least 0.9 of the plain read).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/base/bench_folder.h"
#include "foundation/base/file.h"
#include "foundation/base/package.h"
#include "foundation/base/package_writer.h"

namespace {

constexpr int OTHER_ENTRIES = 1000;  // entries before the measured one, as in a game's package

std::vector<char> MakeBytes(size_t size) {
    std::vector<char> bytes(size);
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 214013u + 2531011u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string SizedName(const char* stem, int64_t size) { return std::string(stem) + std::to_string(size) + ".bin"; }

const std::vector<int64_t> SIZES = {4 << 10, 64 << 10, 1 << 20};

// A package of OTHER_ENTRIES small entries and one entry per size, and plain twins on disk.
void WriteFixtures(const std::vector<int64_t>& sizes) {
    std::vector<sLomar_PACKAGE_ITEM> items;
    for (int i = 0; i < OTHER_ENTRIES; ++i) {
        items.push_back({"levels\\other" + std::to_string(i) + ".lvl", "", MakeBytes(256)});
    }
    for (const int64_t size : sizes) {
        const std::vector<char> bytes = MakeBytes(static_cast<size_t>(size));
        items.push_back({SizedName("data\\entry", size), "", bytes});
        std::FILE* plain = std::fopen(SizedName("plain", size).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), plain);
        std::fclose(plain);
    }
    std::string error;
    WritePackageFile("vardle.vrd", items, error);
    OpenPackage("vardle.vrd");
}

// The fixtures, made once on first use in a scratch folder that goes away at exit.
struct sFixtures {
    sFixtures() { WriteFixtures(SIZES); }
    ~sFixtures() { ClosePackage(); }
    cBenchFolder folder;  // made before the constructor body writes into it
};

// Open, read whole, close: what a loader does with a file.
void ReadWhole(benchmark::State& state, const std::string& name) {
    static sFixtures fixtures;
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        cLomar_FILE file(name.c_str(), FILE_READ);
        benchmark::DoNotOptimize(file.ReadData(buffer.data(), file.GetLength()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_PackageEntryRead(benchmark::State& state) { ReadWhole(state, SizedName("DATA\\ENTRY", state.range(0))); }
void BM_PlainFileRead(benchmark::State& state) { ReadWhole(state, SizedName("plain", state.range(0))); }

}  // namespace

BENCHMARK(BM_PackageEntryRead)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_PlainFileRead)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
