/*
 * Composes the texts of the product window as rich text. FillTexts writes the name and description
 * and, without a product, blanks the price labels as well; FillPrices then leaves them alone. The
 * two price methods are static and take the language as an argument, so both amounts on a line use
 * the same decimal character.
 */
#include "modules/promotions/windows/ProductWindow.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Product.hpp"
#include "framework/utilities/AmountFormatter.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

using Database::Controller::DatabaseContext;
using ProductRecord = Database::Models::Product;
using Utility::AmountFormatter;

namespace {

// Every locale but HR counts as English here; without a localization controller the texts are
// Croatian.
bool IsEnglish() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() != ApplicationManagement::Locale::HR;
}

// Converts the full euro amount and rounds only when formatting, so the result can differ slightly
// from converting the two-decimal price shown beside it.
std::string Kuna(const Engine::Decimal& euros, char decimal) {
    return AmountFormatter::Format(euros * DatabaseContext::EUR_TO_KN_CONVERSION_RATIO, 2, decimal);
}

// True for a missing text, for "" and for one like " \n"; the test for a missing value must come
// first, as the text is read after it.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string ProductWindow::CurrentPriceText(const ProductRecord& product, bool english) {
    // A missing price gives an empty text, which also clears the label of the product shown
    // before.
    if (!product.PromoPrice) return "";
    char decimal = AmountFormatter::DecimalCharacterFor(english);
    return std::string(english ? "Current price" : "Trenutna cijena") + ": <b><color=\"red\">" +
           AmountFormatter::Format(*product.PromoPrice, 2, decimal) + "€</color></b><b><color=\"red\"> (" +
           Kuna(*product.PromoPrice, decimal) + "kn)</color></b>";
}

std::string ProductWindow::RegularPriceText(const ProductRecord& product, bool english) {
    if (!product.RegularPrice) return "";
    char decimal = AmountFormatter::DecimalCharacterFor(english);
    return std::string(english ? "Regular price" : "Redovna cijena") + ": " +
           AmountFormatter::Format(*product.RegularPrice, 2, decimal) + "€ (" + Kuna(*product.RegularPrice, decimal) +
           "kn)";
}

void ProductWindow::FillTexts() {
    if (!product) {
        SetText(productNameText, "");
        SetText(currentPriceText, "");
        SetText(regularPriceText, "");
        return;
    }
    std::string name = "<b>" + product->Name + "</b>";
    // A blank description adds nothing, so the name isn't followed by two empty line breaks.
    if (!IsBlank(product->Description)) name += "\n\n" + *product->Description;
    SetText(productNameText, name);
}

void ProductWindow::FillPrices() {
    if (!product) return;
    bool english = IsEnglish();
    SetText(currentPriceText, CurrentPriceText(*product, english));
    SetText(regularPriceText, RegularPriceText(*product, english));
}

}  // namespace Orvalis::UI::Windows
