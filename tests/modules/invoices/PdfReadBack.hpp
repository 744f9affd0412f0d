/*
 * Turns a PDF file into a plain struct that tests can compare without touching poppler objects.
 * Read copies the title, the page size and each page's text and picture rectangles, releasing the
 * poppler and GLib objects as it goes, so the result stays valid on its own. texts and images
 * share the same zero-based page index, and a document that cannot be opened ends in a
 * std::runtime_error.
 */
#pragma once
// A share document read back with poppler: its pages, their texts and picture areas, and its
// title.
#include <poppler.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace InvoicesTesting {

struct ReadBack {
    int pages = 0;
    std::vector<std::string> texts;
    std::vector<std::vector<PopplerRectangle>> images;  // per page, in PDF points from the top
    std::string title;
    double pageWidth = 0, pageHeight = 0;
};

inline ReadBack Read(const std::string& path) {
    ReadBack out;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    PopplerDocument* doc = poppler_document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    if (!doc) {
        std::string message = error ? error->message : "unknown";
        if (error) g_error_free(error);
        throw std::runtime_error("poppler: " + message);
    }
    out.pages = poppler_document_get_n_pages(doc);
    // Null when the document has no title; the field then stays empty.
    if (gchar* title = poppler_document_get_title(doc)) {
        out.title = title;
        g_free(title);
    }
    for (int i = 0; i < out.pages; ++i) {
        PopplerPage* page = poppler_document_get_page(doc, i);
        // Only the first page is measured.
        if (i == 0) poppler_page_get_size(page, &out.pageWidth, &out.pageHeight);
        gchar* text = poppler_page_get_text(page);
        out.texts.emplace_back(text ? text : "");
        g_free(text);
        std::vector<PopplerRectangle> rects;
        GList* mapping = poppler_page_get_image_mapping(page);
        // Each area is copied by value, because the mapping that holds it is freed next.
        for (GList* l = mapping; l; l = l->next) rects.push_back(static_cast<PopplerImageMapping*>(l->data)->area);
        poppler_page_free_image_mapping(mapping);
        out.images.push_back(rects);
        g_object_unref(page);
    }
    g_object_unref(doc);
    return out;
}

}  // namespace InvoicesTesting
