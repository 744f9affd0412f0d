#pragma once
// The user's shopping lists, oldest first, with the one in use marked: a tap picks a list and
// closes the window; rows rename or delete their list (never the list in use); a button makes
// a new list.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
}

namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::User {
struct TagCollection;
}

namespace Orvalis::UI::Controls {
class RunningListControl;
}

namespace Orvalis::UI::Windows {

class RunningListsWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> newButton;
    Engine::Ref<Engine::RectTransform> scrollView;  // the content rect the rows go into
    std::string controlTemplate;                      // stored resource of a row

    // The label of a list's row: bold name, item count (or "empty"), date.
    static std::string RowText(const User::TagCollection& list, bool english);

    std::vector<Controls::RunningListControl*> Rows() const;
    void Rebuild();
    void MarkActive();
    void OnRowSelected(const std::string& id, bool isOn);
    void OnListDeleteAsked(const std::string& id);
    void OpenNewList();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RebuildAndMark();

    std::vector<Engine::Ref<Controls::RunningListControl>> toggles;
    Engine::Connection localeListener = 0;
};

}  // namespace Orvalis::UI::Windows
