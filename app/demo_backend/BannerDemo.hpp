#pragma once
// The demo's special promotions (the banners every module shows), the media they name, the
// name routes ("clients/get", "retailers/get") and the recording analytics endpoint.
//   - a banner that plays a clip the demo makes itself (MPEG-4 in a transport stream),
//   - a banner that stays for its own length (BannerVideoLength),
//   - a banner whose description picture has numbered frames, with web and buy links.
// Analytics records are taken only with a valid signature (SHA-256 of the JSON followed by
// the shared key, Base64); they are kept in memory and logged one line each.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class BannerDemo {
public:
    using Json = nlohmann::ordered_json;

    // The key the demo configuration (resources/config/demo.json) gives the app.
    static constexpr const char* ANALYTICS_KEY = "OrvalisDemoKey017";
    static constexpr const char* CLIP_PATH = "/media/banners/clip.ts";
    static constexpr int FRAME_COUNT = 3;
    static constexpr const char* FIRST_FRAME_PATH = "/media/banners/frame0001.jpg";

    BannerDemo();
    BannerDemo(const BannerDemo&) = delete;
    BannerDemo& operator=(const BannerDemo&) = delete;

    // The banners of a module: "promotions" or "offers" (their ids differ, 8001.. and 9001..).
    static Json SpecialPromotions(const std::string& module);
    // Media made at start-up, by path ("/media/banners/..."); nothing for another path.
    const std::vector<unsigned char>* Media(const std::string& path) const;
    static std::string MediaType(const std::string& path);

    // "clients/get" and "retailers/get" for the ids in "ids" (comma separated); unknown ids
    // are left out.
    static Json Clients(const std::string& ids);
    static Json Retailers(const std::string& ids);

    struct Recorded {
        int status;
        std::string error;
    };
    // Checks and keeps one "/analytics/collect" request.
    Recorded Collect(const std::string& json, const std::string& sig);
    std::vector<Json> Events() const;

    static std::string Signature(const std::string& json, const std::string& key);

private:
    mutable std::map<std::string, std::vector<unsigned char>> media_;
    mutable std::mutex mutex_;
    std::vector<Json> events_;
};

}  // namespace Orvalis::DemoBackend
