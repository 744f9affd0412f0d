#pragma once
// Draws the running scene into a picture in memory: the 3D cameras' boxes first, then the
// canvases on top. Every output (the window, headless screenshots, tests) goes through this
// one path. The screen (UISpace) is scaled to the picture's size, so a window can draw at its
// own resolution. A frame is drawn again only when its draw list changed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/DrawBounds.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/SurfaceCache.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace Engine {

class Texture;
class Texture2D;

class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new picture size (at least one pixel a side); the next Render draws in any case.
    void Resize(int width, int height);

    // What shows where nothing is drawn (opaque black by default).
    Color ClearColor() const { return clearColor_; }
    void SetClearColor(Color color);

    // Lays out pending UI and draws the running scene; false when the picture would not
    // change (then it is kept as it is), unless `force`.
    bool Render(bool force = false);
    // How many times a picture was actually drawn.
    long long FramesDrawn() const { return framesDrawn_; }
    // The share of the picture's pixels the last drawing painted again (1 for a full redraw).
    double LastDamagedShare() const { return lastDamagedShare_; }
    // The rectangles the last drawing painted again (whole pixels, top row first); the whole
    // picture after a full redraw.
    const std::vector<PixelRect>& LastDamage() const { return damage_; }
    // Off: every drawing paints the whole picture (the reference the partial drawing is held
    // to). On by default.
    void SetPartialDrawing(bool on);
    // The picture is cut into tiles of this many pixels a side; a tile is painted again when
    // the operations that reach it, or their order, changed.
    static constexpr int TILE = 64;
    const DrawList& LastDrawList() const { return list_; }

    // The picture: 32-bit premultiplied ARGB in native byte order, top row first.
    cairo_surface_t* Surface() const { return surface_; }
    const unsigned char* Pixels() const;
    int Stride() const;

    // Draws if needed and returns a copy of the picture as a texture (rows bottom-up, so
    // GetPixel takes screen-style coordinates).
    std::shared_ptr<Texture2D> RenderToTexture();
    // Draws if needed and writes the picture as a PNG file (atomically); false with a reason.
    bool SavePNG(const std::filesystem::path& path, std::string* error = nullptr);

private:
    void Paint(const DrawBounds::Analysis& analysis, bool full);
    // Tiles whose operations changed since the last drawing, as merged rectangles.
    std::vector<PixelRect> DamagedRects(const std::vector<std::uint64_t>& tiles) const;

    double lastDamagedShare_ = 1;
    bool partial_ = true;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<std::uint64_t> tileHashes_;
    std::vector<PixelRect> damage_;
    int width_ = 0;
    int height_ = 0;
    Color clearColor_ = Color::Black();
    cairo_surface_t* surface_ = nullptr;
    DrawList list_;
    std::uint64_t lastHash_ = 0;
    bool valid_ = false;  // the picture matches lastHash_
    long long framesDrawn_ = 0;
    SurfaceCache cache_;
    std::map<const Texture*, std::pair<std::weak_ptr<Texture>, std::uint64_t>> textureSerials_;
    std::uint64_t nextTextureSerial_ = 0;
};

}  // namespace Engine
