/*
 * Makes share PDFs through PDFGenerator, reads the written files back with poppler and checks
 * their pages, texts, picture areas, size and file name. The generator tests go through Create,
 * which starts a document and steps the driver until the callback has stored a path. A refused
 * document is answered with an empty path, so tests check that an answer came before they look at
 * its content. The font state in CustomFontResolver is static and outlives a test, so it is reset
 * around each one, and SetUp waits for the font before a test body runs.
 */
#include <gtest/gtest.h>
#include <poppler.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/invoices/PdfReadBack.hpp"
#include "support/PlayerFixture.hpp"
#include "engine/core/Paths.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/Texture2D.hpp"
#include "modules/invoices/share/CustomFontResolver.hpp"
#include "modules/invoices/share/PDFGenerator.hpp"

namespace {

using Orvalis::CustomFontResolver;
using Orvalis::PDFGenerator;
using InvoicesTesting::Read;
using InvoicesTesting::ReadBack;

// PDF points per millimetre: 72 points and 25.4 mm to the inch, so 150 * MM is about 425.2 points.
constexpr double MM = 72.0 / 25.4;

// The red value wraps modulo 256 and green changes every third pixel, so the picture has detail
// and its JPEG does not shrink to almost nothing. The size comparison of the embedding test needs
// files of some weight.
std::vector<std::uint8_t> Jpeg(int width, int height) {
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Engine::Color32{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i / 3), 90, 255};
    return Engine::ImageCodec::EncodeJpeg(width, height, pixels, 75);
}

class PDFGeneratorTest : public Testing::PlayerFixture {
protected:
    // The reset comes first, so a font left by an earlier test cannot satisfy the wait at the end.
    // A failed ASSERT in SetUp makes gtest skip the test body, so no generator test runs without a
    // loaded font.
    void SetUp() override {
        CustomFontResolver::ResetForTests();
        auto* object = MakeObject("PDFGenerator");
        // The footer is a picture too: it accounts for the one image expected on a text page and
        // for the second one on a photo page.
        auto footer = std::make_shared<Engine::Texture2D>(60, 20, Engine::TextureFormat::RGB24);
        generator = object->AddComponent<PDFGenerator>();
        generator->_pdfPageBackgroundFooterImage = footer;
        ASSERT_TRUE(driver->RunUntil([] { return CustomFontResolver::IsLoaded(); }));
    }
    void TearDown() override { CustomFontResolver::ResetForTests(); }

    // Builds a document and waits for its answer; nullopt when no answer came.
    std::optional<std::string> Create(std::vector<std::vector<std::uint8_t>> images, std::vector<std::string> lines,
                                      const std::string& subject = "Račun", const std::string& title = "Trgovina") {
        std::optional<std::string> result;
        generator->CreateInvoiceSharePDF(std::move(images), std::move(lines), subject, title, DataPath(),
                                         [&result](const std::string& path) { result = path; });
        EXPECT_FALSE(result.has_value()) << "the answer comes later, not from within the call";
        driver->RunUntil([&result] { return result.has_value(); });
        return result;
    }

    std::filesystem::path DataPath() const { return Engine::Paths::PersistentDataPath(); }
    std::filesystem::path Folder() const { return DataPath() / PDFGenerator::SHARE_FOLDER; }

    PDFGenerator* generator = nullptr;
};

// Each photo gets a page of its own and the data lines share one more, so two photos give three
// pages. With images first the text page is the last, index 2; otherwise it is index 0.
TEST_F(PDFGeneratorTest, PagesAndCountersFollowThePhotosAndTheirOrderSetting) {
    struct Case {
        int photos;
        bool imagesFirst;
        int textPage;  // index of the page with the data lines
    };
    for (const Case& c : {Case{0, false, 0}, Case{2, false, 0}, Case{2, true, 2}}) {
        SCOPED_TRACE(testing::Message() << c.photos << " photos, images first " << c.imagesFirst);
        generator->_imagesFirst = c.imagesFirst;
        std::vector<std::vector<std::uint8_t>> photos;
        for (int i = 0; i < c.photos; ++i) photos.push_back(Jpeg(200, 100));
        auto path = Create(photos, {"Naslov: Kava", "Trgovina: Žabac"});
        ASSERT_TRUE(path && !path->empty());
        ReadBack doc = Read(*path);
        ASSERT_EQ(doc.pages, c.photos + 1);
        // A4 in points: 210 mm is 595.28 and 297 mm is 841.89.
        EXPECT_NEAR(doc.pageWidth, 595.28, 0.01);
        EXPECT_NEAR(doc.pageHeight, 841.89, 0.01);
        // The title in the document's properties keeps the subject as it was passed, while the
        // heading printed on the pages is in capitals, Č included.
        EXPECT_EQ(doc.title, "Račun");
        for (int p = 0; p < doc.pages; ++p) {
            // Counters start at one: page index 0 of three shows "1/3".
            const std::string counter = std::to_string(p + 1) + "/" + std::to_string(doc.pages);
            EXPECT_NE(doc.texts[p].find(counter), std::string::npos) << doc.texts[p];
            EXPECT_NE(doc.texts[p].find("RAČUN"), std::string::npos) << doc.texts[p];
            const bool textPage = p == c.textPage;
            EXPECT_EQ(doc.texts[p].find("Trgovina: Žabac") != std::string::npos, textPage) << doc.texts[p];
            // The footer on every page, a photograph besides it on the photo pages.
            EXPECT_EQ(doc.images[p].size(), textPage ? 1u : 2u);
        }
    }
}

TEST_F(PDFGeneratorTest, CroatianLettersAndTheEuroSignComeBackAsWritten) {
    auto path = Create({}, {"Cijena: 19,99€", "čćđšž ČĆĐŠŽ"}, "Jamstvo");
    ASSERT_TRUE(path && !path->empty());
    ReadBack doc = Read(*path);
    EXPECT_NE(doc.texts[0].find("Cijena: 19,99€"), std::string::npos) << doc.texts[0];
    EXPECT_NE(doc.texts[0].find("čćđšž ČĆĐŠŽ"), std::string::npos) << doc.texts[0];
    EXPECT_NE(doc.texts[0].find("JAMSTVO"), std::string::npos);
}

// The line is one letter repeated, so the distance from the first W to the dots is the number of
// letters kept. The limits are loose because the exact number depends on the glyph widths of the
// font. The second line must survive the cut of the first.
TEST_F(PDFGeneratorTest, ALineWiderThanTheTextAreaIsCutWithDots) {
    const std::string longLine(120, 'W');
    auto path = Create({}, {longLine, "Kratko"});
    ASSERT_TRUE(path && !path->empty());
    ReadBack doc = Read(*path);
    const std::string& text = doc.texts[0];
    std::size_t start = text.find('W');
    ASSERT_NE(start, std::string::npos);
    std::size_t dots = text.find("...", start);
    ASSERT_NE(dots, std::string::npos) << text;
    const std::size_t kept = dots - start;
    EXPECT_GT(kept, 10u);
    EXPECT_LT(kept, longLine.size());
    EXPECT_NE(text.find("Kratko"), std::string::npos);
}

// Both photos have sides of 4 to 1, and each is limited by a different side of the 150 by 237 mm
// area that 30 mm margins leave on A4. The wide one fills the width and is 37.5 mm high, starting
// at the top left margin. The tall one fills the height, is 59.25 mm wide and is centred at 105
// mm, half the page width. The text page comes first here, so the photos are on page indexes 1 and
// 2.
TEST_F(PDFGeneratorTest, WideAndTallPhotosFitTheAreaBetweenTheMargins) {
    auto path = Create({Jpeg(400, 100), Jpeg(100, 400)}, {"Naslov"});
    ASSERT_TRUE(path && !path->empty());
    ReadBack doc = Read(*path);
    ASSERT_EQ(doc.pages, 3);
    // poppler gives the image areas in whole points.
    auto photo = [&doc](int page) {
        // The larger image on the page; the footer is the small one.
        const auto& rects = doc.images[page];
        // Starts with zero area, so the first real picture replaces it; a page without pictures
        // returns the zero rectangle and fails the size checks.
        PopplerRectangle best{};
        for (const auto& r : rects)
            if ((r.x2 - r.x1) * (r.y2 - r.y1) > (best.x2 - best.x1) * (best.y2 - best.y1)) best = r;
        return best;
    };
    PopplerRectangle wide = photo(1);
    EXPECT_NEAR(wide.x2 - wide.x1, 150 * MM, 1.5);
    EXPECT_NEAR(wide.y2 - wide.y1, 150 * MM / 4, 1.5);
    EXPECT_NEAR(wide.x1, 30 * MM, 1.5);
    EXPECT_NEAR(wide.y1, 30 * MM, 1.5);
    PopplerRectangle tall = photo(2);
    EXPECT_NEAR(tall.y2 - tall.y1, 237 * MM, 1.5);
    EXPECT_NEAR(tall.x2 - tall.x1, 237 * MM / 4, 1.5);
    EXPECT_NEAR((tall.x1 + tall.x2) / 2, 105 * MM, 1.5);
}

// All three photos have the same pixels, so a file larger than their sum also shows that each is
// stored separately. The upper limit leaves a tenth plus 100 KiB for everything else: photos of
// 300,000 bytes in total allow up to 432,400.
TEST_F(PDFGeneratorTest, PhotosAreEmbeddedAsTheirJpegBytes) {
    std::vector<std::vector<std::uint8_t>> photos;
    std::size_t photoBytes = 0;
    for (int i = 0; i < 3; ++i) {
        photos.push_back(Jpeg(640, 480));
        photoBytes += photos.back().size();
    }
    auto path = Create(photos, {"Naslov"});
    ASSERT_TRUE(path && !path->empty());
    const auto size = std::filesystem::file_size(*path);
    EXPECT_GT(size, photoBytes);
    // Decoded and re-compressed pixels would be several times larger than the files.
    EXPECT_LT(size, photoBytes + photoBytes / 10 + 100 * 1024);
}

TEST_F(PDFGeneratorTest, ASecondDocumentReplacesTheFirst) {
    auto first = Create({}, {"Prvi"}, "Račun", "Prvi");
    ASSERT_TRUE(first && !first->empty());
    // The temporary stream closes at the end of this statement, so the stray file is complete on
    // disk before the second document is made. It must vanish together with Prvi.pdf.
    std::ofstream(Folder() / "left-over.txt") << "x";
    auto second = Create({}, {"Drugi"}, "Račun", "Drugi");
    ASSERT_TRUE(second && !second->empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Drugi.pdf"});
}

// An empty subject, an empty list of lines and bytes that are no JPEG are each still answered,
// with an empty path. The has_value checks keep that apart from no answer at all.
TEST_F(PDFGeneratorTest, InvalidInputGivesNoDocument) {
    auto noSubject = Create({}, {"Naslov"}, "");
    ASSERT_TRUE(noSubject.has_value());
    EXPECT_EQ(*noSubject, "");
    auto noLines = Create({}, {});
    ASSERT_TRUE(noLines.has_value());
    EXPECT_EQ(*noLines, "");
    EXPECT_TRUE(log.Contains("Invalid input parameters."));
    auto notJpeg = Create({std::vector<std::uint8_t>{1, 2, 3, 4, 5}}, {"Naslov"});
    ASSERT_TRUE(notJpeg.has_value());
    EXPECT_EQ(*notJpeg, "");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Trgovina.pdf"));
}

// Slashes, colons and other characters unfit for a file name become underscores one for one: the
// eight after the q give eight underscores. A title that is empty, blank or just ".." gives way to
// the subject, and 103 letters are cut to 100 before the extension is added.
TEST_F(PDFGeneratorTest, TheFileNameFromTheTitleStaysInsideTheShareFolder) {
    struct Case {
        std::string title;
        std::string file;
    };
    const std::string hundred(100, 'a');
    for (const Case& c : {Case{"../x", ".._x.pdf"}, Case{"a/b:c", "a_b_c.pdf"}, Case{"   ", "Račun.pdf"},
                          Case{"..", "Račun.pdf"}, Case{"", "Račun.pdf"}, Case{"q\"<>|*?\\\n", "q________.pdf"},
                          Case{hundred + "bbb", hundred + ".pdf"}}) {
        SCOPED_TRACE(c.title);
        auto path = Create({}, {"Naslov"}, "Račun", c.title);
        ASSERT_TRUE(path && !path->empty());
        // Comparing the whole path, not just the name, shows that "../x" did not climb out of the
        // folder.
        EXPECT_EQ(std::filesystem::path(*path), Folder() / c.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(*path));
    }
}

// The reset drops the font that SetUp waited for. The missing path has to be set after it and
// before the resolver is constructed, so that the next load fails. The generator must still answer
// then, with an empty path.
TEST_F(PDFGeneratorTest, WithoutTheFontNoDocumentIsMade) {
    CustomFontResolver::ResetForTests();
    CustomFontResolver::SetFontFilePath(temp.Path() / "missing.ttf");
    CustomFontResolver resolver;
    driver->Step(3);
    EXPECT_TRUE(log.Contains("Failed to load font from StreamingAssets: "));
    auto path = Create({}, {"Naslov"});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, "");
}

// Runs without the fixture, so it resets the static state itself at both ends. Family names match
// in any of the three spellings and bold or italic is not simulated, whereas GetFont takes the
// face name exactly: "arial" is a valid family but not a valid face.
TEST(CustomFontResolver, ResolvesOnlyItsOneFamilyAndFace) {
    Orvalis::CustomFontResolver::ResetForTests();
    Orvalis::CustomFontResolver resolver;
    for (const char* family : {"ARIAL", "arial", "Arial"}) {
        auto info = resolver.ResolveTypeface(family, true, true);
        EXPECT_EQ(info.FaceName, "ARIAL");
        EXPECT_FALSE(info.MustSimulateBold);
        EXPECT_FALSE(info.MustSimulateItalic);
    }
    // The failure line is reached only if nothing was thrown; an exception of another type escapes
    // the catch and fails the test as well.
    try {
        resolver.ResolveTypeface("Helvetica", false, false);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Font family 'Helvetica' is not supported.");
    }
    try {
        resolver.GetFont("arial");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Font 'arial' is not supported.");
    }
    EXPECT_EQ(resolver.DefaultFontName(), "ARIAL");
    Orvalis::CustomFontResolver::ResetForTests();
}

}  // namespace
