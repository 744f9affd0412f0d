#pragma once
// The demo backend's sample content, read once from its folder:
//   messages.json        the inbox, served as it stands by "messages/get";
//   slidegalleries.json  the galleries, each with "Type" (a gallery type name) and, for module
//                        introductions, "ModuleType"; "slidegalleries" serves those of the asked
//                        type, minus the excluded ids, in file order;
//   media/...            pictures, named by the records as "/media/..." paths.
// A gallery with a module type is served only to requests naming that module type, and one
// without only to requests naming none (the app sends module types for introductions only).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demo_backend/ContentFolder.hpp"
#include "app/demo_backend/GalleryQuery.hpp"

namespace Orvalis::DemoBackend {

class DemoContent {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* MESSAGES_FILE = "messages.json";
    static constexpr const char* GALLERIES_FILE = "slidegalleries.json";
    static constexpr const char* MEDIA_PREFIX = "/media/";

    // Nothing, with `error` set, when a file is missing, is not JSON or lacks what the routes
    // need (arrays of objects with unique integer ids, known gallery types). Pictures that
    // are named but not served only give warnings.
    static std::optional<DemoContent> Load(const ContentFolder& folder, std::string& error);

    const Json& Messages() const { return messages_; }
    Json Galleries(const GalleryQuery& query) const;

    // Every picture path the records name, in file order.
    std::vector<std::string> PicturePaths() const;
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    struct Gallery {
        int id = 0;
        int type = 0;
        std::optional<int> moduleType;
        Json record;
    };

    Json messages_;
    std::vector<Gallery> galleries_;
    std::vector<std::string> warnings_;
};

}  // namespace Orvalis::DemoBackend
