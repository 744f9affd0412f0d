#pragma once
// Puts text that a user typed (names, titles, shop names) into rich text so that it shows
// exactly as typed: tags in it ("<size=80>", "<color=red>") are not obeyed.
#include <string>
#include <string_view>

namespace Orvalis::Utility {

class RichTextUtility {
public:
    // The text wrapped so that the rich-text parser shows it literally; empty stays empty.
    static std::string Escape(std::string_view userText);
};

}  // namespace Orvalis::Utility
