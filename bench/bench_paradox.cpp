// Reading and writing 200,000-record Paradox tables of 6 and of 30 fields. The reference for
// reading is pxlib's field decoders (PX_get_data_*, text converted to UTF-8) run over the same data
// blocks in chain order, the fastest path pxlib offers; PX_get_record, which searches its block list
// for every record, is no yardstick. Printed ratios: our time / pxlib's time (goal <= 1.0), and
// the heap our read holds and peaks at, and the heap of the table open in the table layer, against
// the size of the file (goal for the table held in memory <= 1.5).

#include "platform/db/db.h"
#include "platform/paradox/paradox.h"

#include "bench_memory.h"

#include <benchmark/benchmark.h>
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace ruxa;

namespace {

constexpr int kRecords = 200000;

const std::string& benchDir() {
    static const std::string dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("ruxa_bench_paradox_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// 6 fields: a composite key and the types of a stand list.
TableData makeNarrow() {
    TableData t;
    t.keyFieldCount = 2;
    t.fields = {{"ODD", FieldType::Long, 0},      {"PSK", FieldType::Alpha, 12},
                {"PLOCHA", FieldType::Number, 0}, {"NAZEV", FieldType::Alpha, 30},
                {"POCET", FieldType::Short, 0},   {"DATUM", FieldType::Date, 0}};
    std::mt19937 rng(42);
    t.records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        t.records.push_back({int64_t(i / 4), std::string("PSK").append(std::to_string(i % 4)),
                             double(rng() % 100000) / 100,
                             std::string("Porost č. ").append(std::to_string(i)), int64_t(i % 1000),
                             int64_t(40000 + i % 3000)});
    std::shuffle(t.records.begin(), t.records.end(), rng);
    return t;
}

// 30 fields as in a field-data table: a key, codes, measures, dates, flags, some blanks.
TableData makeWide() {
    TableData t;
    t.keyFieldCount = 1;
    const FieldType cycle[] = {FieldType::Number, FieldType::Short,  FieldType::Alpha,  FieldType::Long,
                               FieldType::Date,   FieldType::Number, FieldType::Logical};
    t.fields.push_back({"ID", FieldType::Long, 0});
    for (int f = 1; f < 30; ++f) {
        FieldType type = cycle[f % 7];
        t.fields.push_back({"POLE" + std::to_string(f), type, type == FieldType::Alpha ? 10 + f : 0});
    }
    std::mt19937 rng(7);
    t.records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        Record r{int64_t(i)};
        for (int f = 1; f < 30; ++f) {
            if (rng() % 10 == 0) {
                r.push_back(Null{});
                continue;
            }
            switch (t.fields[size_t(f)].type) {
            case FieldType::Number:
                r.push_back(double(rng() % 1000000) / 100);
                break;
            case FieldType::Short:
                r.push_back(int64_t(rng() % 2000));
                break;
            case FieldType::Alpha:
                r.push_back(std::string(rng() % 2 ? "Smrk ztepilý " : "Buk lesní ")
                                .append(std::to_string(rng() % 100)));
                break;
            case FieldType::Long:
                r.push_back(int64_t(rng() % 10000000));
                break;
            case FieldType::Date:
                r.push_back(int64_t(40000 + rng() % 9000));
                break;
            default:
                r.push_back(rng() % 2 == 0);
                break;
            }
        }
        t.records.push_back(std::move(r));
    }
    std::shuffle(t.records.begin(), t.records.end(), rng);
    return t;
}

const std::string& narrowPath() {
    static const std::string path = [] {
        std::string p = benchDir() + "/UZKA.DB";
        writeParadoxTable(p, makeNarrow());
        return p;
    }();
    return path;
}

const std::string& widePath() {
    static const std::string path = [] {
        std::string p = benchDir() + "/SIROKA.DB";
        writeParadoxTable(p, makeWide());
        return p;
    }();
    return path;
}

// Ours: the table read into memory as the table layer holds it, then every value visited once.
int64_t readOurs(const std::string& file) {
    PackedTable t = readParadoxPacked(file);
    int64_t sum = 0;
    for (size_t id = 0; id < t.records.idCount(); ++id)
        t.records.forEach(int(id), [&](size_t, const ValueRef& v) {
            sum += v.kind == ValueRef::Kind::Text ? int64_t(v.s.size()) : v.i;
        });
    return sum;
}

void quiet(pxdoc_t*, int, const char*, void*) {}

uint16_t u16(const std::vector<char>& f, size_t at) {
    return uint16_t(uint8_t(f[at]) | (uint8_t(f[at + 1]) << 8));
}

// pxlib's decoders over every field of every record of the data blocks, in chain order.
int64_t readWithPxlib(const std::string& file) {
    pxdoc_t* p = PX_new2(quiet, nullptr, nullptr, nullptr);
    if (PX_open_file(p, file.c_str()) < 0) return -1;
    PX_set_parameter(p, "targetencoding", "UTF-8");
    std::vector<char> f(std::filesystem::file_size(file));
    std::FILE* in = std::fopen(file.c_str(), "rb"); // one read of the whole file
    if (!in) return -1;
    size_t got = std::fread(f.data(), 1, f.size(), in);
    std::fclose(in);
    if (got != f.size()) return -1;
    int nf = PX_get_num_fields(p);
    pxfield_t* fields = PX_get_fields(p);
    size_t recordSize = u16(f, 0), headerSize = u16(f, 2), blockSize = size_t(uint8_t(f[5])) * 1024;
    int64_t sum = 0;
    for (int block = u16(f, 0x0E); block != 0;) {
        size_t at = headerSize + size_t(block - 1) * blockSize;
        int add = int16_t(u16(f, at + 4));
        int count = add < 0 ? 0 : add / int(recordSize) + 1;
        for (int r = 0; r < count; ++r) {
            char* d = f.data() + at + 6 + size_t(r) * recordSize;
            for (int k = 0; k < nf; ++k) {
                switch (fields[k].px_ftype) {
                case pxfAlpha: {
                    char* s = nullptr;
                    if (PX_get_data_alpha(p, d, fields[k].px_flen, &s) > 0 && s) {
                        sum += s[0];
                        p->free(p, s);
                    }
                    break;
                }
                case pxfLong:
                case pxfDate: {
                    long v;
                    if (PX_get_data_long(p, d, fields[k].px_flen, &v) > 0) sum += v;
                    break;
                }
                case pxfShort: {
                    short v;
                    if (PX_get_data_short(p, d, 2, &v) > 0) sum += v;
                    break;
                }
                case pxfNumber: {
                    double v;
                    if (PX_get_data_double(p, d, 8, &v) > 0) sum += int64_t(v);
                    break;
                }
                case pxfLogical: {
                    char v;
                    if (PX_get_data_byte(p, d, 1, &v) > 0) sum += v;
                    break;
                }
                }
                d += fields[k].px_flen;
            }
        }
        block = u16(f, at);
    }
    PX_close(p);
    PX_delete(p);
    return sum;
}

// One read of a table by a reader (ours or pxlib's decoders).
void BM_Read(benchmark::State& state, int64_t (*read)(const std::string&), const std::string& (*file)()) {
    for (auto _ : state) benchmark::DoNotOptimize(read(file()));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK_CAPTURE(BM_Read, narrow, readOurs, narrowPath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, narrow_pxlib, readWithPxlib, narrowPath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, wide, readOurs, widePath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, wide_pxlib, readWithPxlib, widePath)->Unit(benchmark::kMillisecond);

void BM_WriteShuffled(benchmark::State& state) {
    TableData t = makeNarrow();
    std::string file = benchDir() + "/ZAPIS.DB";
    for (auto _ : state) writeParadoxTable(file, t);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteShuffled)->Unit(benchmark::kMillisecond);

template <typename F> double bestSeconds(F f) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void report(const char* what, const std::string& file) {
    double ours = bestSeconds([&] { benchmark::DoNotOptimize(readOurs(file)); });
    double theirs = bestSeconds([&] { benchmark::DoNotOptimize(readWithPxlib(file)); });
    double size = double(std::filesystem::file_size(file));
    double held, peak;
    {
        bench::MemoryProbe probe;
        PackedTable t = readParadoxPacked(file);
        held = probe.heldBytes();
        peak = probe.peakBytes();
        benchmark::DoNotOptimize(t.records.size());
    }
    double opened;
    {
        // The same table open in the table layer: the records and the primary key order.
        bench::MemoryProbe probe;
        db::Table t("", file);
        t.open();
        opened = probe.heldBytes();
        benchmark::DoNotOptimize(t.recordCount());
    }
    std::printf("Reading %d records of %s: ours %.1f ms, pxlib's decoders %.1f ms, ratio ours/pxlib %.2f "
                "(goal <= 1.0)\n",
                kRecords, what, ours * 1e3, theirs * 1e3, ours / theirs);
    std::printf("  file %.1f MB; table in memory %.1f MB = %.2f x the file (goal <= 1.5), peak resident "
                "%.1f MB = %.2f x\n",
                size / 1e6, held / 1e6, held / size, peak / 1e6, peak / size);
    std::printf("  open in the table layer with its key order: %.1f MB = %.2f x the file (goal <= 1.5)\n",
                opened / 1e6, opened / size);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    narrowPath(); // the files are written before anything is timed
    widePath();
    benchmark::RunSpecifiedBenchmarks();
    report("6 fields", narrowPath());
    report("30 fields", widePath());
    benchmark::Shutdown();
    std::filesystem::remove_all(benchDir());
    return 0;
}
