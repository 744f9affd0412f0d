#pragma once
// What the promotions list's filter windows share: one toggle per entry under a select-all
// toggle, grown in by the list animation. However the window closes (close button, back key,
// apply-and-close, a tap on an entry's name), the toggles are stored into the promotion filters
// for every listed id (ids not listed keep their entries), the filters are applied and the
// choice is logged, once per close. A window being destroyed stores nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class ToggleControl;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}

namespace Orvalis::UI::Windows {

class PromotionsSearchFilterWindow : public Nimbrel::UI::Views::Window {
public:
    using ToggleControl = Nimbrel::UI::Controls::ToggleControl;
    using ToggleBuilder = std::function<ToggleControl*(Engine::SceneObject* parent)>;
    using Filters = Views::Promotions::PromotionsFavoritesManager::Filters;

    // Set on the screen resource.
    Engine::Ref<ToggleControl> selectAllToggle;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    Engine::Ref<ToggleControl> toggleTemplate;
    // Makes one more entry toggle like the template under the given parent.
    ToggleBuilder toggleTemplateBuilder;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    const std::vector<Engine::Ref<ToggleControl>>& Toggles() const { return toggles; }

    // Every entry toggle to `state` (the select-all toggle changed).
    void SelectAll(bool state);
    // Only the entry with this value stays on, and the window closes.
    void SingleChoice(const std::string& value);
    // The select-all toggle on exactly when every entry is on (also with no entries).
    void RefreshSelectAll();

    void Close(bool fade) override;
    void ApplyAndClose(bool fade) override;
    using Window::Open;

    // Component
    void Awake() override;

protected:
    struct Entry {
        int id = 0;
        std::string label;
        std::string analyticsName;
    };

    // The filter dictionary the window writes.
    virtual Filters* Dictionary() const = 0;
    virtual const char* EventName() const = 0;
    // The analytics value of the names of the entries that are on (not all, not none).
    virtual std::string JoinNames(const std::vector<std::string>& names) const = 0;
    virtual void AfterStore() {}

    // Destroys the entries and builds one toggle per entry; returns the toggles in order (null
    // where no toggle could be made).
    std::vector<ToggleControl*> Build(const std::vector<Entry>& entries);
    // Grows the entries in and sets the select-all toggle.
    void FinishBuild();

private:
    void DestroyEntries();
    void StoreApplyAndLog();

    std::vector<Engine::Ref<ToggleControl>> toggles;
    std::vector<std::string> analyticsNames_;
};

}  // namespace Orvalis::UI::Windows
