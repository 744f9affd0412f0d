/*
 * Lets the user choose picture files and turns a file into a texture. PickImages opens the
 * portal's chooser or, failing that, the in-app list; both get the same callback, which clears the
 * open flag and completes the task. LoadPicture runs LoadPictureNow on a worker, where the file is
 * measured, read, decoded, shrunk if needed and put into a texture. The backend, the folder and
 * the open flag live in one State that the picking methods share through Current().
 */
#include "engine/device/gallery/GalleryPicker.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/PerPlayer.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/device/gallery/PortalFileChooser.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/Texture2D.hpp"

namespace Engine {

namespace {

struct State {
    GalleryPicker::Backend backend = GalleryPicker::Backend::Auto;
    std::filesystem::path folder;
    // True from the start of a pick until its callback runs; it keeps a second chooser from
    // opening.
    bool open = false;
};

PerPlayer<State>& Current() {
    static PerPlayer<State> state;
    return state;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Each pixel of the smaller picture is the average of the source pixels it covers.
ImageCodec::Image ScaledDown(const ImageCodec::Image& source, int width, int height) {
    ImageCodec::Image out{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
    double sx = static_cast<double>(source.width) / width;
    double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        // Neighbouring boxes meet without gap or overlap: shrinking 10 rows to 4 gives sy = 2.5
        // and the ranges 0-2, 2-5, 5-7 and 7-10, with the end excluded.
        int y0 = static_cast<int>(y * sy);
        // The end is kept within the source but at least one row past the start, so a box is never
        // empty and the division by n below is never by zero.
        int y1 = std::max(y0 + 1, std::min(source.height, static_cast<int>((y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            int x0 = static_cast<int>(x * sx);
            int x1 = std::max(x0 + 1, std::min(source.width, static_cast<int>((x + 1) * sx)));
            // 64-bit sums leave room for boxes of very many pixels; the averages are rounded down.
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int yy = y0; yy < y1; ++yy) {
                const Color32* row = source.pixels.data() + static_cast<std::size_t>(yy) * source.width;
                for (int xx = x0; xx < x1; ++xx) {
                    r += row[xx].r;
                    g += row[xx].g;
                    b += row[xx].b;
                    a += row[xx].a;
                }
            }
            std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            out.pixels[static_cast<std::size_t>(y) * width + x] =
                Color32(static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n),
                        static_cast<std::uint8_t>(a / n));
        }
    }
    return out;
}

}  // namespace

void GalleryPicker::SetBackend(Backend backend) { Current().Get().backend = backend; }

void GalleryPicker::SetPicturesFolder(std::filesystem::path folder) { Current().Get().folder = std::move(folder); }

std::filesystem::path GalleryPicker::PicturesFolder() {
    const std::filesystem::path& set = Current().Get().folder;
    // A folder set by the program wins, then the user's pictures directory as GLib knows it, then
    // "Pictures" under HOME. Without HOME the path is empty, and PicturesIn finds nothing there.
    if (!set.empty()) return set;
    // GLib owns this string, so it is copied into the returned path and not freed.
    if (const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES)) return pictures;
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / "Pictures" : std::filesystem::path();
}

std::vector<std::filesystem::path> GalleryPicker::PicturesIn(const std::filesystem::path& folder) {
    struct Found {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
    };
    std::vector<Found> found;
    std::error_code ec;
    // With the error code, a folder that is missing or cannot be opened gives an empty range
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code fileError;
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (!entry.is_regular_file(fileError)) continue;
        std::string extension = Lower(entry.path().extension().string());
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
        // If the time cannot be read, the call gives the earliest possible time, so the file sorts
        // to the end.
        found.push_back({entry.path(), entry.last_write_time(fileError)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Equal times fall back to the file name, so the order does not depend on how the
        // directory is listed.
        if (a.time != b.time) return a.time > b.time;
        return a.path.filename() < b.path.filename();
    });
    std::vector<std::filesystem::path> pictures;
    for (Found& f : found) pictures.push_back(std::move(f.path));
    return pictures;
}

bool GalleryPicker::IsPickOpen() { return Current().Get().open; }

Task<std::vector<std::string>> GalleryPicker::PickImages(GalleryPickOptions options) {
    TaskSource<std::vector<std::string>> source;
    Task<std::vector<std::string>> task = source.GetTask();
    State& state = Current().Get();
    if (state.open) {
        Log::Warning("GalleryPicker: a pick is already open");
        // The refused call completes at once with an empty list and leaves the flag alone, since
        // it belongs to the pick already open.
        source.SetResult(std::vector<std::string>());
        return task;
    }
    // Set before a chooser opens: if the callback ran during the opening, setting it afterwards
    // would leave the flag stuck at true.
    state.open = true;
    auto done = [source](std::vector<std::string> paths) {
        // Cleared before the result is given out, so whoever continues from it can start another
        // pick.
        Current().Get().open = false;
        source.SetResult(std::move(paths));
    };
    // Only Auto asks whether the portal is available; Portal goes straight to opening it.
    bool portal = state.backend == Backend::Portal || (state.backend == Backend::Auto && PortalFileChooser::Available());
    // When Open returns false the in-app picker takes over, even if the Portal backend was set.
    if (portal && PortalFileChooser::Open(options, done)) return task;
    std::filesystem::path folder = PicturesFolder();
    InAppPicturePicker::Show(options, PicturesIn(folder), done);
    return task;
}

// `error` may be null, and it is written only on failure.
std::shared_ptr<Texture2D> GalleryPicker::LoadPictureNow(const std::filesystem::path& path, int maxSide, std::string* error) {
    auto fail = [error](std::string reason) -> std::shared_ptr<Texture2D> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot read " + path.string() + ": " + ec.message());
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) return fail(path.string() + " is too large (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that cannot be opened, or that has become shorter since it was measured, fails here.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return fail("cannot read " + path.string());
    ImageCodec::Image image;
    std::string reason;
    if (!ImageCodec::Decode(bytes, image, reason)) return fail(path.string() + ": " + reason);
    bytes = {};
    // Pictures within the limit, and calls with a maxSide of 0 or less, keep their size; nothing
    // is enlarged.
    if (maxSide > 0 && std::max(image.width, image.height) > maxSide) {
        // With maxSide 4000, a 6000 x 3000 picture gets a scale of 2/3 and becomes 4000 x 2000.
        double scale = static_cast<double>(maxSide) / std::max(image.width, image.height);
        // The lower bound matters for thin pictures: 10000 x 1 scaled by 0.4 would round to a
        // height of 0.
        int width = std::clamp(static_cast<int>(image.width * scale + 0.5), 1, maxSide);
        int height = std::clamp(static_cast<int>(image.height * scale + 0.5), 1, maxSide);
        image = ScaledDown(image, width, height);
    }
    auto texture = std::make_shared<Texture2D>(image.width, image.height);
    texture->SetPixels32(image.pixels);
    texture->Apply();
    texture->SetName(path.filename().string());
    return texture;
}

Task<std::shared_ptr<Texture2D>> GalleryPicker::LoadPicture(std::string path, int maxSide) {
    TaskSource<std::shared_ptr<Texture2D>> source;
    Task<std::shared_ptr<Texture2D>> task = source.GetTask();
    Player* player = Player::Current();
    if (!player) {
        source.SetResult(std::shared_ptr<Texture2D>());
        return task;
    }
    using Loaded = std::pair<std::shared_ptr<Texture2D>, std::string>;
    player
        ->RunOnWorker([path, maxSide] {
            // The reason travels back beside the texture, so the warning is logged in the
            // continuation and not on the worker.
            std::string error;
            std::shared_ptr<Texture2D> texture = LoadPictureNow(path, maxSide, &error);
            return Loaded(std::move(texture), std::move(error));
        })
        .Then([source](const Loaded& loaded) {
            if (!loaded.first) Log::Warning("GalleryPicker: " + loaded.second);
            source.SetResult(loaded.first);
        });
    return task;
}

}  // namespace Engine
