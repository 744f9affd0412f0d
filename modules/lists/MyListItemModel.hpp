#pragma once
// One entry of a recycling list: a union of every row kind. Screens set the fields of one
// kind; when several are set, the row holder's fixed test order decides what the row shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/LoyaltyGeneralType.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"
#include "modules/invoices/records/Invoice.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"

namespace Orvalis::Database::Models {
class Catalog;
class LoyaltyProvider;
class Product;
class SpecialPromotion;
}  // namespace Orvalis::Database::Models

namespace Nimbrel::UI::Lists {

class MyListItemModel {
public:
    // A section header: one upper-case letter or a header text; Index is set with it.
    std::optional<std::string> AlphabetLetter;
    // A non-empty array makes a banner row in a container that shows banners.
    std::vector<std::shared_ptr<Orvalis::Database::Models::SpecialPromotion>> SpecialPromotions;
    std::shared_ptr<Orvalis::Database::Models::Product> Product;
    std::shared_ptr<Orvalis::UI::Views::Offers::OffersData_ClientDTO::Group> OfferGroup;
    std::shared_ptr<Orvalis::UI::Views::Catalogs::CatalogsData_ClientDTO::Group> CatalogGroup;
    // Carried along; never picks or fills a row.
    std::shared_ptr<Orvalis::Database::Models::Catalog> Catalog;
    // The add-your-own-card row of that card form. Absent unless a screen sets it, so that an
    // entry of no kind shows an empty row rather than an "add card" row.
    std::optional<Orvalis::Database::Models::LoyaltyGeneralType> CustomCardType;
    std::shared_ptr<Orvalis::Database::Models::LoyaltyProvider> LoyaltyProvider;
    Orvalis::Database::Models::LoyaltyGeneralType LoyaltyProviderType =
        Orvalis::Database::Models::LoyaltyGeneralType::Undefined;
    // Shared with the filter window that owns it.
    std::shared_ptr<Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData> RetailerData;
    Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice Invoice;
    // The entry's position in the list it was built into (header rows resize themselves by it).
    std::int32_t Index = -1;
};

}  // namespace Nimbrel::UI::Lists
