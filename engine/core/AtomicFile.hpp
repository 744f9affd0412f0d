#pragma once
// Whole-file reads and crash-safe writes: the new content goes to a temporary file beside
// the target ("<name>.tmp-<pid>"), is flushed to disk and then renamed over it, and the folder
// is flushed too, so a reader only ever sees the old file or the new one, also after a crash.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // Writes `content` to `path` atomically; creates missing folders. `mode` is applied to the
    // new file (0600 keeps it to its owner). Returns an error text, or nothing on success.
    static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view content,
                                            unsigned mode = 0644);
    // Reads the whole file; nothing when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Moves a file aside as "<name>.bad-<n>" so it is kept but no longer read; returns the new path.
    static std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view tag = "bad");

    // Whether a file name is one of our temporary files ("prefs.json.tmp-4711").
    static bool IsTemporaryName(const std::string& name);
    // Removes the temporary files a killed writer left in `folder` and below; returns how many.
    // Only while no writer of ours can be at work there (the data folder's lock is held).
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace Engine
