/*
 * Draws product lists as an A4 PDF with cairo, then turns the finished PDF back into JPEG pages
 * with poppler. Make lays the items out in a grid, streams the PDF to disk through WriteTo and
 * closes it before RenderPages opens the same path, so the pictures show what the PDF holds.
 * Product pictures enter through PictureSurface, and text goes through ShowText, which shortens it
 * to its width. A failed write or an unreadable PDF comes back as an empty optional with the
 * reason in `error`, while a product picture that cannot be decoded just leaves a grey box.
 */
#include "app/demo_backend/LeafletMaker.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/image/ImageCodec.hpp"

namespace Orvalis::DemoBackend {

namespace {

constexpr double MARGIN = 36;
constexpr double TITLE_HEIGHT = 60;
constexpr int COLUMNS = 2;
// ITEMS_PER_PAGE must stay a multiple of COLUMNS: 8 / 2 gives 4 rows, but 9 would still give 4 and
// put slot 8 in a fifth row, below the grid.
constexpr int ROWS = LeafletMaker::ITEMS_PER_PAGE / COLUMNS;
constexpr const char* FONT = "DejaVu Sans";

// cairo objects are reference counted, so destroying one only drops the reference this pointer
// holds; a context keeps its own reference to its surface.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A decoded picture as a cairo surface (premultiplied, rows top-down), or null.
Surface PictureSurface(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    Engine::ImageCodec::Image image;
    std::string error;
    if (!Engine::ImageCodec::Decode(bytes, image, error) || image.width <= 0 || image.height <= 0) return nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    // cairo reports failure with a surface in an error state, not with a null pointer, so the
    // status is asked before the pixel data is touched.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The loop writes pixels behind cairo's back: the flush ends pending drawing first, and
    // mark_dirty afterwards tells cairo that the contents changed.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        // The codec keeps rows bottom-up, as textures do.
        const Engine::Color32* row = &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * image.width];
        // Rows are stepped by cairo's stride, which may be larger than width * 4.
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const Engine::Color32& p = row[x];
            std::uint32_t a = p.a;
            // ARGB32 wants colours already multiplied by alpha: r = 200 at a = 128 becomes 25600 /
            // 255 = 100.
            std::uint32_t r = p.r * a / 255, g = p.g * a / 255, b = p.b * a / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// `text` cut with "…" so that it fits `width` at the current font.
std::string Fitted(cairo_t* cr, const std::string& text, double width) {
    // Text is measured with whatever font is set on `cr`, so the face and size must be chosen
    // before this is called.
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    if (extents.x_advance <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        // Drop one UTF-8 character at a time.
        do {
            cut.pop_back();
        } while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
        if (!cut.empty()) cut.pop_back();
        // The ellipsis is measured together with the text, so that both fit the width as one
        // string.
        std::string candidate = cut + "\xE2\x80\xA6";
        cairo_text_extents(cr, candidate.c_str(), &extents);
        if (extents.x_advance <= width) return candidate;
    }
    // Even the ellipsis alone was too wide; it is returned all the same, so the result may exceed
    // `width` here.
    return "\xE2\x80\xA6";
}

// `y` is the baseline, not the top of the text. The font is set first because Fitted measures with
// it.
void ShowText(cairo_t* cr, double x, double y, double size, bool bold, const std::string& text, double width) {
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, Fitted(cr, text, width).c_str());
}

void DrawItem(cairo_t* cr, const LeafletMaker::Item& item, double x, double y, double width, double height) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 1);
    // The half-point inset keeps the one-point stroke wholly inside the box, as a line is drawn
    // centred on its path.
    cairo_rectangle(cr, x + 0.5, y + 0.5, width - 1, height - 1);
    cairo_stroke(cr);

    const double pad = 10;
    // Of the 80 points held back, 10 are padding above the picture and 70 hold the three text
    // lines; the price baseline, the lowest, lies 8 points above the box's bottom edge.
    const double pictureHeight = height - 80;
    const double pictureWidth = width - 2 * pad;
    if (Surface picture = PictureSurface(item.picture)) {
        double w = cairo_image_surface_get_width(picture.get());
        double h = cairo_image_surface_get_height(picture.get());
        // The smaller ratio keeps the whole picture visible. In Make's cells the area is about
        // 233.6 by 89.5 points, so an 800x600 picture scales by 0.149 to about 119 points wide and
        // is centred sideways.
        double scale = std::min(pictureWidth / w, pictureHeight / h);
        // Save and restore confine the translation and scale to the picture; without them the text
        // below would be moved and resized too.
        cairo_save(cr);
        cairo_translate(cr, x + pad + (pictureWidth - w * scale) / 2, y + pad + (pictureHeight - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_rectangle(cr, x + pad, y + pad, pictureWidth, pictureHeight);
        cairo_fill(cr);
    }
    double textY = y + pad + pictureHeight + 20;
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.13);
    ShowText(cr, x + pad, textY, 13, true, item.name, width - 2 * pad);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    ShowText(cr, x + pad, textY + 20, 11, false, item.retailer, width - 2 * pad);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    ShowText(cr, x + pad, textY + 42, 15, true, item.price, width - 2 * pad);
}

// cairo calls this with each piece of PDF output. A failed stream stays failed, so the error
// reaches the surface status that Make checks at the end.
cairo_status_t WriteTo(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::ofstream*>(closure);
    out->write(reinterpret_cast<const char*>(data), length);
    return *out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::string LeafletMaker::PagePictureName(int number) {
    // Four digits are a minimum: 7 gives "0007.jpg" and 12345 gives "12345.jpg". Sixteen bytes
    // hold even the longest int with its sign, the suffix and the terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%04d.jpg", number);
    return name;
}

std::optional<int> LeafletMaker::Make(const std::filesystem::path& folder, const std::string& fileName,
                                      const std::string& title, const std::vector<Item>& items, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    const std::filesystem::path pdfPath = folder / fileName;
    // Rounds up: 9 items give (9 + 7) / 8 = 2 pages. No items would give 0, which max lifts to 1.
    const int pageCount = std::max(1, static_cast<int>((items.size() + ITEMS_PER_PAGE - 1) / ITEMS_PER_PAGE));
    {
        // The stream is declared before the surface so that it outlives it, and the enclosing
        // block closes it so that the PDF is complete on disk before RenderPages reads it.
        std::ofstream out(pdfPath, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + pdfPath.string();
            return std::nullopt;
        }
        Surface surface(cairo_pdf_surface_create_for_stream(WriteTo, &out, A4_WIDTH, A4_HEIGHT));
        Context cr(cairo_create(surface.get()));
        const double cellWidth = (A4_WIDTH - 2 * MARGIN) / COLUMNS;
        const double cellHeight = (A4_HEIGHT - 2 * MARGIN - TITLE_HEIGHT) / ROWS;
        for (int page = 0; page < pageCount; ++page) {
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
            cairo_set_source_rgb(cr.get(), 0.13, 0.13, 0.13);
            // The title gives up 60 points on the right, where the page number has a field 50
            // wide.
            ShowText(cr.get(), MARGIN, MARGIN + 28, 22, true, title, A4_WIDTH - 2 * MARGIN - 60);
            cairo_set_source_rgb(cr.get(), 0.5, 0.5, 0.5);
            ShowText(cr.get(), A4_WIDTH - MARGIN - 50, MARGIN + 28, 11, false,
                     std::to_string(page + 1) + "/" + std::to_string(pageCount), 50);
            for (int slot = 0; slot < ITEMS_PER_PAGE; ++slot) {
                std::size_t index = static_cast<std::size_t>(page) * ITEMS_PER_PAGE + slot;
                if (index >= items.size()) break;
                double x = MARGIN + (slot % COLUMNS) * cellWidth;
                // Slots fill row by row: slot 3 is column 1, row 1, so its cell starts at about x
                // = 297.6, y = 273.5. The 4-point inset on each side leaves 8 between neighbouring
                // boxes.
                double y = MARGIN + TITLE_HEIGHT + (slot / COLUMNS) * cellHeight;
                DrawItem(cr.get(), items[index], x + 4, y + 4, cellWidth - 8, cellHeight - 8);
            }
            cairo_show_page(cr.get());
        }
        cr.reset();
        // Finishing writes the rest of the PDF through WriteTo, so only the status read after it
        // covers the whole output.
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            error = std::string("the PDF could not be drawn: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
            return std::nullopt;
        }
    }

    auto pages = RenderPages(pdfPath, PAGE_PICTURE_WIDTH, error);
    if (!pages) return std::nullopt;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        std::ofstream out(folder / PagePictureName(static_cast<int>(i) + 1), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>((*pages)[i].data()), static_cast<std::streamsize>((*pages)[i].size()));
        if (!out) {
            error = "cannot write the picture of page " + std::to_string(i + 1);
            return std::nullopt;
        }
    }
    return static_cast<int>(pages->size());
}

std::optional<std::vector<std::vector<std::uint8_t>>> LeafletMaker::RenderPages(const std::filesystem::path& pdf,
                                                                              int width, std::string& error) {
    GError* gerror = nullptr;
    // poppler opens a URI rather than a path, and the conversion accepts only absolute paths.
    gchar* uri = g_filename_to_uri(std::filesystem::absolute(pdf).c_str(), nullptr, &gerror);
    if (!uri) {
        error = gerror ? gerror->message : "no file URI";
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &gerror);
    g_free(uri);
    if (!document) {
        error = std::string("the PDF cannot be read: ") + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    std::vector<std::vector<std::uint8_t>> pages;
    const int count = poppler_document_get_n_pages(document);
    for (int i = 0; i < count; ++i) {
        PopplerPage* page = poppler_document_get_page(document, i);
        if (!page) continue;
        double pageWidth = 0, pageHeight = 0;
        poppler_page_get_size(page, &pageWidth, &pageHeight);
        // The lower bound of 1 avoids dividing by zero on a page without width. An A4 page at 1080
        // pixels scales by about 1.814 and becomes 1527 pixels high.
        const double scale = width / std::max(pageWidth, 1.0);
        const int height = std::max(1, static_cast<int>(std::lround(pageHeight * scale)));
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        Context cr(cairo_create(surface.get()));
        // poppler draws only the page's own content, and a new RGB24 surface is black, so the
        // paper has to be painted first.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), scale, scale);
        poppler_page_render(page, cr.get());
        cr.reset();
        cairo_surface_flush(surface.get());
        g_object_unref(page);

        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            // Rows are flipped for the encoder, which takes them bottom-up like the decoder's
            // output in PictureSurface.
            Engine::Color32* out = &pixels[static_cast<std::size_t>(height - 1 - y) * width];
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = row[x];
                // The casts keep the low byte of each shift, so 0xE0A010 gives 224, 160, 16. RGB24
                // leaves the top byte unused, hence the fixed alpha.
                out[x] = Engine::Color32(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                         static_cast<std::uint8_t>(p), 255);
            }
        }
        pages.push_back(Engine::ImageCodec::EncodeJpeg(width, height, pixels, 85));
    }
    g_object_unref(document);
    if (pages.empty()) {
        error = "the PDF has no pages";
        return std::nullopt;
    }
    return pages;
}

}  // namespace Orvalis::DemoBackend
