// Writes a smaller copy of a PNG picture, for the screenshots shown in the documentation:
//   orvalis-shrink-png IN.png OUT.png WIDTH
// The height keeps the picture's proportions.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: orvalis-shrink-png IN.png OUT.png WIDTH\n");
        return 2;
    }
    int width = std::atoi(argv[3]);
    cairo_surface_t* in = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS || width <= 0) {
        std::fprintf(stderr, "orvalis-shrink-png: cannot read %s or bad width %s\n", argv[1], argv[3]);
        cairo_surface_destroy(in);
        return 1;
    }
    int inWidth = cairo_image_surface_get_width(in);
    int inHeight = cairo_image_surface_get_height(in);
    int height = static_cast<int>(static_cast<long long>(inHeight) * width / inWidth);
    // RGB only: a screenshot is opaque, and that keeps the file small.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, static_cast<double>(width) / inWidth, static_cast<double>(height) / inHeight);
    cairo_set_source_surface(cr, in, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(out, argv[2]);
    cairo_surface_destroy(out);
    cairo_surface_destroy(in);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "orvalis-shrink-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
