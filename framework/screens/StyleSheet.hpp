#pragma once
// The app's look in one place: text styles, paddings, gaps and colours that the windows,
// menus and modules share, so that a builder names a style instead of repeating numbers.
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/text/TextLayout.hpp"

namespace Nimbrel::UI::Screens {

struct TextStyle {
    float size = 42;
    Engine::FontStyle fontStyle = Engine::FontStyle::Normal;
    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleLeft;
    Engine::Color color{0.13f, 0.13f, 0.13f, 1};

    constexpr TextStyle Bold() const {
        TextStyle bold = *this;
        bold.fontStyle = Engine::FontStyle::Bold;
        return bold;
    }
    constexpr TextStyle Aligned(Engine::TextAnchor to) const {
        TextStyle aligned = *this;
        aligned.alignment = to;
        return aligned;
    }
    constexpr TextStyle Coloured(Engine::Color to) const {
        TextStyle coloured = *this;
        coloured.color = to;
        return coloured;
    }
};

struct StyleSheet {
    // Spacing.
    static constexpr int PADDING = 48;  // inside windows and panels
    static constexpr float GAP = 24;    // between the parts of a window
    static constexpr float SMALL_GAP = 16;

    // Colours.
    static constexpr Engine::Color INK{0.13f, 0.13f, 0.13f, 1};
    static constexpr Engine::Color PANEL{1, 1, 1, 1};
    static constexpr Engine::Color ACCENT{0.2f, 0.45f, 0.85f, 1};
    static constexpr Engine::Color CLEAR{0, 0, 0, 0};
    static constexpr Engine::Color LIGHT_BUTTON{0.94f, 0.94f, 0.94f, 1};
    static constexpr Engine::Color SCRIM{0, 0, 0, 0.5f};  // behind the window on top
    static constexpr Engine::Color MENU_BACKGROUND{0.95f, 0.96f, 0.97f, 1};
    static constexpr Engine::Color MENU_ACCENT{0.12f, 0.53f, 0.90f, 1};
    static constexpr Engine::Color FROSTED{1, 1, 1, 0.9f};  // buttons over the menu and galleries

    // Text.
    static constexpr TextStyle TITLE{56, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleLeft, INK};
    static constexpr TextStyle BODY{42, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleLeft, INK};
    static constexpr TextStyle MESSAGE{40, Engine::FontStyle::Normal, Engine::TextAnchor::UpperLeft, INK};
    static constexpr TextStyle BUTTON{40, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleCenter, INK};
    static constexpr TextStyle GLYPH{64, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleCenter, INK};
    static constexpr TextStyle LOGO{80, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, INK};

    // Sizes.
    static constexpr float TITLE_BAR_HEIGHT = 88;
    static constexpr float BUTTON_HEIGHT = 110;
};

}  // namespace Nimbrel::UI::Screens
