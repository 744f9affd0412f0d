// Draws the demo backend's sample pictures (slides, inbox pictures and the offers' logos,
// banners, season and offer pictures) into
// resources/demo-backend/media/, or into the folder given as the first argument.
// Flat colours, a simple pictogram and big text: small PNG files that read well on a phone.
// Run it again after changing the table below; the JSON content names these files.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_backend/OffersDemoCatalog.hpp"
#include "app/demo_backend/PromotionsDemoCatalog.hpp"

namespace {

namespace fs = std::filesystem;

// Paints fixed tables of titles, colours and pictograms into PNG files with cairo, and sets the
// text with Pango. The small shape functions only add to the current path; DrawPictogram fills or
// strokes them, and each picture function creates a surface, paints it from back to front, hands
// it to Save and then destroys it. Text is measured first where it must be centred vertically. A
// failed picture does not stop the run: the results are gathered in a flag that becomes the exit
// code.
enum class Pictogram { Star, Tag, List, Bell, Camera, Pin, Clock, Card, Receipt, Percent, Book };

// Channels run from 0 to 1, the range cairo's colour calls take.
struct Rgb {
    double r, g, b;
};

// Reads 0xRRGGBB and ignores higher bits. For example, 0x1E88E5 gives 30/255, 136/255 and 229/255,
// about 0.12, 0.53 and 0.90.
Rgb FromHex(unsigned hex) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// A full-screen slide: transparent, so the gallery's own background colour shows around it.
struct SlidePicture {
    // Without extension; DrawSlide adds ".png".
    const char* file;
    Pictogram pictogram;
    // 0xRRGGBB, used just for the pictogram inside the white disc. It is not the slide's
    // background, which stays transparent.
    unsigned colour;
    const char* title;     // Croatian, large
    const char* subtitle;  // English, below
};

// An inbox picture, drawn large (opaque) and small (rounded square for the list row).
struct MessagePicture {
    const char* file;  // without extension; "-small" is added for the small one
    Pictogram pictogram;
    unsigned colour;
    const char* title;
    const char* subtitle;
};

const SlidePicture SLIDES[] = {
    {"initial-1", Pictogram::Star, 0x1E88E5, "Dobrodošli!", "Welcome to your shopping companion"},
    {"initial-2", Pictogram::Tag, 0x8E24AA, "Sve akcije na jednom mjestu", "Every deal in one place"},
    {"initial-3", Pictogram::List, 0x43A047, "Popisi za kupnju", "Shopping lists that remember for you"},
    {"notification-1", Pictogram::Bell, 0xF4511E, "Obavijesti", "Hear about new deals first"},
    {"notification-2", Pictogram::Star, 0xC0392B, "Samo ono što želite", "Only the news you choose"},
    {"camera-1", Pictogram::Camera, 0x00897B, "Kamera", "Scan loyalty cards and invoices"},
    {"location-1", Pictogram::Pin, 0x3949AB, "Lokacija", "Find the stores near you"},
    {"module-promotions", Pictogram::Tag, 0xE53935, "Akcije", "This week's best prices"},
    {"module-working-hours", Pictogram::Clock, 0x6D4C41, "Radno vrijeme", "Opening hours of every store"},
    {"module-loyalty", Pictogram::Card, 0xFB8C00, "Kartice vjernosti", "All your loyalty cards in one phone"},
    {"module-invoices", Pictogram::Receipt, 0x546E7A, "Računi i jamstva", "Invoices and guarantees, kept safe"},
    {"module-offers", Pictogram::Percent, 0xD81B60, "Ponude", "Offers from the shops around you"},
    {"module-catalogs", Pictogram::Book, 0x5E35B1, "Katalozi", "Browse the latest catalogues"},
};

const MessagePicture MESSAGES[] = {
    {"welcome", Pictogram::Star, 0x1E88E5, "Dobrodošli!", "Welcome!"},
    {"weekly-deals", Pictogram::Percent, 0xD81B60, "Tjedne akcije", "This week's deals"},
    {"holiday-hours", Pictogram::Clock, 0x6D4C41, "Blagdansko radno vrijeme", "Holiday opening hours"},
    {"shopping-lists", Pictogram::List, 0x43A047, "Popisi za kupnju", "Shopping lists"},
};

// Sizes in pixels. The drawing functions place discs and text columns at fixed positions made for
// these sizes, so a change here needs a change there too.
constexpr int SLIDE_WIDTH = 450, SLIDE_HEIGHT = 800;
constexpr int MESSAGE_WIDTH = 800, MESSAGE_HEIGHT = 400;
constexpr int SMALL_SIZE = 160;

// Adds a closed outline to the path without painting it, so that a caller can add holes before one
// common fill.
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    // Starts a new sub-path; otherwise cairo would draw a line from the current point to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Four quarter arcs, clockwise from the top right corner as y grows downwards; cairo_arc joins
// each to the end of the last with a straight side. The radius must not exceed half the shorter
// side, or the corners would overlap.
void RoundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Takes two opposite corners, as RoundedRect does, while cairo wants a width and a height.
void Rect(cairo_t* cr, double x0, double y0, double x1, double y1) { cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0); }

// Draws the pictogram in the current colour, in a box of `size` centred on (cx, cy).
// Shapes are laid out on a -1..1 square; holes are cut with the even-odd rule.
void DrawPictogram(cairo_t* cr, Pictogram pictogram, double cx, double cy, double size) {
    // The matching restore at the end undoes the move, scale, rotation, fill rule and line
    // settings, so the caller goes on in its own pixel coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // One unit becomes half the box: with size 150 it is 75 pixels, so a star tip at 0.95 lies
    // about 71 pixels from the centre. Line widths scale too, and 0.13 becomes 9.75 pixels.
    cairo_scale(cr, size / 2, size / 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.13);
    switch (pictogram) {
    case Pictogram::Star:
        // Ten corners 36 degrees apart, alternating between the outer radius 0.95 and the inner
        // 0.4. The first is at -90 degrees, which is straight up because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            double r = i % 2 == 0 ? 0.95 : 0.4;
            double a = -M_PI / 2 + i * M_PI / 5;
            if (i == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
            else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Pictogram::Tag:
        // Turns the tag by 45 degrees so that its point at (0.9, 0) ends up at the upper right.
        // The circle near the point lies inside the outline and becomes the hole for the string.
        cairo_rotate(cr, -M_PI / 4);
        Polygon(cr, {{-0.85, -0.42}, {0.35, -0.42}, {0.9, 0}, {0.35, 0.42}, {-0.85, 0.42}});
        Circle(cr, 0.35, 0, 0.13);
        cairo_fill(cr);
        break;
    case Pictogram::List:
        RoundedRect(cr, -0.65, -0.85, 0.65, 0.85, 0.12);
        // Each row is a dot and a bar cut out of the sheet. The dot ends at x = -0.24 and the bar
        // starts at -0.1; if they overlapped, the common part would be filled again.
        for (double y : {-0.45, 0.0, 0.45}) {
            Rect(cr, -0.1, y - 0.06, 0.45, y + 0.06);
            Circle(cr, -0.33, y, 0.09);
        }
        cairo_fill(cr);
        break;
    case Pictogram::Bell:
        cairo_move_to(cr, -0.55, 0.3);
        // The arc starts at (-0.55, -0.15), so cairo first draws the left side up from the point
        // set above, then the dome over the top to the right side.
        cairo_arc(cr, 0, -0.15, 0.55, M_PI, 2 * M_PI);
        cairo_line_to(cr, 0.55, 0.3);
        cairo_line_to(cr, 0.78, 0.52);
        cairo_line_to(cr, -0.78, 0.52);
        cairo_close_path(cr);
        // The clapper's top is at 0.55, just below the rim at 0.52. It stays a solid dot of its
        // own, where an overlap would be cut out.
        Circle(cr, 0, 0.7, 0.15);
        Circle(cr, 0, -0.76, 0.11);
        cairo_fill(cr);
        break;
    case Pictogram::Camera:
        RoundedRect(cr, -0.9, -0.45, 0.9, 0.7, 0.14);
        // Two nested circles make the lens: inside the larger one the body is cut away, and inside
        // the smaller one a third layer makes the area solid again.
        Circle(cr, 0, 0.12, 0.4);
        Circle(cr, 0, 0.12, 0.24);
        cairo_fill(cr);
        // The hump is filled on its own, after the first fill has cleared the path; it meets the
        // body along y = -0.45.
        Polygon(cr, {{-0.35, -0.45}, {-0.25, -0.65}, {0.25, -0.65}, {0.35, -0.45}});
        cairo_fill(cr);
        break;
    case Pictogram::Pin:
        cairo_move_to(cr, 0, 0.92);
        // Runs from about 149 to 391 degrees, over the top from lower left to lower right. A line
        // from the tip touches this circle at about 150 degrees, so the straight sides pass into
        // the round head almost without a corner. Moving the tip or changing the radius calls for
        // new angles.
        cairo_arc(cr, 0, -0.3, 0.6, M_PI * 0.83, M_PI * 2.17);
        cairo_close_path(cr);
        Circle(cr, 0, -0.3, 0.24);
        cairo_fill(cr);
        break;
    case Pictogram::Clock:
        Circle(cr, 0, 0, 0.85);
        // Stroked rather than filled, to leave the face open. With half the line width the ring
        // reaches 0.85 + 0.065 = 0.915, still within the box.
        cairo_stroke(cr);
        // Both hands are one path through the centre, so the round join covers the bend. They show
        // about four o'clock.
        cairo_move_to(cr, 0, -0.55);
        cairo_line_to(cr, 0, 0);
        cairo_line_to(cr, 0.42, 0.2);
        cairo_stroke(cr);
        break;
    case Pictogram::Card:
        RoundedRect(cr, -0.92, -0.58, 0.92, 0.58, 0.12);
        // The stripe is cut across the full width and so splits the card into two parts, with the
        // small field cut from the lower one.
        Rect(cr, -0.92, -0.34, 0.92, -0.12);
        Rect(cr, -0.7, 0.14, -0.2, 0.36);
        cairo_fill(cr);
        break;
    case Pictogram::Receipt:
        cairo_move_to(cr, -0.6, -0.88);
        cairo_line_to(cr, 0.6, -0.88);
        cairo_line_to(cr, 0.6, 0.88);
        // The torn lower edge goes left in six steps of 0.2, from x = 0.6 to -0.6. Odd steps rise
        // to 0.72 and even ones return to 0.88, so the step count must stay even for the edge to
        // end in the lower left corner.
        for (int i = 1; i <= 6; ++i) cairo_line_to(cr, 0.6 - i * 0.2, i % 2 == 1 ? 0.72 : 0.88);
        cairo_close_path(cr);
        for (double y : {-0.55, -0.25, 0.05}) Rect(cr, -0.38, y - 0.06, 0.38, y + 0.06);
        Rect(cr, 0.05, 0.32, 0.38, 0.44);
        cairo_fill(cr);
        break;
    case Pictogram::Percent:
        // The rings are stroked one by one with the common width, before the slash between them
        // gets a wider line.
        Circle(cr, -0.45, -0.45, 0.24);
        cairo_stroke(cr);
        Circle(cr, 0.45, 0.45, 0.24);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.16);
        cairo_move_to(cr, 0.62, -0.72);
        cairo_line_to(cr, -0.62, 0.72);
        cairo_stroke(cr);
        break;
    case Pictogram::Book:
        // The pages mirror each other, and the gap from x = -0.06 to 0.06 between them forms the
        // spine.
        Polygon(cr, {{-0.92, -0.62}, {-0.06, -0.46}, {-0.06, 0.78}, {-0.92, 0.62}});
        Polygon(cr, {{0.92, -0.62}, {0.06, -0.46}, {0.06, 0.78}, {0.92, 0.62}});
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

// Shared by measuring and drawing, so that both wrap the text alike. The caller owns the returned
// layout and must release it with g_object_unref.
PangoLayout* MakeLayout(cairo_t* cr, const char* text, double pixels, bool bold, double width) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    // An absolute size is in device units, so `pixels` does not depend on a screen resolution;
    // Pango counts in units of 1/PANGO_SCALE.
    pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // Lines break between words only, so a single word wider than `width` sticks out of the
    // column.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    // The length -1 makes Pango read up to the terminating zero; the text must be UTF-8.
    pango_layout_set_text(layout, text, -1);
    return layout;
}

// Lays the text out without painting it. The result covers all wrapped lines, and matches what
// DrawText returns only for the same size, weight and width.
double TextHeight(cairo_t* cr, const char* text, double pixels, bool bold, double width) {
    PangoLayout* layout = MakeLayout(cr, text, pixels, bold, width);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return h;
}

// Centred, wrapped text whose top edge is at `top`; returns the height it took.
double DrawText(cairo_t* cr, const char* text, double pixels, bool bold, double left, double top, double width) {
    PangoLayout* layout = MakeLayout(cr, text, pixels, bold, width);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    // The left edge of the column, not of the text: Pango centres each line within the layout's
    // width.
    cairo_move_to(cr, left, top);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return h;
}

// Writes the PNG and reports the outcome. The surface remains the caller's to destroy, on failure
// too; one that could not be created also shows up here, through its error status.
bool Save(cairo_surface_t* surface, const fs::path& path) {
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    std::printf("%s (%ju bytes)\n", path.c_str(), static_cast<std::uintmax_t>(fs::file_size(path)));
    return true;
}

bool DrawSlide(const SlidePicture& slide, const fs::path& folder) {
    // A new ARGB32 surface is fully transparent. Nothing paints the background, so the white disc
    // and text need a coloured one behind them.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SLIDE_WIDTH, SLIDE_HEIGHT);
    cairo_t* cr = cairo_create(surface);
    Rgb colour = FromHex(slide.colour);
    double cx = SLIDE_WIDTH / 2.0;
    cairo_set_source_rgb(cr, 1, 1, 1);
    Circle(cr, cx, 250, 130);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    // The corners of a 150 pixel box lie about 106 pixels from its centre, so the pictogram fits
    // in the disc of radius 130.
    DrawPictogram(cr, slide.pictogram, cx, 250, 150);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double top = 440;
    // The subtitle starts 24 pixels below the title's real height, so a title that wraps onto two
    // lines pushes it down.
    top += DrawText(cr, slide.title, 44, true, 30, top, SLIDE_WIDTH - 60) + 24;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    DrawText(cr, slide.subtitle, 26, false, 40, top, SLIDE_WIDTH - 80);
    // The context goes first; the surface lives on through its own reference until it has been
    // saved.
    cairo_destroy(cr);
    bool ok = Save(surface, folder / (std::string(slide.file) + ".png"));
    cairo_surface_destroy(surface);
    return ok;
}

// Makes two files from one row: the wide picture and the "-small" square, which carries the
// pictogram without text.
bool DrawMessage(const MessagePicture& message, const fs::path& folder) {
    Rgb colour = FromHex(message.colour);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, MESSAGE_WIDTH, MESSAGE_HEIGHT);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Circle(cr, 200, 200, 120);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    DrawPictogram(cr, message.pictogram, 200, 200, 140);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The sizes, the width 420 and the gap 16 must equal those of the DrawText calls below, or the
    // block is no longer centred. A block 180 pixels high would start at (400 - 180) / 2 = 110.
    double height = TextHeight(cr, message.title, 46, true, 420) + 16 + TextHeight(cr, message.subtitle, 30, false, 420);
    double top = (MESSAGE_HEIGHT - height) / 2;
    top += DrawText(cr, message.title, 46, true, 350, top, 420) + 16;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    DrawText(cr, message.subtitle, 30, false, 350, top, 420);
    cairo_destroy(cr);
    bool ok = Save(surface, folder / (std::string(message.file) + ".png"));
    cairo_surface_destroy(surface);

    // This one has an alpha channel, unlike the wide picture, so the area outside the rounded
    // corners stays transparent.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SMALL_SIZE, SMALL_SIZE);
    cr = cairo_create(surface);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    RoundedRect(cr, 0, 0, SMALL_SIZE, SMALL_SIZE, 28);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    DrawPictogram(cr, message.pictogram, SMALL_SIZE / 2.0, SMALL_SIZE / 2.0, 96);
    cairo_destroy(cr);
    // Save stands before `ok`, so the small picture is written even when the large one failed, and
    // that failure is still returned.
    ok = Save(surface, folder / (std::string(message.file) + "-small.png")) && ok;
    cairo_surface_destroy(surface);
    return ok;
}

// The retailer's initials (first letters of its first two words) on its colour.
bool DrawLogo(const Orvalis::DemoBackend::OffersDemoRetailer& retailer, const fs::path& media) {
    constexpr int SIZE = 200;
    std::string initials;
    bool take = true;
    // `take` is true at the start and after a space, so "Alfa Beta Market" gives "AB". Bytes from
    // 0x80 up are skipped: they are parts of a multi-byte UTF-8 letter, and one alone would be
    // invalid text.
    for (const char* c = retailer.name; *c; ++c) {
        if (take && initials.size() < 2 && static_cast<unsigned char>(*c) < 0x80) initials += *c;
        take = *c == ' ';
    }
    Rgb colour = FromHex(retailer.colour);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIZE, SIZE);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    RoundedRect(cr, 0, 0, SIZE, SIZE, 36);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double height = TextHeight(cr, initials.c_str(), 84, true, SIZE);
    DrawText(cr, initials.c_str(), 84, true, 0, (SIZE - height) / 2, SIZE);
    cairo_destroy(cr);
    // The folder must already exist. DrawPromotionsLogo relies on this exact path when it moves
    // the file.
    bool ok = Save(surface, media / "offers" / "logos" / (std::to_string(retailer.id) + ".png"));
    cairo_surface_destroy(surface);
    return ok;
}

// A wide picture: a pictogram in a white disc on the left, a title and a line on the right.
bool DrawWide(const fs::path& path, int width, int height, unsigned hex, Pictogram pictogram, const char* title,
              const char* subtitle) {
    Rgb colour = FromHex(hex);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_paint(cr);
    // The disc and the text sizes follow from the height. At 800 x 450 the radius is 135, the disc
    // ends at x = 360 and the text starts at 427.5, which leaves 342.5 pixels for it with the
    // margin of 30. The width must therefore be well above 0.95 times the height.
    double r = height * 0.3;
    cairo_set_source_rgb(cr, 1, 1, 1);
    Circle(cr, height * 0.5, height * 0.5, r);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    DrawPictogram(cr, pictogram, height * 0.5, height * 0.5, r * 1.2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double textLeft = height * 0.95, textWidth = width - textLeft - 30;
    double titleSize = height * 0.16, subtitleSize = height * 0.09;
    double total = TextHeight(cr, title, titleSize, true, textWidth) + 12 + TextHeight(cr, subtitle, subtitleSize, false, textWidth);
    double top = (height - total) / 2;
    top += DrawText(cr, title, titleSize, true, textLeft, top, textWidth) + 12;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    DrawText(cr, subtitle, subtitleSize, false, textLeft, top, textWidth);
    cairo_destroy(cr);
    bool ok = Save(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

// Has no file name: the place in the table gives it, the first row being "1.png".
struct OfferPicture {
    Pictogram pictogram;
    unsigned colour;
    const char* title;
    const char* subtitle;
};

// The catalogue's constant sets the length. Too many rows do not compile, while missing ones would
// be zero-filled and have null texts, so raise the constant and add rows together.
const OfferPicture OFFER_PICTURES[Orvalis::DemoBackend::OFFERS_DEMO_OFFER_PICTURES] = {
    {Pictogram::Percent, 0xE53935, "-30%", "Tjedni popust / Weekly discount"},
    {Pictogram::Tag, 0x8E24AA, "Kupon", "Pokažite na blagajni / Show at the till"},
    {Pictogram::Star, 0xFB8C00, "Top ponuda", "Samo ovaj tjedan / This week only"},
    {Pictogram::Clock, 0x6D4C41, "Ističe uskoro", "Do kraja mjeseca / Until month end"},
    {Pictogram::Card, 0x1E88E5, "Za članove", "Za vlasnike kartice / For card holders"},
    {Pictogram::Pin, 0x43A047, "U trgovini", "U vašoj blizini / Near you"},
    {Pictogram::Book, 0x5E35B1, "Online", "Dostava na kućnu adresu / Home delivery"},
    {Pictogram::Receipt, 0x00897B, "2 + 1", "Treći proizvod gratis / Third one free"},
};

bool DrawOffersPictures(const fs::path& media) {
    using namespace Orvalis::DemoBackend;
    // Not checked after the calls: if a folder cannot be made, saving into it fails and is
    // reported there.
    std::error_code error;
    fs::create_directories(media / "offers" / "logos", error);
    fs::create_directories(media / "offers" / "pictures", error);
    bool ok = true;
    // The drawing call comes before `&& ok` here and below, so one failure does not skip the
    // pictures after it.
    for (const OffersDemoRetailer& retailer : OFFERS_DEMO_RETAILERS) ok = DrawLogo(retailer, media) && ok;
    for (int i = 0; i < OFFERS_DEMO_OFFER_PICTURES; ++i) {
        const OfferPicture& p = OFFER_PICTURES[i];
        ok = DrawWide(media / "offers" / "pictures" / (std::to_string(i + 1) + ".png"), 800, 450, p.colour, p.pictogram,
                      p.title, p.subtitle) &&
             ok;
    }
    ok = DrawWide(media / "offers" / "banner-1.png", 1000, 400, 0x1565C0, Pictogram::Star, "Zimski popusti",
                  "Winter deals") &&
         ok;
    ok = DrawWide(media / "offers" / "banner-2.png", 1000, 400, 0xD81B60, Pictogram::Percent, "Tjedan ponuda",
                  "A week of offers") &&
         ok;
    ok = DrawWide(media / "offers" / "season.png", 600, 300, 0x0097A7, Pictogram::Star, "Zimska sezona",
                  "Winter season") &&
         ok;
    return ok;
}

// A square initials logo, as the offers' ones are drawn.
bool DrawPromotionsLogo(const Orvalis::DemoBackend::PromotionsDemoRetailer& retailer, const fs::path& media) {
    // Lets DrawLogo serve both catalogues. It reads just the id, name and colour, so the last
    // three values are fillers.
    Orvalis::DemoBackend::OffersDemoRetailer asOffer{retailer.id, retailer.name, retailer.colour, 0, 0, false};
    if (!DrawLogo(asOffer, media)) return false;
    std::error_code error;
    // DrawLogo writes into the offers' folder, so the file is moved from there, replacing one left
    // by an earlier run. Retailer ids must differ between the two catalogues, or this would take
    // away an offers logo.
    fs::rename(media / "offers" / "logos" / (std::to_string(retailer.id) + ".png"),
               media / "promotions" / "logos" / (std::to_string(retailer.id) + ".png"), error);
    return !error;
}

// A product picture: the category's pictogram and the product's name on the category colour.
bool DrawProductPicture(const fs::path& path, unsigned hex, const char* name) {
    constexpr int SIZE = 400;
    Rgb colour = FromHex(hex);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, SIZE, SIZE);
    cairo_t* cr = cairo_create(surface);
    // The surface is opaque, so the margin of 20 pixels and the corners around the coloured panel
    // are painted white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    RoundedRect(cr, 20, 20, SIZE - 20, SIZE - 20, 48);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Circle(cr, SIZE / 2.0, SIZE * 0.4, SIZE * 0.2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    DrawPictogram(cr, Pictogram::Tag, SIZE / 2.0, SIZE * 0.4, SIZE * 0.24);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double height = TextHeight(cr, name, 40, true, SIZE - 60);
    // Centres the name on y = 288 + 20 = 308, whatever its number of lines: a height of 48 starts
    // at 284. The disc ends at 240, so a name up to 136 pixels high stays clear of it.
    DrawText(cr, name, 40, true, 30, SIZE * 0.72 - height / 2 + 20, SIZE - 60);
    cairo_destroy(cr);
    bool ok = Save(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

bool DrawPromotionsPictures(const fs::path& media) {
    using namespace Orvalis::DemoBackend;
    std::error_code error;
    fs::create_directories(media / "promotions" / "logos", error);
    fs::create_directories(media / "promotions" / "products", error);
    // Needed here too, because the promotions logos are first drawn in this folder.
    fs::create_directories(media / "offers" / "logos", error);
    bool ok = true;
    for (const PromotionsDemoRetailer& retailer : PROMOTIONS_DEMO_RETAILERS) ok = DrawPromotionsLogo(retailer, media) && ok;
    // Five pictures for each category, so `productsHr` must hold at least five names. Files are
    // numbered from 1: category 3 gives "3-1.png" to "3-5.png".
    for (const PromotionsDemoCategory& category : PROMOTIONS_DEMO_CATEGORIES)
        for (int v = 0; v < 5; ++v)
            ok = DrawProductPicture(media / "promotions" / "products" /
                                        (std::to_string(category.id) + "-" + std::to_string(v + 1) + ".png"),
                                    category.colour, category.productsHr[v]) &&
                 ok;
    const struct {
        unsigned colour;
        Pictogram pictogram;
        const char* title;
        const char* subtitle;
    } banners[PROMOTIONS_DEMO_BANNERS] = {
        {0xE53935, Pictogram::Percent, "Tjedne akcije", "This week's best prices"},
        {0x1565C0, Pictogram::Star, "Zimska čarolija", "Winter treats for less"},
        {0x2E7D32, Pictogram::Tag, "Svježe svaki dan", "Fresh every day"},
    };
    // Banner files count from 1 while the table counts from 0, so the first row becomes
    // "banner-1.png".
    for (int i = 0; i < PROMOTIONS_DEMO_BANNERS; ++i)
        ok = DrawWide(media / "promotions" / ("banner-" + std::to_string(i + 1) + ".png"), 1000, 330, banners[i].colour,
                      banners[i].pictogram, banners[i].title, banners[i].subtitle) &&
             ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Without an argument the target is the "media" folder under the root path set at build time.
    fs::path media = argc > 1 ? fs::path(argv[1]) : fs::path(ORVALIS_DEMO_BACKEND_ROOT) / "media";
    std::error_code error;
    fs::create_directories(media / "slides", error);
    fs::create_directories(media / "messages", error);
    bool ok = true;
    for (const SlidePicture& slide : SLIDES) ok = DrawSlide(slide, media / "slides") && ok;
    for (const MessagePicture& message : MESSAGES) ok = DrawMessage(message, media / "messages") && ok;
    ok = DrawOffersPictures(media) && ok;
    ok = DrawPromotionsPictures(media) && ok;
    // The exit code is 0 only when all the pictures were written, so a script can rely on it.
    return ok ? 0 : 1;
}
