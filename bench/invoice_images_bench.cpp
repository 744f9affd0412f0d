// Saving and loading one invoice's 10 photographs (1920 x 1440, JPEG quality 80) while signed
// out, with other invoices' photographs already on the device (0 and 200 of them): from the
// call to its OnSuccess, the frames of the main thread included. Prints the time of one call
// and the bytes it wrote; the target is that neither grows with the photographs already kept.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TestDriver.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/Guid.hpp"
#include "modules/invoices/controller/InvoiceImageCache.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"

using namespace Engine;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceImageCache;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoicesController;

namespace {

constexpr int PHOTOS = 10;
constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1440;

// A receipt-like picture: a light page with rows of dark marks, different per seed.
std::shared_ptr<Texture2D> Photo(const std::string& name, int seed) {
    auto texture = std::make_shared<Texture2D>(WIDTH, HEIGHT);
    std::vector<Color32> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
    // The seed fixes the whole noise sequence, so a photo has the same pixels on every run.
    // Unsigned arithmetic wraps, which the step below relies on.
    unsigned state = 2166136261u ^ static_cast<unsigned>(seed);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            state = state * 1664525u + 1013904223u;
            // Bands 24 pixels high alternate between marked and blank. In a marked band, four of
            // every seven 9-pixel columns are dark, shifted by the seed: with seed 0, x from 0 to
            // 35 is dark and 36 to 62 is light.
            const bool mark = (y / 24) % 2 == 0 && ((x / 9 + seed) % 7) < 4;
            // The shift keeps the top five bits of a 32-bit state, a value from 0 to 31. Dark
            // pixels so lie between 40 and 71 and light ones between 199 and 230, and taking 8 off
            // the blue channel cannot wrap below zero.
            const unsigned char noise = static_cast<unsigned char>(state >> 27);
            const unsigned char v = static_cast<unsigned char>(mark ? 40 + noise : 230 - noise);
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = Color32(v, v, static_cast<unsigned char>(v - 8), 255);
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    texture->SetName(name);
    return texture;
}

// The scene and data both benchmarks run on. Each instance works in a temporary folder of its own,
// so the number of photographs already kept is exactly the one asked for.
struct Bench {
    std::filesystem::path folder;
    std::unique_ptr<Player> player;
    std::unique_ptr<TestDriver> driver;
    // The scene's components, used here through plain pointers that this struct does not delete;
    // they are of no use once the player is gone.
    InvoicesController* controller = nullptr;
    Component* receiver = nullptr;
    std::string invoice = Guid::NewGuid().ToString();
    InvoicesController::TextureList photos;
    std::vector<std::string> ids;

    explicit Bench(int alreadyCached) {
        Log::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("orvalis-invoice-bench-" + Guid::NewGuid().ToString());
        // Set before the prefs are reloaded, the player is made and the cache is asked for, so
        // that these steps come after the switch to this run's folder.
        Paths::SetPersistentDataPath(folder);
        Prefs::Reload();
        player = std::make_unique<Player>();
        driver = std::make_unique<TestDriver>(*player, 1.0 / 60);
        // Kept inactive: the module's start-up is not what is measured.
        SceneObject* object = SceneObject::Create("Invoices");
        object->SetActive(false);
        controller = object->AddComponent<InvoicesController>();
        // An active object of its own serves as the receiver of the calls, since the controller's
        // object stays inactive.
        receiver = SceneObject::Create("Receiver")->AddComponent<Component>();
        for (int i = 0; i < PHOTOS; ++i) {
            ids.push_back(Guid::NewGuid().ToString());
            photos.push_back(Photo(ids.back(), i));
        }
        // Other invoices' photographs, the JPEG of one made photograph each.
        const auto other = Photo("other", 99)->EncodeToJPG(InvoicesController::IMAGE_QUALITY);
        InvoiceImageCache cache = InvoiceImageCache::Default();
        // Both parts of the key are new, so these files belong to other invoices and do not show
        // up in Stamps.
        for (int i = 0; i < alreadyCached; ++i) cache.Write(InvoiceImageCache::Key(Guid::NewGuid().ToString(), Guid::NewGuid().ToString()), other);
        driver->Step();
    }
    ~Bench() {
        // The driver was built on a reference to the player, so it goes first. The folder is
        // removed last, once nothing here uses it.
        driver.reset();
        player.reset();
        Resources::Clear();
        std::error_code error;
        // The error_code form reports a failure instead of throwing, since an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(folder, error);
    }

    // Bytes of the files of this invoice that a call wrote, by comparing write times.
    std::map<std::string, std::filesystem::file_time_type> Stamps() const {
        std::map<std::string, std::filesystem::file_time_type> stamps;
        InvoiceImageCache cache = InvoiceImageCache::Default();
        for (const auto& id : ids) {
            // A photo without a file sets the error and is left out of the map, which is how
            // WrittenSince recognises a file as new.
            std::error_code error;
            auto time = std::filesystem::last_write_time(cache.PathOf(InvoiceImageCache::Key(invoice, id)), error);
            if (!error) stamps[id] = time;
        }
        return stamps;
    }
    double WrittenSince(const std::map<std::string, std::filesystem::file_time_type>& before) const {
        double bytes = 0;
        InvoiceImageCache cache = InvoiceImageCache::Default();
        for (const auto& [id, time] : Stamps()) {
            auto it = before.find(id);
            // A file counts with its whole size when it is new or its write time has changed, and
            // with nothing when untouched. After a first save with an empty earlier map, all the
            // files found are added up.
            if (it == before.end() || it->second != time)
                bytes += static_cast<double>(std::filesystem::file_size(cache.PathOf(InvoiceImageCache::Key(invoice, id))));
        }
        return bytes;
    }
};

void BM_SaveInvoiceImages(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    double written = 0;
    for (auto _ : state) {
        // Reading the write times is bookkeeping and stays outside the measured time, here and
        // after the call.
        state.PauseTiming();
        auto before = bench.Stamps();
        bool done = false;
        state.ResumeTiming();
        // Either callback sets done, so a failure ends the wait below as well. The flag is
        // captured by reference and must outlive the wait.
        bench.controller->SaveInvoiceImages(bench.invoice, bench.photos, [&done](std::vector<std::string>) { done = true; },
                                            [&done](const std::string&) { done = true; }, bench.receiver);
        bench.driver->RunUntil([&done] { return done; }, 1000000);
        state.PauseTiming();
        // Overwritten in each pass, so the counter reports the last one, when the same invoice and
        // photos had been saved before if there was more than one pass.
        written = bench.WrittenSince(before);
        state.ResumeTiming();
    }
    state.counters["bytes_written"] = written;
    state.counters["already_cached"] = static_cast<double>(state.range(0));
}
// The two arguments differ only in how many other photographs are kept, so their times can be
// compared directly. Real time is used because the main thread's CPU time would leave out waiting
// and work on other threads.
BENCHMARK(BM_SaveInvoiceImages)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetInvoiceImages(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    bool saved = false;
    // Saved once before the loop and waited for, so that the timed calls load photographs that
    // were stored earlier.
    bench.controller->SaveInvoiceImages(bench.invoice, bench.photos, [&saved](std::vector<std::string>) { saved = true; }, {},
                                        bench.receiver);
    bench.driver->RunUntil([&saved] { return saved; }, 1000000);
    double written = 0, loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto before = bench.Stamps();
        bool done = false;
        state.ResumeTiming();
        bench.controller->GetInvoiceImages(
            bench.invoice, bench.ids, [&](InvoicesController::TextureList textures) { loaded = textures.size(), done = true; },
            [&done](const std::string&) { done = true; }, bench.receiver);
        bench.driver->RunUntil([&done] { return done; }, 1000000);
        state.PauseTiming();
        // Shows whether loading rewrites files: a load that leaves them alone gives 0.
        written = bench.WrittenSince(before);
        state.ResumeTiming();
    }
    state.counters["bytes_written"] = written;
    // The number of textures the last successful load returned, to be compared with PHOTOS.
    state.counters["photos"] = loaded;
    state.counters["already_cached"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_GetInvoiceImages)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
