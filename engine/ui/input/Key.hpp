#pragma once
// Keys the engine reports. Escape doubles as the phone's back key.
namespace Engine {

enum class Key {
    None,
    Escape,
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
};

}  // namespace Engine
