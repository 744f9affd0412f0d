#pragma once
// A text that is one link: a store's address (opening a public map search for it) or its
// phone number (dialling it). The link's kind is written into the link markup and read back
// on a tap, so a tap beside the link does nothing.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {
class Text;
}

class ClickableLink : public Engine::Component, public Engine::IPointerClickHandler {
public:
    enum class LinkType { None = 0, Address = 1, Phone = 2 };

    // Set on the resource.
    Engine::Ref<Engine::Text> text;
    LinkType type = LinkType::Address;
    // The map search's https address, "/maps/search/?api=1&query=" and the escaped address follow.
    std::string mapSearchHost = "https://www.google.com";

    const std::string& Data() const { return data; }
    // A blank `data` empties both the data and the text shown.
    void SetData(const std::string& shownText, const std::string& data);
    // The address a tap on the link opens; empty when there is none.
    std::string TargetAddress(int linkId) const;

    // IPointerClickHandler
    void OnPointerClick(Engine::PointerEventData& eventData) override;

private:
    std::string data;
};
