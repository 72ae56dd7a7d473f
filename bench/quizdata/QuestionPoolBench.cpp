// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a full 5000-question pool against the floor: a plain sequential read of the same file through a
// buffer of the same size, in the same run. The ratio is printed as a counter of the load benchmark.
//
// Beside it, the reads of hostile files, each against the half second a window may freeze: the results window
// filled from a "results.txt" with a name line of 512 MB and from a sparse one of 2 GB (both set aside), and
// the start with a sparse "question.txt" or "number.txt" of 2 GB.
#include "quizdata/QuestionPool.h"
#include "quizdata/ResultsTable.h"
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

// A folder of its own for the hostile files, removed at the end of the benchmark.
class HostileFolder {
  public:
    HostileFolder()
        : dir_(std::filesystem::temp_directory_path() / ("korvelan-hostile-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        std::filesystem::copy_file(PoolFolder() / "question.txt", dir_ / "question.txt");
        std::ofstream(dir_ / "number.txt", std::ios::binary) << "0\r\n";
        std::filesystem::current_path(dir_);
    }
    ~HostileFolder() {
        std::filesystem::current_path(PoolFolder());
        std::filesystem::remove_all(dir_);
    }
    HostileFolder(const HostileFolder&) = delete;
    HostileFolder& operator=(const HostileFolder&) = delete;

  private:
    std::filesystem::path dir_;
};

// name: start, then nothing (sparse zero bytes) up to size bytes.
void Sparse(const char* name, const std::string& start, std::int64_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << start;
    if (truncate(name, size) != 0) {
        std::abort();
    }
}

void RemoveSetAside() {
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        if (e.path().filename().string().rfind("results.txt.damaged-", 0) == 0) {
            std::filesystem::remove(e.path());
        }
    }
}

void ResultsWindow(benchmark::State& state, const std::string& start, std::int64_t size) {
    HostileFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        Sparse("results.txt", start, size);
        state.ResumeTiming();
        benchmark::DoNotOptimize(quizdata::ReadResultsTable());
        state.PauseTiming();
        (void)quizdata::TakeResultsNotice();
        RemoveSetAside();
        state.ResumeTiming();
    }
}

void BM_ResultsWithANameOf512Megabytes(benchmark::State& state) {
    ResultsWindow(state, "15\r\nana", std::int64_t{512} << 20);
}

void BM_ResultsSparseOf2Gigabytes(benchmark::State& state) {
    ResultsWindow(state, "", std::int64_t{2} << 30);
}

void StartWith(benchmark::State& state, const char* name) {
    HostileFolder folder;
    Sparse(name, "", std::int64_t{2} << 30);
    quizdata::QuestionPool pool;
    for (auto _ : state) {
        try {
            pool.LoadQuestionPool();
        } catch (const std::exception&) {
            // What a file of nothing but zero bytes holds is no pool: the start reports it, promptly.
        }
    }
}

void BM_StartWithAQuestionFileSparseOf2Gigabytes(benchmark::State& state) {
    StartWith(state, "question.txt");
}

void BM_StartWithARegisterSparseOf2Gigabytes(benchmark::State& state) {
    StartWith(state, "number.txt");
}

} // namespace

BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadQuestionPool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultsWithANameOf512Megabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsSparseOf2Gigabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWithAQuestionFileSparseOf2Gigabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWithARegisterSparseOf2Gigabytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
