#pragma once
// The printable leaflet of a user's favourite products: an A4 PDF drawn with cairo (a title,
// then eight products a page, each with its picture, name, retailer and price), and a JPEG
// picture of every page rendered from that PDF with poppler, named as catalogue pages are
// ("0001.jpg", "0002.jpg", …) so that the app's page viewer shows them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orvalis::DemoBackend {

class LeafletMaker {
public:
    struct Item {
        std::string name;
        std::string retailer;
        std::string price;                   // as shown, e.g. "1,99 €"
        std::vector<std::uint8_t> picture;   // PNG or JPEG; empty or unreadable draws a frame
    };

    static constexpr int ITEMS_PER_PAGE = 8;
    static constexpr double A4_WIDTH = 595.276;   // points
    static constexpr double A4_HEIGHT = 841.890;
    static constexpr int PAGE_PICTURE_WIDTH = 1080;  // pixels

    // Writes `folder`/`fileName` and the page pictures beside it; the page count, or nothing
    // with `error` set. A leaflet of no items has one page with the title alone.
    static std::optional<int> Make(const std::filesystem::path& folder, const std::string& fileName,
                                   const std::string& title, const std::vector<Item>& items, std::string& error);

    // The picture name of page `number` (from 1).
    static std::string PagePictureName(int number);

    // Renders each page of a PDF as a JPEG `width` pixels wide; nothing with `error` set.
    static std::optional<std::vector<std::vector<std::uint8_t>>> RenderPages(const std::filesystem::path& pdf, int width,
                                                                           std::string& error);
};

}  // namespace Orvalis::DemoBackend
