// The demo backend's leaflet: an A4 PDF of the products, eight a page, and a JPEG picture of
// every page named as catalogue pages are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/demo_backend/LeafletMaker.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/Texture2D.hpp"
#include "support/PlayerFixture.hpp"

namespace {

namespace fs = std::filesystem;
using Orvalis::DemoBackend::LeafletMaker;

// Runs the leaflet maker on generated products in temporary folders and reads back the files it
// leaves. Helpers supply the input: Items makes numbered products, if wanted with a small red
// picture that can be recognised on the finished page. The tests check the number of pages against
// the number of products, the shape and content of a page picture, and the error for a file that
// is not a PDF.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A plain red, so that the pixel count in the page test can tell product pictures from the rest of
// the page.
std::vector<std::uint8_t> RedPicture() {
    Engine::Texture2D texture(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) texture.SetPixel32(x, y, Engine::Color32(220, 20, 20, 255));
    texture.Apply();
    return texture.EncodeToPNG();
}

std::vector<LeafletMaker::Item> Items(int count, bool pictures) {
    std::vector<LeafletMaker::Item> items;
    // The overlong name and the non-ASCII letters put text shortening and encoding to work on
    // every product.
    for (int i = 0; i < count; ++i)
        items.push_back({"Proizvod " + std::to_string(i + 1) + " s vrlo dugim imenom koje ne stane u red", "Trgovina Č",
                         std::to_string(i + 1) + ",99 \xE2\x82\xAC", pictures ? RedPicture() : std::vector<std::uint8_t>{}});
    return items;
}

TEST(LeafletMaker, PagesFollowTheItemCount) {
    struct Case {
        int items;
        int pages;
    };
    // No products still make one page. With eight a page, 8 products fill one, 9 start a second
    // and 17 need three (8 + 8 + 1).
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{17, 3}}) {
        Testing::TempFolder temp;
        std::string error;
        // The folder "out" does not exist yet; Make has to create it.
        auto pages = LeafletMaker::Make(temp.Path() / "out", "Letak.pdf", "Moji proizvodi", Items(c.items, false), error);
        ASSERT_TRUE(pages) << error;
        EXPECT_EQ(*pages, c.pages) << c.items;
        auto pdf = ReadAll(temp.Path() / "out" / "Letak.pdf");
        ASSERT_GE(pdf.size(), 5u);
        EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
        for (int page = 1; page <= c.pages; ++page)
            EXPECT_TRUE(fs::exists(temp.Path() / "out" / LeafletMaker::PagePictureName(page))) << c.items << " " << page;
        // The picture after the last page must be missing, so the number of pictures is exact and
        // not just sufficient.
        EXPECT_FALSE(fs::exists(temp.Path() / "out" / LeafletMaker::PagePictureName(c.pages + 1)));
    }
}

TEST(LeafletMaker, PagePicturesAreA4AndShowTheProducts) {
    Testing::TempFolder temp;
    std::string error;
    ASSERT_TRUE(LeafletMaker::Make(temp.Path(), "Letak.pdf", "Moji proizvodi", Items(3, true), error)) << error;
    EXPECT_EQ(LeafletMaker::PagePictureName(1), "0001.jpg");
    Engine::ImageCodec::Image page;
    ASSERT_TRUE(Engine::ImageCodec::Decode(ReadAll(temp.Path() / "0001.jpg"), page, error)) << error;
    EXPECT_EQ(page.width, LeafletMaker::PAGE_PICTURE_WIDTH);
    // Whole pixels cannot meet the A4 ratio exactly, hence the small tolerance.
    EXPECT_NEAR(static_cast<double>(page.height) / page.width, LeafletMaker::A4_HEIGHT / LeafletMaker::A4_WIDTH, 0.01);
    // The product pictures came through: a good share of the page is their red.
    int red = 0;
    // The limits are wider than the drawn colour (220, 20, 20) because scaling and JPEG
    // compression shift it a little.
    for (const auto& p : page.pixels)
        if (p.r > 180 && p.g < 80 && p.b < 80) ++red;
    // Three pictures together must cover more than a fiftieth of the page, that is 2 percent.
    EXPECT_GT(red, static_cast<int>(page.pixels.size()) / 50);
}

TEST(LeafletMaker, AnUnreadablePdfIsAnError) {
    Testing::TempFolder temp;
    // The temporary stream closes with this statement, so the text is on disk before the file is
    // opened as a PDF.
    std::ofstream(temp.Path() / "broken.pdf") << "not a pdf";
    std::string error;
    EXPECT_FALSE(LeafletMaker::RenderPages(temp.Path() / "broken.pdf", 200, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
