// The store map's data path: decoding a generated 5,000-store "workinghours/get" reply into
// retailer groups (against simdjson's raw parse of the same bytes, a DOM and no records), then
// the map's store filter over it with a two-word search and an open-at date, which every
// marker pass runs. Prints milliseconds for each, the decode's share of the raw parse and
// whether the backend client decodes a reply of this size on a worker; Google Benchmark's own
// table follows.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/DatabaseContext.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"

namespace {

using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::UI::Views::WorkingHours::WorkingHoursData_ClientDTO;

// Must divide evenly by RETAILERS: the reply holds RETAILERS times the truncated quotient. 5000 /
// 20 gives 250 stores per retailer and exactly 5,000 in all.
constexpr int STORES = 5000;
constexpr int RETAILERS = 20;
const char* const CITIES[] = {"Zagreb", "Velika Gorica", "Samobor", "Zaprešić"};
// The first two entries serve as weekday hours, the even-id entry being split by a midday break.
// Saturday and Sunday draw on all six, so the decoder also meets "Closed" and empty text.
const char* const HOURS[] = {"07:00-21:00", "08:00-12:00, 16:00-20:00", "Closed", "", "00:00-24:00", "08:00-13:00"};

// A reply as the backend writes it: each retailer with its store types and its stores, every
// member of every store, around one centre so that most stores lie inside the map's radius.
std::string MakeReply() {
    std::string json = R"({"Groups":[)";
    const int perRetailer = STORES / RETAILERS;
    // snprintf cuts off what does not fit without failing, so the buffer must exceed the longest
    // formatted record. A cut record would leave the reply as broken JSON.
    char buffer[1600];
    for (int r = 0; r < RETAILERS; ++r) {
        // Store type ids are r * 10 and r * 10 + 1, so retailer 3 owns 30 and 31, and its stores
        // refer to those same ids below. Odd retailers are named "Kvart Market", which gives the
        // search word "kvart" ten of the twenty to match by name.
        std::snprintf(buffer, sizeof buffer,
                      R"(%s{"Retailer":{"Id":%d,"Name":"%s %d","LogoImagePath":"/logos/%d.png","MapPinImagePath":"/pins/%d.png",)"
                      R"("BackgroundColorHex":"E53935","OfficialWebsiteUrl":"https://example.invalid/%d","Type":0},)"
                      R"("StoreTypes":[{"Id":%d,"Name":"Supermarket","LogoImagePath":"","MapPinImagePath":"/pins/t%d.png","RetailerId":%d},)"
                      R"({"Id":%d,"Name":"Express","LogoImagePath":"/logos/t%d.png","MapPinImagePath":"/pins/t%d.png","RetailerId":%d}],)"
                      R"("Stores":[)",
                      r ? "," : "", r, r % 2 ? "Kvart Market" : "Mala Ljekarna", r, r, r, r, r * 10, r * 10, r, r * 10 + 1,
                      r * 10 + 1, r * 10 + 1, r);
        json += buffer;
        for (int s = 0; s < perRetailer; ++s) {
            // Numbers the stores across the whole reply, so no id repeats: retailer 3, store 7
            // gets 3 * 250 + 7 = 757.
            const int id = r * perRetailer + s;
            // Multiplying by a prime and taking the remainder scatters the stores while keeping
            // each run identical. The offset runs from -1000 to 999 steps, about 0.012 degrees
            // each way. For id 1, 7919 % 2000 is 1919, so the offset is 919 steps and the latitude
            // 45.824128.
            const double latitude = 45.8131 + ((id * 7919) % 2000 - 1000) * 0.000012;
            const double longitude = 15.9772 + ((id * 104729) % 2000 - 1000) * 0.000017;
            const char* weekday = HOURS[id % 2 ? 0 : 1];
            // The arguments must follow the order of the placeholders across all the joined
            // literals. Saturday uses id % 6 and Sunday (id / 6) % 6, so 36 consecutive ids cover
            // every pair of weekend hours. Id 8 gets "Closed" on Saturday and the split hours on
            // Sunday.
            std::snprintf(buffer, sizeof buffer,
                          R"(%s{"Id":%d,"Handle":"store-%06d","Name":"Trgovina %d","Address":"Ilica %d","ZipCode":"10000",)"
                          R"("City":"%s","CountryCode":"HR","Geolocation":"%.6f, %.6f",)"
                          R"("OpenHoursMonday":"%s","OpenHoursTuesday":"%s","OpenHoursWednesday":"%s",)"
                          R"("OpenHoursThursday":"%s","OpenHoursFriday":"%s","OpenHoursSaturday":"%s","OpenHoursSunday":"%s",)"
                          R"("Holiday1Date":"2027-01-01T00:00:00","Holiday1OpenHours":"08:00-13:00","Holiday2Date":null,)"
                          R"("Holiday2OpenHours":"","Holiday3Date":null,"Holiday3OpenHours":"",)"
                          R"("WebPageUrl":"https://example.invalid/s/%d","RetailerId":%d,"RetailerStoreTypeId":%d,)"
                          R"("Phone":"+385 1 555 %04d"})",
                          s ? "," : "", id, id, id, 1 + id % 300, CITIES[id % 4], latitude, longitude, weekday, weekday,
                          weekday, weekday, weekday, HOURS[id % 6], HOURS[(id / 6) % 6], id, r, r * 10 + id % 2, id % 10000);
            json += buffer;
        }
        json += "]}";
    }
    return json + R"(],"Places":[]})";
}

// Built on the first call and kept until the program ends, so later calls cost no generation time
// and the returned reference stays valid.
const std::string& Reply() {
    static const std::string reply = MakeReply();
    return reply;
}

// Runs the body once untimed, then `runs` times, and takes the middle of the sorted times so that
// a few slow runs do not shift the result. `runs` must be at least 1, since an empty list has no
// middle; with 15 runs the element at index 7 is returned.
template <class F>
double Milliseconds(F body, int runs) {
    using Clock = std::chrono::steady_clock;
    body();  // warm
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];  // the median
}

// Binding is part of the measured work, because the groups are wanted in the state the filter
// takes them. An empty result stands for a failed decode, and callers test for that.
std::vector<std::shared_ptr<WorkingHoursController::Group>> DecodeAndBind() {
    auto decoded = Engine::JsonRecord::Decode<WorkingHoursData_ClientDTO>(Reply());
    if (!decoded) return {};
    for (const auto& group : decoded->Groups) group->Bind();
    // The list is a member of the decoded record, not a local variable, so without the explicit
    // move the vector would be copied and each shared pointer's count raised.
    return std::move(decoded->Groups);
}

// Longitude comes first here as x, the reverse of the "latitude, longitude" text in the reply.
const Engine::Vector2 CENTRE{15.9772f, 45.8131f};
const Engine::DateTime OPEN_AT(2026, 12, 28, 10, 0);  // a Monday

// The found list is handed to DoNotOptimize because timing callers ignore the returned count, and
// the compiler could otherwise drop work whose result is unused.
std::size_t Filter(const std::vector<std::shared_ptr<WorkingHoursController::Group>>& groups) {
    auto found = WorkingHoursController::GetStoresByNameAndInDistance(groups, STORES, CENTRE, "kvart zagreb", OPEN_AT);
    benchmark::DoNotOptimize(found);
    return found.size();
}

// The groups are destroyed at the end of each pass, so the time includes freeing them as well as
// decoding and binding.
void BM_DecodeStores(benchmark::State& state) {
    for (auto _ : state) {
        auto groups = DecodeAndBind();
        if (groups.empty()) state.SkipWithError("the reply did not decode");
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_DecodeStores)->Unit(benchmark::kMillisecond);

void BM_StoreFilter(benchmark::State& state) {
    // Decoded once before the loop, so that only filtering is timed.
    auto groups = DecodeAndBind();
    for (auto _ : state) Filter(groups);
}
BENCHMARK(BM_StoreFilter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto groups = DecodeAndBind();
    simdjson::dom::parser parser;
    // simdjson reads past the end of its input and needs spare bytes there. Making the padded copy
    // here keeps it out of the raw parse time.
    simdjson::padded_string padded(Reply());
    simdjson::dom::element root;
    // Both decoders must accept the reply before anything is timed; get() returns a non-zero error
    // code on failure.
    if (groups.empty() || parser.parse(padded).get(root)) {
        std::fprintf(stderr, "the generated reply does not decode\n");
        return 1;
    }
    std::size_t stores = 0;
    for (const auto& group : groups) stores += group->Stores.size();
    const double decode = Milliseconds([] { benchmark::DoNotOptimize(DecodeAndBind()); }, 15);
    // Reusing one parser lets later parses work in buffers already allocated. Each parse also
    // invalidates elements from the one before, so `root` must not be read from here on.
    const double raw = Milliseconds(
        [&] {
            simdjson::dom::element element;
            benchmark::DoNotOptimize(parser.parse(padded).get(element));
        },
        15);
    const std::size_t kept = Filter(groups);
    const double filter = Milliseconds([&] { Filter(groups); }, 31);
    // The raw parse's time over the decode's: 5 ms against 15 ms gives 0.333 and meets the mark,
    // so a decode may take up to three times as long as the raw parse.
    const double ratio = raw / decode;
    std::printf("reply: %zu bytes, %zu groups, %zu stores\n", Reply().size(), groups.size(), stores);
    // Bytes per millisecond divided by 1,000 is megabytes per second: 3,000,000 bytes in 10 ms
    // print as 300 MB/s.
    std::printf("decode and bind into groups: %.2f ms (%.1f MB/s)\n", decode, Reply().size() / decode / 1e3);
    std::printf("simdjson raw parse:          %.2f ms (%.1f MB/s)\n", raw, Reply().size() / raw / 1e3);
    std::printf("ratio: %.3f (%s the one-third mark)\n", ratio, ratio >= 1.0 / 3 ? "meets" : "below");
    const std::size_t workerBytes = Orvalis::Database::Controller::DatabaseContext::WORKER_DECODE_BYTES;
    std::printf("the backend client decodes replies from %zu bytes on a worker thread: this one %s\n", workerBytes,
                Reply().size() >= workerBytes ? "is, off the main thread" : "is not");
    std::printf("store filter, \"kvart zagreb\" open at 2026-12-28 10:00: %.3f ms, %zu stores kept (target 5 ms)\n",
                filter, kept);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
