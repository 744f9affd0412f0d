#pragma once
// The native share sheet. On this platform a shared file is opened with its default program
// (or its path logged when there is no display); a shared text is logged and put on the
// clipboard, and OnTextCopied tells the app so, for it to say so to the user.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace Engine {

struct SharedItem {
    enum class Kind { Text, File };
    Kind kind = Kind::Text;
    std::string subject;
    std::string content;  // the text, or the file's path
};

class ShareSheet {
public:
    static void ShareText(const std::string& subject, const std::string& text);
    // A missing file is refused with a logged error.
    static void ShareFile(const std::string& subject, const std::string& filePath);
    // What was handed to the sheet while the current player runs, oldest first.
    static const std::vector<SharedItem>& Shared();
    // Raised after a shared text went onto the clipboard (while the current player runs).
    static Event<const SharedItem&>& OnTextCopied();
};

}  // namespace Engine
