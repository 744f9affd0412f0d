/*
 * Holds the process-wide clipboard text and an optional pair of bridge functions, with one mutex
 * guarding all of them. Each call picks its route under the lock.
 */
#include "engine/ui/input/Clipboard.hpp"

#include <mutex>

namespace Engine {

namespace {
std::mutex gMutex;
std::string gText;
std::function<std::string()> gRead;
std::function<void(const std::string&)> gWrite;
}  // namespace

std::string Clipboard::GetText() {
    std::function<std::string()> read;
    {
        std::lock_guard lock(gMutex);
        if (!gRead) return gText;
        // Copied so the call happens after the lock is released; a bridge that calls back into
        // Clipboard would otherwise deadlock.
        read = gRead;
    }
    return read();
}

void Clipboard::SetText(const std::string& text) {
    std::function<void(const std::string&)> write;
    {
        std::lock_guard lock(gMutex);
        if (!gWrite) {
            gText = text;
            return;
        }
        write = gWrite;
    }
    write(text);
}

// Each direction falls back alone: with an empty write, SetText() stores in gText even if read is
// bridged.
void Clipboard::SetBridge(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    std::lock_guard lock(gMutex);
    gRead = std::move(read);
    gWrite = std::move(write);
}

}  // namespace Engine
