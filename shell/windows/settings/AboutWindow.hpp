#pragma once
// A window with one of the built-in legal texts, in the language in use when the window was
// created: a window that is kept shows the same language until it is created anew.
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Text;
}

namespace Orvalis::UI::Windows {

class AboutWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the resource.
    Engine::Ref<Engine::Text> text;
    std::string hrText;
    std::string enText;

    // Component
    void Awake() override;
};

class AboutWindow_PrivacyPolicy : public AboutWindow {};
class AboutWindow_TermsOfUse : public AboutWindow {};

}  // namespace Orvalis::UI::Windows
