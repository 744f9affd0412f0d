/*
 * Turns textures into premultiplied cairo surfaces and keeps them between paintings in three maps:
 * whole textures, tinted parts and derived pictures. The getters build a surface when none is
 * stored or when the texture's owner or version no longer matches, and mark the entry as used.
 * Keep sets the same marks for textures that were left unpainted. EndFrame drops what has gone
 * unmarked for long enough, so it belongs after each painting. The cache owns the surfaces; a
 * caller may use one until its entry is rebuilt or dropped.
 */
#include "engine/render/SurfaceCache.hpp"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/image/Texture.hpp"

namespace Engine {

namespace {

// floor(x / 255) for x up to 65535, without a division.
inline unsigned Div255(unsigned x) { return (x * 0x8081u) >> 23; }

// Each step rounds down: red 200 with tint 128 gives 25600 / 255 = 100, and at alpha 128 then
// 12800 / 255 = 50. Scaling by alpha last keeps each channel at or below alpha, as cairo's format
// requires.
inline std::uint32_t Premultiplied(Color32 c, Color32 tint) {
    // Tint and premultiply in one pass: channel * tint / 255, then * alpha / 255.
    unsigned a = Div255(c.a * tint.a);
    unsigned r = Div255(Div255(c.r * tint.r) * a);
    unsigned g = Div255(Div255(c.g * tint.g) * a);
    unsigned b = Div255(Div255(c.b * tint.b) * a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The same without a tint: an opaque pixel needs no multiplication at all.
inline std::uint32_t Premultiplied(Color32 c) {
    if (c.a == 255) return 0xFF000000u | (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | c.b;
    unsigned a = c.a;
    return (a << 24) | (Div255(c.r * a) << 16) | (Div255(c.g * a) << 8) | Div255(c.b * a);
}

// Copies the texture part x0..x0+w, top-down rows y0..y0+h into a new surface.
cairo_surface_t* Convert(const Texture& texture, int x0, int y0, int w, int h, Color32 tint) {
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports failure through an error surface, not a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const auto& pixels = texture.DisplayPixels();
    int tw = texture.Width(), th = texture.Height();
    // With fewer pixels than the size calls for, the whole surface becomes transparent instead of
    // reading past the end.
    bool complete = pixels.size() >= static_cast<std::size_t>(tw) * static_cast<std::size_t>(th);
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // In a texture 4 rows high, y0 = 1 and y = 0 read row 2, the second from the top.
        int sourceRow = th - 1 - (y0 + y);  // texture rows run bottom-up
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x;
            if (!complete || sx < 0 || sx >= tw || sourceRow < 0 || sourceRow >= th) {
                row[x] = 0;
                continue;
            }
            const Color32 pixel = pixels[static_cast<std::size_t>(sourceRow) * tw + sx];
            row[x] = white ? Premultiplied(pixel) : Premultiplied(pixel, tint);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// Writes w values to out, so the caller must provide that much room. Pixels outside the texture
// become 0, fully transparent.
void SurfaceCache::PremultipliedRow(const Texture& texture, int row, int x0, int w, std::uint32_t* out) {
    const auto& pixels = texture.DisplayPixels();
    const int tw = texture.Width(), th = texture.Height();
    const bool complete = pixels.size() >= static_cast<std::size_t>(tw) * static_cast<std::size_t>(th);
    const int sourceRow = th - 1 - row;  // texture rows run bottom-up
    for (int x = 0; x < w; ++x) {
        const int sx = x0 + x;
        out[x] = !complete || sx < 0 || sx >= tw || sourceRow < 0 || sourceRow >= th
                     ? 0
                     : Premultiplied(pixels[static_cast<std::size_t>(sourceRow) * tw + sx]);
    }
}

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
    // Widened to whole pixels: a source from 10.3 to 15.3 becomes 10 to 16, a width of 6.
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

// The key must name everything make depends on apart from the texture's content, because a hit
// returns the stored surface without calling make. The surface make returns belongs to the cache,
// which destroys it.
cairo_surface_t* SurfaceCache::GetDerived(const std::string& key, const std::shared_ptr<Texture>& texture,
                                          const std::function<cairo_surface_t*()>& make) {
    Derived& entry = derived_[key];
    if (entry.surface && entry.ofTexture && (entry.texture.lock() != texture || entry.version != texture->Version())) {
        cairo_surface_destroy(entry.surface);
        entry.surface = nullptr;
    }
    if (!entry.surface) {
        entry.surface = make();
        // Without this flag an entry made with no texture would look like one whose texture has
        // gone, as both weak handles count as expired.
        entry.ofTexture = static_cast<bool>(texture);
        entry.texture = texture;
        entry.version = texture ? texture->Version() : 0;
    }
    entry.idle = 0;
    return entry.surface;
}

void SurfaceCache::Keep(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    auto plain = plain_.find(texture.get());
    if (plain != plain_.end()) plain->second.used = true;
    // Keys sort by texture address first, and this is the smallest key an address can have, so the
    // loop meets all its tinted parts in one run.
    for (auto it = tinted_.lower_bound(TintKey{texture.get(), INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0});
         it != tinted_.end() && std::get<0>(it->first) == texture.get(); ++it)
        it->second.used = true;
    // Same owner without taking a strong reference: this runs for every operation left unpainted.
    for (auto& [key, d] : derived_)
        if (d.ofTexture && !d.texture.owner_before(texture) && !texture.owner_before(d.texture)) d.idle = 0;
}

void SurfaceCache::EndFrame() {
    auto sweep = [](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            Entry& e = it->second;
            if (!e.used || e.texture.expired()) {
                Release(e);
                it = map.erase(it);
            } else {
                // A mark lasts for one sweep: the entry survives the next one only if a getter or
                // Keep sets it again.
                e.used = false;
                ++it;
            }
        }
    };
    sweep(plain_);
    sweep(tinted_);
    for (auto it = derived_.begin(); it != derived_.end();) {
        Derived& d = it->second;
        // The painting that uses an entry already raises idle from 0 to 1. After 29 unused
        // paintings idle is 30 and the entry stays; the 30th makes it 31 and drops it.
        if (!d.surface || ++d.idle > KEEP_DERIVED_FRAMES || (d.ofTexture && d.texture.expired())) {
            if (d.surface) cairo_surface_destroy(d.surface);
            it = derived_.erase(it);
        } else {
            ++it;
        }
    }
}

void SurfaceCache::Clear() {
    // Entries do not free their surfaces when erased, so each surface is destroyed before the maps
    // are emptied.
    for (auto& [key, e] : plain_) Release(e);
    for (auto& [key, e] : tinted_) Release(e);
    for (auto& [key, d] : derived_)
        if (d.surface) cairo_surface_destroy(d.surface);
    plain_.clear();
    tinted_.clear();
    derived_.clear();
}

}  // namespace Engine
