#pragma once
// The system clipboard as the app sees it. It lives in the process until a front end bridges
// it to the desktop's; then reads and writes go through the bridge.
#include <functional>
#include <string>

namespace Engine {

class Clipboard {
public:
    static std::string GetText();
    static void SetText(const std::string& text);

    // Routes reads and writes to an outside clipboard; empty functions restore the in-process one.
    static void SetBridge(std::function<std::string()> read, std::function<void(const std::string&)> write);
};

}  // namespace Engine
