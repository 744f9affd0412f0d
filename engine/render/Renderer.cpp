/*
 * Turns the running scene into a picture on a cairo image surface, painting again just the parts
 * that differ from the previous picture. Render gathers a draw list, hashes it as a whole to see
 * whether anything changed, then hashes it per tile to see where. DamagedRects joins the differing
 * tiles into rectangles, and Paint replays the list clipped to them. The stored tile hashes
 * describe what the surface shows, so a change to the surface or the clear colour must reset
 * valid_, which forces a full redraw. RenderToTexture and SavePNG call Render before reading the
 * pixels.
 */
#include "engine/render/Renderer.hpp"

#include <cairo.h>

#include <algorithm>

#include "engine/core/AtomicFile.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/DrawBounds.hpp"
#include "engine/render/MeshPainter.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"

namespace Engine {

namespace {

// Cairo keeps premultiplied alpha; pictures handed out carry it straight.
inline std::uint8_t Unpremultiplied(unsigned channel, unsigned alpha) {
    // Adding half the divisor rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
    // = 128. The cap covers a channel larger than its alpha, and alpha 0 gives 0 instead of a
    // division by zero.
    return static_cast<std::uint8_t>(alpha ? std::min(255u, (channel * 255 + alpha / 2) / alpha) : 0);
}

}  // namespace

Renderer::Renderer(int width, int height) { Resize(width, height); }

Renderer::~Renderer() {
    cache_.Clear();
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A call with the present size keeps both the surface and valid_, so it causes no redraw.
    if (surface_ && width == width_ && height == height_) return;
    if (surface_) cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    valid_ = false;
}

void Renderer::SetClearColor(Color color) {
    if (color == clearColor_) return;
    clearColor_ = color;
    valid_ = false;
}

void Renderer::SetPartialDrawing(bool on) {
    partial_ = on;
    valid_ = false;
}

bool Renderer::Render(bool force) {
    // Layout first, so that the picture shows this frame's rectangles.
    LayoutRebuilder::RebuildPending();
    Vector2 screen = UISpace::ScreenSize();
    Vector2 device{static_cast<float>(width_), static_cast<float>(height_)};
    list_.Clear();
    MeshPainter::Collect(list_, screen, device);
    CanvasPainter::Collect(list_, screen, device);
    const std::vector<DrawOp>& ops = list_.Ops();
    std::vector<std::uint64_t> opHashes(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) opHashes[i] = DrawList::OpHash(ops[i]);
    std::uint64_t hash = DrawList::Hash(opHashes);
    // A texture freed and another made at its address must not look like the same picture.
    std::vector<std::uint64_t> serials(ops.size(), 0);
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        if (!op.texture) continue;
        // A texture seen for the first time has an empty weak handle here, which fails the
        // comparison just as a stale one does, so both get a fresh serial. Serials start at 1; 0
        // stays for operations without a texture.
        auto& [owner, serial] = textureSerials_[op.texture.get()];
        if (owner.lock() != op.texture) {
            owner = op.texture;
            serial = ++nextTextureSerial_;
        }
        serials[i] = serial;
        hash = (hash ^ serial) * 1099511628211ull;
    }
    // Without this the map would keep an entry for each freed texture.
    std::erase_if(textureSerials_, [](const auto& entry) { return entry.second.first.expired(); });
    if (valid_ && hash == lastHash_ && !force) return false;

    // Each tile's hash folds in, in order, every operation that reaches it (what a later
    // opaque rectangle hides entirely does not count: it is not painted).
    const DrawBounds::Analysis analysis = DrawBounds::Analyse(ops);
    // Rounded up so that a partial tile at the edge counts: a width of 130 gives (130 + 63) / 64 =
    // 3 columns, the last one 2 pixels wide.
    const int tilesX = (width_ + TILE - 1) / TILE, tilesY = (height_ + TILE - 1) / TILE;
    const PixelRect screenRect{0, 0, width_, height_};
    // (A new clear colour redraws everything: it is not part of the tiles' hashes.)
    std::vector<std::uint64_t> tiles(static_cast<std::size_t>(tilesX) * tilesY, 0x84222325CBF29CE4ull);
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (analysis.hidden[i]) continue;
        const DrawOp& op = ops[i];
        const bool marker = op.kind == DrawOp::Kind::BeginGroup || op.kind == DrawOp::Kind::EndGroup;
        // A group marker counts wherever its group reaches, so a change to the marker alone still
        // marks those tiles. An operation without known bounds is taken to reach the whole
        // picture.
        PixelRect reach = marker ? analysis.groupBounds[i] : analysis.bounds[i].value_or(screenRect);
        reach = reach.Intersect(screenRect);
        if (reach.Empty()) continue;
        const std::uint64_t opHash = (opHashes[i] ^ (serials[i] * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
        // x1 and y1 are exclusive, hence the - 1: a reach from 0 to 64 touches tile 0 alone, since
        // 63 / 64 = 0. The clipping above keeps the indices inside the grid.
        for (int ty = reach.y0 / TILE; ty <= (reach.y1 - 1) / TILE; ++ty)
            for (int tx = reach.x0 / TILE; tx <= (reach.x1 - 1) / TILE; ++tx) {
                std::uint64_t& tile = tiles[static_cast<std::size_t>(ty) * tilesX + tx];
                // Multiplying between operations makes the result depend on their order, so two
                // overlapping operations that swap places change the tile.
                tile = (tile ^ opHash) * 0x100000001B3ull + (tile >> 31);
            }
    }
    const bool full = !partial_ || !valid_ || force || tilesX != tilesX_ || tilesY != tilesY_;
    // Set before DamagedRects, which walks the grid by these members. tileHashes_ must still hold
    // the previous picture's hashes at that point and is replaced only afterwards.
    tilesX_ = tilesX;
    tilesY_ = tilesY;
    if (full) damage_ = {screenRect};
    else damage_ = DamagedRects(tiles);
    tileHashes_ = std::move(tiles);
    long long area = 0;
    for (const PixelRect& r : damage_) area += r.Area();
    lastDamagedShare_ = static_cast<double>(area) / (static_cast<double>(width_) * height_);
    // Damage can be empty although the list's hash changed, for example when only a hidden
    // operation differs. Painting is then skipped, and the cache's EndFrame with it.
    if (!damage_.empty()) Paint(analysis, full);
    lastHash_ = hash;
    valid_ = true;
    ++framesDrawn_;
    return true;
}

std::vector<PixelRect> Renderer::DamagedRects(const std::vector<std::uint64_t>& tiles) const {
    // Runs of changed tiles along each row, then runs of the same span down the rows.
    std::vector<PixelRect> rects;
    std::vector<PixelRect> open;  // spans still growing downwards
    for (int ty = 0; ty < tilesY_; ++ty) {
        std::vector<PixelRect> row;
        for (int tx = 0; tx < tilesX_;) {
            const std::size_t at = static_cast<std::size_t>(ty) * tilesX_ + tx;
            if (at < tileHashes_.size() && tiles[at] == tileHashes_[at]) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < tilesX_) {
                const std::size_t next = static_cast<std::size_t>(ty) * tilesX_ + end;
                if (next < tileHashes_.size() && tiles[next] == tileHashes_[next]) break;
                ++end;
            }
            row.push_back({tx * TILE, ty * TILE, std::min(end * TILE, width_), std::min((ty + 1) * TILE, height_)});
            tx = end;
        }
        std::vector<PixelRect> still;
        for (PixelRect& span : open) {
            // Only an identical span continues a rectangle. The match is taken out of the row, so
            // what remains there starts rectangles of its own.
            auto same = std::find_if(row.begin(), row.end(), [&](const PixelRect& r) { return r.x0 == span.x0 && r.x1 == span.x1; });
            if (same != row.end()) {
                span.y1 = same->y1;
                row.erase(same);
                still.push_back(span);
            } else {
                rects.push_back(span);
            }
        }
        for (const PixelRect& r : row) still.push_back(r);
        open = std::move(still);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    return rects;
}

void Renderer::Paint(const DrawBounds::Analysis& analysis, bool full) {
    cairo_t* cr = cairo_create(surface_);
    PixelRect reach;  // the box around everything painted again
    if (!full) {
        for (const PixelRect& r : damage_) {
            // The clip applies to the clearing below too, so pixels outside the damage keep the
            // previous picture. Whole-pixel edges leave no half-covered seams.
            cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            reach = reach.Union(r);
        }
        cairo_clip(cr);
    }
    auto touches = [&](const PixelRect& b) {
        if (full) return true;
        if (b.Intersect(reach).Empty()) return false;
        return std::any_of(damage_.begin(), damage_.end(), [&](const PixelRect& r) { return !b.Intersect(r).Empty(); });
    };
    // SOURCE replaces the old pixels, alpha included; with OVER a translucent clear colour would
    // mix with the previous picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    int depth = 0;
    const std::vector<DrawOp>& ops = list_.Ops();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // What a later opaque rectangle hides entirely is not painted: it would not show.
        if (analysis.hidden[i]) continue;
        const DrawOp& op = ops[i];
        // Jumping to the partner lets the loop's ++i step past the EndGroup, so begin and end are
        // skipped together and depth stays right. A group without a partner is not skipped.
        if (op.kind == DrawOp::Kind::BeginGroup && analysis.partner[i] < ops.size() && !touches(analysis.groupBounds[i])) {
            i = analysis.partner[i];  // the whole group lies outside what is painted again
            continue;
        }
        // Unpainted is not unused: without Keep, EndFrame would drop the texture's surfaces and
        // they would have to be converted again when this area is next painted.
        if (analysis.bounds[i] && !touches(*analysis.bounds[i])) {
            cache_.Keep(op.texture);
            continue;
        }
        switch (op.kind) {
            case DrawOp::Kind::BeginGroup:
                cairo_push_group(cr);
                ++depth;
                break;
            case DrawOp::Kind::EndGroup:
                // An end without a begin is ignored, because popping a group that was never pushed
                // puts the cairo context into an error state.
                if (depth == 0) break;
                // The group was drawn apart, so fading it as one picture keeps its overlapping
                // members from showing through each other.
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, op.alpha);
                --depth;
                break;
            case DrawOp::Kind::Face:
                MeshPainter::Paint(cr, op, cache_);
                break;
            default:
                CanvasPainter::Paint(cr, op, cache_);
                break;
        }
    }
    // Groups left open are closed at full opacity, or their content would never reach the surface.
    while (depth-- > 0) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // Pixels() is read directly, which cairo allows only after a flush.
    cairo_surface_flush(surface_);
    cache_.EndFrame();
}

const unsigned char* Renderer::Pixels() const { return cairo_image_surface_get_data(surface_); }

int Renderer::Stride() const { return cairo_image_surface_get_stride(surface_); }

std::shared_ptr<Texture2D> Renderer::RenderToTexture() {
    Render();
    auto texture = std::make_shared<Texture2D>(width_, height_);
    std::vector<Color32> pixels(static_cast<std::size_t>(width_) * height_);
    const unsigned char* data = Pixels();
    int stride = Stride();
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Rows turn over here: with a height of 100, picture row 0 goes to texture row 99.
        Color32* out = &pixels[static_cast<std::size_t>(height_ - 1 - y) * width_];
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            out[x] = Color32(Unpremultiplied((p >> 16) & 255, a), Unpremultiplied((p >> 8) & 255, a),
                             Unpremultiplied(p & 255, a), static_cast<std::uint8_t>(a));
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

bool Renderer::SavePNG(const std::filesystem::path& path, std::string* error) {
    Render();
    // Screenshots are test and documentation pictures: written with the fast compression,
    // which takes a fraction of the default's time for a somewhat larger file.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    const unsigned char* data = Pixels();
    const int stride = Stride();
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* out = &rgba[static_cast<std::size_t>(y) * width_ * 4];
        for (int x = 0; x < width_; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            out[0] = Unpremultiplied((p >> 16) & 255, a);
            out[1] = Unpremultiplied((p >> 8) & 255, a);
            out[2] = Unpremultiplied(p & 255, a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    std::vector<std::uint8_t> png = ImageCodec::EncodePngRows(width_, height_, rgba.data(), width_ * 4, true);
    if (png.empty()) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    if (auto failure = AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        if (error) *error = *failure;
        return false;
    }
    return true;
}

}  // namespace Engine
