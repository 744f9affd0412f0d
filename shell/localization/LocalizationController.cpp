/*
 * Sends every language change, whether restored at Start, set directly or toggled by the button,
 * through SwitchRoutine. That waits for the string tables, then selects, stores and announces the
 * locale; until then currentLocale_ keeps its old value.
 */
#include "shell/localization/LocalizationController.hpp"

#include "data/controller/ILocaleReader.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/localization/StringTables.hpp"

namespace Orvalis::ApplicationManagement {

void LocalizationController::Awake() {
    Instance = this;
    Engine::Service<Database::Controller::ILocaleReader>::Provide(this);
}

void LocalizationController::Start() {
    // A missing preference or any value other than 1 gives Croatian.
    SetLocale(Engine::Prefs::GetInt("Locale", 0) == 1 ? Locale::EN : Locale::HR);
}

void LocalizationController::SetLocale(Locale locale) { StartRoutine(SwitchRoutine(locale), "SetLocale"); }

void LocalizationController::OnLanguageSwitchButtonClickedEventHandler() {
    SetLocale(currentLocale_ == Locale::HR ? Locale::EN : Locale::HR);
}

Engine::Routine LocalizationController::SwitchRoutine(Locale locale) {
    co_await Engine::StringTables::Default().WhenReady();
    // Set before the events are raised, because listeners such as LocaleText read CurrentLocale
    // instead of the event's argument.
    currentLocale_ = locale;
    Engine::StringTables::Default().SelectLocale(static_cast<int>(currentLocale_));
    Engine::Prefs::SetInt("Locale", static_cast<int>(currentLocale_));
    // Only the first switch raises OnInitialized, and it does so before OnLocaleChanged.
    if (!isInitialized_) {
        isInitialized_ = true;
        OnInitialized.Raise();
    }
    OnLocaleChanged.Raise(currentLocale_);
}

std::string LocalizationController::GetLocalizedString(const std::string& table, const std::string& entry) const {
    return Engine::StringTables::Default().GetLocalizedString(table, entry);
}

}  // namespace Orvalis::ApplicationManagement
