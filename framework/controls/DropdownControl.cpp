/*
 * Keeps a list of string ids beside an engine dropdown that knows options by index alone. Options
 * are cleared and added through this class so that both lists stay in step; lookups then translate
 * id to index or index to id. Calls on a missing dropdown still update the ids.
 */
#include "framework/controls/DropdownControl.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Dropdown.hpp"

namespace Nimbrel::UI::Controls {

void DropdownControl::ClearOptions() {
    ids.clear();
    if (Engine::Dropdown* d = dropdown.Get()) d->ClearOptions();
}

void DropdownControl::AddOption(const std::string& id, const std::string& label) {
    ids.push_back(id);
    if (Engine::Dropdown* d = dropdown.Get()) d->AddOptions(std::vector<std::string>{label});
}

void DropdownControl::SetOptionById(const std::string& id) {
    Engine::Dropdown* d = dropdown.Get();
    if (!d) return;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != id) continue;
        d->SetValue(static_cast<int>(i));
        return;
    }
}

std::optional<std::string> DropdownControl::GetCurrentId() const {
    Engine::Dropdown* d = dropdown.Get();
    if (!d || ids.empty()) return std::nullopt;
    // The dropdown's value may point at no id, so it is range-checked first: with ids a and b, 1
    // gives b and 2 gives nothing.
    int index = d->Value();
    if (index < 0 || index >= static_cast<int>(ids.size())) return std::nullopt;
    return ids[static_cast<std::size_t>(index)];
}

void DropdownControl::SetValueWithoutNotify(int value) {
    if (Engine::Dropdown* d = dropdown.Get()) d->SetValueWithoutNotify(value);
}

void DropdownControl::SetAppearance(const Appearance& appearance) {
    if (Engine::Image* arrow = arrowImage.Get()) arrow->SetColor(appearance.GradientColor1);
    if (Engine::Image* check = checkmarkImage.Get()) check->SetColor(appearance.GradientColor1);
}

}  // namespace Nimbrel::UI::Controls
