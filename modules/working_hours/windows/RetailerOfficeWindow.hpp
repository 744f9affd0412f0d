#pragma once
// A plain store window: the retailer's logo, the store's name, address and city, its Monday
// and Sunday hours, and a button to its web page when that is an http or https address.
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Image;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class RetailerStore;
}

namespace Orvalis::UI::Windows {

class RetailerOfficeWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> retailerLogoImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> officeInfoText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> openUrlButton;

    const std::string& Url() const { return url; }

    void Open(const std::shared_ptr<Database::Models::RetailerStore>& store, bool fade);
    using Window::Open;
    void OnOpenUrlButtonClick();

private:
    std::string url;
};

}  // namespace Orvalis::UI::Windows
