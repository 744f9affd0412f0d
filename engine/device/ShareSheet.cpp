#include "engine/device/ShareSheet.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {

struct ShareState {
    std::vector<SharedItem> shared;
};

PerPlayer<ShareState>& State() {
    static PerPlayer<ShareState> state;
    return state;
}

}  // namespace

void ShareSheet::ShareText(const std::string& subject, const std::string& text) {
    Log::Info("Share sheet: text \"" + subject + "\": " + text);
    State().Get().shared.push_back({SharedItem::Kind::Text, subject, text});
}

void ShareSheet::ShareFile(const std::string& subject, const std::string& filePath) {
    std::error_code ec;
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) {
        Log::Error("Share sheet: no file at " + filePath);
        return;
    }
    State().Get().shared.push_back({SharedItem::Kind::File, subject, filePath});
    if (ExternalOpener::HasDisplay()) ExternalOpener::Open(filePath);
    else Log::Info("Share sheet: file \"" + subject + "\": " + filePath);
}

const std::vector<SharedItem>& ShareSheet::Shared() { return State().Get().shared; }

}  // namespace Engine
