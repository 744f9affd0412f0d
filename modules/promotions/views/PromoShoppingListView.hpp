#pragma once
// The shopping list tab: the active list's name and date, its items as editable rows, the
// list of lists, the promotions for the items, and the list shared as text. Every change is
// written into the active list at once (stamped, valid rows only) and handed to the user-data
// manager.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class RectTransform;
}

namespace Nimbrel::UI::Controls {
class ButtonControl;
class TagControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::User {
struct Tag;
struct TagCollection;
}  // namespace Orvalis::User

namespace Orvalis::UI::Views::Promotions {

class PromoShoppingListView : public Nimbrel::UI::Views::View {
public:
    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> shareButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> tagCollectionButton;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> tagCollectionDateText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> viewPromotions;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> addTagButton;
    std::string tagTemplate;                         // stored resource of an item row
    Engine::Ref<Engine::RectTransform> tagsParent;   // holds the rows, the add button last

    // "SHOPPING LIST FOR dd.MM.yyyy.:\n" and one "- text\n" or "- text xN\n" line per item.
    static std::string ToText(const User::TagCollection& list, bool english);

    void Refresh();
    void Close(bool fade) override;
    void AddTag();
    void Save();
    void OnShareClicked();
    void OnViewPromotionsClicked();
    void OnListsClicked();

    std::vector<Nimbrel::UI::Controls::TagControl*> Rows() const;

    // Component
    void Awake() override;

protected:
    // The tab's work runs while it is open; closed, it sits in the module unseen.
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    Nimbrel::UI::Controls::TagControl* CreateRow(const User::Tag& tag);
    void OnRowChanged(Nimbrel::UI::Controls::TagControl* row);
    void OnRowDeleted(Nimbrel::UI::Controls::TagControl* row);
    void UpdateLabels();
    void WarnEmpty();

    std::vector<Engine::Ref<Nimbrel::UI::Controls::TagControl>> tagControls;
    Engine::Connection activeListener = 0;
    Engine::Connection changedListener = 0;
};

}  // namespace Orvalis::UI::Views::Promotions
