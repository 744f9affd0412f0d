#pragma once
// The scan screen's way to a gallery picture: the read permission, one picked picture's path,
// and the picture itself at full size.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.hpp"

namespace Engine {
class Texture2D;
}

namespace Orvalis::Loyalty {

class ScanGallery {
public:
    static constexpr const char* READ_PERMISSION = "android.permission.READ_MEDIA_IMAGES";

    // Completes with the user's answer (granted or not).
    static Engine::Task<bool> RequestPermission();
    // One picture of type "image/*"; none when the user cancels.
    static Engine::Task<std::optional<std::string>> PickPicture();
    // Null when the file cannot be read as a picture.
    static std::shared_ptr<Engine::Texture2D> LoadPicture(const std::string& path);
};

}  // namespace Orvalis::Loyalty
