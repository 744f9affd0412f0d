/*
 * Binds a check box row to one shared entry in both directions: a user's change is written into
 * the entry and then announced, while a change of the entry moves the check box without notifying.
 * Awake attaches the widget handlers, and Initialize can run again for another entry because
 * StopFollowing first drops the subscriptions made for the old one. The handlers reach the row
 * through a Ref and do nothing once it yields null.
 */
#include "modules/offers/controls/RetailerToggleControl.hpp"

#include <string>

#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/Toggle.hpp"

void RetailerToggleControl::Awake() {
    ToggleControl::Awake();
    Engine::Ref<RetailerToggleControl> self(this);
    OnValueChanged().AddListener(this, [self](bool state) {
        RetailerToggleControl* row = self.Get();
        if (!row || !row->data) return;
        // The local shared_ptr keeps the entry alive through both calls, even if a listener binds
        // the row to another entry meanwhile.
        std::shared_ptr<RetailerData> entry = row->data;
        entry->SetIsSelected(state);
        OnToggleCheckboxValueChanged.Raise(entry->Retailer, state);
    });
    // Added once, here: binding the row again never adds a second tap handler.
    if (Engine::Button* tap = button.Get()) tap->onClick.AddListener(this, [self] {
        if (RetailerToggleControl* row = self.Get()) row->OnButtonClicked();
    });
}

void RetailerToggleControl::Initialize(std::shared_ptr<RetailerData> retailerData) {
    // Has to run while data still holds the old entry, since the connection belongs to that
    // entry's event.
    StopFollowing();
    data = std::move(retailerData);
    if (!data) return;
    Engine::Ref<RetailerToggleControl> self(this);
    selectedConnection_ = data->OnSelectedChanged.Subscribe(this, [self](bool state) {
        if (RetailerToggleControl* row = self.Get()) row->SetIsOnWithoutNotify(state);
    });
    SetIsOnWithoutNotify(data->IsSelected());
    Retailer* retailer = data->Retailer.get();
    if (!retailer) return;
    SetText(retailer->Name);
    SetStringValue(std::to_string(retailer->Id));
    retailer->DownloadLogoImage();
    if (retailer->LogoImage) {
        SetLoadingIndicatorState(false);
        SetSprite(retailer->LogoImage);
        return;
    }
    SetLoadingIndicatorState(true);
    logoRetailer_ = retailer;
    logoConnection_ = retailer->OnLogoImageReady.Subscribe(this, [self] {
        RetailerToggleControl* row = self.Get();
        if (!row) return;
        // Read before the fields are cleared: the retailer is needed to unsubscribe and again for
        // its sprite.
        Retailer* waited = row->logoRetailer_.Get();
        if (waited) waited->OnLogoImageReady.Unsubscribe(row->logoConnection_);
        row->logoRetailer_ = nullptr;
        row->logoConnection_ = 0;
        row->SetLoadingIndicatorState(false);
        if (waited) row->SetSprite(waited->LogoImage);
    });
}

void RetailerToggleControl::OnButtonClicked() {
    if (!data) return;
    std::shared_ptr<RetailerData> entry = data;
    entry->SetIsSelected(true);
    OnSingleRetailerSelected.Raise(entry->Retailer);
}

void RetailerToggleControl::StopFollowing() {
    if (data && selectedConnection_) data->OnSelectedChanged.Unsubscribe(selectedConnection_);
    selectedConnection_ = 0;
    if (Retailer* waited = logoRetailer_.Get()) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
}

void RetailerToggleControl::OnDestroy() {
    StopFollowing();
    ToggleControl::OnDestroy();
}
