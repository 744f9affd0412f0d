/*
 * Keeps a drawable pixel grid in ordinary memory and does the scaling on the processor. A new
 * object knows only its size; Create allocates the pixels and is called by Clear, Blit and the
 * copying Upload, so callers need not do it themselves. Every change of the contents raises
 * version_. The active target is one pointer shared by all render textures, and it owns nothing.
 */
#include "engine/image/RenderTexture.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
RenderTexture* active = nullptr;
}

// Uses the base's default constructor, because the sized one would allocate at once. Until Create
// runs, Width() may be positive while DisplayPixels() is empty.
RenderTexture::RenderTexture(int width, int height, int depth, TextureFormat format) : depth_(depth) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    format_ = format;
}

RenderTexture::~RenderTexture() {
    // Keeps Active() from returning a destroyed object.
    if (active == this) active = nullptr;
}

bool RenderTexture::Create() {
    // Repeated calls keep the contents and the version.
    if (created_) return true;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32(0, 0, 0, 0));
    created_ = true;
    ++version_;
    return true;
}

// The size is kept, so a later Create brings back a grid of the same size, transparent.
void RenderTexture::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    created_ = false;
    ++version_;
}

bool RenderTexture::Upload(const std::vector<Color32>& pixels) {
    // Allocating first makes pixels_.size() the expected count. A refused upload therefore still
    // leaves the texture created.
    Create();
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = pixels;
    ++version_;
    return true;
}

bool RenderTexture::Upload(std::vector<Color32>&& pixels) {
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return false;
    pixels_ = std::move(pixels);
    // Create is not called, since its fresh pixels would be thrown away at once. The flag must be
    // set here, or the next Create would wipe the frame.
    created_ = true;
    ++version_;
    return true;
}

void RenderTexture::Clear(Color32 color) {
    Create();
    std::fill(pixels_.begin(), pixels_.end(), color);
    ++version_;
}

// There is no pool: each call makes a new texture, and ReleaseTemporary frees its pixels even
// while others still hold the pointer.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth, TextureFormat format) {
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    texture->Create();
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) texture->Release();
}

RenderTexture* RenderTexture::Active() { return active; }

void RenderTexture::SetActive(RenderTexture* texture) { active = texture; }

void RenderTexture::Blit(const Texture& source, RenderTexture& target) {
    target.Create();
    const auto& src = source.DisplayPixels();
    int sw = source.Width(), sh = source.Height(), tw = target.Width(), th = target.Height();
    // Also catches a source render texture that has no pixels yet; the target then becomes
    // transparent.
    if (sw <= 0 || sh <= 0 || src.size() != static_cast<std::size_t>(sw) * sh) {
        target.Clear(Color32(0, 0, 0, 0));
        return;
    }
    // Neighbours beyond an edge repeat the edge pixel; x0 can be -1 and x0 + 1 can be sw.
    auto at = [&](int x, int y) -> const Color32& {
        return src[static_cast<std::size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)];
    };
    for (int y = 0; y < th; ++y) {
        // Sample at pixel centres so a same-size blit is an exact copy.
        float v = (static_cast<float>(y) + 0.5f) * static_cast<float>(sh) / static_cast<float>(th) - 0.5f;
        // Going from 2 rows to 4, y = 0 gives v = -0.25. Floor makes that y0 = -1 with fy = 0.75,
        // where a plain cast would give 0 and a negative weight. For y = 1, v = 0.25 mixes three
        // parts of row 0 with one of row 1.
        int y0 = static_cast<int>(std::floor(v));
        float fy = v - static_cast<float>(y0);
        for (int x = 0; x < tw; ++x) {
            float u = (static_cast<float>(x) + 0.5f) * static_cast<float>(sw) / static_cast<float>(tw) - 0.5f;
            int x0 = static_cast<int>(std::floor(u));
            float fx = u - static_cast<float>(x0);
            const Color32 &a = at(x0, y0), &b = at(x0 + 1, y0), &c = at(x0, y0 + 1), &d = at(x0 + 1, y0 + 1);
            // Blends along x in both rows, then between the rows: p = 0, q = 200 and fx = 0.25
            // give a top of 50. Rounding to nearest keeps exact values exact.
            auto mix = [&](std::uint8_t p, std::uint8_t q, std::uint8_t r, std::uint8_t s) {
                float top = p + (q - p) * fx, bottom = r + (s - r) * fx;
                return static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * fy, 0.f, 255.f)));
            };
            target.pixels_[static_cast<std::size_t>(y) * tw + x] =
                Color32(mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a));
        }
    }
    ++target.version_;
}

}  // namespace Engine
