// Forwarding an invoice with ten full-size photographs (4000 x 3000 JPEG, decoded as the viewer
// holds them): each photo resized to 1920 and encoded as JPEG at quality 75, then the share PDF
// built from the ten files. Prints the resize-and-encode time, the PDF time, the longest
// main-thread frame and the file's size beside the ten JPEGs' total; then the same forward
// through the invoice viewer's own button, up to the file handed to the share sheet.
// Targets: at most 3 s in all, no main-thread frame over 16 ms, a file no larger than the ten
// JPEGs plus 10 % and 100 kB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TestDriver.hpp"
#include "engine/device/ShareSheet.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/Texture2D.hpp"
#include "framework/utilities/TextureUtility.hpp"
#include "modules/invoices/share/CustomFontResolver.hpp"
#include "modules/invoices/share/PDFGenerator.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int PHOTOS = 10;
constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::shared_ptr<Engine::Texture2D> Photo(int seed) {
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = {
                static_cast<std::uint8_t>(x * 255 / WIDTH), static_cast<std::uint8_t>(y * 255 / HEIGHT),
                static_cast<std::uint8_t>((x * 7 + y * 13 + seed * 31) % 256), 255};
    auto jpeg = Engine::ImageCodec::EncodeJpeg(WIDTH, HEIGHT, pixels, 90);
    return Engine::Texture2D::Decode(jpeg);
}

}  // namespace

int main() {
    Engine::Log::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / "orvalis-invoice-share-bench";
    std::filesystem::remove_all(folder);
    Engine::Paths::SetPersistentDataPath(folder);
    {
        Engine::Player player;
        Engine::TestDriver driver(player, 1.0 / 60);
        auto* generator = Engine::SceneObject::Create("PDFGenerator")->AddComponent<Orvalis::PDFGenerator>();
        driver.RunUntil([] { return Orvalis::CustomFontResolver::IsLoaded(); });
        std::vector<std::shared_ptr<Engine::Texture2D>> photos;
        for (int i = 0; i < PHOTOS; ++i) photos.push_back(Photo(i));

        double longestFrame = 0;
        // A frame's own work: the wait for the workers' results in between is idle time.
        auto step = [&] {
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(5);
            auto start = Clock::now();
            player.Frame(1.0 / 60);
            longestFrame = std::max(longestFrame, Ms(Clock::now() - start));
        };

        // As the viewer forwards: every photo to the resize at once, then, once all are back,
        // each resized picture encoded on a worker. The main thread never touches a photo's
        // pixels.
        const auto started = Clock::now();
        std::vector<std::vector<std::uint8_t>> jpegs(PHOTOS);
        std::vector<std::shared_ptr<Engine::Texture2D>> resized(PHOTOS);
        int resizedCount = 0, encoded = 0, failed = 0;
        auto encodeAll = [&] {
            for (int i = 0; i < PHOTOS; ++i) {
                if (!resized[i]) continue;
                player.RunOnWorker([picture = resized[i]] { return picture->EncodeToJPG(75); })
                    .Then([&, i](std::vector<std::uint8_t> bytes) {
                        jpegs[i] = std::move(bytes);
                        ++encoded;
                    });
            }
        };
        for (int i = 0; i < PHOTOS; ++i)
            Orvalis::Utility::TextureUtility::ResizeTexture2D(
                photos[i], 1920,
                [&, i](std::shared_ptr<Engine::Texture2D> picture) {
                    resized[i] = std::move(picture);
                    if (++resizedCount + failed == PHOTOS) encodeAll();
                },
                [&] {
                    if (resizedCount + ++failed == PHOTOS) encodeAll();
                });
        while (encoded + failed < PHOTOS) step();
        const auto resizedAt = Clock::now();
        std::size_t jpegBytes = 0;
        for (const auto& j : jpegs) jpegBytes += j.size();

        std::string path;
        bool done = false;
        generator->CreateInvoiceSharePDF(jpegs, {"Naslov: Račun", "Trgovina: Žabac", "Ukupni trošak: 19,99€"}, "Račun",
                                         "Račun", folder, [&](const std::string& p) {
                                             path = p;
                                             done = true;
                                         });
        while (!done) step();
        const auto builtAt = Clock::now();
        const auto size = path.empty() ? 0 : std::filesystem::file_size(path);
        std::printf("resize + encode of %d photos: %.0f ms (%d failed)\n", PHOTOS, Ms(resizedAt - started), failed);
        std::printf("PDF build: %.0f ms\n", Ms(builtAt - resizedAt));
        std::printf("total: %.0f ms, longest main-thread frame: %.1f ms\n", Ms(builtAt - started), longestFrame);
        std::printf("PDF %s: %zu bytes; the ten JPEGs: %zu bytes (limit %zu)\n", path.empty() ? "(none)" : "file",
                    static_cast<std::size_t>(size), jpegBytes, jpegBytes + jpegBytes / 10 + 100 * 1024);

        // The same through the invoice viewer's forward button, photos loaded as it holds them,
        // up to the file handed to the share sheet.
        auto* viewer = Engine::SceneObject::Create("InvoiceImageViewerWindow")->AddComponent<Orvalis::InvoiceImageViewerWindow>();
        Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice invoice =
            Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice::Create();
        invoice.Id = "6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
        invoice.Title = "Perilica";
        invoice.Store = "Žabac";
        for (int i = 0; i < PHOTOS; ++i) invoice.ImageIds.push_back(photos[static_cast<std::size_t>(i)]->Name());
        // With no invoices module open the viewer's own load finds nothing; the photos are
        // then handed to it as a load would.
        viewer->OpenInvoice(invoice);
        driver.Step(120);
        viewer->OnImagesLoaded(photos);
        longestFrame = 0;
        const std::size_t sharedBefore = Engine::ShareSheet::Shared().size();
        const auto forwarded = Clock::now();
        viewer->ForwardInvoiceButtonClicked();
        while (Engine::ShareSheet::Shared().size() == sharedBefore) step();
        const std::string shared = Engine::ShareSheet::Shared().back().content;
        std::printf("through the viewer: %.0f ms to the shared file, longest main-thread frame: %.1f ms, %zu bytes\n",
                    Ms(Clock::now() - forwarded), longestFrame, static_cast<std::size_t>(std::filesystem::file_size(shared)));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
