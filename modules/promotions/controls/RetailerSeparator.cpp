/*
 * Fills in the name at once and the logo either at once or when its download ends; a missing label
 * or image is skipped.
 */
#include "modules/promotions/controls/RetailerSeparator.hpp"

#include "data/models/Retailer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

void RetailerSeparator::Initialize(Orvalis::Database::Models::Retailer* retailer) {
    if (!retailer) return;
    if (Engine::Text* text = nameText.Get()) text->SetText(retailer->Name);
    if (retailer->LogoImage) {
        if (Engine::Image* logo = logoImage.Get()) logo->SetSprite(retailer->LogoImage);
        return;
    }
    Engine::Ref<RetailerSeparator> self(this);
    Engine::Ref<Orvalis::Database::Models::Retailer> owner(retailer);
    // Subscribed before the download is requested, so that one ending immediately is still heard.
    retailer->OnLogoImageReady.Subscribe(this, [self, owner] {
        if (!self || !owner) return;
        if (Engine::Image* logo = self->logoImage.Get()) logo->SetSprite(owner->LogoImage);
    });
    retailer->DownloadLogoImage();
}
