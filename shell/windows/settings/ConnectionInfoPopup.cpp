/*
 * Starts the popup hidden and blank, and keeps a manual-hide flag that the close button sets and
 * the application's module-closed event clears.
 */
#include "shell/windows/settings/ConnectionInfoPopup.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Orvalis {

using ApplicationManagement::ApplicationController;

void ConnectionInfoPopup::Awake() {
    if (root) root->Object()->SetActive(false);
    if (infoText) infoText->SetText("");
    if (closeButton) closeButton->OnClick().AddListener(this, [this] { isManualHide = true; });
    if (ApplicationController* app = ApplicationController::Instance.Get()) {
        app->OnModuleClosed.Subscribe(this, &ConnectionInfoPopup::OnModuleClosed);
        // Remembered so that OnDestroy unsubscribes from this same controller, even if Instance
        // has changed by then.
        subscribedTo_ = app;
    }
}

void ConnectionInfoPopup::OnDestroy() {
    if (ApplicationController* app = subscribedTo_.Get())
        app->OnModuleClosed.Unsubscribe(this, &ConnectionInfoPopup::OnModuleClosed);
}

}  // namespace Orvalis
