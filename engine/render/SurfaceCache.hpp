#pragma once
// Cairo surfaces made from textures, kept between frames. A texture is converted once per
// version (rows flipped to top-down, alpha premultiplied); tinted copies of a part of it are
// kept per tint. Entries that went unused for a whole frame, or whose texture has gone, are
// dropped by EndFrame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Math.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace Engine {

class Texture;

class SurfaceCache {
public:
    SurfaceCache() = default;
    ~SurfaceCache();
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;

    // The whole texture as a surface, top row first; null for an empty texture. Owned here.
    cairo_surface_t* Get(const std::shared_ptr<Texture>& texture);
    // The part `source` (surface pixels, top-down) of the texture multiplied by `tint`, as a
    // surface of its own whose origin is the part's top-left corner.
    cairo_surface_t* GetTinted(const std::shared_ptr<Texture>& texture, const Rect& source, Color32 tint);

    // A surface made by `make` from other inputs (a picture resampled to the size it is drawn
    // at, a gradient), found again by `key`. With a texture, it belongs to that texture's
    // present version. Kept until it went unused for KEEP_DERIVED_FRAMES drawings.
    cairo_surface_t* GetDerived(const std::string& key, const std::shared_ptr<Texture>& texture,
                                const std::function<cairo_surface_t*()>& make);
    static constexpr int KEEP_DERIVED_FRAMES = 30;

    // Keeps the texture's surfaces through this drawing although nothing painted them (their
    // operation lay outside what was painted again).
    void Keep(const std::shared_ptr<Texture>& texture);

    // The texture's row `row` (top-down), pixels x0..x0+w, premultiplied as Get converts them.
    static void PremultipliedRow(const Texture& texture, int row, int x0, int w, std::uint32_t* out);

    void EndFrame();
    void Clear();
    std::size_t Size() const { return plain_.size() + tinted_.size() + derived_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        cairo_surface_t* surface = nullptr;
        bool used = true;
    };
    using TintKey = std::tuple<const Texture*, int, int, int, int, std::uint32_t>;

    static void Release(Entry& entry);

    std::map<const Texture*, Entry> plain_;
    std::map<TintKey, Entry> tinted_;
    struct Derived {
        std::weak_ptr<Texture> texture;
        bool ofTexture = false;
        std::uint64_t version = 0;
        cairo_surface_t* surface = nullptr;
        int idle = 0;  // drawings since it was last used
    };
    std::map<std::string, Derived> derived_;
};

}  // namespace Engine
