// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a full 5000-question pool against the floor: a plain sequential read of the same file through a
// buffer of the same size, in the same run. The ratio is printed as a counter of the load benchmark.
#include "quizdata/QuestionPool.h"
#include "quizdata/TextFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path PoolFolder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("korvelan-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream q(dir / "question.txt", std::ios::binary);
        q << "1700 1700 1600\r\n";
        // Georgian-looking texts of realistic length: questions ~60 bytes, answers ~14.
        const std::string question(58, '\xC0');
        const std::string answer(14, '\xD2');
        for (int n = 1; n <= 5000; ++n) {
            q << question << n << "?\r\n";
            for (int a = 1; a <= 4; ++a) {
                q << answer << a << "\r\n";
            }
            q << (n % 4 + 1) << "\r\n";
        }
        std::ofstream(dir / "number.txt", std::ios::binary) << "0\r\n";
        return dir;
    }();
    return folder;
}

double PlainReadSeconds() {
    const auto start = std::chrono::steady_clock::now();
    const int fd = open("question.txt", O_RDONLY);
    char buffer[quizdata::TextFile::BufferSize];
    std::size_t total = 0;
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        // Touch every byte, as any reader must look at each one for line ends.
        for (ssize_t i = 0; i < got; ++i) {
            total += buffer[i] == '\r';
        }
    }
    close(fd);
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlainSequentialRead(benchmark::State& state) {
    std::filesystem::current_path(PoolFolder());
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainReadSeconds());
    }
}

void BM_LoadQuestionPool(benchmark::State& state) {
    std::filesystem::current_path(PoolFolder());
    quizdata::QuestionPool pool;
    double load = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pool.LoadQuestionPool();
        load += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        plain += PlainReadSeconds();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(pool.QuestionBank[5000].Correct);
    state.counters["ratio_to_plain_read"] = load / plain;
}

} // namespace

BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadQuestionPool)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
