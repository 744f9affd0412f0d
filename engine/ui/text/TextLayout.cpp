/*
 * Lays styled runs out with pango once, in the constructor, and keeps the measurements that the
 * getters return. The runs are joined into one UTF-8 string, and their styles become attributes
 * over byte ranges of it, on top of a base font taken from the settings. Extents are read after
 * text, attributes, alignment and width are in place, and the link rectangles then come from the
 * same laid-out lines. The object owns its pango layout and releases it when destroyed.
 */
#include "engine/ui/text/TextLayout.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// One measuring context per thread (pango's font maps are per thread). Metric hinting is off
// so that sizes do not depend on the pixel grid a renderer later draws on.
PangoContext* MeasuringContext() {
    // Created by a thread's first layout and shared by its later ones. The default font map
    // belongs to pango, so it is not released here.
    thread_local PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* ctx = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        return ctx;
    }();
    return context;
}

// Pango counts in whole units of 1/PANGO_SCALE, with PANGO_SCALE at 1024: 14.5 becomes 14848.
int PangoUnits(float v) { return static_cast<int>(std::lround(v * PANGO_SCALE)); }
float FromPango(int v) { return static_cast<float>(v) / PANGO_SCALE; }
// Pango colours have 16 bits a channel, so 0.5 becomes 32768; the clamp keeps the cast in range.
guint16 Channel(float v) { return static_cast<guint16>(std::lround(Clamp01(v) * 65535.f)); }

// Start and end are byte offsets, the end exclusive. The list takes ownership of the attribute, so
// callers must not free it.
void Insert(PangoAttrList* list, PangoAttribute* attr, std::size_t start, std::size_t end) {
    attr->start_index = static_cast<guint>(start);
    attr->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attr);
}

}  // namespace

TextLayout::TextLayout(const std::vector<TextRun>& runs, const TextSettings& settings, float wrapWidth)
    : wrapWidth_(wrapWidth) {
    layout_ = pango_layout_new(MeasuringContext());

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, settings.fontFamily.c_str());
    // An absolute size is not scaled by the font resolution as points would be. The floor keeps a
    // zero or negative size from reaching pango.
    pango_font_description_set_absolute_size(font, std::max(1.f, settings.fontSize) * PANGO_SCALE);
    bool bold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    bool italic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);

    PangoAttrList* attrs = pango_attr_list_new();
    struct LinkRange {
        std::string id;
        std::size_t start, end;
    };
    std::vector<LinkRange> linkRanges;
    for (const TextRun& run : runs) {
        std::size_t start = plain_.size();
        plain_ += run.text;
        std::size_t end = plain_.size();
        if (start == end) continue;
        if (run.bold) Insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, end);
        if (run.italic) Insert(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC), start, end);
        if (run.size) Insert(attrs, pango_attr_size_new_absolute(PangoUnits(*run.size)), start, end);
        if (run.scale) Insert(attrs, pango_attr_scale_new(*run.scale), start, end);
        if (run.color) {
            Insert(attrs, pango_attr_foreground_new(Channel(run.color->r), Channel(run.color->g), Channel(run.color->b)),
                   start, end);
            // The foreground attribute holds no alpha, so opacity needs one of its own.
            Insert(attrs, pango_attr_foreground_alpha_new(Channel(run.color->a)), start, end);
        }
        if (!run.linkId.empty()) {
            // A link whose text changes style spans several runs. Touching ranges with the same id
            // are joined, so runs at bytes 0-1 and 1-2 make one range 0-2; separated ones remain
            // distinct links.
            if (!linkRanges.empty() && linkRanges.back().id == run.linkId && linkRanges.back().end == start)
                linkRanges.back().end = end;
            else
                linkRanges.push_back({run.linkId, start, end});
        }
    }
    pango_layout_set_text(layout_, plain_.c_str(), static_cast<int>(plain_.size()));
    pango_layout_set_attributes(layout_, attrs);
    // The layout holds its own reference to the list, so this one can go.
    pango_attr_list_unref(attrs);

    if (settings.lineSpacing > 0 && settings.lineSpacing != 1) pango_layout_set_line_spacing(layout_, settings.lineSpacing);
    float horizontal = HorizontalFraction(settings.alignment);
    pango_layout_set_alignment(layout_, horizontal == 0 ? PANGO_ALIGN_LEFT
                                        : horizontal == 1 ? PANGO_ALIGN_RIGHT
                                                          : PANGO_ALIGN_CENTER);
    if (wrapWidth >= 0) {
        // The floor of one unit keeps wrapping on for a width of 0. WORD_CHAR breaks inside a word
        // when it does not fit on a line by itself.
        pango_layout_set_width(layout_, std::max(1, PangoUnits(wrapWidth)));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout_, -1);
    }

    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    size_ = {FromPango(logical.width), FromPango(logical.height)};
    left_ = FromPango(logical.x);
    // Pango counts one line even for empty text, and its height stays in size_.
    lineCount_ = plain_.empty() ? 0 : pango_layout_get_line_count(layout_);

    for (const LinkRange& range : linkRanges) {
        LinkArea area{range.id, {}};
        PangoLayoutIter* iter = pango_layout_get_iter(layout_);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            std::size_t lineStart = static_cast<std::size_t>(line->start_index);
            std::size_t lineEnd = lineStart + static_cast<std::size_t>(line->length);
            // In a do-while, continue jumps to the condition, so the iterator still moves to the
            // next line.
            if (lineEnd <= range.start || lineStart >= range.end) continue;
            PangoRectangle lineRect;
            pango_layout_iter_get_line_extents(iter, nullptr, &lineRect);
            int* ranges = nullptr;
            int count = 0;
            // The range is cut to this line, as pango would otherwise stretch it to the layout's
            // edge: a link at bytes 5-20 on a line at 10-30 asks for 10-20.
            pango_layout_line_get_x_ranges(line, static_cast<int>(std::max(range.start, lineStart)),
                                           static_cast<int>(std::min(range.end, lineEnd)), &ranges, &count);
            if (count > 0) {
                // The array holds pairs of left and right edges, more than one when text
                // directions mix; they are merged into one box per line.
                int minX = ranges[0], maxX = ranges[1];
                for (int i = 1; i < count; ++i) {
                    minX = std::min(minX, ranges[2 * i]);
                    maxX = std::max(maxX, ranges[2 * i + 1]);
                }
                area.rects.push_back({FromPango(minX), FromPango(lineRect.y), FromPango(maxX - minX), FromPango(lineRect.height)});
            }
            g_free(ranges);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        if (!area.rects.empty()) links_.push_back(std::move(area));
    }
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

}  // namespace Engine
