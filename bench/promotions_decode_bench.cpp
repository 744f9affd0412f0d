// Decoding a 1 MB "promotions/products" reply into Product records and a 1 MB "offers/get"
// reply into offer groups, each against simdjson's raw parse of the same bytes (a DOM, no
// records) in the same run. Prints both speeds in MB/s and their ratio for each reply; the
// records' decode is expected to reach at least a third of the raw parse. Google Benchmark's
// own table follows.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/models/Product.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"

namespace {

using Products = std::vector<std::shared_ptr<Orvalis::Database::Models::Product>>;
using OffersPage = Orvalis::UI::Views::Offers::OffersData_ClientDTO;

// A reply as the backend writes it: every member of every product, prices with two places.
std::string MakeReply(std::size_t targetBytes) {
    // The size is tested before each product is added, so the reply passes targetBytes by at most
    // one product's length and no product is left half written. A target of 0 or 1 gives an empty
    // array.
    std::string json = "[";
    for (int i = 0; json.size() < targetBytes; ++i) {
        char buffer[900];
        // snprintf cuts whatever does not fit, so a longer template needs a larger buffer or the
        // product loses its closing brace. Fields vary by remainders of i: i = 34 gives brand 8, a
        // sponsored product with layout 1, day 07 in both dates, and prices 35.34 and 5.38. Adding
        // 1 to i % 28 keeps the day within 1 to 28.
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

// A 1 MB "offers/get" reply as the backend writes it: groups of a retailer and its offers with
// every member.
std::string MakeOffersReply(std::size_t targetBytes) {
    std::string json = R"({"Groups":[)";
    // The size is tested only between groups, so the last group is finished whole and the
    // overshoot can be a retailer with up to six offers.
    for (int g = 0; json.size() < targetBytes; ++g) {
        char buffer[700];
        std::snprintf(buffer, sizeof buffer,
                      R"(%s{"Retailer":{"Id":%d,"Name":"Trgovac %d","ClientId":%d,)"
                      R"("LogoImagePath":"/media/offers/logos/%d.png","BackgroundColorHex":"E53935",)"
                      R"("OfficialWebsiteUrl":"https://example.invalid/r/%d"},"Offers":[)",
                      g ? "," : "", g, g, 500 + g, g, g);
        json += buffer;
        int count = 1 + g % 6;
        for (int j = 0; j < count; ++j) {
            // A group has at most six offers, so ten ids to a group keep them unique: group 3
            // takes 30 to 33.
            int id = g * 10 + j;
            // The header text and SalePercentage use the same expression, so they agree. Id 31 in
            // group 3 gives "-41%", category 27, picture 8 and an offer that expires soon.
            std::snprintf(buffer, sizeof buffer,
                          R"(%s{"Id":%d,"Name":"Ponuda %d trgovca %d","Description":"Popust na odabrane proizvode, )"
                          R"(vrijedi uz predočenje aplikacije na blagajni.","DescriptionHeader":"-%d%%",)"
                          R"("SalePercentage":%d,"IsTopOffer":%s,"IsShoppingCenter":false,"IsStore":true,)"
                          R"("IsOnlineStore":%s,"IsCoupon":false,"IsSeason":false,"IsSponsored":false,"Category":%d,)"
                          R"("WebPageUrl":"https://example.invalid/o/%d","ExpiresSoon":%s,)"
                          R"("PromoStartDate":"2026-12-%02dT00:00:00","PromoEndDate":"2027-02-%02dT00:00:00",)"
                          R"("RetailerId":%d,"ImagePath":"/media/offers/pictures/%d.png","ImagePosition":%d,)"
                          R"("ImageDisplayOnly":false})",
                          j ? "," : "", id, j, g, 10 + id % 60, 10 + id % 60, id % 4 == 0 ? "true" : "false",
                          j % 3 == 1 ? "true" : "false", (id % 11) * 3, id, id % 6 == 1 ? "true" : "false", 1 + id % 28,
                          1 + id % 28, g, 1 + id % 8, id % 2);
            json += buffer;
        }
        // These summary members come from g alone: group 3 gets a maximum of 13 and
        // HasSoonExpiringOffer true.
        std::snprintf(buffer, sizeof buffer,
                      R"(],"HasTopOffer":true,"MaxSalePercentageDescriptionHeader":"do -%d%%","MaxSalePercentage":%d,)"
                      R"("HasSoonExpiringOffer":%s,"IsSponsored":false})",
                      10 + g % 60, 10 + g % 60, g % 3 == 0 ? "true" : "false");
        json += buffer;
    }
    return json + "]}";
}

// Built once, on the first call, and shared from then on, so both decoders see the same bytes and
// main's first use pays for the building before anything is timed.
const std::string& Reply() {
    static const std::string reply = MakeReply(1 << 20);
    return reply;
}

const std::string& OffersReply() {
    static const std::string reply = MakeOffersReply(1 << 20);
    return reply;
}

// MB/s of `body` over `reply`, repeated until `seconds` of wall time have passed.
template <class F>
double MegabytesPerSecond(const std::string& reply, F body, double seconds = 1.0) {
    using Clock = std::chrono::steady_clock;
    // This run is left out of the count, so first-call costs such as growing the parser's buffers
    // do not lower the speed.
    body();  // warm
    std::size_t runs = 0;
    auto start = Clock::now();
    double elapsed = 0;
    // The clock is read after each whole run, so at least one run is counted and the last may go
    // past the limit; its time and bytes both count.
    do {
        body();
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    // A megabyte here is 1e6 bytes: 500 runs of 1,048,576 bytes in 1 second give 524.3 MB/s.
    return static_cast<double>(reply.size()) * static_cast<double>(runs) / elapsed / 1e6;
}

// An empty list counts as a failure, so a decode that yields nothing cannot pass as a fast one.
// The result is local, so releasing it falls inside the measured time as well.
bool DecodeRecords() {
    auto decoded = Engine::JsonRecord::Decode<Products>(Reply());
    benchmark::DoNotOptimize(decoded);
    return decoded && !decoded->empty();
}

bool DecodeOffers() {
    auto decoded = Engine::JsonRecord::Decode<OffersPage>(OffersReply());
    benchmark::DoNotOptimize(decoded);
    return decoded && !decoded->Groups.empty();
}

// The caller keeps the parser so that its buffers are reused between runs, and passes a padded
// string because simdjson reads a little past the end of the text. The root refers to memory
// inside the parser and holds only until the next parse.
bool RawParse(simdjson::dom::parser& parser, const simdjson::padded_string& padded) {
    simdjson::dom::element root;
    auto error = parser.parse(padded).get(root);
    benchmark::DoNotOptimize(root);
    return !error;
}

void BM_DecodeProducts(benchmark::State& state) {
    for (auto _ : state)
        if (!DecodeRecords()) state.SkipWithError("the reply did not decode");
    // The total must be iterations times the length of the reply decoded above, since the table's
    // bytes per second are worked out from it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_DecodeProducts)->Unit(benchmark::kMillisecond);

void BM_SimdjsonRawParse(benchmark::State& state) {
    // The parser and the padded copy are made before the loop, so neither the copying nor the
    // parser's setup is timed in each iteration.
    simdjson::dom::parser parser;
    simdjson::padded_string padded(Reply());
    for (auto _ : state)
        if (!RawParse(parser, padded)) state.SkipWithError("simdjson refused the reply");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_SimdjsonRawParse)->Unit(benchmark::kMillisecond);

void BM_DecodeOffers(benchmark::State& state) {
    for (auto _ : state)
        if (!DecodeOffers()) state.SkipWithError("the offers reply did not decode");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * OffersReply().size()));
}
BENCHMARK(BM_DecodeOffers)->Unit(benchmark::kMillisecond);

void BM_SimdjsonRawParseOffers(benchmark::State& state) {
    // The padded copy must come from OffersReply(), the text whose size is reported below, or the
    // speed would belong to other bytes.
    simdjson::dom::parser parser;
    simdjson::padded_string padded(OffersReply());
    for (auto _ : state)
        if (!RawParse(parser, padded)) state.SkipWithError("simdjson refused the offers reply");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * OffersReply().size()));
}
BENCHMARK(BM_SimdjsonRawParseOffers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // One parser serves both replies in turn, which works because no root is kept after RawParse
    // returns.
    simdjson::dom::parser parser;
    simdjson::padded_string padded(Reply());
    simdjson::padded_string offersPadded(OffersReply());
    // The timed lambdas below ignore their results and the counts dereference the decoded values
    // unchecked, so all four decodes have to succeed here first.
    if (!DecodeRecords() || !RawParse(parser, padded) || !DecodeOffers() || !RawParse(parser, offersPadded)) {
        std::fprintf(stderr, "the generated reply does not decode\n");
        return 1;
    }
    // Decoded once more outside the timing, only to have the product count for the printout.
    auto products = Engine::JsonRecord::Decode<Products>(Reply());
    double decode = MegabytesPerSecond(Reply(), [] { DecodeRecords(); });
    double raw = MegabytesPerSecond(Reply(), [&] { RawParse(parser, padded); });
    // Both speeds cover the same bytes, so this is also the raw parse's time divided by the
    // decode's: 400 against 1000 MB/s gives 0.400.
    double ratio = decode / raw;
    std::printf("reply: %zu bytes, %zu products\n", Reply().size(), products->size());
    std::printf("decode into Product records: %.1f MB/s\n", decode);
    std::printf("simdjson raw parse:          %.1f MB/s\n", raw);
    // The mark is tested on the unrounded ratio, so 0.3331 prints as 0.333 and still says "below".
    // The exit code does not depend on it. Writing 1.0 / 3 avoids integer division, which would
    // give 0.
    std::printf("ratio: %.3f (%s the one-third mark)\n", ratio, ratio >= 1.0 / 3 ? "meets" : "below");

    auto page = Engine::JsonRecord::Decode<OffersPage>(OffersReply());
    std::size_t offers = 0;
    for (const auto& group : page->Groups) offers += group->Offers.size();
    double offersDecode = MegabytesPerSecond(OffersReply(), [] { DecodeOffers(); });
    double offersRaw = MegabytesPerSecond(OffersReply(), [&] { RawParse(parser, offersPadded); });
    double offersRatio = offersDecode / offersRaw;
    std::printf("offers reply: %zu bytes, %zu groups, %zu offers\n", OffersReply().size(), page->Groups.size(), offers);
    std::printf("decode into offer groups:    %.1f MB/s\n", offersDecode);
    std::printf("simdjson raw parse:          %.1f MB/s\n", offersRaw);
    std::printf("ratio: %.3f (%s the one-third mark)\n", offersRatio, offersRatio >= 1.0 / 3 ? "meets" : "below");

    // The summaries above run before the flags are read, so a benchmark filter does not shorten
    // them: four measurements of at least a second each come first.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
