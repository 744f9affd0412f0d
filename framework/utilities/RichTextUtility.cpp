#include "framework/utilities/RichTextUtility.hpp"

namespace Orvalis::Utility {

std::string RichTextUtility::Escape(std::string_view userText) {
    if (userText.empty()) return {};
    constexpr std::string_view OPEN = "<noparse>";
    constexpr std::string_view CLOSE = "</noparse>";
    std::string out(OPEN);
    // A typed "</noparse>" would end the literal part early: its '<' closes one literal part
    // and the rest starts the next.
    std::size_t i = 0;
    while (true) {
        std::size_t hit = userText.find(CLOSE, i);
        if (hit == std::string_view::npos) break;
        out.append(userText.substr(i, hit - i + 1));
        out.append(CLOSE);
        out.append(OPEN);
        i = hit + 1;
    }
    out.append(userText.substr(i));
    out.append(CLOSE);
    return out;
}

}  // namespace Orvalis::Utility
