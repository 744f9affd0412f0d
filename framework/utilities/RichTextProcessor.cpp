#include "framework/utilities/RichTextProcessor.hpp"

#include <utility>

#include "engine/core/Player.hpp"

namespace Orvalis::Utility {

std::string RichTextProcessor::RemoveSizeTag(std::string s) {
    static constexpr std::string_view OPEN = "<size=";
    static constexpr std::string_view CLOSE = "</size>";
    std::size_t from = 0;
    while (true) {
        std::size_t open = s.find(OPEN, from);
        if (open == std::string::npos) break;
        std::size_t end = s.find('>', open);
        if (end == std::string::npos) break;
        std::size_t close = s.find(CLOSE, end + 1);
        if (close == std::string::npos) break;
        s.erase(close, CLOSE.size());
        s.erase(open, end + 1 - open);
        // The text in front of `open` held no opening tag; one can only now be formed across the
        // join, starting at most five characters before it.
        from = open > OPEN.size() - 1 ? open - (OPEN.size() - 1) : 0;
    }
    return s;
}

Engine::Task<std::string> RichTextProcessor::RemoveSizeTagAsync(std::string input) {
    Engine::Player* player = Engine::Player::Current();
    if (!player) return Engine::CompletedTask(RemoveSizeTag(std::move(input)));
    return player->RunOnWorker([text = std::move(input)]() mutable { return RemoveSizeTag(std::move(text)); });
}

}  // namespace Orvalis::Utility
