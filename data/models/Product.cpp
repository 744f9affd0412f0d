/*
 * Binds a product to its retailer and category, downloads its picture and builds its price,
 * percentage and validity texts. Init looks both records up by id in the start-up data, so the ids
 * must be decoded before it runs. DownAsync stores the picture through a callback and then raises
 * OnImageReady. The text getters only read the record's fields and report a missing value by
 * returning false with emptied strings.
 */
#include "data/models/Product.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/controller/ILocaleReader.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/ProductCategory.hpp"
#include "data/models/PromoValidityText.hpp"
#include "data/models/PromotionsStartUpData.hpp"
#include "data/models/RecordPictures.hpp"
#include "data/models/Retailer.hpp"
#include "engine/image/Sprite.hpp"
#include "framework/utilities/AmountFormatter.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;
using Utility::AmountFormatter;

namespace {

bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

// Returns a plain pointer into an entry the list owns. A null list, as before the start-up answer
// arrives, gives null, and null entries are skipped.
template <class T>
T* FirstWithId(const std::vector<std::shared_ptr<T>>* entries, int id) {
    if (!entries) return nullptr;
    for (const auto& entry : *entries)
        if (entry && entry->Id == id) return entry.get();
    return nullptr;
}

bool PriceText(const std::optional<Engine::Decimal>& price, std::string& text) {
    if (!price) {
        text.clear();
        return false;
    }
    // The decimal character is looked up on each call, so a text built after a language change
    // follows the new language.
    text = AmountFormatter::Format(*price, 2, AmountFormatter::DecimalCharacterFor(Controller::ILocaleReader::EnglishNow()));
    return true;
}

}  // namespace

void Product::Init() {
    const PromotionsStartUpData* data = Engine::Service<PromotionsStartUpData>::Get();
    // Without the service both bindings keep their values; with it, an unmatched id overwrites the
    // binding with null.
    if (!data) return;
    Retailer = FirstWithId(data->StartUpRetailers(), RetailerId);
    ProductCategory = FirstWithId(data->StartUpProductCategories(), ProductCategoryId);
}

Engine::Task<void> Product::DownAsync() {
    if (IsBlank(ImagePath)) co_return;
    DatabaseContext* client = RecordPictures::Client("Product", Id, "picture download");
    if (!client) co_return;
    // The callback may run after the product has gone; it then finds null here and does nothing.
    Engine::Ref<Product> self(this);
    DatabaseContext::SpriteCallback store = [self](std::shared_ptr<Engine::Sprite> sprite) {
        Product* product = self.Get();
        if (!product) return;
        // A failed download arrives as a null sprite and gets the placeholder, so the event is
        // raised in both cases.
        product->Image = sprite ? std::move(sprite) : NoImage::Sprite();
        product->OnImageReady.Raise();
    };
    Engine::Task<void> download = client->DownloadImage(*ImagePath, std::move(store));
    co_await download;
}

bool Product::TryGetRegularPriceText(std::string& text) const { return PriceText(RegularPrice, text); }

bool Product::TryGetPromoPriceText(std::string& text) const { return PriceText(PromoPrice, text); }

bool Product::TryGetPromoPriceTextAsEurosAndCents(std::string& euros, std::string& cents) const {
    if (!PromoPrice) {
        euros.clear();
        cents.clear();
        return false;
    }
    AmountFormatter::WholeAndHundredths parts = AmountFormatter::Split(*PromoPrice);
    euros = std::move(parts.whole);
    cents = std::move(parts.hundredths);
    return true;
}

bool Product::TryGetSalePercentageText(std::string& text) const {
    // A stored 0 counts as no sale, so false here does not mean that the field was absent.
    if (!SalePercentage || *SalePercentage == 0) {
        text.clear();
        return false;
    }
    text = std::to_string(*SalePercentage);
    return true;
}

std::string Product::GetPromoValidityDateText() const {
    return PromoValidityText::Format(PromoStartDate, PromoEndDate, 10, "Do isteka zaliha!", Engine::DateTime::Now());
}

}  // namespace Orvalis::Database::Models
