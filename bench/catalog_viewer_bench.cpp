// A catalogue of 100 pages of 1240x1754 JPEG pictures, served on loopback, in the page viewer
// at 1080x1920, every frame laid out and drawn. Prints the ms from the opening to page 1 shown
// and to the last page arrived, the longest frame while the pages stream (layout, routines and
// drawing on the main thread) and the decoded picture bytes the viewer holds at the end.
// Targets: no frame over 16 ms, under 256 MB held.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/localization/StringTables.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UISpace.hpp"
#include "modules/catalogs/controls/CatalogPageGridViewControl.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/screens/MainScene.hpp"
#include "support/TestServer.hpp"

using namespace Engine;
using Orvalis::UI::Windows::CatalogViewWindow;

namespace {

// One count sets the routes served, the PageCount given to the viewer and the end of the frame
// loop, so the three stay equal.
constexpr int PAGES = 100;
constexpr int PAGE_WIDTH = 1240;
constexpr int PAGE_HEIGHT = 1754;
// The step handed to the player, not a real delay: the frame loop never sleeps, so 60 frames are
// one second for the player however long they really take.
constexpr double FRAME = 1.0 / 60;

// A few distinct page pictures (a gradient with bands, so JPEG has real work to do).
std::vector<std::vector<unsigned char>> PagePictures() {
    std::vector<std::vector<unsigned char>> pictures;
    for (int k = 0; k < 4; ++k) {
        Texture2D page(PAGE_WIDTH, PAGE_HEIGHT, TextureFormat::RGB24);
        std::vector<Color32> pixels(static_cast<std::size_t>(PAGE_WIDTH) * PAGE_HEIGHT);
        // Red repeats every 256 columns and moves by 40 per picture, green rises from 0 at the top
        // to 254 in the last row, and blue alternates in 31x47 blocks. Adding k swaps the blocks:
        // the top left pixel has red 0 and blue 60 for k = 0, red 40 and blue 220 for k = 1.
        for (int y = 0; y < PAGE_HEIGHT; ++y)
            for (int x = 0; x < PAGE_WIDTH; ++x)
                pixels[static_cast<std::size_t>(y) * PAGE_WIDTH + x] =
                    Color32{static_cast<std::uint8_t>((x + 40 * k) & 255), static_cast<std::uint8_t>(y * 255 / PAGE_HEIGHT),
                            static_cast<std::uint8_t>(((x / 31 + y / 47 + k) % 2) ? 220 : 60), 255};
        page.SetPixels32(pixels);
        page.Apply();
        auto bytes = page.EncodeToJPG(85);
        pictures.emplace_back(bytes.begin(), bytes.end());
    }
    return pictures;
}

// Keeps the fraction: 1,500 microseconds give 1.5, where a cast to whole milliseconds would give
// 1.
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Decoded pictures held: the pages decoded at this moment (all pages have one size) and the
// grid's copies. Asking for a page would decode it, so the pages are counted, not fetched.
std::size_t HeldBytes(const CatalogViewWindow& viewer) {
    // One page counts 1240 * 1754 * 4 = 8,699,840 bytes, about 8.3 MB, so 30 decoded pages stay
    // under the 256 MB target and 31 pass it, before the thumbnails are added.
    std::size_t bytes = static_cast<std::size_t>(viewer.DecodedPageCount()) * PAGE_WIDTH * PAGE_HEIGHT * 4;
    std::set<const Texture*> seen;
    for (int i = 0; i < viewer.TotalPageCount(); ++i) {
        auto thumbnail = viewer.GetPageThumbnailAtIndex(i);
        // The null checks must come before the insert, which uses the texture's address as its
        // identity. Thumbnails that share a texture are added once.
        if (!thumbnail || !thumbnail->GetTexture() || !seen.insert(thumbnail->GetTexture().get()).second) continue;
        bytes += static_cast<std::size_t>(thumbnail->GetTexture()->Width()) * thumbnail->GetTexture()->Height() * 4;
    }
    return bytes;
}

void BM_HundredPageCatalogue(benchmark::State& state) {
    Log::SetEcho(false);
    const auto pictures = PagePictures();
    for (auto _ : state) {
        Testing::TestServer server;
        // Pages count from 1 and are padded to four digits, so page 1 is /catalogs/7/0001.jpg, the
        // same path as Page1Path below. The remainder gives neighbouring pages different pictures:
        // page 3 takes picture 3, page 4 picture 0.
        for (int i = 1; i <= PAGES; ++i) {
            char path[40];
            std::snprintf(path, sizeof path, "/catalogs/7/%04d.jpg", i);
            server.SetBytes("GET", path, pictures[static_cast<std::size_t>(i) % pictures.size()], "image/jpeg");
        }
        server.SetJson("GET", "/api/messages/get", "[]");

        // Declared after the server, so it is destroyed before it at the end of each iteration.
        Player player;
        UISpace::SetScreenSize({1080, 1920});
        // These three calls reach static state that a new Player does not replace. They come
        // before the registrations, and those before Instantiate, which asks for the main scene by
        // its path.
        Resources::Clear();
        StringTables::Default().Reset();
        SettingsStore::Default().Invalidate();
        Orvalis::Database::Models::NoImage::Register();
        Orvalis::Catalogs::RegisterCatalogsScreens();
        Orvalis::MainSceneParts parts;
        parts.showPrivacyPolicyOnFirstStart = false;
        // The callback holds the server by reference, so the server must outlive every call of it.
        // The mode and the address belong together: the production address is the one pointed at
        // the loopback server.
        parts.configureBackend = [&server](Orvalis::Database::Controller::DatabaseContext& backend) {
            backend.environmentMode = Orvalis::Database::Controller::EnvironmentMode::Production;
            backend.productionBackendUrl = server.BaseUrl();
        };
        Orvalis::RegisterShellScreens(std::move(parts));
        Resources::Instantiate(std::string(Orvalis::MAIN_SCENE_PATH));
        Renderer renderer(1080, 1920);
        // One frame and one draw run before the clock starts, which keeps the scene's first layout
        // and drawing out of the results.
        player.Frame(FRAME);
        renderer.Render();
        auto* windows = Orvalis::ApplicationManagement::WindowsController::Instance.Get();
        CatalogViewWindow* viewer = windows ? windows->GetWindow<CatalogViewWindow>() : nullptr;
        if (!viewer) {
            state.SkipWithError("no catalogue viewer on the main scene");
            return;
        }

        auto catalog = std::make_shared<Orvalis::Database::Models::Catalog>();
        catalog->Name = "Veliki katalog";
        catalog->Page1Path = "/catalogs/7/0001.jpg";
        catalog->PageCount = PAGES;
        int arrived = 0;
        // Subscribed before Open, so that no arrival can be missed. The loop below ends on this
        // count.
        viewer->OnPageDownloaded.Subscribe([&](int) { ++arrived; });

        const auto start = std::chrono::steady_clock::now();
        viewer->Open(catalog);
        // -1 means not yet; ms_to_page1 keeps it if page 1 is never shown.
        double firstShown = -1, lastArrived = -1, longest = 0, longestUpdate = 0, longestDraw = 0;
        std::vector<double> frames;
        // The reader turns a page every second while the rest streams in.
        for (int frame = 0; frame < 60 * 600 && arrived < PAGES; ++frame) {
            // The wait comes before the clock is read, so it counts towards the arrival times but
            // not towards the frame's length. The loop gives up after 36,000 frames, ten minutes
            // of player time.
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(5);
            const auto before = std::chrono::steady_clock::now();
            player.Frame(FRAME);
            const auto afterFrame = std::chrono::steady_clock::now();
            renderer.Render();
            const double ms = Ms(std::chrono::steady_clock::now() - before);
            // Each maximum is kept on its own and may come from a different frame: frames of 9 + 2
            // and 3 + 6 ms give a longest update of 9, a longest draw of 6 and a longest frame of
            // 11, not 15.
            longestUpdate = std::max(longestUpdate, Ms(afterFrame - before));
            longestDraw = std::max(longestDraw, Ms(std::chrono::steady_clock::now() - afterFrame));
            frames.push_back(ms);
            longest = std::max(longest, ms);
            // Asked outside the timed part, and no more once page 1 has been seen, because asking
            // for a page can decode it.
            if (firstShown < 0 && viewer->GetPageSpriteAtIndex(0)) firstShown = Ms(std::chrono::steady_clock::now() - start);
            // Turns only if more pages have arrived than the current page's number: from index 4
            // to index 5 it needs six arrivals.
            if (frame % 60 == 59 && viewer->CurrentPageIndex() + 1 < arrived) viewer->OnNextButtonClicked();
        }
        lastArrived = Ms(std::chrono::steady_clock::now() - start);
        std::sort(frames.begin(), frames.end());
        state.counters["pages_arrived"] = arrived;
        state.counters["ms_to_page1"] = firstShown;
        state.counters["ms_to_last_page"] = lastArrived;
        state.counters["longest_frame_ms"] = longest;
        state.counters["longest_update_ms"] = longestUpdate;
        state.counters["longest_draw_ms"] = longestDraw;
        state.counters["frames"] = static_cast<double>(frames.size());
        // With 500 frames this is index 495 of the sorted times; under 100 frames it is the last,
        // the longest.
        state.counters["p99_frame_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
        state.counters["held_MB"] = static_cast<double>(HeldBytes(*viewer)) / (1024.0 * 1024.0);
        state.counters["current_page"] = viewer->CurrentPageIndex() + 1;
        state.counters["decoded_pages"] = viewer->DecodedPageCount();
        Resources::Clear();
    }
}
// The time the library reports includes building the scene, so the counters carry the results.
BENCHMARK(BM_HundredPageCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
