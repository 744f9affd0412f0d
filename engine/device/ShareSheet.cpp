/*
 * Records what is shared per player and passes it on to the clipboard or to the default program.
 * Text is recorded, copied, and then announced through the event, while a file must exist before
 * it is recorded. Sharing a file raises no event.
 */
#include "engine/device/ShareSheet.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/device/PerPlayer.hpp"
#include "engine/ui/input/Clipboard.hpp"

namespace Engine {

namespace {

struct ShareState {
    std::vector<SharedItem> shared;
    Event<const SharedItem&> textCopied;
};

PerPlayer<ShareState>& State() {
    static PerPlayer<ShareState> state;
    return state;
}

}  // namespace

void ShareSheet::ShareText(const std::string& subject, const std::string& text) {
    Log::Info("Share sheet: text \"" + subject + "\": " + text);
    ShareState& state = State().Get();
    state.shared.push_back({SharedItem::Kind::Text, subject, text});
    // No share sheet on this platform: the clipboard is where the user can take the text from.
    Clipboard::SetText(text);
    // A copy, because a listener that shares again would grow the vector and could leave a
    // reference to its last element dangling.
    SharedItem item = state.shared.back();
    state.textCopied.Raise(item);
}

void ShareSheet::ShareFile(const std::string& subject, const std::string& filePath) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be read; a
    // directory is refused as well.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) {
        Log::Error("Share sheet: no file at " + filePath);
        return;
    }
    // Recorded before the opening is tried, so the item stays in Shared even if the launch fails.
    State().Get().shared.push_back({SharedItem::Kind::File, subject, filePath});
    if (ExternalOpener::HasDisplay()) ExternalOpener::Open(filePath);
    else Log::Info("Share sheet: file \"" + subject + "\": " + filePath);
}

const std::vector<SharedItem>& ShareSheet::Shared() { return State().Get().shared; }

Event<const SharedItem&>& ShareSheet::OnTextCopied() { return State().Get().textCopied; }

}  // namespace Engine
