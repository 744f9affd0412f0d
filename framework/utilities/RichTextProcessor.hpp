#pragma once
// Strips the font-size markup from rich texts that come from the backend, so that the app's own
// font sizes apply. The stripping runs on a worker; the awaiting caller continues on the main
// thread.
#include <string>

#include "engine/core/Task.hpp"

namespace Orvalis::Utility {

class RichTextProcessor {
public:
    // Each "<size=…>" is paired with the next "</size>" after it, in order, not by nesting; the
    // first opening tag without a ">" or a closing tag after it ends the work, and it and the
    // rest stay as they are. Other tags stay.
    static Engine::Task<std::string> RemoveSizeTagAsync(std::string input);
    // The same on the calling thread.
    static std::string RemoveSizeTag(std::string input);
};

}  // namespace Orvalis::Utility
