#pragma once
// A retailer row of the offers retailer filter: its check box follows the entry it is bound
// to (whoever changes the entry), the user's check changes the entry, and a tap on the name and
// logo keeps this retailer alone.
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"

namespace Engine {
class Button;
}

class RetailerToggleControl : public Nimbrel::UI::Controls::ToggleControl {
public:
    using RetailerData = Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData;
    using Retailer = Orvalis::Database::Models::Retailer;

    // Set on the screen resource: over the row's name and logo.
    Engine::Ref<Engine::Button> button;

    // The user changed a row's check box.
    static inline Engine::Event<std::shared_ptr<Retailer>, bool> OnToggleCheckboxValueChanged;
    // The user tapped a row's name.
    static inline Engine::Event<std::shared_ptr<Retailer>> OnSingleRetailerSelected;

    // The row binds the very entry the window keeps, and lets go of the one before.
    void Initialize(std::shared_ptr<RetailerData> retailerData);

    const std::shared_ptr<RetailerData>& Data() const { return data; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void StopFollowing();
    void OnButtonClicked();

    std::shared_ptr<RetailerData> data;
    Engine::Connection selectedConnection_ = 0;
    Engine::Ref<Retailer> logoRetailer_;
    Engine::Connection logoConnection_ = 0;
};
