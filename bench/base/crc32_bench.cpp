// CRC-32 throughput of the base library beside zlib's crc32 on the same buffer.
#include "foundation/base/crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// A fixed-seed linear congruential generator, so both benchmarks hash the same bytes on every run.
// Each byte is bits 16 to 23 of the state, since the cast keeps only the low 8 bits of state >>
// 16.
std::vector<uint8_t> MakeBuffer(size_t size) {
    std::vector<uint8_t> buffer(size);
    uint32_t state = 12345;
    for (uint8_t& byte : buffer) {
        state = state * 214013u + 2531011u;
        byte = uint8_t(state >> 16);
    }
    return buffer;
}

void BM_Crc32(benchmark::State& state) {
    const std::vector<uint8_t> buffer = MakeBuffer(size_t(state.range(0)));
    // Both functions start from CRC 0 over the whole buffer, and bytes processed turns the time
    // into bytes per second comparable at each size.
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(0, buffer.data(), buffer.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const std::vector<uint8_t> buffer = MakeBuffer(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, buffer.data(), uInt(buffer.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

// The sizes are 64 bytes, 4 << 10 = 4096 and 1 << 20 = 1048576.
BENCHMARK(BM_Crc32)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
