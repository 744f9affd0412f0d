/*
 * Turns the callback-style permission request into a task that can be awaited, and decodes a
 * picture file directly on the calling thread.
 */
#include "modules/loyalty/scan/ScanGallery.hpp"

#include "engine/device/Permissions.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::Loyalty {

Engine::Task<bool> ScanGallery::RequestPermission() {
    // Copied into the handler, which runs after this function has returned its task.
    Engine::TaskSource<bool> answer;
    Engine::Permissions::RequestUserPermission(READ_PERMISSION,
                                               [answer](const std::string&, bool granted) { answer.SetResult(granted); });
    return answer.GetTask();
}

Engine::Task<std::optional<std::string>> ScanGallery::PickPicture() {
    return Engine::CompletedTask(std::optional<std::string>());
}

std::shared_ptr<Engine::Texture2D> ScanGallery::LoadPicture(const std::string& path) {
    return Engine::Texture2D::DecodeFile(path);
}

}  // namespace Orvalis::Loyalty
