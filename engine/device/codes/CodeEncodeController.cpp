/*
 * Draws a text through CodeWriter and stores the image before raising the event, so listeners can
 * already read LastImage; a refusal keeps the previous one.
 */
#include "engine/device/codes/CodeEncodeController.hpp"

#include "engine/device/codes/CodeWriter.hpp"
#include "engine/image/Texture2D.hpp"

namespace Engine {

int CodeEncodeController::Encode(const std::string& text, CodeFormat format) {
    std::shared_ptr<Texture2D> image = CodeWriter::Draw(text, format, width, height);
    if (!image) return REFUSED;
    last_ = image;
    OnEncodeFinished.Raise(image);
    return ENCODED;
}

}  // namespace Engine
