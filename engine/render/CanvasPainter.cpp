#include "engine/render/CanvasPainter.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/image/Sprite.hpp"
#include "engine/image/Texture.hpp"
#include "engine/render/DrawBounds.hpp"
#include "engine/render/SurfaceCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PolylineGraphic.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RawImageBatch.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIGradient.hpp"

namespace Engine {

namespace {

// Largest offscreen layer a gradient over a picture is painted in, per side.
constexpr int MAX_LAYER_SIDE = 4096;
// Pictures above this many pixels are drawn directly, never kept resampled.
constexpr float LARGE_PICTURE_PIXELS = 1024.f * 1024.f;

cairo_matrix_t ToCairo(const Affine& a) { return cairo_matrix_t{a.xx, a.yx, a.xy, a.yy, a.x0, a.y0}; }

// Device space from the item frame of `rect` (origin at its top-left corner, y down).
Affine ItemTransform(const RectTransform::Matrix& m, const Rect& rect, Vector2 screenSize, Vector2 scale) {
    Affine t;
    t.xx = scale.x * m.a;
    t.xy = -scale.x * m.c;
    t.x0 = scale.x * (m.a * rect.x + m.c * rect.YMax() + m.tx);
    t.yx = -scale.y * m.b;
    t.yy = scale.y * m.d;
    t.y0 = scale.y * (screenSize.y - (m.b * rect.x + m.d * rect.YMax() + m.ty));
    return t;
}

// Enabled groups with a visible effect (alpha below one) at `object`, outermost first.
std::vector<const CanvasGroup*> FadingGroups(const SceneObject* object, bool& invisible) {
    std::vector<const CanvasGroup*> chain;
    invisible = false;
    for (const SceneObject* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (group->Alpha() <= 0) invisible = true;
            if (group->Alpha() < 1) chain.push_back(group);
            if (group->IgnoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

DrawOp::ImageType ToOpType(Image::Type type) {
    switch (type) {
        case Image::Type::Sliced: return DrawOp::ImageType::Sliced;
        case Image::Type::Tiled: return DrawOp::ImageType::Tiled;
        case Image::Type::Filled: return DrawOp::ImageType::Filled;
        default: return DrawOp::ImageType::Simple;
    }
}

DrawOp::FillMethod ToOpFill(Image::FillMethod method) {
    switch (method) {
        case Image::FillMethod::Horizontal: return DrawOp::FillMethod::Horizontal;
        case Image::FillMethod::Vertical: return DrawOp::FillMethod::Vertical;
        case Image::FillMethod::Radial90: return DrawOp::FillMethod::Radial90;
        case Image::FillMethod::Radial180: return DrawOp::FillMethod::Radial180;
        default: return DrawOp::FillMethod::Radial360;
    }
}

// The texture part in surface pixels (rows top-down) of a rectangle given in texture pixels (y up).
Rect TopDown(const Rect& r, int textureHeight) { return {r.x, textureHeight - r.YMax(), r.width, r.height}; }

bool IsWhite(const Color& c) { return c.r >= 1 && c.g >= 1 && c.b >= 1 && c.a >= 1; }

void SetItemMatrix(cairo_t* cr, const DrawOp& op) {
    cairo_matrix_t m = ToCairo(op.transform);
    cairo_set_matrix(cr, &m);
}

void ApplyClip(cairo_t* cr, const DrawOp& op) {
    if (!DrawBounds::ClipMatters(op)) return;
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, op.clip.x, op.clip.y, op.clip.width, op.clip.height);
    cairo_clip(cr);
}

// The part of the item a filled image shows, as a clip path in the item frame.
void ApplyFillClip(cairo_t* cr, const DrawOp& op) {
    if (op.imageType != DrawOp::ImageType::Filled || op.fillAmount >= 1) return;
    double w = op.size.x, h = op.size.y, amount = std::max(0.f, op.fillAmount);
    double radius = std::hypot(w, h) * 1.5;
    int origin = op.fillOrigin;
    auto pie = [&](double cx, double cy, double start, double sweep, bool clockwise) {
        cairo_move_to(cr, cx, cy);
        if (clockwise) cairo_arc(cr, cx, cy, radius, start, start + sweep);
        else cairo_arc_negative(cr, cx, cy, radius, start, start - sweep);
        cairo_close_path(cr);
    };
    switch (op.fillMethod) {
        case DrawOp::FillMethod::Horizontal:
            if (origin == 1) cairo_rectangle(cr, w * (1 - amount), 0, w * amount, h);
            else cairo_rectangle(cr, 0, 0, w * amount, h);
            break;
        case DrawOp::FillMethod::Vertical:
            if (origin == 1) cairo_rectangle(cr, 0, 0, w, h * amount);
            else cairo_rectangle(cr, 0, h * (1 - amount), w, h * amount);
            break;
        case DrawOp::FillMethod::Radial90: {
            // Corners bottom-left, top-left, top-right, bottom-right; angles in the y-down frame.
            const double cx[4] = {0, 0, w, w}, cy[4] = {h, 0, 0, h};
            const double cwStart[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
            int i = std::clamp(origin, 0, 3);
            double start = op.fillClockwise ? cwStart[i] : cwStart[i] + M_PI / 2;
            pie(cx[i], cy[i], start, M_PI / 2 * amount, op.fillClockwise);
            break;
        }
        case DrawOp::FillMethod::Radial180: {
            // Edges bottom, left, top, right.
            const double cx[4] = {w / 2, 0, w / 2, w}, cy[4] = {h, h / 2, 0, h / 2};
            const double cwStart[4] = {M_PI, -M_PI / 2, 0, M_PI / 2};
            int i = std::clamp(origin, 0, 3);
            double start = op.fillClockwise ? cwStart[i] : cwStart[i] + M_PI;
            pie(cx[i], cy[i], start, M_PI * amount, op.fillClockwise);
            break;
        }
        case DrawOp::FillMethod::Radial360: {
            // Origins bottom, right, top, left.
            const double startAngle[4] = {M_PI / 2, 0, -M_PI / 2, M_PI};
            pie(w / 2, h / 2, startAngle[std::clamp(origin, 0, 3)], 2 * M_PI * amount, op.fillClockwise);
            break;
        }
    }
    cairo_clip(cr);
}

cairo_pattern_t* GradientPattern(const DrawOp& op) {
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, 0, 0);
    cairo_mesh_pattern_line_to(mesh, op.size.x, 0);
    cairo_mesh_pattern_line_to(mesh, op.size.x, op.size.y);
    cairo_mesh_pattern_line_to(mesh, 0, op.size.y);
    for (unsigned i = 0; i < 4; ++i) {
        const Color& c = op.corners[i];
        cairo_mesh_pattern_set_corner_color_rgba(mesh, i, c.r, c.g, c.b, c.a);
    }
    cairo_mesh_pattern_end_patch(mesh);
    return mesh;
}

void SetTint(cairo_t* cr, const DrawOp& op) {
    if (op.gradient) {
        cairo_pattern_t* mesh = GradientPattern(op);
        cairo_set_source(cr, mesh);
        cairo_pattern_destroy(mesh);
    } else {
        cairo_set_source_rgba(cr, op.color.r, op.color.g, op.color.b, op.color.a);
    }
}

// A picture made smaller on both axes: each pixel of `out` is the average of the block of
// whole source pixels it covers (premultiplied, so edges blend as they should). A tenth of
// the time of the good filter's convolution for the same look. `rowAt(r)` gives row r of the
// sw x sh part, premultiplied; each row is asked for once, in order.
template <class RowAt>
void AverageRows(cairo_surface_t* out, int sw, int sh, RowAt rowAt) {
    const int width = cairo_image_surface_get_width(out), height = cairo_image_surface_get_height(out);
    unsigned char* data = cairo_image_surface_get_data(out);
    const int outStride = cairo_image_surface_get_stride(out);
    std::vector<int> columns(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x) columns[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * sw / width);
    // Two channels a word, 16 bits each (red and blue, alpha and green): blocks of up to 256
    // pixels cannot overflow them. Larger blocks (a picture made many times smaller) add up
    // one channel a word.
    const int blockWidth = (sw + width - 1) / width + 1, blockHeight = (sh + height - 1) / height + 1;
    const bool packed = blockWidth * blockHeight <= 256;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * (packed ? 2 : 4));
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / height);
        const int y1 = static_cast<int>(static_cast<long long>(y + 1) * sh / height);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = y0; row < y1; ++row) {
            const std::uint32_t* pixels = rowAt(row);
            for (int x = 0; x < width; ++x) {
                const int from = columns[static_cast<std::size_t>(x)], to = columns[static_cast<std::size_t>(x) + 1];
                if (packed) {
                    std::uint32_t lo = 0, hi = 0;
                    for (int col = from; col < to; ++col) {
                        lo += pixels[col] & 0x00FF00FFu;
                        hi += (pixels[col] >> 8) & 0x00FF00FFu;
                    }
                    sums[static_cast<std::size_t>(x) * 2] += lo;
                    sums[static_cast<std::size_t>(x) * 2 + 1] += hi;
                } else {
                    std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
                    for (int col = from; col < to; ++col) {
                        const std::uint32_t p = pixels[col];
                        sum[0] += p >> 24;
                        sum[1] += (p >> 16) & 255;
                        sum[2] += (p >> 8) & 255;
                        sum[3] += p & 255;
                    }
                }
            }
        }
        auto* target = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * outStride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t n = static_cast<std::uint32_t>(
                (y1 - y0) * (columns[static_cast<std::size_t>(x) + 1] - columns[static_cast<std::size_t>(x)]));
            auto mean = [n](std::uint32_t v) { return (v + n / 2) / n; };
            std::uint32_t a, r, g, b;
            if (packed) {
                const std::uint32_t lo = sums[static_cast<std::size_t>(x) * 2], hi = sums[static_cast<std::size_t>(x) * 2 + 1];
                a = hi >> 16;
                g = hi & 0xFFFFu;
                r = lo >> 16;
                b = lo & 0xFFFFu;
            } else {
                const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
                a = sum[0];
                r = sum[1];
                g = sum[2];
                b = sum[3];
            }
            target[x] = (mean(a) << 24) | (mean(r) << 16) | (mean(g) << 8) | mean(b);
        }
    }
    cairo_surface_mark_dirty(out);
}


// Whether `source` lies on whole pixels inside a width x height picture and `out` is no larger.
bool CanAverage(cairo_surface_t* out, const Rect& source, int pictureWidth, int pictureHeight) {
    const int width = cairo_image_surface_get_width(out), height = cairo_image_surface_get_height(out);
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    if (sx != source.x || sy != source.y || sw != source.width || sh != source.height) return false;
    if (width > sw || height > sh || width <= 0 || height <= 0) return false;
    return sx >= 0 && sy >= 0 && sx + sw <= pictureWidth && sy + sh <= pictureHeight;
}

// The average of a part of a surface; false when it cannot be (see CanAverage).
bool AverageInto(cairo_surface_t* out, cairo_surface_t* surface, const Rect& source) {
    if (!CanAverage(out, source, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)))
        return false;
    cairo_surface_flush(surface);
    const unsigned char* in = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    AverageRows(out, static_cast<int>(source.width), static_cast<int>(source.height), [&](int row) {
        return reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(sy + row) * stride) + sx;
    });
    return true;
}

// The same straight from the texture's pixels (part `source` in top-down pixels), premultiplied
// a row at a time: the picture is never converted whole.
bool AverageInto(cairo_surface_t* out, const Texture& texture, const Rect& source) {
    if (!CanAverage(out, source, texture.Width(), texture.Height())) return false;
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y), sw = static_cast<int>(source.width);
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(sw));
    AverageRows(out, sw, static_cast<int>(source.height), [&](int row) {
        SurfaceCache::PremultipliedRow(texture, sy + row, sx, sw, buffer.data());
        return static_cast<const std::uint32_t*>(buffer.data());
    });
    return true;
}

// An unrotated gradient rectangle: a four-corner mesh is slow to rasterise, so it is drawn
// once into a surface at the same offset from the pixel grid and copied from there while
// neither its colours, its size nor that offset change. False when it cannot be.
bool PaintCachedGradient(cairo_t* cr, const DrawOp& op, SurfaceCache& cache) {
    const Affine& m = op.transform;
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    const double x = std::floor(m.x0), y = std::floor(m.y0);
    const double fx = m.x0 - x, fy = m.y0 - y;
    const double width = std::ceil(fx + m.xx * op.size.x), height = std::ceil(fy + m.yy * op.size.y);
    if (!(width > 0 && height > 0 && width <= MAX_LAYER_SIDE && height <= MAX_LAYER_SIDE)) return false;
    std::string key = "gradient";
    char part[96];
    std::snprintf(part, sizeof part, " %.6f %.6f %.6f %.6f %.6f %.6f", fx, fy, m.xx, m.yy, double(op.size.x), double(op.size.y));
    key += part;
    for (const Color& c : op.corners) {
        std::snprintf(part, sizeof part, " %.6f %.6f %.6f %.6f", double(c.r), double(c.g), double(c.b), double(c.a));
        key += part;
    }
    cairo_surface_t* drawn = cache.GetDerived(key, nullptr, [&]() -> cairo_surface_t* {
        cairo_surface_t* out =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
        if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(out);
            return nullptr;
        }
        cairo_t* layer = cairo_create(out);
        cairo_matrix_t local{m.xx, 0, 0, m.yy, fx, fy};
        cairo_set_matrix(layer, &local);
        SetTint(layer, op);
        cairo_rectangle(layer, 0, 0, op.size.x, op.size.y);
        cairo_fill(layer);
        cairo_destroy(layer);
        cairo_surface_flush(out);
        return out;
    });
    if (!drawn) return false;
    cairo_identity_matrix(cr);  // the clip, set in device space, stays
    cairo_set_source_surface(cr, drawn, x, y);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    return true;
}

// Paints `surface` (its part `source`, in surface pixels) into the item-frame rectangle `dest`.
void PaintPart(cairo_t* cr, cairo_surface_t* surface, const Rect& source, const Rect& dest, bool snap = false,
               cairo_filter_t filter = CAIRO_FILTER_GOOD) {
    if (dest.width <= 0 || dest.height <= 0 || source.width <= 0 || source.height <= 0) return;
    // Sampling stops at the part's edges (padding repeats them) instead of blending in the
    // neighbouring pixels of the texture.
    int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    double x0 = std::clamp(std::floor(double(source.x)), 0.0, double(sw));
    double y0 = std::clamp(std::floor(double(source.y)), 0.0, double(sh));
    double x1 = std::clamp(std::ceil(double(source.XMax())), x0, double(sw));
    double y1 = std::clamp(std::ceil(double(source.YMax())), y0, double(sh));
    if (x1 <= x0 || y1 <= y0) return;
    bool whole = x0 == 0 && y0 == 0 && x1 == sw && y1 == sh;
    // A whole picture at its own size on whole device pixels: a plain copy gives the same
    // pixels as filtered sampling, many times faster (thousands of map pins a frame).
    if (whole && !snap && source.x == 0 && source.y == 0 && source.width == dest.width && source.height == dest.height) {
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        double dx = ctm.x0 + dest.x, dy = ctm.y0 + dest.y;
        if (ctm.xx == 1 && ctm.yy == 1 && ctm.xy == 0 && ctm.yx == 0 && dx == std::floor(dx) && dy == std::floor(dy)) {
            // The filter stays as it is: at whole pixels and its own size every filter copies,
            // and changing the context's own source pattern makes cairo 1.16 keep it forever.
            cairo_set_source_surface(cr, surface, dest.x, dest.y);
            cairo_rectangle(cr, dest.x, dest.y, dest.width, dest.height);
            cairo_fill(cr);
            return;
        }
    }
    cairo_surface_t* part = whole ? cairo_surface_reference(surface)
                                  : cairo_surface_create_for_rectangle(surface, x0, y0, x1 - x0, y1 - y0);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_surface_destroy(part);
    cairo_matrix_t m;
    cairo_matrix_init(&m, source.width / dest.width, 0, 0, source.height / dest.height,
                      source.x - x0 - dest.x * source.width / dest.width,
                      source.y - y0 - dest.y * source.height / dest.height);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);
    cairo_set_source(cr, pattern);
    if (snap) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, dest.x, dest.y, dest.width, dest.height);
    cairo_fill(cr);
    if (snap) cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_pattern_destroy(pattern);
}

// The picture of an image or raw image, untinted unless `tint` is given, in the item frame.
void PaintPicture(cairo_t* cr, const DrawOp& op, SurfaceCache& cache, const Color* tint) {
    if (!op.texture || op.texture->Width() <= 0 || op.texture->Height() <= 0) return;
    const bool tinted = tint && !IsWhite(*tint);
    Rect source = op.source;
    if (tinted)
        source = {op.source.x - std::floor(op.source.x), op.source.y - std::floor(op.source.y), op.source.width,
                  op.source.height};
    // The texture as a surface (the tinted part, with a tint), converted only when something
    // paints from it: a picture kept resampled at its drawn size is made from the texture.
    cairo_surface_t* converted = nullptr;
    auto surface = [&]() {
        if (!converted)
            converted = tinted ? cache.GetTinted(op.texture, op.source, Color32::From(*tint)) : cache.Get(op.texture);
        return converted;
    };
    float w = op.size.x, h = op.size.y;
    switch (op.imageType) {
        case DrawOp::ImageType::Sliced: {
            if (!surface()) return;
            float l = op.borderUnits[0], b = op.borderUnits[1], r = op.borderUnits[2], t = op.borderUnits[3];
            // Borders wider than the rectangle shrink together, as the engine draws them.
            if (l + r > w && l + r > 0) {
                float k = w / (l + r);
                l *= k;
                r *= k;
            }
            if (t + b > h && t + b > 0) {
                float k = h / (t + b);
                t *= k;
                b *= k;
            }
            float pl = op.borderPixels[0], pb = op.borderPixels[1], pr = op.borderPixels[2], pt = op.borderPixels[3];
            const float dx[4] = {0, l, w - r, w}, dy[4] = {0, t, h - b, h};
            const float sx[4] = {source.x, source.x + pl, source.XMax() - pr, source.XMax()};
            const float sy[4] = {source.y, source.y + pt, source.YMax() - pb, source.YMax()};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    PaintPart(cr, converted, {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                              {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}, true);
            break;
        }
        case DrawOp::ImageType::Tiled: {
            // One tile is the sprite's size in canvas units (borderUnits carry none here).
            float tileW = op.borderUnits[0] > 0 ? op.borderUnits[0] : w;
            float tileH = op.borderUnits[1] > 0 ? op.borderUnits[1] : h;
            cairo_surface_t* tile = cache.GetTinted(op.texture, op.source,
                                                    tint ? Color32::From(*tint) : Color32(255, 255, 255, 255));
            if (!tile) return;
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
            cairo_matrix_t m;
            cairo_matrix_init_scale(&m, op.source.width / tileW, op.source.height / tileH);
            cairo_pattern_set_matrix(pattern, &m);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_set_source(cr, pattern);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);
            break;
        }
        default: {
            // An unrotated picture is resampled once to the whole device pixels it covers and
            // copied there while it stays that size: scaling with the good filter costs far
            // more than the copy, and most pictures keep their size while they move.
            const Affine& m = op.transform;
            if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
                const double left = m.x0, top = m.y0, right = m.x0 + m.xx * w, bottom = m.y0 + m.yy * h;
                const long x = std::lround(left), y = std::lround(top);
                const long width = std::lround(right) - x, height = std::lround(bottom) - y;
                // Already its own size on whole pixels (map pins): copied as it is, with no
                // resampled copy to look up.
                if (m.xx == 1 && m.yy == 1 && left == x && top == y && source.x == 0 && source.y == 0 &&
                    source.width == w && source.height == h && width == static_cast<long>(w) &&
                    height == static_cast<long>(h)) {
                    if (surface()) PaintPart(cr, converted, source, {0, 0, w, h});
                    break;
                }
                if (width > 0 && height > 0 && width <= MAX_LAYER_SIDE && height <= MAX_LAYER_SIDE) {
                    char key[160];
                    const Color32 tintKey = tinted ? Color32::From(*tint) : Color32(255, 255, 255, 255);
                    std::snprintf(key, sizeof key, "picture %p %02x%02x%02x%02x %.4f %.4f %.4f %.4f %ld %ld",
                                  static_cast<const void*>(op.texture.get()), tintKey.r, tintKey.g, tintKey.b, tintKey.a,
                                  double(op.source.x), double(op.source.y), double(op.source.width),
                                  double(op.source.height), width, height);
                    // A large picture (a catalogue page) is drawn directly: a copy of it would
                    // cost as much as the drawing, and it is often shown growing or shrinking.
                    // Unless it is made much smaller, the bilinear filter draws it well enough.
                    if (source.width * source.height > LARGE_PICTURE_PIXELS) {
                        const bool muchSmaller = width * 2 < source.width || height * 2 < source.height;
                        if (surface())
                            PaintPart(cr, converted, source, {0, 0, w, h}, false,
                                      muchSmaller ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
                        break;
                    }
                    cairo_surface_t* sized = cache.GetDerived(key, op.texture, [&]() -> cairo_surface_t* {
                        cairo_surface_t* out =
                            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
                        if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
                            cairo_surface_destroy(out);
                            return nullptr;
                        }
                        if (!(!tinted && AverageInto(out, *op.texture, source))) {
                            if (!surface()) {
                                cairo_surface_destroy(out);
                                return nullptr;
                            }
                            if (!AverageInto(out, converted, source)) {
                                cairo_t* scaled = cairo_create(out);
                                PaintPart(scaled, converted, source,
                                          {0, 0, static_cast<float>(width), static_cast<float>(height)});
                                cairo_destroy(scaled);
                            }
                        }
                        cairo_surface_flush(out);
                        return out;
                    });
                    if (sized) {
                        cairo_identity_matrix(cr);  // the clip, set in device space, stays
                        cairo_set_source_surface(cr, sized, static_cast<double>(x), static_cast<double>(y));
                        cairo_rectangle(cr, static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                                        static_cast<double>(height));
                        cairo_fill(cr);
                        break;
                    }
                }
            }
            if (surface()) PaintPart(cr, converted, source, {0, 0, w, h});
            break;
        }
    }
}

// A picture under a gradient: painted untinted into a layer, multiplied there pixel by pixel by
// the corner colours' blend, and the layer painted in place.
void PaintPictureWithGradient(cairo_t* cr, const DrawOp& op, SurfaceCache& cache) {
    const Affine& t = op.transform;
    double scale = std::sqrt(std::fabs(t.xx * t.yy - t.xy * t.yx));
    if (!(scale > 0)) return;
    int lw = std::clamp(static_cast<int>(std::ceil(op.size.x * scale)), 1, MAX_LAYER_SIDE);
    int lh = std::clamp(static_cast<int>(std::ceil(op.size.y * scale)), 1, MAX_LAYER_SIDE);
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lw, lh);
    if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(layer);
        return;
    }
    cairo_t* lcr = cairo_create(layer);
    cairo_scale(lcr, lw / op.size.x, lh / op.size.y);
    PaintPicture(lcr, op, cache, nullptr);
    cairo_destroy(lcr);
    cairo_surface_flush(layer);
    unsigned char* data = cairo_image_surface_get_data(layer);
    int stride = cairo_image_surface_get_stride(layer);
    const Color* c = op.corners;  // top-left, top-right, bottom-right, bottom-left
    for (int y = 0; y < lh; ++y) {
        float v = (y + 0.5f) / lh;
        Color left = Color::Lerp(c[0], c[3], v), right = Color::Lerp(c[1], c[2], v);
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < lw; ++x) {
            Color k = Color::Lerp(left, right, (x + 0.5f) / lw);
            std::uint32_t p = row[x];
            float a = (p >> 24) / 255.f * k.a;
            float r = ((p >> 16) & 255) / 255.f * k.r * k.a;
            float g = ((p >> 8) & 255) / 255.f * k.g * k.a;
            float b = (p & 255) / 255.f * k.b * k.a;
            auto to8 = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
            row[x] = (to8(a) << 24) | (to8(r) << 16) | (to8(g) << 8) | to8(b);
        }
    }
    cairo_surface_mark_dirty(layer);
    PaintPart(cr, layer, {0, 0, static_cast<float>(lw), static_cast<float>(lh)}, {0, 0, op.size.x, op.size.y});
    cairo_surface_destroy(layer);
}

void PaintText(cairo_t* cr, const DrawOp& op) {
    if (!op.text) return;
    const TextLayout& layout = op.text->Layout();
    PangoLayout* native = layout.Native();
    if (!native) return;
    if (op.textClipped) {
        // Lines past the rectangle's height are cut; the width may overflow.
        cairo_rectangle(cr, -1e6, 0, 2e6, op.size.y);
        cairo_clip(cr);
    }
    // Runs with colours of their own do not take the source's alpha: fade them as a layer.
    bool layered = !op.gradient && op.color.a < 1;
    if (layered) {
        cairo_push_group(cr);
        cairo_set_source_rgb(cr, op.color.r, op.color.g, op.color.b);
    } else {
        SetTint(cr, op);
    }
    cairo_translate(cr, op.textOrigin.x, op.textOrigin.y);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, native);
    if (layered) {
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, op.color.a);
    }
}

}  // namespace

namespace {

// What the objects above a graphic do to it: the fading groups (outermost first), whether one
// of them hides it, and the screen rectangle the masks leave (none: unclipped).
struct Scope {
    std::vector<const CanvasGroup*> groups;
    bool invisible = false;
    std::optional<Rect> clip;
};

std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& r) {
    if (!clip) return r;
    float minX = std::max(clip->XMin(), r.XMin()), minY = std::max(clip->YMin(), r.YMin());
    float maxX = std::min(clip->XMax(), r.XMax()), maxY = std::min(clip->YMax(), r.YMax());
    return Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
}

// The scope `object` adds to `outer`, or null when it adds nothing (most objects).
std::optional<Scope> ScopeAt(const SceneObject* object, const Scope& outer) {
    std::vector<CanvasGroup*> groups = object->GetComponents<CanvasGroup>();
    std::vector<RectMask2D*> masks = object->GetComponents<RectMask2D>();
    if (groups.empty() && masks.empty()) return std::nullopt;
    Scope scope = outer;
    bool ignoresParents = false;
    for (CanvasGroup* group : groups)
        if (group->Enabled() && group->IgnoreParentGroups()) ignoresParents = true;
    if (ignoresParents) {
        scope.groups.clear();
        scope.invisible = false;
    }
    // Groups of one object go in the order the upward walk of FadingGroups gives them.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (!(*it)->Enabled()) continue;
        if ((*it)->Alpha() <= 0) scope.invisible = true;
        if ((*it)->Alpha() < 1) scope.groups.push_back(*it);
    }
    if (!masks.empty())
        if (auto* rect = object->GetComponent<RectTransform>())
            for (RectMask2D* mask : masks)
                if (mask->Enabled()) scope.clip = Intersect(scope.clip, rect->WorldRect());
    return scope;
}

}  // namespace

// The canvases in draw order, each walked once from its object down: the groups and masks of
// the objects on the way are carried along instead of being looked up again for every graphic.
struct CanvasPainter::Walk {
    DrawList& list;
    Vector2 screenSize, scale;
    const Canvas* owner = nullptr;
    std::vector<const CanvasGroup*> open;

    void Object(const SceneObject* object, const Scope& outer) {
        if (!object->ActiveInHierarchy()) return;
        for (Canvas* c : object->GetComponents<Canvas>()) {
            if (!c->Enabled()) return;                       // hides its whole subtree
            if (c != owner && c->IsSortingCanvas()) return;  // drawn in its own turn
        }
        std::optional<Scope> own = ScopeAt(object, outer);
        const Scope& scope = own ? *own : outer;
        for (Graphic* graphic : object->GetComponents<Graphic>()) {
            if (!graphic->Enabled() || scope.invisible) continue;
            // Close the layers this graphic is not in, open the ones it is in.
            std::size_t common = 0;
            while (common < open.size() && common < scope.groups.size() && open[common] == scope.groups[common])
                ++common;
            while (open.size() > common) Close();
            for (std::size_t i = common; i < scope.groups.size(); ++i) {
                list.Add(DrawOp::Kind::BeginGroup).alpha = scope.groups[i]->Alpha();
                open.push_back(scope.groups[i]);
            }
            std::optional<Rect> clip;
            if (scope.clip)
                clip = Rect{scope.clip->x * scale.x, (screenSize.y - scope.clip->YMax()) * scale.y,
                            scope.clip->width * scale.x, scope.clip->height * scale.y};
            AddGraphic(list, *graphic, clip, screenSize, scale);
        }
        for (int i = 0, n = object->ChildCount(); i < n; ++i) Object(object->GetChild(i), scope);
    }
    void Close() {
        list.Add(DrawOp::Kind::EndGroup).alpha = open.back()->Alpha();
        open.pop_back();
    }
};

void CanvasPainter::Collect(DrawList& list, Vector2 screenSize, Vector2 deviceSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return;
    Vector2 scale{deviceSize.x / screenSize.x, deviceSize.y / screenSize.y};
    for (Canvas* canvas : Canvas::SortingCanvasesInDrawOrder()) {
        const SceneObject* root = canvas->Object();
        if (!root || !canvas->IsVisible()) continue;
        Scope above;
        if (const SceneObject* parent = root->Parent()) {
            std::vector<const CanvasGroup*> chain = FadingGroups(parent, above.invisible);
            above.groups = std::move(chain);
            above.clip = RectMask2D::ClipRectFor(parent);
        }
        Walk walk{list, screenSize, scale, canvas, {}};
        walk.Object(root, above);
        while (!walk.open.empty()) walk.Close();
    }
}

void CanvasPainter::AddGraphic(DrawList& list, Graphic& graphic, const std::optional<Rect>& clip, Vector2 screenSize,
                               Vector2 scale) {
    RectTransform* rectTransform = graphic.GetRectTransform();
    if (!rectTransform) return;
    Color tint = graphic.GetColor() * graphic.RendererColor();
    if (tint.a <= 0) return;

    if (auto* batch = dynamic_cast<RawImageBatch*>(&graphic)) {
        AddBatch(list, *batch, tint, clip, screenSize, scale);
        return;
    }
    if (auto* line = dynamic_cast<PolylineGraphic*>(&graphic)) {
        AddPolyline(list, *line, tint, clip, screenSize, scale);
        return;
    }
    auto* image = dynamic_cast<Image*>(&graphic);
    auto* raw = dynamic_cast<RawImage*>(&graphic);
    auto* text = dynamic_cast<Text*>(&graphic);
    if (!image && !raw && !text) return;  // a graphic kind this renderer does not know

    Rect rect = image ? image->DrawRect() : rectTransform->GetRect();
    if (rect.width <= 0 || rect.height <= 0) return;

    DrawOp::Kind kind = text ? DrawOp::Kind::Text
                        : raw ? (raw->GetTexture() ? DrawOp::Kind::RawImage : DrawOp::Kind::Rect)
                              : (image->GetSprite() && image->GetSprite()->GetTexture() ? DrawOp::Kind::Image
                                                                                        : DrawOp::Kind::Rect);
    if (text && text->PlainText().empty()) return;
    if (image && image->GetType() == Image::Type::Filled && image->FillAmount() <= 0) return;

    DrawOp& op = list.Add(kind);
    op.transform = ItemTransform(rectTransform->LocalToWorld(), rect, screenSize, scale);
    op.size = rect.Size();
    op.color = tint;
    if (clip) {
        op.clipped = true;
        op.clip = *clip;
    }
    if (auto* gradient = graphic.GetComponent<UIGradient>(); gradient && gradient->Enabled()) {
        op.gradient = true;
        const Vector2 corners[4] = {{rect.x, rect.YMax()}, {rect.XMax(), rect.YMax()}, {rect.XMax(), rect.y},
                                    {rect.x, rect.y}};
        for (int i = 0; i < 4; ++i) op.corners[i] = tint * gradient->ColorAt(rect, corners[i]);
    }

    if (image) {
        op.imageType = ToOpType(image->GetType());
        op.fillMethod = ToOpFill(image->GetFillMethod());
        op.fillAmount = image->FillAmount();
        op.fillOrigin = image->FillOrigin();
        op.fillClockwise = image->FillClockwise();
        if (kind == DrawOp::Kind::Image) {
            const Sprite& sprite = *image->GetSprite();
            op.texture = sprite.GetTexture();
            op.textureVersion = op.texture->Version();
            op.source = TopDown(sprite.GetRect(), op.texture->Height());
            float unitsPerPixel = sprite.PixelsPerUnit() > 0 ? 100.f / sprite.PixelsPerUnit() : 1.f;
            if (op.imageType == DrawOp::ImageType::Sliced) {
                Image::Border b = image->GetBorder();
                const float px[4] = {b.left, b.bottom, b.right, b.top};
                for (int i = 0; i < 4; ++i) {
                    op.borderPixels[i] = std::max(0.f, px[i]);
                    op.borderUnits[i] = op.borderPixels[i] * unitsPerPixel;
                }
            } else if (op.imageType == DrawOp::ImageType::Tiled) {
                op.borderUnits[0] = sprite.GetRect().width * unitsPerPixel;
                op.borderUnits[1] = sprite.GetRect().height * unitsPerPixel;
            }
        }
    } else if (raw && kind == DrawOp::Kind::RawImage) {
        op.texture = raw->GetTexture();
        op.textureVersion = op.texture->Version();
        Rect uv = raw->UvRect();
        float tw = static_cast<float>(op.texture->Width()), th = static_cast<float>(op.texture->Height());
        op.source = {uv.x * tw, th - uv.YMax() * th, uv.width * tw, uv.height * th};
    } else if (text) {
        op.text = text;
        const TextSettings& s = text->Settings();
        op.textKey = text->GetText();
        op.textKey += '\0';
        op.textKey += s.fontFamily + '|' + std::to_string(s.fontSize) + '|' + std::to_string(int(s.fontStyle)) + '|' +
                      std::to_string(int(s.alignment)) + '|' + std::to_string(s.lineSpacing) + '|' +
                      std::to_string(text->SupportRichText()) + std::to_string(int(text->HorizontalOverflow()));
        Vector2 origin = text->LayoutOrigin();
        op.textOrigin = {origin.x - rect.x, rect.YMax() - origin.y};
        op.textClipped = text->VerticalOverflow() == Text::VerticalWrapMode::Truncate;
    }
}

void CanvasPainter::AddBatch(DrawList& list, RawImageBatch& batch, Color tint, const std::optional<Rect>& clip,
                             Vector2 screenSize, Vector2 scale) {
    RectTransform::Matrix toWorld = batch.GetRectTransform()->LocalToWorld();
    for (const RawImageBatch::Item& item : batch.Items()) {
        if (!item.texture || item.rect.width <= 0 || item.rect.height <= 0) continue;
        Color color = tint * item.tint;
        if (color.a <= 0) continue;
        DrawOp& op = list.Add(DrawOp::Kind::RawImage);
        op.transform = ItemTransform(toWorld, item.rect, screenSize, scale);
        op.size = item.rect.Size();
        op.color = color;
        if (clip) {
            op.clipped = true;
            op.clip = *clip;
        }
        op.texture = item.texture;
        op.textureVersion = item.texture->Version();
        float tw = static_cast<float>(item.texture->Width()), th = static_cast<float>(item.texture->Height());
        op.source = {item.uv.x * tw, th - item.uv.YMax() * th, item.uv.width * tw, item.uv.height * th};
    }
}

void CanvasPainter::AddPolyline(DrawList& list, PolylineGraphic& line, Color tint, const std::optional<Rect>& clip,
                                Vector2 screenSize, Vector2 scale) {
    if (line.Points().size() < 2 || line.LineWidth() <= 0) return;
    RectTransform* rectTransform = line.GetRectTransform();
    Rect rect = rectTransform->GetRect();
    DrawOp& op = list.Add(DrawOp::Kind::Polyline);
    op.transform = ItemTransform(rectTransform->LocalToWorld(), rect, screenSize, scale);
    op.size = rect.Size();
    op.color = tint;
    if (clip) {
        op.clipped = true;
        op.clip = *clip;
    }
    op.points.reserve(line.Points().size());
    for (Vector2 p : line.Points()) op.points.push_back({p.x - rect.x, rect.YMax() - p.y});
    op.lineWidth = line.LineWidth();
    op.closedLine = line.Closed();
}

void CanvasPainter::Paint(cairo_t* cr, const DrawOp& op, SurfaceCache& cache) {
    cairo_save(cr);
    ApplyClip(cr, op);
    SetItemMatrix(cr, op);
    ApplyFillClip(cr, op);
    switch (op.kind) {
        case DrawOp::Kind::Rect:
            if (op.gradient && op.imageType != DrawOp::ImageType::Filled && PaintCachedGradient(cr, op, cache)) break;
            SetTint(cr, op);
            cairo_rectangle(cr, 0, 0, op.size.x, op.size.y);
            cairo_fill(cr);
            break;
        case DrawOp::Kind::Image:
        case DrawOp::Kind::RawImage:
            if (op.gradient) PaintPictureWithGradient(cr, op, cache);
            else PaintPicture(cr, op, cache, &op.color);
            break;
        case DrawOp::Kind::Text:
            PaintText(cr, op);
            break;
        case DrawOp::Kind::Polyline:
            SetTint(cr, op);
            cairo_move_to(cr, op.points[0].x, op.points[0].y);
            for (std::size_t i = 1; i < op.points.size(); ++i) cairo_line_to(cr, op.points[i].x, op.points[i].y);
            if (op.closedLine) cairo_close_path(cr);
            cairo_set_line_width(cr, op.lineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            break;
        default:
            break;
    }
    cairo_restore(cr);
}

}  // namespace Engine
