// The store logo image: the type's own logo or the retailer's, the loading indicator until it
// lands, late logos of a store the image no longer shows dropped, and a logo assigned before
// the image first became active kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/backend/BackendFixture.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/working_hours/controls/AsyncImage.hpp"

namespace {

using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::Retailer;
using Orvalis::Database::Models::RetailerStore;
using Orvalis::Database::Models::RetailerStoreType;

// Sets up one retailer with a logo path and two store types under it: ownType has a path of its
// own, plainType has none and so falls back to the retailer's.
class AsyncImageTests : public Testing::BackendFixture {
protected:
    AsyncImageTests() {
        NoImage::Register();
        MakeClient();
        retailer = std::make_shared<Retailer>();
        retailer->Id = 1;
        retailer->LogoImagePath = "/logos/retailer.png";
        ownType = std::make_shared<RetailerStoreType>();
        ownType->Id = 2;
        ownType->LogoImagePath = "/logos/type.png";
        // The models link to each other by plain pointers, so the fixture's shared pointers have
        // to keep them alive during the test.
        ownType->Retailer = retailer.get();
        plainType = std::make_shared<RetailerStoreType>();
        plainType->Id = 3;
        plainType->Retailer = retailer.get();
    }
    // The scope lasts until the function returns, by which time the picture and the indicator are
    // both assigned. Passing false leaves the root inactive, so a test can assign a logo before
    // the image first wakes.
    AsyncImage* MakeImage(bool active = true) {
        Engine::BuildScope scope;
        auto* root = Engine::RectTransform::Create("Logo")->Object();
        root->SetActive(active);
        auto* image = root->AddComponent<AsyncImage>();
        image->image = Engine::RectTransform::Create("Picture", root)->Object()->AddComponent<Engine::Image>();
        image->loadingIndicator =
            Engine::RectTransform::Create("Spinner", root)->Object()->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
        return image;
    }
    // The store keeps only a plain pointer to the type, so the caller must hold on to the type for
    // as long as the image may use it.
    std::shared_ptr<RetailerStore> Store(const std::shared_ptr<RetailerStoreType>& type) {
        auto store = std::make_shared<RetailerStore>();
        store->Retailer = retailer.get();
        store->RetailerStoreType = type.get();
        return store;
    }
    // The delay keeps the logo on its way long enough for a test to check the indicator or give
    // the image something else.
    void ServeSlow(const std::string& path, double seconds) {
        auto bytes = PngBytes();
        Testing::ServerReply reply;
        reply.body.assign(bytes.begin(), bytes.end());
        reply.contentType = "image/png";
        reply.delaySeconds = seconds;
        server.Set("GET", path, reply);
    }
    static bool Spinning(AsyncImage* image) { return image->loadingIndicator->Object()->ActiveSelf(); }
    // A disabled picture counts as showing nothing, even if it still holds a sprite.
    static std::shared_ptr<Engine::Sprite> Shown(AsyncImage* image) {
        return image->image->Enabled() ? image->image->GetSprite() : nullptr;
    }

    std::shared_ptr<Retailer> retailer;
    std::shared_ptr<RetailerStoreType> ownType, plainType;
};

TEST_F(AsyncImageTests, TheTypesOwnLogoElseTheRetailersWithTheIndicatorUntilItLands) {
    ServeSlow("/logos/type.png", 0.2);
    ServePng("/logos/retailer.png");
    AsyncImage* image = MakeImage();
    driver->Step();
    EXPECT_FALSE(Spinning(image));
    EXPECT_FALSE(image->image->Enabled()) << "cleared at creation";

    image->AssignRetailerLogo(Store(ownType));
    EXPECT_TRUE(Spinning(image));
    // Waits for the sprite to reach the model, then checks the image without another step, so the
    // image must have taken the logo by the time the wait ends.
    ASSERT_TRUE(Pump([&] { return ownType->LogoImage != nullptr; }));
    EXPECT_EQ(Shown(image), ownType->LogoImage);
    EXPECT_FALSE(Spinning(image));
    EXPECT_EQ(retailer->LogoImage, nullptr) << "the retailer's logo was not needed";

    image->AssignRetailerLogo(Store(plainType));
    ASSERT_TRUE(Pump([&] { return retailer->LogoImage != nullptr; }));
    EXPECT_EQ(Shown(image), retailer->LogoImage);

    // No wait follows: the type's logo is already loaded from the first part, so the image must
    // switch back within the call.
    image->AssignRetailerLogo(Store(ownType));
    EXPECT_EQ(Shown(image), ownType->LogoImage) << "a logo already there shows at once";
    EXPECT_FALSE(Spinning(image));
}

TEST_F(AsyncImageTests, ALateLogoOfAStoreNoLongerShownIsDropped) {
    ServeSlow("/logos/type.png", 0.3);
    // The retailer's logo is ready from the start, so the second assignment shows at once while
    // the type's reply, held back 0.3 seconds, is still outstanding.
    retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    AsyncImage* image = MakeImage();
    driver->Step();

    image->AssignRetailerLogo(Store(ownType));  // on its way
    image->AssignRetailerLogo(Store(plainType));
    EXPECT_EQ(Shown(image), retailer->LogoImage);
    // The late logo must really have arrived before the image is checked again; otherwise the test
    // would pass just because nothing had happened yet.
    ASSERT_TRUE(Pump([&] { return ownType->LogoImage != nullptr; }));
    driver->Step();
    EXPECT_EQ(Shown(image), retailer->LogoImage) << "given another store meanwhile";

    // A new type is needed because the logo of ownType is loaded by now and would show at once,
    // leaving nothing on its way when Clear is called.
    auto other = std::make_shared<RetailerStoreType>();
    other->LogoImagePath = "/logos/other.png";
    ServeSlow("/logos/other.png", 0.3);
    image->AssignRetailerLogo(Store(other));
    image->Clear();
    ASSERT_TRUE(Pump([&] { return other->LogoImage != nullptr; }));
    driver->Step();
    EXPECT_FALSE(image->image->Enabled()) << "cleared meanwhile";
    EXPECT_FALSE(Spinning(image));
}

TEST_F(AsyncImageTests, ALogoAssignedBeforeTheImageFirstBecomesActiveStays) {
    retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    AsyncImage* assigned = MakeImage(false);
    // Assigned while the root is inactive. The clearing done when the image first becomes active
    // must not wipe this logo.
    assigned->AssignRetailerLogo(Store(plainType));
    assigned->Object()->SetActive(true);
    driver->Step();
    EXPECT_EQ(Shown(assigned), retailer->LogoImage);

    AsyncImage* empty = MakeImage(false);
    // The sprite is put straight into the picture, bypassing AssignRetailerLogo. What protects a
    // logo from the first clearing is thus the assignment, not the mere presence of a sprite.
    empty->image->SetSprite(retailer->LogoImage);
    empty->Object()->SetActive(true);
    driver->Step();
    EXPECT_EQ(Shown(empty), nullptr) << "an image never assigned is cleared when it is created";
}

}  // namespace
