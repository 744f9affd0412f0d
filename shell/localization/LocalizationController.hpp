#pragma once
// Keeps the app's language: restores it at start from the preference "Locale", switches the
// string tables to it once they are ready, and looks texts up by table and entry. Tells the
// app when the tables are first ready (OnInitialized) and after every switch (OnLocaleChanged).
#include <string>

#include "data/controller/ILocaleReader.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "shell/localization/Locale.hpp"

namespace Orvalis::ApplicationManagement {

class LocalizationController : public Engine::Component, public Database::Controller::ILocaleReader {
public:
    static inline Engine::Ref<LocalizationController> Instance;

    Engine::Event<Locale> OnLocaleChanged;
    Engine::Event<> OnInitialized;

    bool IsInitialized() const { return isInitialized_; }
    Locale CurrentLocale() const { return currentLocale_; }
    bool IsEnglish() const override { return currentLocale_ == Locale::EN; }

    // Switches once the tables are ready; calls made meanwhile complete in turn.
    void SetLocale(Locale locale);
    void OnLanguageSwitchButtonClickedEventHandler();
    std::string GetLocalizedString(const std::string& table, const std::string& entry) const;

    // Component
    void Awake() override;
    void Start() override;

private:
    Engine::Routine SwitchRoutine(Locale locale);

    bool isInitialized_ = false;
    Locale currentLocale_ = Locale::HR;
};

}  // namespace Orvalis::ApplicationManagement
