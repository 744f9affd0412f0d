#pragma once
// The row of every working-hours list: a store (logo, type and name, today's or the coming
// Sunday's hours, and a favourite button that follows the favourites wherever they change) or a
// place (a pin and its name). The lists add their tap handlers to OnClick.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Engine
namespace Orvalis::Database::Models {
class RetailerStore;
}
class AsyncImage;

namespace Nimbrel::UI::Controls {

class ButtonControl;

class WorkingHoursButtonTemplate : public Control {
public:
    struct Style {
        std::shared_ptr<Engine::Sprite> Sprite;
    };

    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<AsyncImage> logoAsyncImage;
    Engine::Ref<Engine::Image> pinImage;
    Engine::Ref<ButtonControl> favoritesButton;
    bool applyAppearanceChanges = true;
    Style activeStyle, defaultStyle;
    bool isActive = false;

    // A store row: its hours are today's with the open-now mark, or with showSundayOnly those of
    // the first Sunday or holiday of the coming week.
    void Init(int index, bool showSundayOnly, std::shared_ptr<Orvalis::Database::Models::RetailerStore> retailerStore);
    // A place row.
    void Init(int index, const std::string& location);

    // The text of a store row judged at `now`: "<b>type</b> name", a line break, the hours
    // with a blank on either side of every dash.
    static std::string StoreText(const Orvalis::Database::Models::RetailerStore& store, bool showSundayOnly,
                                 Engine::DateTime now);

    Engine::RectTransform* Rect() const { return rect.Get(); }
    const std::shared_ptr<Orvalis::Database::Models::RetailerStore>& retailerStore() const { return retailerStore_; }
    const std::optional<std::string>& location() const { return location_; }
    bool IsStore() const { return isStore; }
    bool Interactable() const;
    void SetInteractable(bool value);
    std::string Text() const;
    void SetText(const std::string& value);
    // The row button's click event (an unused one without a button).
    Engine::UIEvent<>& OnClick();

    void OnFavoriteButtonClickedEventHandler();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnStoreFavoritesChanged(std::string handle);
    void OnLocationFavoritesChanged(std::string location);
    void Subscribe(bool store);
    void Unsubscribe();
    void RefreshFavoriteButton();

    std::shared_ptr<Orvalis::Database::Models::RetailerStore> retailerStore_;
    std::optional<std::string> location_;
    bool isStore = false;
    bool subscribed_ = false;
    Engine::UIEvent<> noButtonClick_;
};

}  // namespace Nimbrel::UI::Controls
