/*
 * Fills two images from a product whose pictures may still be loading. Show first ends the
 * previous waiting and blanks both images, then for each picture either puts it in at once or
 * subscribes to its ready event. Each subscription serves one arrival and removes itself. Stop,
 * also called by the destructor, ends whatever is still pending.
 */
#include "modules/promotions/windows/ProductPictures.hpp"

#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/ui/Image.hpp"

namespace Orvalis::UI::Windows {

namespace {

// The sprite is set before the image is enabled, so the image never appears with its old content.
void Put(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* i = image.Get()) {
        i->SetSprite(std::move(sprite));
        i->SetEnabled(true);
    }
}

}  // namespace

void ProductPictures::Show(Engine::Lifetime* owner, Database::Models::Product* product, Engine::Ref<Engine::Image> logo,
                           Engine::Ref<Engine::Image> picture) {
    // Has to come first: the members set below would overwrite the old product and handles, and
    // those subscriptions could no longer be removed.
    Stop();
    // Nothing is shown until it is there: a product without a retailer shows no logo at all.
    for (const auto* image : {&logo, &picture})
        if (Engine::Image* i = image->Get()) {
            i->SetSprite(nullptr);
            i->SetEnabled(false);
        }
    if (!product) return;
    product_ = product;
    if (Database::Models::Retailer* retailer = product->Retailer.Get()) {
        if (retailer->LogoImage) {
            Put(logo, retailer->LogoImage);
        } else {
            // Remembered only while its logo is awaited; a logo that is already there needs no
            // later unsubscribing.
            retailer_ = retailer;
            logoConnection_ = retailer->OnLogoImageReady.Subscribe(owner, [this, logo] {
                Database::Models::Retailer* waited = retailer_.Get();
                if (waited) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
                // With retailer_ cleared, Stop skips the logo part, so the used handle left in
                // logoConnection_ has no effect.
                retailer_ = nullptr;
                if (waited) Put(logo, waited->LogoImage);
            });
        }
    }
    if (product->Image) {
        Put(picture, product->Image);
    } else {
        imageConnection_ = product->OnImageReady.Subscribe(owner, [this, picture] {
            Database::Models::Product* waited = product_.Get();
            if (!waited) return;
            waited->OnImageReady.Unsubscribe(imageConnection_);
            // product_ stays set after the picture has come, so the zero handle is what tells Stop
            // there is nothing left to unsubscribe.
            imageConnection_ = 0;
            Put(picture, waited->Image);
        });
    }
}

// Can be called repeatedly or before any Show: empty references and zero handles are skipped.
void ProductPictures::Stop() {
    if (Database::Models::Product* product = product_.Get(); product && imageConnection_)
        product->OnImageReady.Unsubscribe(imageConnection_);
    if (Database::Models::Retailer* retailer = retailer_.Get(); retailer && logoConnection_)
        retailer->OnLogoImageReady.Unsubscribe(logoConnection_);
    product_ = nullptr;
    retailer_ = nullptr;
    imageConnection_ = 0;
    logoConnection_ = 0;
}

}  // namespace Orvalis::UI::Windows
