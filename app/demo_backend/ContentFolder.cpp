/*
 * Turns a request's relative path into a real file under the root, loads it and picks its media
 * type by extension. Resolve checks the names as text before it touches the disk, then compares
 * paths with their links resolved. ReadFile and ContentType do not check where a path lies, so a
 * path from a request has to go through Resolve first.
 */
#include "app/demo_backend/ContentFolder.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace Orvalis::DemoBackend {

namespace fs = std::filesystem;

namespace {

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::ranges::none_of(name, [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return c == '\\' || u < 0x20 || u == 0x7F;
    });
}

// Whether `path` is `root` or lies below it; both canonical.
bool IsInside(const fs::path& path, const fs::path& root) {
    // Compares whole components, not text: with root /data/media, the path /data/media2/a.png
    // stops at media against media2 and counts as outside.
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

}  // namespace

ContentFolder::ContentFolder(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> ContentFolder::Resolve(std::string_view relative, std::string_view within) const {
    std::size_t start = 0;
    while (true) {
        std::size_t slash = relative.find('/', start);
        std::string_view name = relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // A leading, doubled or trailing slash leaves an empty name here, so "/a", "a//b" and "a/"
        // are all refused.
        if (!IsPlainName(name)) return std::nullopt;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::error_code error;
    fs::path candidate = root_ / fs::path(std::string(relative));
    if (!fs::is_regular_file(candidate, error)) return std::nullopt;
    // The names are plain, but a link inside the folder may still point elsewhere.
    fs::path real = fs::canonical(candidate, error);
    if (error) return std::nullopt;
    fs::path realRoot = fs::canonical(within.empty() ? root_ : root_ / fs::path(std::string(within)), error);
    if (error || !IsInside(real, realRoot)) return std::nullopt;
    return real;
}

std::optional<std::string> ContentFolder::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail state on `text`, not on `in`, so it comes back as an empty
    // string rather than nothing.
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

std::string ContentFolder::ContentType(const fs::path& path) {
    std::string extension = path.extension().string();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace Orvalis::DemoBackend
