#pragma once
// The folder the demo backend serves files from. Paths that come from requests go through
// Resolve, which only ever names a regular file inside the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Orvalis::DemoBackend {

class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // A relative path of plain '/'-separated names ("media/slides/a.png"). Nothing for "..",
    // ".", empty or absolute components, backslashes, control characters, or a file that is
    // missing, not a regular file, or reached through a link that leads outside the folder, or
    // outside its subfolder `within` when one is named.
    std::optional<std::filesystem::path> Resolve(std::string_view relative, std::string_view within = {}) const;

    // The whole file; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    // "image/png" and the like, by extension; "application/octet-stream" for the rest.
    static std::string ContentType(const std::filesystem::path& path);

private:
    std::filesystem::path root_;
};

}  // namespace Orvalis::DemoBackend
