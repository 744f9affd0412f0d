#pragma once
// The pop-up of one store: its logo and type, the name as a link to a map search for the
// address, the phone as a link that dials it, a favourite toggle, the address, the hours of the
// seven days from today (or only the Sunday and holiday rows among them) with the open-now mark
// on today's row, when the retailer's stores were last updated, and a button to its web page.
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class RetailerStore;
}
class AsyncImage;
class ClickableLink;

namespace Orvalis::UI::Windows {

class WorkingHoursRetailerStoreDetailsWindow : public Nimbrel::UI::Views::Window {
public:
    using RetailerStore = Database::Models::RetailerStore;

    // Set on the screen resource.
    Engine::Ref<AsyncImage> logoAsyncImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> typeText;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> nameText;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> phoneText;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> detailsText;
    Engine::Ref<ClickableLink> nameLink;
    Engine::Ref<ClickableLink> phoneLink;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> favoritesToggle;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> gotoProductUrlButton;

    std::shared_ptr<RetailerStore> store;

    void Open(std::shared_ptr<RetailerStore> retailerStore, bool showSundayOnly, bool fade);
    using Window::Open;

    void OnGotoProductUrlButtonClickEventHandler();
    void OnFavoritesToggleValueChangedEventHandler(bool value);

    // One day's hours row, `daysToAdd` (0 to 6) days after the date of `currentDateTime`.
    static void OutDayData(const RetailerStore& retailerStore, Engine::DateTime currentDateTime, int daysToAdd,
                           bool addDayLabel, std::string& label, bool& isSundayOrHoliday);
    // The text of the details under the links, judged at `now` (tests give their own moment).
    static std::string DetailsText(const RetailerStore& retailerStore, bool showSundayOnly, Engine::DateTime now);
    // Only an absolute http or https address is opened or offered.
    static bool IsWebAddress(const std::string& url);

    // Component
    void Awake() override;

private:
    void LogStoreEvent(const std::string& moduleName, const std::string& eventName) const;
};

}  // namespace Orvalis::UI::Windows
