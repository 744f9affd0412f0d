// The demo backend's routes for the user's own products: favourites by handles, promotions by
// a list's items, twenty a page, and the leaflet with its PDF and page pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "app/demo_backend/PromotionsDemo.hpp"
#include "engine/image/ImageCodec.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::PromotionsDemo;

// Compares what the routes for a user's own products answer with records taken straight from a
// `PromotionsDemo` built in the test. Handles, names and Ids come from those records, so the tests
// hold as long as server and test build the same content. `Get` and `Leaflet` check the status and
// return parsed JSON, from which each test reads the fields it needs.
class PromotionsListsDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    nlohmann::json Get(const std::string& path, int status = 200) {
        auto result = server.Client()->Get(path.c_str());
        if (!result) {
            ADD_FAILURE() << path << ": no answer";
            return nullptr;
        }
        EXPECT_EQ(result->status, status) << path << " " << result->body;
        // With exceptions switched off, a body that isn't JSON gives a discarded value instead of
        // throwing. It is neither an array nor an object, so the type checks in the tests catch
        // it.
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    nlohmann::json Leaflet(const nlohmann::json& body) {
        auto result = server.Client()->Post("/api/promotions/generatepromopdf", body.dump(), "application/json");
        if (!result) {
            ADD_FAILURE() << "no answer";
            return nullptr;
        }
        // A refused leaflet is expected with status 200 as well. The refusal stands in `IsSuccess`
        // and `Message`.
        EXPECT_EQ(result->status, 200) << result->body;
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    static std::vector<nlohmann::ordered_json> Products() { return PromotionsDemo().ProductRecords(); }
};

TEST_F(PromotionsListsDemoRoutesTests, FavouritesComeByTheirHandlesOnly) {
    auto products = Products();
    ASSERT_GE(products.size(), 3u);
    std::string a = products[0]["Handle"], b = products[2]["Handle"];
    // The unknown handle "gone" must be left out quietly, without an error or an empty entry, so
    // two products come back for three handles.
    auto list = Get("/api/promotions/productsbyhandles?handles=" + a + "," + b + ",gone");
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["Handle"], a);
    EXPECT_EQ(list[1]["Handle"], b);
    EXPECT_TRUE(Get("/api/promotions/productsbyhandles?handles=").empty());
}

TEST_F(PromotionsListsDemoRoutesTests, ListItemsMatchAsSearchKeysTwentyAPage) {
    auto products = Products();
    std::string name = products[0]["Name"];
    // Takes the name up to its first blank. A name without one is used whole, since `substr`
    // accepts npos as a length.
    std::string word = name.substr(0, name.find(' '));
    int matching = 0;
    // Counts the expected matches from name and brand with the demo's own `Searchable`, so the
    // test doesn't need to know how the keys are formed.
    for (const auto& product : products)
        if (PromotionsDemo::Searchable(product.value("Name", "") + " " + product.value("Brand", ""))
                .find(PromotionsDemo::Searchable(word)) != std::string::npos)
            ++matching;
    std::string upper = word;
    // `toupper` is undefined for negative values, which bytes of non-English letters can be as
    // plain char, hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Items are separated by ";". The first matches nothing and must not spoil the second, and the
    // upper-case word must match as the original does.
    auto first = Get("/api/promotions/productsbyusertags?userTags=nema-toga;" + upper + ";&pageNumber=1");
    ASSERT_TRUE(first.is_array());
    EXPECT_EQ(static_cast<int>(first.size()), std::min(matching, 20));
    EXPECT_GT(first.size(), 0u);
    // Rounds up to whole pages: 20 matches make 1 page and 21 make 2. The page after the last must
    // be empty.
    int pages = (matching + 19) / 20;
    EXPECT_TRUE(Get("/api/promotions/productsbyusertags?userTags=" + upper + ";&pageNumber=" + std::to_string(pages + 1)).empty());
    Get("/api/promotions/productsbyusertags?userTags=x;&pageNumber=zero", 400);
}

TEST_F(PromotionsListsDemoRoutesTests, TheLeafletIsAPdfWithPagePicturesAndRefusedAboveForty) {
    auto products = Products();
    // The refusal at the end needs 41 products, one above the limit.
    ASSERT_GE(products.size(), 41u);
    nlohmann::json ids = nlohmann::json::array();
    // Nine products are enough to run over onto a second page, which the picture check below
    // needs.
    for (int i = 0; i < 9; ++i) ids.push_back(products[static_cast<std::size_t>(i)]["Id"].get<int>());
    auto answer = Leaflet({{"UserId", nullptr}, {"UserName", nullptr}, {"ProductIds", ids}, {"Locale", "HR"}});
    ASSERT_TRUE(answer.is_object());
    EXPECT_TRUE(answer["IsSuccess"].get<bool>());
    EXPECT_EQ(answer["PageCount"], 2);
    std::string page1 = answer["Page1Path"];
    EXPECT_TRUE(page1.ends_with("0001.jpg")) << page1;
    auto pdf = server.Client()->Get(answer["WebRootPathToFile"].get<std::string>().c_str());
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->status, 200);
    EXPECT_TRUE(pdf->body.starts_with("%PDF-"));
    EXPECT_EQ(pdf->get_header_value("Content-Type"), "application/pdf");
    // "0001.jpg" has eight characters. Cutting them off leaves the leaflet's folder, to which the
    // second page's name is added.
    std::string page2 = page1.substr(0, page1.size() - 8) + "0002.jpg";
    auto picture = server.Client()->Get(page2.c_str());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->status, 200);
    Engine::ImageCodec::Image image;
    std::string error;
    EXPECT_TRUE(Engine::ImageCodec::Decode(
        std::vector<std::uint8_t>(picture->body.begin(), picture->body.end()), image, error)) << error;
    // The client sends ".." as written, so the server itself has to refuse the first two paths.
    // The third doesn't climb but names a folder "x" that holds no leaflet.
    for (const char* bad : {"/leaflets/../etc/passwd", "/leaflets/1/../../x", "/leaflets/x/0001.jpg"})
        EXPECT_EQ(server.Client()->Get(bad)->status, 404) << bad;

    nlohmann::json many = nlohmann::json::array();
    for (int i = 0; i < 41; ++i) many.push_back(products[static_cast<std::size_t>(i)]["Id"].get<int>());
    auto refused = Leaflet({{"UserId", nullptr}, {"UserName", nullptr}, {"ProductIds", many}, {"Locale", "EN"}});
    EXPECT_FALSE(refused["IsSuccess"].get<bool>());
    EXPECT_EQ(refused["Message"], "A leaflet holds at most 40 products.");
    // A refused request has no file, so its path is null and not an empty string.
    EXPECT_TRUE(refused["WebRootPathToFile"].is_null());
}

}  // namespace
