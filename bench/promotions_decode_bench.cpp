// Decoding a 1 MB "promotions/products" reply into Product records, against simdjson's raw
// parse of the same bytes (a DOM, no records) in the same run. Prints both speeds in MB/s and
// their ratio; the records' decode is expected to reach at least a third of the raw parse.
// Google Benchmark's own table follows.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/models/Product.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using Products = std::vector<std::shared_ptr<Orvalis::Database::Models::Product>>;

// A reply as the backend writes it: every member of every product, prices with two places.
std::string MakeReply(std::size_t targetBytes) {
    std::string json = "[";
    for (int i = 0; json.size() < targetBytes; ++i) {
        char buffer[900];
        std::snprintf(buffer, sizeof buffer,
                      R"(%s{"Id":%d,"Handle":"p-%08d","Name":"Mlijeko svježe %d","Brand":"Farma %d",)"
                      R"("Description":"Trajno mlijeko 2,8%% mliječne masti, 1 l, pakiranje %d",)"
                      R"("ImagePath":"/media/promotions/products/%d.png","WebPageUrl":"https://example.invalid/p/%d",)"
                      R"("IsSponsored":%s,"IsSponsoredInSort":false,"LayoutDesignType":%d,)"
                      R"("PromoStartDate":"2026-12-%02dT00:00:00","PromoEndDate":"2027-01-%02dT00:00:00",)"
                      R"("RegularPrice":%d.%02d,"PromoPrice":%d.%02d,"SalePercentage":%d,)"
                      R"("RetailerId":%d,"ProductCategoryId":%d})",
                      i ? "," : "", i, i, i % 97, i % 13, i % 6, i % 30, i, i % 17 == 0 ? "true" : "false", i % 17 == 0,
                      1 + i % 28, 1 + i % 28, 1 + i % 40, i % 100, 1 + i % 30, (i * 7) % 100, 10 + i % 40, 200 + i % 6,
                      11 + i % 6);
        json += buffer;
    }
    return json + "]";
}

const std::string& Reply() {
    static const std::string reply = MakeReply(1 << 20);
    return reply;
}

// MB/s of `body` over the reply, repeated until `seconds` of wall time have passed.
template <class F>
double MegabytesPerSecond(F body, double seconds = 1.0) {
    using Clock = std::chrono::steady_clock;
    body();  // warm
    std::size_t runs = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        body();
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return static_cast<double>(Reply().size()) * static_cast<double>(runs) / elapsed / 1e6;
}

bool DecodeRecords() {
    auto decoded = Engine::JsonRecord::Decode<Products>(Reply());
    benchmark::DoNotOptimize(decoded);
    return decoded && !decoded->empty();
}

bool RawParse(simdjson::dom::parser& parser, const simdjson::padded_string& padded) {
    simdjson::dom::element root;
    auto error = parser.parse(padded).get(root);
    benchmark::DoNotOptimize(root);
    return !error;
}

void BM_DecodeProducts(benchmark::State& state) {
    for (auto _ : state)
        if (!DecodeRecords()) state.SkipWithError("the reply did not decode");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_DecodeProducts)->Unit(benchmark::kMillisecond);

void BM_SimdjsonRawParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(Reply());
    for (auto _ : state)
        if (!RawParse(parser, padded)) state.SkipWithError("simdjson refused the reply");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_SimdjsonRawParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(Reply());
    if (!DecodeRecords() || !RawParse(parser, padded)) {
        std::fprintf(stderr, "the generated reply does not decode\n");
        return 1;
    }
    auto products = Engine::JsonRecord::Decode<Products>(Reply());
    double decode = MegabytesPerSecond([] { DecodeRecords(); });
    double raw = MegabytesPerSecond([&] { RawParse(parser, padded); });
    double ratio = decode / raw;
    std::printf("reply: %zu bytes, %zu products\n", Reply().size(), products->size());
    std::printf("decode into Product records: %.1f MB/s\n", decode);
    std::printf("simdjson raw parse:          %.1f MB/s\n", raw);
    std::printf("ratio: %.3f (%s the one-third mark)\n", ratio, ratio >= 1.0 / 3 ? "meets" : "below");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
