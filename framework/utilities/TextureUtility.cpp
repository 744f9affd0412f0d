/*
 * Scales a texture down to a maximum side with bilinear sampling. ResizeTexture2D checks its
 * arguments and answers directly when nothing needs shrinking; otherwise Run has a worker resample
 * the pixels into a new texture, awaits it, and confirms that the source is unchanged before
 * applying and delivering the result. Both pixel formats go through the Resample template and
 * differ there only in how an entry is read and stored. Exceptions caught in Run end in Fail, so
 * the caller learns of them through onError.
 */
#include "framework/utilities/TextureUtility.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Ref.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::Utility {

namespace {

// Nearest integer, a value exactly halfway going to the even neighbour.
int RoundHalfEven(float value) {
    // Example: 2.5 has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and becomes 4.
    // Testing the remainder against 0 rather than 1 also covers negative odd floors, whose
    // remainder is -1.
    float floor = std::floor(value);
    float fraction = value - floor;
    long long whole = static_cast<long long>(floor);
    if (fraction > 0.5f || (fraction == 0.5f && whole % 2 != 0)) ++whole;
    return static_cast<int>(whole);
}

// Coordinates outside the picture are pulled back to the nearest edge, so a sample on the last
// column or row meets that edge twice instead of reading past it. The caller must supply a width
// and height of at least 1 and width * height entries.
Engine::Color At(const std::vector<Engine::Color>& pixels, int width, int height, int x, int y) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

// The callback carries no reason, so the log entry is where the cause can be found. onError must
// be set, which ResizeTexture2D ensures before any path leads here.
void Fail(const std::string& reason, const TextureUtility::ErrorCallback& onError) {
    Engine::Log::Warning("Texture resizing failed: " + reason);
    onError();
}

}  // namespace

std::pair<int, int> TextureUtility::FittedSize(int width, int height, int maxSize) {
    if (width <= maxSize && height <= maxSize) return {width, height};
    // Example for landscape: 4000 x 3000 under 1000 has aspect 1.333, so the width becomes 1000
    // and the height 1000 / 1.333 = 750.
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    int newWidth = maxSize;
    int newHeight = RoundHalfEven(static_cast<float>(maxSize) / aspect);
    // The first attempt assumed the width is the larger side. For 3000 x 4000 under 1000 it gives
    // a height of 1000 / 0.75 = 1333, which is too tall, so the height becomes 1000 and the width
    // 0.75 * 1000 = 750.
    if (newHeight > maxSize) {
        newHeight = maxSize;
        newWidth = RoundHalfEven(aspect * static_cast<float>(maxSize));
    }
    // A very long, thin picture would round its short side away; it keeps one pixel.
    return {std::max(newWidth, 1), std::max(newHeight, 1)};
}

// u and v count in source pixels, not in 0..1. With u = 1.25, columns 1 and 2 are mixed three
// quarters to one quarter, once in each of the two neighbouring rows; v then mixes the two row
// results.
Engine::Color TextureUtility::GetBilinearPixel(const std::vector<Engine::Color>& pixels, int width, int height, float u,
                                               float v) {
    float fx = std::floor(u);
    float fy = std::floor(v);
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    float fu = std::clamp(u - fx, 0.0f, 1.0f);
    float fv = std::clamp(v - fy, 0.0f, 1.0f);
    auto lerp = [](const Engine::Color& a, const Engine::Color& b, float t) {
        return Engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    Engine::Color top = lerp(At(pixels, width, height, x0, y0), At(pixels, width, height, x0 + 1, y0), fu);
    Engine::Color bottom = lerp(At(pixels, width, height, x0, y0 + 1), At(pixels, width, height, x0 + 1, y0 + 1), fu);
    return lerp(top, bottom, fv);
}

namespace {

// Sides below 1 are ruled out before the multiplication, so no negative side is cast to a huge
// unsigned number. The product is taken in size_t because it could overflow an int.
void CheckSizes(std::size_t count, int sourceWidth, int sourceHeight, int newWidth, int newHeight) {
    if (sourceWidth < 1 || sourceHeight < 1 ||
        count != static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(sourceHeight))
        throw std::invalid_argument("the pixels do not match a " + std::to_string(sourceWidth) + " x " +
                                    std::to_string(sourceHeight) + " picture");
    if (newWidth < 1 || newHeight < 1) throw std::invalid_argument("the new size is empty");
}

// Where one new column or row samples: its two neighbours (clamped) and the weight between.
struct Tap {
    // Both indices already lie inside the source, which lets Resample use them without a further
    // check.
    std::size_t first, second;
    // The share of `second`: 0 takes `first` alone.
    float weight;
};

std::vector<Tap> Taps(int newSize, int sourceSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(newSize));
    // Positions run from 0 in steps of (sourceSize - 1) / newSize. Shrinking 4 entries to 2
    // samples at 0 and 1.5: the first tap is entry 0 alone, the second mixes entries 1 and 2 half
    // and half. A source of one entry has scale 0, and the clamping makes both neighbours entry 0.
    const float scale = static_cast<float>(sourceSize - 1);
    for (int i = 0; i < newSize; ++i) {
        float at = static_cast<float>(i) / static_cast<float>(newSize) * scale;
        float whole = std::floor(at);
        int index = static_cast<int>(whole);
        taps[static_cast<std::size_t>(i)] = {static_cast<std::size_t>(std::clamp(index, 0, sourceSize - 1)),
                                             static_cast<std::size_t>(std::clamp(index + 1, 0, sourceSize - 1)),
                                             std::clamp(at - whole, 0.0f, 1.0f)};
    }
    return taps;
}

// The same sampling as GetBilinearPixel for every new pixel, with the neighbours of each column
// and row worked out once. `read` turns a source entry into a Color, `write` stores a result.
template <class Source, class Result, class Read, class Write>
std::vector<Result> Resample(const std::vector<Source>& source, int sourceWidth, int sourceHeight, int newWidth,
                             int newHeight, Read read, Write write) {
    // Must come before the taps and row pointers are made: they rely on at least one source row
    // and column, and on the vector really holding all of them.
    CheckSizes(source.size(), sourceWidth, sourceHeight, newWidth, newHeight);
    const std::vector<Tap> columns = Taps(newWidth, sourceWidth);
    const std::vector<Tap> rows = Taps(newHeight, sourceHeight);
    const std::size_t stride = static_cast<std::size_t>(sourceWidth);
    auto lerp = [](const Engine::Color& a, const Engine::Color& b, float t) {
        return Engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    std::vector<Result> result(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    std::size_t i = 0;
    for (const Tap& row : rows) {
        // Both source rows are fixed for a whole new row, so the inner loop only adds column
        // indices. Results are written in the same row-by-row order as the source.
        const Source* top = source.data() + row.first * stride;
        const Source* bottom = source.data() + row.second * stride;
        for (const Tap& column : columns) {
            Engine::Color upper = lerp(read(top[column.first]), read(top[column.second]), column.weight);
            Engine::Color lower = lerp(read(bottom[column.first]), read(bottom[column.second]), column.weight);
            result[i++] = write(lerp(upper, lower, row.weight));
        }
    }
    return result;
}

}  // namespace

std::vector<Engine::Color> TextureUtility::ResizePixels(const std::vector<Engine::Color>& sourcePixels, int sourceWidth,
                                                        int sourceHeight, int newWidth, int newHeight) {
    return Resample<Engine::Color, Engine::Color>(
        sourcePixels, sourceWidth, sourceHeight, newWidth, newHeight, [](const Engine::Color& c) { return c; },
        [](const Engine::Color& c) { return c; });
}

std::vector<Engine::Color32> TextureUtility::ResizePixels32(const std::vector<Engine::Color32>& sourcePixels,
                                                            int sourceWidth, int sourceHeight, int newWidth,
                                                            int newHeight) {
    // Each byte's colour value once, as Color32::ToColor gives it, instead of four divisions a
    // neighbour.
    static const std::array<float, 256> channel = [] {
        // A function-local static is initialised once even if several workers arrive together, and
        // it is only read afterwards.
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.f;
        return values;
    }();
    auto read = [](const Engine::Color32& c) {
        return Engine::Color{channel[c.r], channel[c.g], channel[c.b], channel[c.a]};
    };
    // Interpolated values stay within 0..1: the nearest byte, halves rounded up.
    auto write = [](const Engine::Color& c) {
        // The cast cuts off the fraction, so adding 0.5 first rounds: 0.5 gives 127.5 + 0.5 = 128.
        // The clamp limits the sum to 255.5, which becomes 255 and still fits the byte.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.f + 0.5f); };
        return Engine::Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    };
    return Resample<Engine::Color32, Engine::Color32>(sourcePixels, sourceWidth, sourceHeight, newWidth, newHeight,
                                                      read, write);
}

// Does everything on the calling thread, the upload included, whereas Run has its worker fill the
// texture and applies it after the await. Pixels that the texture refuses raise an exception
// instead of a null result.
std::shared_ptr<Engine::Texture2D> TextureUtility::MakeTexture(const std::vector<Engine::Color32>& pixels, int width,
                                                               int height) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::RGB24, false);
    if (!texture->SetPixels32(pixels)) throw std::runtime_error("the resampled pixels do not fit the new texture");
    texture->Apply(false);
    return texture;
}

void TextureUtility::ResizeTexture2D(std::shared_ptr<Engine::Texture2D> sourceTexture, int maxSize,
                                     SuccessCallback onSuccess, ErrorCallback onError,
                                     const Engine::Lifetime* receiver) {
    // Checked first because the later checks report through onError; without it, a log entry is
    // all that can be left.
    if (!onError) {
        Engine::Log::Warning("Texture2D Resize must have an OnError callback!");
        return;
    }
    if (!onSuccess) {
        Engine::Log::Warning("Texture2D Resize must have an OnSuccess callback!");
        onError();
        return;
    }
    if (!sourceTexture) {
        Engine::Log::Warning("Source Texture for resizing can't be null!");
        onError();
        return;
    }
    if (maxSize < 1) {
        // No picture fits in less than one pixel.
        Engine::Log::Warning("Texture2D Resize must have a maxSize of at least 1!");
        onError();
        return;
    }
    const int width = sourceTexture->Width();
    const int height = sourceTexture->Height();
    const auto [newWidth, newHeight] = FittedSize(width, height, maxSize);
    // Here onSuccess runs before ResizeTexture2D returns and receives the source pointer itself,
    // so the caller must not assume that the result is a separate texture.
    if (newWidth == width && newHeight == height) {
        onSuccess(std::move(sourceTexture));
        return;
    }
    Engine::Player* player = Engine::Player::Current();
    if (!player) {
        Fail("no player to run the resampling", onError);
        return;
    }
    // The weak token shows Run that the receiver has ended without prolonging its life, and spares
    // it from using the raw pointer after the await.
    std::weak_ptr<void> alive;
    if (receiver) alive = receiver->LifeToken();
    (void)Run(player, std::move(sourceTexture), newWidth, newHeight, std::move(onSuccess), std::move(onError),
              std::move(alive), receiver != nullptr);
}

// Parameters come by value so that the coroutine owns the source, callbacks and token across the
// await, when the caller's own variables are gone.
Engine::Task<void> TextureUtility::Run(Engine::Player* player, std::shared_ptr<Engine::Texture2D> source, int newWidth,
                                       int newHeight, SuccessCallback onSuccess, ErrorCallback onError,
                                       std::weak_ptr<void> alive, bool watched) {
    // An empty weak_ptr also counts as expired, so `watched` keeps a call without a receiver from
    // being taken for one whose receiver is gone.
    auto gone = [&alive, watched] { return watched && alive.expired(); };
    try {
        const int width = source->Width();
        const int height = source->Height();
        // Taken before the worker starts, so that any version change during the resampling shows
        // in the comparison after the await.
        const std::uint64_t version = source->Version();
        // A photo is tens of megabytes: even copying its pixels out held a frame far too long,
        // so the worker reads them where they are and makes the new texture there too. The
        // source is only read, and the caller leaves it alone until a callback has run; a
        // change that shows in its version fails the resize rather than hand back a mix.
        Engine::Task<std::shared_ptr<Engine::Texture2D>> resampling =
            player->RunOnWorker([source, width, height, newWidth, newHeight] {
                if (!source->IsReadable()) throw std::runtime_error("the source texture is not readable");
                // A reference into the source, not a copy; the shared pointer captured by the
                // lambda keeps the texture alive while it is read.
                const std::vector<Engine::Color32>& pixels = source->DisplayPixels();
                if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
                    throw std::runtime_error("the source texture changed its size while it was being resized");
                std::vector<Engine::Color32> result = ResizePixels32(pixels, width, height, newWidth, newHeight);
                auto texture = std::make_shared<Engine::Texture2D>(newWidth, newHeight, Engine::TextureFormat::RGB24, false);
                if (!texture->SwapPixels32(result))
                    throw std::runtime_error("the resampled pixels do not fit the new texture");
                return texture;
            });
        std::shared_ptr<Engine::Texture2D> texture = co_await resampling;
        // The receiver may have ended during the await. Leaving here skips both callbacks and the
        // upload.
        if (gone()) co_return;
        if (source->Version() != version || source->Width() != width || source->Height() != height)
            throw std::runtime_error("the source texture changed while it was being resized");
        // Applied only after the checks, so a rejected result is never uploaded, and after the
        // await rather than in the worker.
        texture->Apply(false);
        onSuccess(std::move(texture));
    } catch (const std::exception& e) {
        // An exception can skip the test after the await, so the receiver is tested again before
        // onError is called.
        if (!gone()) Fail(e.what(), onError);
    } catch (...) {
        if (!gone()) Fail("unknown error", onError);
    }
}

}  // namespace Orvalis::Utility
