#pragma once
// A text of a screen resource that shows one string-table entry in the current language and
// follows every switch of the language.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Text;
}

namespace Orvalis::ApplicationManagement {

class LocalizedText : public Engine::Component {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Text> text;
    std::string table;
    std::string entry;

    void Refresh();

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Connection localeConnection_ = 0;
};

}  // namespace Orvalis::ApplicationManagement
