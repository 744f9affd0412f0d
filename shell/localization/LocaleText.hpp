#pragma once
// A text that is not in the string tables: its Croatian or English literal, by the current
// locale, repainted on every switch.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/localization/Locale.hpp"

namespace Engine {
class Text;
}

namespace Orvalis::ApplicationManagement {

class LocalizationController;

class LocaleText : public Engine::Component {
public:
    // Set on the resource.
    Engine::Ref<Engine::Text> text;
    std::string hr;
    std::string en;

    // HR gives the Croatian literal, any other locale the English one.
    static const std::string& Pick(const std::string& hr, const std::string& en);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void Paint(Orvalis::ApplicationManagement::Locale locale);

    Engine::Ref<LocalizationController> subscribedTo_;
};

}  // namespace Orvalis::ApplicationManagement
