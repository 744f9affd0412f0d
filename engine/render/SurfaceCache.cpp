#include "engine/render/SurfaceCache.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/image/Texture.hpp"

namespace Engine {

namespace {

inline std::uint32_t Premultiplied(Color32 c, Color32 tint) {
    // Tint and premultiply in one pass: channel * tint / 255, then * alpha / 255.
    unsigned a = c.a * tint.a / 255u;
    unsigned r = c.r * tint.r / 255u * a / 255u;
    unsigned g = c.g * tint.g / 255u * a / 255u;
    unsigned b = c.b * tint.b / 255u * a / 255u;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Copies the texture part x0..x0+w, top-down rows y0..y0+h into a new surface.
cairo_surface_t* Convert(const Texture& texture, int x0, int y0, int w, int h, Color32 tint) {
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const auto& pixels = texture.DisplayPixels();
    int tw = texture.Width(), th = texture.Height();
    bool complete = pixels.size() >= static_cast<std::size_t>(tw) * static_cast<std::size_t>(th);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        int sourceRow = th - 1 - (y0 + y);  // texture rows run bottom-up
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x;
            if (!complete || sx < 0 || sx >= tw || sourceRow < 0 || sourceRow >= th) {
                row[x] = 0;
                continue;
            }
            row[x] = Premultiplied(pixels[static_cast<std::size_t>(sourceRow) * tw + sx], tint);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

SurfaceCache::~SurfaceCache() { Clear(); }

void SurfaceCache::Release(Entry& entry) {
    if (entry.surface) cairo_surface_destroy(entry.surface);
    entry.surface = nullptr;
}

cairo_surface_t* SurfaceCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    Entry& entry = plain_[texture.get()];
    // A new texture may reuse a freed one's address: the weak handle tells them apart.
    if (entry.surface && (entry.texture.lock() != texture || entry.version != texture->Version())) Release(entry);
    if (!entry.surface) {
        entry.surface = Convert(*texture, 0, 0, texture->Width(), texture->Height(), Color32(255, 255, 255, 255));
        entry.texture = texture;
        entry.version = texture->Version();
    }
    entry.used = true;
    return entry.surface;
}

cairo_surface_t* SurfaceCache::GetTinted(const std::shared_ptr<Texture>& texture, const Rect& source, Color32 tint) {
    if (!texture) return nullptr;
    int x0 = static_cast<int>(std::floor(source.x));
    int y0 = static_cast<int>(std::floor(source.y));
    int x1 = static_cast<int>(std::ceil(source.XMax()));
    int y1 = static_cast<int>(std::ceil(source.YMax()));
    std::uint32_t tintKey = (std::uint32_t(tint.r) << 24) | (std::uint32_t(tint.g) << 16) |
                            (std::uint32_t(tint.b) << 8) | tint.a;
    Entry& entry = tinted_[TintKey{texture.get(), x0, y0, x1 - x0, y1 - y0, tintKey}];
    if (entry.surface && (entry.texture.lock() != texture || entry.version != texture->Version())) Release(entry);
    if (!entry.surface) {
        entry.surface = Convert(*texture, x0, y0, x1 - x0, y1 - y0, tint);
        entry.texture = texture;
        entry.version = texture->Version();
    }
    entry.used = true;
    return entry.surface;
}

void SurfaceCache::EndFrame() {
    auto sweep = [](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            Entry& e = it->second;
            if (!e.used || e.texture.expired()) {
                Release(e);
                it = map.erase(it);
            } else {
                e.used = false;
                ++it;
            }
        }
    };
    sweep(plain_);
    sweep(tinted_);
}

void SurfaceCache::Clear() {
    for (auto& [key, e] : plain_) Release(e);
    for (auto& [key, e] : tinted_) Release(e);
    plain_.clear();
    tinted_.clear();
}

}  // namespace Engine
