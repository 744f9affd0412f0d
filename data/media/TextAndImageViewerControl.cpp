/*
 * Shows one variation of a record by writing its text and giving its picture to a GIF player.
 * Assign drops the old subscription, sets the text, starts the picture's download, then either
 * shows the picture at once or waits for the record's ready event; both ways end in OnImageReady.
 * The shown record is held strongly, the subscribed one only weakly.
 */
#include "data/media/TextAndImageViewerControl.hpp"

#include "data/media/GifPlayer.hpp"
#include "data/models/ITextAndImageEntity.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/TextControl.hpp"

namespace Orvalis {

void TextAndImageViewerControl::Init() {
    if (GifPlayer* player = imageControl.Get()) {
        player->Clear();
        player->Object()->SetActive(false);
    }
    if (auto* text = textControl.Get()) text->SetText("");
}

void TextAndImageViewerControl::OverrideSetText(const std::string& text) {
    if (auto* control = textControl.Get()) control->SetText(text);
}

void TextAndImageViewerControl::Assign(std::shared_ptr<ITextAndImageEntity> newEntity, int newVariation) {
    entity = std::move(newEntity);
    variation = newVariation;
    // Works from subscribedTo_, not entity, so it still reaches the earlier record after entity
    // has been replaced. If that record has died, the weak handle yields nothing and only the
    // fields are reset.
    Unsubscribe();
    if (!entity) {
        if (auto* text = textControl.Get()) text->SetText("");
        if (GifPlayer* player = imageControl.Get(); player && player->Image()) player->Image()->SetSprite(nullptr);
        return;
    }
    if (auto* text = textControl.Get()) text->SetText(entity->GetText(variation));
    if (entity->GetImageCount(variation) <= 0) return;

    entity->DownloadDescriptionImage1(variation);
    // Looked up after the download call, so a picture present by then is shown directly rather
    // than waiting for an event that may already have been raised.
    if (entity->GetImage(variation)) OnImageReady(entity.get(), variation);
    else Subscribe(entity);
    PlaceImage(entity->GetImagePosition(variation) == ImagePosition::Top);
}

void TextAndImageViewerControl::Subscribe(const std::shared_ptr<ITextAndImageEntity>& target) {
    // A raw pointer serves only to tell records apart. Capturing the shared_ptr would let the
    // record's own event keep the record alive.
    ITextAndImageEntity* source = target.get();
    subscription_ = target->OnDescriptionImageReady().Subscribe(
        this, [this, source](int readyVariation) { OnImageReady(source, readyVariation); });
    subscribedTo_ = target;
}

void TextAndImageViewerControl::Unsubscribe() {
    if (auto previous = subscribedTo_.lock()) previous->OnDescriptionImageReady().Unsubscribe(subscription_);
    subscribedTo_.reset();
    subscription_ = 0;
}

void TextAndImageViewerControl::OnImageReady(ITextAndImageEntity* source, int readyVariation) {
    // A picture of a record shown earlier must not land on the record shown now.
    if (source != entity.get() || readyVariation != variation) return;
    // Makes the subscription one-shot; on the direct path from Assign there is none and this does
    // nothing.
    Unsubscribe();
    GifPlayer* player = imageControl.Get();
    if (!player) return;
    player->Object()->SetActive(true);
    player->AssignSprites(entity->GetImage(variation), entity->GetImage1Path(variation),
                          entity->GetImageCount(variation));
}

void TextAndImageViewerControl::PlaceImage(bool above) {
    Engine::RectTransform* content = Content();
    GifPlayer* player = imageControl.Get();
    auto* text = textControl.Get();
    if (!content) return;
    Engine::SceneObject* parent = content->Object();
    Engine::SceneObject* imageObject = player ? player->Object() : nullptr;
    Engine::SceneObject* graphic = _graphicDisplayTransform ? _graphicDisplayTransform->Object() : nullptr;
    Engine::SceneObject* textObject = text ? text->Object() : nullptr;
    // Sibling indexes count within one parent, so only direct children of the content are moved.
    auto onContent = [parent](Engine::SceneObject* o) { return o && o->Parent() == parent; };
    if (above) {
        // Each move to index 0 pushes the earlier one down: image at 0, then graphic at 0, gives
        // graphic, image, text. The other branch gives text, image, graphic.
        if (onContent(imageObject)) imageObject->SetSiblingIndex(0);
        if (onContent(graphic)) graphic->SetSiblingIndex(0);
        if (onContent(textObject)) textObject->SetAsLastSibling();
    } else {
        if (onContent(imageObject)) imageObject->SetAsLastSibling();
        if (onContent(graphic)) graphic->SetAsLastSibling();
        if (onContent(textObject)) textObject->SetSiblingIndex(0);
    }
}

void TextAndImageViewerControl::OnDestroy() {
    // The callback captures this, and the record may outlive the control.
    Unsubscribe();
    ScrollViewControl::OnDestroy();
}

}  // namespace Orvalis
