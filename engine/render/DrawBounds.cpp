/*
 * Turns draw operations into whole-pixel rectangles and uses them to find what later painting
 * hides. Unclipped builds a box in the item's frame, sends it through the transform and rounds it
 * outward; Of then cuts it with the clip, while OpaqueCover rounds inward, so both err towards
 * painting too much. Analyse ties them together: a forward pass stores bounds and pairs group
 * markers, and a backward pass, which needs those results, collects opaque covers and marks what
 * lies under them.
 */
#include "engine/render/DrawBounds.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.hpp"

namespace Engine {

namespace {

struct Box {
    double x0, y0, x1, y1;
};

// The item-frame box `b` through the operation's transform, as a device box.
Box ToDevice(const Affine& m, const Box& b) {
    // All four corners are mapped because a rotation can make any of them the extreme one. A
    // quarter turn with xy = -1 and yx = 1 sends the box 0,0..10,4 to -4,0..0,10.
    const double xs[2] = {b.x0, b.x1}, ys[2] = {b.y0, b.y1};
    Box out{1e300, 1e300, -1e300, -1e300};
    for (double x : xs)
        for (double y : ys) {
            const double dx = m.xx * x + m.xy * y + m.x0, dy = m.yx * x + m.yy * y + m.y0;
            out.x0 = std::min(out.x0, dx);
            out.y0 = std::min(out.y0, dy);
            out.x1 = std::max(out.x1, dx);
            out.y1 = std::max(out.y1, dy);
        }
    return out;
}

// Outward to whole pixels, a pixel more on each side for antialiasing and filtering.
PixelRect Outward(const Box& b) {
    // Converting a double outside the int range is undefined, so the value is limited first; 1e9
    // also leaves room for the extra pixel.
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    // A span of 2.3..7.6 becomes 1..9: floor 2 less one, ceil 8 plus one.
    return {clampInt(std::floor(b.x0)) - 1, clampInt(std::floor(b.y0)) - 1, clampInt(std::ceil(b.x1)) + 1,
            clampInt(std::ceil(b.y1)) + 1};
}

// Rounds outward, since a pixel the clip covers partly can still receive paint: x = 10.5 with
// width 20 gives 10..31.
PixelRect ClipOf(const DrawOp& op) {
    return {static_cast<int>(std::floor(op.clip.x)), static_cast<int>(std::floor(op.clip.y)),
            static_cast<int>(std::ceil(op.clip.x + op.clip.width)), static_cast<int>(std::ceil(op.clip.y + op.clip.height))};
}

}  // namespace

PixelRect PixelRect::Union(const PixelRect& r) const {
    // An empty rectangle must not take part in the min and max: the default one at 0,0 would
    // stretch the result to the picture's corner.
    if (Empty()) return r;
    if (r.Empty()) return *this;
    return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
}

PixelRect PixelRect::Intersect(const PixelRect& r) const {
    PixelRect out{std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    // Rectangles that don't meet give inverted edges; these become the all-zero rectangle, so such
    // results compare equal.
    return out.Empty() ? PixelRect{} : out;
}

std::optional<PixelRect> DrawBounds::Of(const DrawOp& op) {
    std::optional<PixelRect> bounds = Unclipped(op);
    // An empty result means the operation paints nothing inside its clip, which differs from no
    // value, the answer for group markers.
    if (bounds && op.clipped) *bounds = bounds->Intersect(ClipOf(op));
    return bounds;
}

bool DrawBounds::ClipMatters(const DrawOp& op) {
    if (!op.clipped) return false;
    std::optional<PixelRect> bounds = Unclipped(op);
    // Without bounds there is nothing to judge by, so the clip is kept.
    if (!bounds) return true;
    // The pixels the clip covers whole: what lies only in them is drawn as without the clip.
    const PixelRect inner{static_cast<int>(std::ceil(op.clip.x)), static_cast<int>(std::ceil(op.clip.y)),
                          static_cast<int>(std::floor(op.clip.x + op.clip.width)),
                          static_cast<int>(std::floor(op.clip.y + op.clip.height))};
    // Contains is true for an empty rectangle, so emptiness is tested first and keeps the clip.
    // With a clip of 10.5..30.5 the inner pixels are 11..30, and bounds of 12..29 on that axis can
    // go unclipped.
    return bounds->Empty() || !inner.Contains(*bounds);
}

std::optional<PixelRect> DrawBounds::Unclipped(const DrawOp& op) {
    PixelRect bounds;
    switch (op.kind) {
        case DrawOp::Kind::BeginGroup:
        case DrawOp::Kind::EndGroup:
            return std::nullopt;
        case DrawOp::Kind::Face: {
            // Face points are already device pixels, so the transform is not applied here.
            if (op.points.empty()) return PixelRect{};
            Box box{1e300, 1e300, -1e300, -1e300};
            for (const Vector2& p : op.points) {
                box.x0 = std::min(box.x0, double(p.x));
                box.y0 = std::min(box.y0, double(p.y));
                box.x1 = std::max(box.x1, double(p.x));
                box.y1 = std::max(box.y1, double(p.y));
            }
            bounds = Outward(box);
            break;
        }
        case DrawOp::Kind::Polyline: {
            // Points in the item's frame, stroked; a sharp join can reach five widths out
            // (cairo's miter limit of ten half-widths).
            if (op.points.empty()) return PixelRect{};
            // The pad is added before the transform, so it scales and turns with the stroke; a
            // line width of 2 gives 10 units on each side.
            const double pad = 5.0 * op.lineWidth;
            Box box{1e300, 1e300, -1e300, -1e300};
            for (const Vector2& p : op.points) {
                box.x0 = std::min(box.x0, double(p.x) - pad);
                box.y0 = std::min(box.y0, double(p.y) - pad);
                box.x1 = std::max(box.x1, double(p.x) + pad);
                box.y1 = std::max(box.y1, double(p.y) + pad);
            }
            bounds = Outward(ToDevice(op.transform, box));
            break;
        }
        case DrawOp::Kind::Text: {
            // Starts from the item's rectangle, which the text can only widen, apart from the
            // vertical cut below.
            Box box{0, 0, op.size.x, op.size.y};
            if (op.text) {
                // The laid-out text may run past its rectangle; a font size of margin takes in
                // the overhang of any glyph.
                const TextLayout& layout = op.text->Layout();
                const double pad = std::max(4.f, op.text->Settings().fontSize);
                const double left = op.textOrigin.x + layout.InkLeft(), top = op.textOrigin.y;
                box.x0 = std::min(box.x0, left - pad);
                box.y0 = std::min(box.y0, top - pad);
                box.x1 = std::max(box.x1, left + layout.Size().x + pad);
                box.y1 = std::max(box.y1, top + layout.Size().y + pad);
                // Text clipping limits only the vertical extent; overhang to the left and right
                // still counts.
                if (op.textClipped) {
                    box.y0 = std::max(box.y0, 0.0);
                    box.y1 = std::min(box.y1, double(op.size.y));
                }
            }
            bounds = Outward(ToDevice(op.transform, box));
            break;
        }
        default:
            bounds = Outward(ToDevice(op.transform, {0, 0, op.size.x, op.size.y}));
            break;
    }
    return bounds;
}

std::optional<PixelRect> DrawBounds::OpaqueCover(const DrawOp& op) {
    if (op.kind != DrawOp::Kind::Rect || op.imageType != DrawOp::ImageType::Simple) return std::nullopt;
    if (op.gradient) {
        // One translucent corner is enough to let what lies below show through.
        for (const Color& corner : op.corners)
            if (corner.a < 1) return std::nullopt;
    } else if (op.color.a < 1) {
        return std::nullopt;
    }
    const Affine& m = op.transform;
    // Turned, skewed, mirrored or flattened rectangles are turned down, as their mapped box need
    // not be filled or has no area.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return std::nullopt;
    const Box box = ToDevice(m, {0, 0, op.size.x, op.size.y});
    // Rounded inward, because a partly covered edge pixel blends with what is below: 2.3..7.6
    // gives only 3..7.
    PixelRect inner{static_cast<int>(std::ceil(box.x0)), static_cast<int>(std::ceil(box.y0)),
                    static_cast<int>(std::floor(box.x1)), static_cast<int>(std::floor(box.y1))};
    if (op.clipped) {
        PixelRect clip{static_cast<int>(std::ceil(op.clip.x)), static_cast<int>(std::ceil(op.clip.y)),
                       static_cast<int>(std::floor(op.clip.x + op.clip.width)),
                       static_cast<int>(std::floor(op.clip.y + op.clip.height))};
        inner = inner.Intersect(clip);
    }
    if (inner.Empty()) return std::nullopt;
    return inner;
}

DrawBounds::Analysis DrawBounds::Analyse(const std::vector<DrawOp>& ops) {
    const std::size_t n = ops.size();
    Analysis a;
    a.bounds.resize(n);
    a.partner.assign(n, n);
    a.groupBounds.resize(n);
    a.hidden.assign(n, false);
    {
        // The two stacks grow and shrink together: the start index of each open group, and the
        // union of what it has held so far.
        std::vector<std::size_t> open;
        std::vector<PixelRect> inside;
        for (std::size_t i = 0; i < n; ++i) {
            const DrawOp& op = ops[i];
            if (op.kind == DrawOp::Kind::BeginGroup) {
                open.push_back(i);
                inside.emplace_back();
            } else if (op.kind == DrawOp::Kind::EndGroup) {
                // An end marker without a start keeps n as its partner, the sign the backward pass
                // checks.
                if (open.empty()) continue;
                const std::size_t start = open.back();
                a.partner[i] = start;
                a.partner[start] = i;
                a.groupBounds[i] = a.groupBounds[start] = inside.back();
                open.pop_back();
                inside.pop_back();
                // A closed group counts as content of the group around it, so outer bounds include
                // nested ones.
                if (!inside.empty()) inside.back() = inside.back().Union(a.groupBounds[i]);
            } else {
                a.bounds[i] = Of(op);
                if (!inside.empty() && a.bounds[i]) inside.back() = inside.back().Union(*a.bounds[i]);
            }
        }
    }

    constexpr std::size_t MOST_COVERS = 32;
    std::vector<PixelRect> covers;
    // One single cover must contain the rectangle; two covers that hide it only together don't
    // count, which leaves it painted.
    auto coveredBy = [&](const PixelRect& b) {
        return std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.Contains(b); });
    };
    int depth = 0;
    // Walking from last to first means covers holds only rectangles painted after operation k.
    for (std::size_t k = n; k-- > 0;) {
        const DrawOp& op = ops[k];
        if (op.kind == DrawOp::Kind::EndGroup) {
            const std::size_t start = a.partner[k];
            if (start < n && coveredBy(a.groupBounds[k])) {
                for (std::size_t j = start; j <= k; ++j) a.hidden[j] = true;
                // Jumps to the start marker; the loop's own decrement then moves on to the
                // operation before the group.
                k = start;
                continue;
            }
            ++depth;
            continue;
        }
        if (op.kind == DrawOp::Kind::BeginGroup) {
            // Going backwards, a start marker leaves the group. The floor of 0 keeps an unmatched
            // start from making the depth negative.
            depth = std::max(0, depth - 1);
            continue;
        }
        if (a.bounds[k] && coveredBy(*a.bounds[k])) {
            a.hidden[k] = true;
            continue;
        }
        // A rectangle inside a group is painted with the group's alpha, so it can be hidden but
        // cannot serve as a cover. The limit on covers bounds the search done for each operation.
        if (depth > 0 || covers.size() >= MOST_COVERS) continue;
        if (auto cover = OpaqueCover(op); cover && !coveredBy(*cover)) {
            // Smaller covers inside the new one add nothing and would use up places under the
            // limit.
            std::erase_if(covers, [&](const PixelRect& c) { return cover->Contains(c); });
            covers.push_back(*cover);
        }
    }
    return a;
}

}  // namespace Engine
