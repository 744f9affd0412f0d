/*
 * Writes an invoice as a PDF with one text page and one page per picture. CreateInvoiceSharePDF
 * checks the request and gathers font, measurements, pictures and texts into a BuildInput,
 * RunBuild passes that to a worker, and Build draws it through Document using cairo. The callback
 * then receives the file's path, or an empty string on failure. Start has to have run and the font
 * has to be loaded before a request can succeed. The share folder is emptied by each build, so it
 * holds the latest document alone.
 */
#include "modules/invoices/share/PDFGenerator.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis {

namespace {

// A PDF surface in cairo is measured in points, 72 to the inch of 25.4 mm. A page 210 mm wide
// becomes 210 * 72 / 25.4, about 595.3 points.
constexpr double POINTS_PER_MM = 72.0 / 25.4;

double Points(double mm) { return mm * POINTS_PER_MM; }

// Cairo objects are reference counted, so these deleters give up our reference; a surface or font
// still used by a document lives on until cairo drops its own.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct FontFaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;

// What one build needs, copied on the main thread; the worker touches nothing else.
struct Layout {
    // Sizes and margins are already in points here; footerScale is a plain factor.
    double pageWidth = 0, pageHeight = 0;
    double baseHeightMargin = 0, baseWidthMargin = 0;
    double pageCountSize = 0, titleSize = 0, dataSize = 0, lineOffset = 0;
    double dataHeightMargin = 0, dataWidthMargin = 0;
    double imageHeightMargin = 0, imageWidthMargin = 0;
    double footerScale = 1;
    bool imagesFirst = false;
};

// A FreeType face over the shared font bytes, owned by the cairo face made of it: cairo keeps
// faces cached past the document, so the FreeType side goes only when cairo lets it go.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    ~FreeTypeFace() {
        // The face goes before the library it belongs to. The bytes are a member and so are
        // released after this body, which matters because FreeType reads a memory face straight
        // from them without copying.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Cairo identifies user data by the address of its key, so the empty content does not matter, but
// there has to be exactly one such object.
const cairo_user_data_key_t FACE_KEY{};

FontFace MakeFontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    // Until cairo has accepted the deleter below, this pointer owns the FreeType side and cleans
    // it up on each of the throws.
    auto owner = std::make_unique<FreeTypeFace>();
    owner->bytes = std::move(bytes);
    if (FT_Init_FreeType(&owner->library) != 0) throw std::runtime_error("FreeType could not start");
    if (FT_New_Memory_Face(owner->library, owner->bytes->data(), static_cast<FT_Long>(owner->bytes->size()), 0,
                           &owner->face) != 0)
        throw std::runtime_error("the font is not a TrueType font");
    FontFace face(cairo_ft_font_face_create_for_ft_face(owner->face, 0));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo refused the font");
    if (cairo_font_face_set_user_data(face.get(), &FACE_KEY, owner.get(),
                                      [](void* p) { delete static_cast<FreeTypeFace*>(p); }) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo refused the font");
    // From here on the deleter registered with cairo frees the object; keeping ownership as well
    // would delete it twice.
    owner.release();
    return face;
}

// Width, height and whether a JPEG file's frame header can be found; what cairo needs to embed
// the file as it is. Bounds are checked at every step: the bytes come from photographs.
bool JpegSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    const std::size_t n = bytes.size();
    if (n < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    std::size_t i = 2;
    // Four bytes are needed per step: two for the marker and two for the length that may follow.
    while (i + 4 <= n) {
        if (bytes[i] != 0xFF) return false;
        std::uint8_t marker = bytes[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone, with no length after them, so the scan moves on by just the
        // two marker bytes.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
        // The length is big-endian and counts its own two bytes but not the marker. Bytes 00 10
        // give 16, so the next marker is 2 + 16 = 18 bytes further on.
        std::size_t length = (static_cast<std::size_t>(bytes[i + 2]) << 8) | bytes[i + 3];
        if (length < 2 || i + 2 + length > n) return false;
        // The range C0 to CF holds the frame headers, except for C4, C8 and CC, which are other
        // kinds of segment and are skipped by their length.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // A length of 7 guarantees that the bytes up to i + 8 read below lie inside the
            // segment, which was checked against the file's end above.
            if (length < 7) return false;
            // Height is stored before width, high byte first: 04 38 is 4 * 256 + 56 = 1080.
            height = (bytes[i + 5] << 8) | bytes[i + 6];
            width = (bytes[i + 7] << 8) | bytes[i + 8];
            return width > 0 && height > 0;
        }
        i += 2 + length;
    }
    return false;
}

// A surface of the picture's size that carries the JPEG file for cairo to embed unchanged; its
// own pixels are never drawn into the document, so they stay blank.
Surface JpegSurface(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes, int& width, int& height) {
    // A missing or unreadable picture throws, which ends the whole document rather than skipping
    // one page.
    if (!bytes || !JpegSize(*bytes, width, height)) throw std::runtime_error("a picture is not a JPEG file");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("a picture is too large");
    // The surface holds a reference to the bytes until cairo is done with them.
    auto* keep = new std::shared_ptr<const std::vector<std::uint8_t>>(bytes);
    cairo_status_t status = cairo_surface_set_mime_data(
        surface.get(), CAIRO_MIME_TYPE_JPEG, keep->get()->data(), keep->get()->size(),
        [](void* p) { delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(p); }, keep);
    // Cairo calls the deleter only for data it has accepted, so on failure the reference is freed
    // by hand.
    if (status != CAIRO_STATUS_SUCCESS) {
        delete keep;
        throw std::runtime_error("cairo refused a picture");
    }
    return surface;
}

// Measures the advance, which includes spaces at the ends, at the context's current font size. Set
// the size before calling.
double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// `text` without its last character (a whole UTF-8 sequence).
void DropLastCharacter(std::string& text) {
    if (text.empty()) return;
    // Steps back over UTF-8 continuation bytes to the lead byte. For "a" followed by a two-byte
    // letter, `end` moves from index 2 to 1 and the erase leaves "a".
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
}

std::string UpperCase(const std::string& text) {
    std::string out;
    // The root locale keeps the result independent of the device language; under Turkish rules an
    // "i" would become a dotted capital.
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

// One PDF in the making. Call Open first, then SetPageCount, then add the pages in their final
// order, then Close. Cairo reports failures as a status, which Open and Close turn into exceptions
// for Build to catch.
class Document {
public:
    Document(const Layout& layout, cairo_font_face_t* font, Surface footer, int footerHeight, std::string heading)
        : layout_(layout), font_(font), footer_(std::move(footer)), footerHeight_(footerHeight),
          heading_(std::move(heading)) {}

    void Open(const std::filesystem::path& file, const std::string& title) {
        surface_.reset(cairo_pdf_surface_create(file.c_str(), layout_.pageWidth, layout_.pageHeight));
        // Cairo returns an error surface rather than null when the file cannot be created, so the
        // status is what has to be tested.
        if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("the file cannot be written: ") +
                                     cairo_status_to_string(cairo_surface_status(surface_.get())));
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        cr_.reset(cairo_create(surface_.get()));
        cairo_set_font_face(cr_.get(), font_);
    }

    void AddTextPage(const std::vector<std::string>& lines) {
        NewPage();
        cairo_t* cr = cr_.get();
        cairo_set_font_size(cr, layout_.dataSize);
        double widest = 0;
        // The lines share one left edge, found from the widest of them, so the block is centred as
        // a whole and not line by line. A widest line of 200 on a page of 595 starts at 297.5 -
        // 100 = 197.5.
        for (const std::string& line : lines) widest = std::max(widest, TextWidth(cr, line));
        const double available = layout_.pageWidth - 2 * layout_.dataWidthMargin;
        const double left =
            widest > layout_.pageWidth ? layout_.dataWidthMargin : layout_.pageWidth / 2 - widest / 2;
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (TextWidth(cr, line) > available) {
                while (!line.empty() && TextWidth(cr, line) > available) DropLastCharacter(line);
                // A line cut down to nothing stays blank and gets no dots.
                if (!line.empty()) line += "...";
            }
            // The vertical middle of line i. With a margin of 50, a size of 10 and an offset of 5,
            // the third line is centred at 50 + 2 * 15 = 80.
            const double centre =
                layout_.dataHeightMargin + static_cast<double>(i) * (layout_.dataSize + layout_.lineOffset);
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Cairo places text by its baseline. With an ascent of 9 and a descent of 3 the
            // baseline lies 3 below the middle, which centres the line on it.
            cairo_move_to(cr, left, centre + (font.ascent - font.descent) / 2);
            cairo_show_text(cr, line.c_str());
        }
        EndPage();
    }

    void AddImagePage(const std::shared_ptr<const std::vector<std::uint8_t>>& jpeg) {
        int width = 0, height = 0;
        // Made before the page is begun, so a bad picture throws before anything is drawn for it.
        Surface picture = JpegSurface(jpeg, width, height);
        NewPage();
        const double availableWidth = layout_.pageWidth - 2 * layout_.imageWidthMargin;
        const double availableHeight = layout_.pageHeight - 2 * layout_.imageHeightMargin;
        // Fits the width first, then shrinks further if the height still does not fit. For 500 x
        // 700 available, a picture of 1000 x 2000 gets 0.5, would be 1000 high, and so ends at
        // 0.35, drawn 350 x 700. Small pictures are enlarged by the same rule.
        double scale = availableWidth / width;
        if (height * scale > availableHeight) scale = availableHeight / height;
        const double drawnWidth = width * scale;
        cairo_t* cr = cr_.get();
        // The saved state brings back the unscaled page afterwards; otherwise the page counter in
        // EndPage would be placed and sized by the picture's scale.
        cairo_save(cr);
        cairo_translate(cr, (layout_.pageWidth - drawnWidth) / 2, layout_.imageHeightMargin);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture.get(), 0, 0);
        // The filter belongs to the current source pattern, so it has to be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        EndPage();
    }

    // The counters go on as each page ends, since a PDF page cannot be drawn on once shown;
    // the page count is known before the first page starts.
    void SetPageCount(int count) { pageCount_ = count; }

    void Close() {
        // The context lets go of the surface before it is finished. Finishing writes out the
        // remaining data, so write errors can still turn up here, and the status has to be read
        // before the surface is released.
        cr_.reset();
        cairo_surface_finish(surface_.get());
        cairo_status_t status = cairo_surface_status(surface_.get());
        surface_.reset();
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("the document could not be saved: ") + cairo_status_to_string(status));
    }

private:
    void NewPage() {
        cairo_t* cr = cr_.get();
        // The footer picture is drawn first, so the heading and the page's content lie on top of
        // it.
        if (footer_) {
            const double scale = layout_.footerScale;
            cairo_save(cr);
            // Places the footer's top so that its scaled height ends at the bottom margin. On a
            // page 842 high with a margin of 20, a footer of 100 pixels at scale 0.5 starts at 842
            // - 20 - 50 = 772.
            cairo_translate(cr, layout_.baseWidthMargin,
                            layout_.pageHeight - layout_.baseHeightMargin - footerHeight_ * scale);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, footer_.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        if (!heading_.empty()) {
            // This leaves the title size set on the context, so a page sets its own font size
            // after NewPage.
            cairo_set_font_size(cr, layout_.titleSize);
            cairo_font_extents_t font;
            cairo_font_extents(cr, &font);
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Adding the ascent turns the margin into a baseline, so the top of the text, not its
            // baseline, meets the margin.
            cairo_move_to(cr, layout_.pageWidth / 2 - TextWidth(cr, heading_) / 2, layout_.baseHeightMargin + font.ascent);
            cairo_show_text(cr, heading_.c_str());
        }
    }

    void EndPage() {
        // Counted up before the text is made, so the first page of a document with two pictures
        // reads "1/3".
        ++page_;
        cairo_t* cr = cr_.get();
        std::string counter = std::to_string(page_) + "/" + std::to_string(pageCount_);
        cairo_set_font_size(cr, layout_.pageCountSize);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, layout_.pageWidth - layout_.baseWidthMargin - TextWidth(cr, counter),
                      layout_.pageHeight - layout_.baseHeightMargin - font.descent);
        cairo_show_text(cr, counter.c_str());
        // Emits the page and leaves a blank one for the next call; the font face set in Open stays
        // in force.
        cairo_show_page(cr);
    }

    Layout layout_;
    cairo_font_face_t* font_;
    Surface footer_;
    int footerHeight_;
    std::string heading_;
    Surface surface_;
    Context cr_;
    int page_ = 0;
    int pageCount_ = 0;
};

// Owns or shares what the worker reads, so the caller's arguments and the PDFGenerator component
// may be gone while the build runs.
struct BuildInput {
    Layout layout;
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> images;
    std::vector<std::string> lines;
    std::string subject;
    std::string fileName;
    std::filesystem::path dataPath;
    std::shared_ptr<const std::vector<std::uint8_t>> font;
    std::shared_ptr<const std::vector<std::uint8_t>> footer;
};

// The worker's half: the file's full path, or empty with the reason logged.
std::string Build(const BuildInput& input) {
    try {
        // Declared before the document, so the font face outlives the borrowed pointer the
        // document keeps.
        FontFace font = MakeFontFace(input.font);
        Surface footer;
        int footerWidth = 0, footerHeight = 0;
        if (input.footer && !input.footer->empty()) footer = JpegSurface(input.footer, footerWidth, footerHeight);
        Document document(input.layout, font.get(), std::move(footer), footerHeight, UpperCase(input.subject));

        // Without a data folder the share folder would land wherever the program was started.
        if (input.dataPath.empty()) throw std::runtime_error("there is no persistent data folder");
        const std::filesystem::path folder = input.dataPath / PDFGenerator::SHARE_FOLDER;
        // Removes the files of earlier builds, so a path given to a previous callback stops being
        // valid here.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (ec) throw std::runtime_error("the share folder cannot be emptied: " + ec.message());
        std::filesystem::create_directories(folder, ec);
        if (ec) throw std::runtime_error("the share folder cannot be made: " + ec.message());
        // The extension is appended as text. Replacing the extension instead would cut a title
        // such as "No. 5" at its dot.
        const std::filesystem::path file = folder / (input.fileName + ".pdf");

        document.Open(file, input.subject);
        // One page per picture plus the text page. The counters need this total from the first
        // page on.
        document.SetPageCount(static_cast<int>(input.images.size()) + 1);
        if (!input.layout.imagesFirst) document.AddTextPage(input.lines);
        for (const auto& image : input.images) document.AddImagePage(image);
        if (input.layout.imagesFirst) document.AddTextPage(input.lines);
        document.Close();
        return file.string();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Invoice share PDF not made: ") + e.what());
    } catch (...) {
        Engine::Log::Error("Invoice share PDF not made: unknown error");
    }
    // A half-written file is no document.
    std::error_code ec;
    // Skipped without a data folder, since the path would then be relative to the working
    // directory. The error code keeps a failed removal from throwing out of the worker.
    if (!input.dataPath.empty()) std::filesystem::remove(input.dataPath / PDFGenerator::SHARE_FOLDER / (input.fileName + ".pdf"), ec);
    return {};
}

Engine::Task<void> RunBuild(Engine::Player* player, std::shared_ptr<BuildInput> input,
                            PDFGenerator::SuccessCallback onSuccess) {
    // A named task: g++ 12 mishandles temporaries inside a co_await expression.
    Engine::Task<std::string> building = player->RunOnWorker([input] { return Build(*input); });
    std::string path = co_await building;
    if (onSuccess) onSuccess(path);
}

std::shared_ptr<CustomFontResolver>& GlobalResolver() {
    // Null until PDFGenerator::Start has installed a resolver; CreateInvoiceSharePDF checks for
    // that.
    static std::shared_ptr<CustomFontResolver> resolver;
    return resolver;
}

bool IsRefusedInFileName(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == '/' || c == '\\' || c == ':' || c == '*' ||
           c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

std::string CleanFileName(const std::string& text) {
    icu::UnicodeString in = icu::UnicodeString::fromUTF8(text);
    icu::UnicodeString out;
    int32_t characters = 0;
    // Counts whole code points, not UTF-16 units, so a character stored as a surrogate pair counts
    // once and is not split at the limit.
    for (int32_t i = 0; i < in.length() && characters < static_cast<int32_t>(PDFGenerator::MAX_FILE_NAME_CHARACTERS);) {
        UChar32 c = in.char32At(i);
        i += U16_LENGTH(c);
        out.append(IsRefusedInFileName(static_cast<char32_t>(c)) ? UChar32('_') : c);
        ++characters;
    }
    // Trimmed after the cut, because cutting may leave a space at the end.
    out.trim();
    std::string result;
    out.toUTF8String(result);
    // Empty text and names made of dots alone, such as "..", which would mean a folder, come back
    // empty so that the caller tries its next choice. "a/b" becomes "a_b" and is kept.
    if (result.find_first_not_of('.') == std::string::npos) return {};
    return result;
}

}  // namespace

// Tries the title, then the subject, then a fixed word, so the result is never empty.
std::string PDFGenerator::SafeFileName(const std::string& title, const std::string& subject) {
    std::string name = CleanFileName(title);
    if (name.empty()) name = CleanFileName(subject);
    if (name.empty()) name = "Invoice";
    return name;
}

std::shared_ptr<CustomFontResolver> PDFGenerator::FontResolver() { return GlobalResolver(); }

void PDFGenerator::Awake() {
    // A second instance destroys its own object and leaves the first in place. Start checks again,
    // so the surplus one does not replace the resolver.
    if (Instance && Instance.Get() != this) {
        Engine::Destroy(Object());
        return;
    }
    Instance = this;
}

void PDFGenerator::Start() {
    if (Instance.Get() != this) return;
    GlobalResolver() = std::make_shared<CustomFontResolver>();
    if (_pdfPageBackgroundFooterImage) {
        // Encoded once here, so builds share the finished bytes and need no access to the texture.
        // An empty result leaves the documents without a footer.
        auto bytes = _pdfPageBackgroundFooterImage->EncodeToJPG(75);
        if (!bytes.empty()) _pdfPageFooterImageByteArray = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    }
}

void PDFGenerator::OnDestroy() {
    // The check keeps a surplus instance from clearing the reference to the one in use.
    if (Instance.Get() == this) Instance = nullptr;
}

void PDFGenerator::CreateInvoiceSharePDF(std::vector<std::vector<std::uint8_t>> imageByteList,
                                         std::vector<std::string> textList, std::string subject, std::string title,
                                         std::filesystem::path applicationPersistentDataPath, SuccessCallback OnSuccess) {
    Engine::Player* player = Engine::Player::Current();
    // Captures by reference, so it can be used only before OnSuccess is moved at the end. The
    // posted lambda copies the callback, as it runs after this call has returned.
    auto fail = [&](const std::string& error) {
        Engine::Log::Error(error);
        if (!OnSuccess) return;
        // Still later and on the main thread, as a finished build would be.
        if (player) player->PostToMainThread([OnSuccess] { OnSuccess(std::string()); });
        else OnSuccess(std::string());
    };
    // At least one text line and a subject are required; the pictures and the title may be empty.
    if (textList.empty() || subject.empty()) {
        fail("Invalid input parameters.");
        return;
    }
    if (!player) {
        fail("Invoice share PDF not made: no player to build it on");
        return;
    }
    auto input = std::make_shared<BuildInput>();
    try {
        std::shared_ptr<CustomFontResolver> resolver = GlobalResolver();
        if (!resolver) throw std::runtime_error("no font resolver is installed");
        FontResolverInfo face = resolver->ResolveTypeface(CustomFontResolver::FontName, false, false);
        input->font = resolver->GetFont(face.FaceName);
        // A font still loading counts as a failure. Nothing waits for it, so the caller has to ask
        // again later.
        if (!input->font) throw std::runtime_error(std::string("the font ") + face.FaceName + " is not loaded");
    } catch (const std::exception& e) {
        fail(std::string("Invoice share PDF not made: ") + e.what());
        return;
    }
    Layout& layout = input->layout;
    layout.pageWidth = Points(_pdfPageWidthmm);
    layout.pageHeight = Points(_pdfPageHeightmm);
    layout.baseHeightMargin = Points(_pdfPageBaseHeightMarginmm);
    layout.baseWidthMargin = Points(_pdfPageBaseWidthMarginmm);
    layout.pageCountSize = Points(_pdfPagePageCountTextHeightmm);
    layout.titleSize = Points(_pdfPagePageTitleTextHeightmm);
    layout.dataSize = Points(_pdfPageDataTextHeightmm);
    layout.lineOffset = Points(_pdfPageDataTextNewLineOffsetmm);
    layout.dataHeightMargin = Points(_pdfPageDataTextHeightMarginmm);
    layout.dataWidthMargin = Points(_pdfPageDataTextWidthMarginmm);
    layout.imageHeightMargin = Points(_pdfPageDataImageHeightMarginmm);
    layout.imageWidthMargin = Points(_pdfPageDataImageWidthMarginmm);
    layout.footerScale = _pdfPageBackgroundFooterImageScaleFactor;
    layout.imagesFirst = _imagesFirst;
    input->images.reserve(imageByteList.size());
    for (auto& bytes : imageByteList)
        input->images.push_back(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    input->lines = std::move(textList);
    // Has to come before the next line, which moves the subject away; the name may fall back on
    // it.
    input->fileName = SafeFileName(title, subject);
    input->subject = std::move(subject);
    input->dataPath = std::move(applicationPersistentDataPath);
    input->footer = _pdfPageFooterImageByteArray;
    (void)RunBuild(player, std::move(input), std::move(OnSuccess));
}

}  // namespace Orvalis
