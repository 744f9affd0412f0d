#pragma once
// The kind of a message shown in the message window, and where its icon goes.
#include <cstdint>

namespace Orvalis::UI::Windows {

enum class MessageType : std::int32_t { Info = 0, Success = 1, Warning = 2, Error = 3, Loading = 4, Unspecified = 5 };

// Workspace: the icon beside the text; TitleBar: the title-bar icon instead.
enum class MessageIconPosition : std::int32_t { Workspace = 0, TitleBar = 1 };

}  // namespace Orvalis::UI::Windows
