#include "data/controller/BackendConfig.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/location/LocationSources.hpp"

namespace Orvalis::Database::Controller {

namespace {

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Reads one address member; absent leaves `out` empty, anything but text is an error.
bool ReadAddress(const nlohmann::json& root, const char* key, std::optional<std::string>& out, std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = WithoutTrailingSlash(it->get<std::string>());
    return true;
}

// {"latitude": number, "longitude": number}, each within its range.
bool ReadLocation(const nlohmann::json& root, std::optional<Engine::GeoCoordinate>& out, std::string& error) {
    auto it = root.find("fixedLocation");
    if (it == root.end() || it->is_null()) return true;
    auto number = [&](const char* key, double limit, double& value) {
        auto member = it->find(key);
        if (member == it->end() || !member->is_number()) return false;
        value = member->get<double>();
        return value >= -limit && value <= limit;
    };
    Engine::GeoCoordinate position;
    if (!it->is_object() || !number("latitude", 90, position.latitude) || !number("longitude", 180, position.longitude)) {
        error = "\"fixedLocation\" must hold a latitude (-90 to 90) and a longitude (-180 to 180)";
        return false;
    }
    out = position;
    return true;
}

}  // namespace

std::filesystem::path BackendConfig::DefaultPath() { return Engine::Paths::ResourcesPath() / "config" / "backend.json"; }

std::filesystem::path BackendConfig::ResolvePath(const std::vector<std::string>& args) {
    const std::string option = COMMAND_LINE_OPTION;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == option && i + 1 < args.size()) return args[i + 1];
        if (args[i].rfind(option + "=", 0) == 0) return args[i].substr(option.size() + 1);
    }
    if (const char* env = std::getenv(ENVIRONMENT_VARIABLE); env && *env) return env;
    return DefaultPath();
}

Engine::JsonResult<BackendConfig> BackendConfig::Parse(const std::string& text) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return Engine::JsonResult<BackendConfig>::Failure("not valid JSON");
    if (!root.is_object()) return Engine::JsonResult<BackendConfig>::Failure("the configuration must be a JSON object");

    BackendConfig config;
    if (auto it = root.find("environmentMode"); it != root.end() && !it->is_null()) {
        if (it->is_number_integer()) {
            int value = it->get<int>();
            if (value < 0 || value > 2)
                return Engine::JsonResult<BackendConfig>::Failure("unknown environmentMode " + std::to_string(value));
            config.environmentMode = static_cast<EnvironmentMode>(value);
        } else if (it->is_string()) {
            config.environmentMode = EnvironmentModeFromName(it->get<std::string>());
            if (!config.environmentMode)
                return Engine::JsonResult<BackendConfig>::Failure("unknown environmentMode \"" + it->get<std::string>() + "\"");
        } else {
            return Engine::JsonResult<BackendConfig>::Failure("environmentMode must be a name or a number");
        }
    }
    std::string error;
    if (!ReadAddress(root, "productionWebUrl", config.productionWebUrl, error) ||
        !ReadAddress(root, "productionBackendUrl", config.productionBackendUrl, error) ||
        !ReadAddress(root, "stagingWebUrl", config.stagingWebUrl, error) ||
        !ReadAddress(root, "stagingBackendUrl", config.stagingBackendUrl, error) ||
        !ReadLocation(root, config.fixedLocation, error))
        return Engine::JsonResult<BackendConfig>::Failure(error);
    if (auto it = root.find("googleApiKey"); it != root.end() && !it->is_null()) {
        if (!it->is_string()) return Engine::JsonResult<BackendConfig>::Failure("\"googleApiKey\" must be a text");
        config.googleApiKey = it->get<std::string>();
    }
    return Engine::JsonResult<BackendConfig>::Success(std::move(config));
}

Engine::JsonResult<BackendConfig> BackendConfig::Load(const std::filesystem::path& path) {
    auto text = Engine::AtomicFile::Read(path);
    if (!text) return Engine::JsonResult<BackendConfig>::Failure("cannot read " + path.string());
    auto config = Parse(*text);
    if (!config) return Engine::JsonResult<BackendConfig>::Failure(path.string() + ": " + config.Error());
    return config;
}

void BackendConfig::ApplyTo(DatabaseContext& context) const {
    if (environmentMode) context.environmentMode = *environmentMode;
    if (productionWebUrl) context.productionWebUrl = *productionWebUrl;
    if (productionBackendUrl) context.productionBackendUrl = *productionBackendUrl;
    if (stagingWebUrl) context.stagingWebUrl = *stagingWebUrl;
    if (stagingBackendUrl) context.stagingBackendUrl = *stagingBackendUrl;
    if (googleApiKey) context.googleApiKey = *googleApiKey;
    if (fixedLocation) Engine::LocationSources::SetFixedPosition(fixedLocation);
}

bool BackendConfig::LoadAndApply(DatabaseContext& context, const std::vector<std::string>& args) {
    auto config = Load(ResolvePath(args));
    if (!config) {
        Engine::Log::Error("Backend configuration not applied: " + config.Error());
        return false;
    }
    config->ApplyTo(context);
    return true;
}

}  // namespace Orvalis::Database::Controller
