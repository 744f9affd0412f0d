#pragma once
// One retailer catalogue (leaflet): name, category, validity dates and the picture of its
// first page, from whose name the page viewer derives the other pages ("…0001.jpg"). The
// catalogues module receives them; the promotions module makes one for the leaflet of the
// user's favourite products.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/CatalogCategory.hpp"
#include "data/models/Entry.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class Catalog : public Entry {
public:
    using CatalogCategory = UI::Views::Catalogs::CatalogCategory;

    static constexpr int VALIDITY_WINDOW_MONTHS = 10;
    static constexpr const char* NO_END_TEXT = "Do isteka zaliha!";

    int Id = 0;
    std::string Name;
    std::optional<std::string> Description;
    CatalogCategory Category = CatalogCategory::GeneralGoods;
    std::optional<std::string> Page1Path;  // its file name ends in the page number "0001.jpg"
    std::optional<int> PageCount;
    Engine::DateTime PromoStartDate = Engine::DateTime::MinValue();
    Engine::DateTime PromoEndDate = Engine::DateTime::MinValue();
    int RetailerId = 0;
    bool IsSponsored = false;

    // Client side: the retailer of the catalogue-list group that delivered it (none for the
    // favourites leaflet).
    std::shared_ptr<Models::Retailer> Retailer;

    bool PrimaryWeekly = false;

    // Client side: the first page once downloaded, and its ready event.
    std::shared_ptr<Engine::Sprite> Page1;
    Engine::Event<> OnPage1ImageReady;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Catalog::Id),
                          Engine::Field("Name", &Catalog::Name),
                          Engine::Field("Description", &Catalog::Description),
                          Engine::Field("Category", &Catalog::Category),
                          Engine::Field("Page1Path", &Catalog::Page1Path),
                          Engine::Field("PageCount", &Catalog::PageCount),
                          Engine::Field("PromoStartDate", &Catalog::PromoStartDate),
                          Engine::Field("PromoEndDate", &Catalog::PromoEndDate),
                          Engine::Field("RetailerId", &Catalog::RetailerId),
                          Engine::Field("IsSponsored", &Catalog::IsSponsored),
                          Engine::Field("PrimaryWeekly", &Catalog::PrimaryWeekly)};
    }

    // Takes the retailer of the catalogue-list group (any record with a `Retailer` member).
    template <class Group>
    void Init2(const Group& group) {
        Retailer = group.Retailer;
    }

    // The search key of Name.
    std::string SearchableName() const;

    // Starts the first page's download unless the page is there or a download is wanted
    // already; the page (or "Textures/no-image" when the download gave none) arrives with
    // OnPage1ImageReady.
    void DownloadPage1();
    // Drops the first page; a download still on its way is dropped too when it lands.
    void ClearPage1();
    bool IsDownloadingPage1() const { return isDownloadingPage1; }

    // "d.M.yyyy. - d.M.yyyy.", "Do d.M.yyyy.", "Od d.M.yyyy." or "Do isteka zaliha!", by which
    // dates fall within ten months of now.
    std::string GetPromoValidityDateText() const;
    std::string GetPromoValidityDateText(Engine::DateTime now) const;

private:
    bool isDownloadingPage1 = false;
    // Tells a landing download whether it is still the one wanted: a clear and a new
    // download in between make an older answer stale.
    std::uint64_t page1Request = 0;
};

}  // namespace Orvalis::Database::Models
