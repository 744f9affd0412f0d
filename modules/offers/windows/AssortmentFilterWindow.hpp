#pragma once
// The offer list's assortment filter: one toggle per assortment (consumer goods, home,
// drugstores, fashion, ...) and a select-all toggle, rebuilt from the stored filters at every
// opening. However it closes, the toggles are stored, the filters applied and the choice
// logged; a tap on one assortment's name keeps that one alone and closes the window.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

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

class AssortmentFilterWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> selectAllToggle;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string toggleTemplate;  // the resource each assortment's toggle is built from
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    // The live toggles, in the order of the assortments.
    std::vector<Nimbrel::UI::Controls::ToggleControl*> Toggles() const;

    // Stores the toggles, applies the filters and logs the choice, then closes.
    void Close(bool fade) override;
    void ApplyAndClose(bool fade) override;

    // Component
    void Awake() override;
    void OnEnable() override;

protected:
    void OnViewOpened() override;

private:
    void Build();
    void RefreshSelectAll();
    void OnSelectAllChanged(bool state);
    void SelectOnly(const std::string& value);
    void StoreApplyAndLog();

    std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>> toggles;
    bool builtForOpening_ = false;
};

}  // namespace Orvalis::UI::Windows
