/*
 * Looks up the entry in its table and writes the result into the text, on each enable and then on
 * each OnLocaleChanged until the component is disabled.
 */
#include "shell/localization/LocalizedText.hpp"

#include "engine/ui/Text.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::ApplicationManagement {

void LocalizedText::Refresh() {
    auto* localization = LocalizationController::Instance.Get();
    if (Engine::Text* t = text.Get(); t && localization) t->SetText(localization->GetLocalizedString(table, entry));
}

void LocalizedText::OnEnable() {
    if (auto* localization = LocalizationController::Instance.Get()) {
        // Drops a connection left from an earlier enable first, so one locale change does not
        // refresh the text twice.
        localization->OnLocaleChanged.Unsubscribe(localeConnection_);
        localeConnection_ = localization->OnLocaleChanged.Subscribe(this, [this](Locale) { Refresh(); });
    }
    Refresh();
}

void LocalizedText::OnDisable() {
    if (auto* localization = LocalizationController::Instance.Get()) localization->OnLocaleChanged.Unsubscribe(localeConnection_);
    localeConnection_ = 0;
}

}  // namespace Orvalis::ApplicationManagement
