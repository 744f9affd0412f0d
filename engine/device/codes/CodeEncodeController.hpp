#pragma once
// The code-image maker of a screen. Encode answers 0 when the text suits the format, after
// the image has been made and OnEncodeFinished raised with it; any other answer means the
// format refused the text and nothing was raised (see CodeWriter for the rules).
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/device/codes/CodeFormat.hpp"

namespace Engine {

class Texture2D;

class CodeEncodeController : public Component {
public:
    static constexpr int ENCODED = 0;
    static constexpr int REFUSED = 1;

    Event<const std::shared_ptr<Texture2D>&> OnEncodeFinished;

    // Image size in pixels; 0 takes the writer's default for the format.
    int width = 0;
    int height = 0;

    int Encode(const std::string& text, CodeFormat format);
    // The last image made (null before the first).
    const std::shared_ptr<Texture2D>& LastImage() const { return last_; }

private:
    std::shared_ptr<Texture2D> last_;
};

}  // namespace Engine
