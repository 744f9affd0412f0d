/*
 * Turns a value into a tappable link and opens the matching phone or map address on a tap. SetData
 * keeps the trimmed value, and OnPointerClick passes the tapped link's id to TargetAddress, which
 * builds the address from that value.
 */
#include "modules/working_hours/windows/ClickableLink.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "engine/ui/Text.hpp"

namespace {

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void ClickableLink::SetData(const std::string& shownText, const std::string& value) {
    if (Trim(value).empty()) {
        data.clear();
        if (text) text->SetText("");
        return;
    }
    data = Trim(value);
    // The link id is the number of the type, so a phone link carries 2.
    if (text)
        text->SetText("<link=\"" + std::to_string(static_cast<int>(type)) + "\">" + shownText + "</link>");
}

std::string ClickableLink::TargetAddress(int linkId) const {
    if (Trim(data).empty()) return "";
    if (linkId == static_cast<int>(LinkType::Phone)) return "tel://" + data;
    if (linkId == static_cast<int>(LinkType::Address))
        return mapSearchHost + "/maps/search/?api=1&query=" + Engine::UrlEncoding::EscapeQueryValue(data);
    return "";
}

void ClickableLink::OnPointerClick(Engine::PointerEventData& eventData) {
    if (Trim(data).empty() || !text) return;
    std::optional<std::string> link = text->LinkAtScreenPoint(eventData.position);
    if (!link) return;
    int id = 0;
    auto result = std::from_chars(link->data(), link->data() + link->size(), id);
    // The whole id must be a number: "2" passes, while "2a" leaves a character unread and is
    // ignored.
    if (result.ec != std::errc() || result.ptr != link->data() + link->size()) return;
    std::string address = TargetAddress(id);
    if (address.empty()) return;
    Engine::Log::Info(address, Object());
    Engine::ExternalOpener::Open(address);
}
