#pragma once
// The inbox: one row per downloaded message that the user has not deleted, in the order the
// backend sent them.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::UI::Windows {

class InboxWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the resource: the list's content rect, which holds the rows.
    Engine::Ref<Engine::RectTransform> content;

    // The rows' subject texts, top first.
    std::vector<std::string> RowTexts() const;

protected:
    void OnViewOpened() override;

private:
    void Rebuild();
};

}  // namespace Orvalis::UI::Windows
