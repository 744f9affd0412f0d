#pragma once
// A scroll view showing the text and the (animated) description image of a record with text
// and image (special promotions, inbox messages, loyalty providers), the image above or below
// the text as the record says.
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/ScrollViewControl.hpp"

namespace Engine {
class RectTransform;
}
namespace Nimbrel::UI::Controls {
class TextControl;
}

namespace Orvalis {

class GifPlayer;
class ITextAndImageEntity;

class TextAndImageViewerControl final : public Controls::ScrollViewControl {
public:
    // Set on the screen object; the image player and the extra graphic may be absent.
    Engine::Ref<GifPlayer> imageControl;
    Engine::Ref<Engine::RectTransform> _graphicDisplayTransform;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> textControl;

    // Clears and hides the image player and empties the text.
    void Init();
    void Assign(std::shared_ptr<ITextAndImageEntity> entity, int variation);
    void OverrideSetText(const std::string& text);

    const std::shared_ptr<ITextAndImageEntity>& Entity() const { return entity; }
    int Variation() const { return variation; }

    // Component
    void OnDestroy() override;

private:
    void Subscribe(const std::shared_ptr<ITextAndImageEntity>& target);
    void Unsubscribe();
    void OnImageReady(ITextAndImageEntity* source, int readyVariation);
    void PlaceImage(bool above);

    std::shared_ptr<ITextAndImageEntity> entity;
    int variation = -1;
    std::weak_ptr<ITextAndImageEntity> subscribedTo_;
    Engine::Connection subscription_ = 0;
};

}  // namespace Orvalis
