#pragma once
// A dropdown whose options each carry a string id beside their label.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Dropdown;
class Image;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class DropdownControl : public Control {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<Engine::Image> arrowImage;
    Engine::Ref<Engine::Image> checkmarkImage;

    Engine::Dropdown* Dropdown() const { return dropdown.Get(); }

    void ClearOptions();
    void AddOption(const std::string& id, const std::string& label);
    // Selects the first option with exactly this id (listeners hear a change of index); an id
    // no option carries changes nothing.
    void SetOptionById(const std::string& id);
    // The id of the selected option; nothing when there is none.
    std::optional<std::string> GetCurrentId() const;
    void SetValueWithoutNotify(int value);
    // Tints the arrow and the check mark; the screens that use the dropdown call it.
    void SetAppearance(const Appearance& appearance);

    const std::vector<std::string>& Ids() const { return ids; }

private:
    std::vector<std::string> ids;  // index-parallel to the dropdown's options
};

}  // namespace Nimbrel::UI::Controls
