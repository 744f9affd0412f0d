/*
 * Fills an image with a store's logo by one of two paths: ShowLogoOf either finds the record's
 * LogoImage in place and shows it, or subscribes to the record's OnLogoImageReady and shows it
 * from there. AssignRetailerLogo runs Clear first, so an image holds at most one subscription, and
 * StopWaiting ends it on a clear, a new store, the logo's arrival or destruction.
 */
#include "modules/working_hours/controls/AsyncImage.hpp"

#include <utility>

#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/misc/LoadingIndicator.hpp"

using Orvalis::Database::Models::RetailerStore;

void AsyncImage::Awake() {
    // A row may be given its store before its image first becomes active.
    if (!assigned_) Clear();
}

void AsyncImage::OnDestroy() { StopWaiting(); }

void AsyncImage::Clear() {
    StopWaiting();
    assigned_ = false;
    if (auto* indicator = loadingIndicator.Get()) indicator->Show(false);
    if (auto* picture = image.Get()) {
        picture->SetSprite(nullptr);
        picture->SetEnabled(false);
    }
}

void AsyncImage::AssignRetailerLogo(const RetailerStore* retailerStore) {
    Clear();
    if (!retailerStore) return;
    auto* type = retailerStore->RetailerStoreType.Get();
    if (type && type->HasOverride()) {
        ShowLogoOf(type);
    } else if (auto* retailer = retailerStore->Retailer.Get()) {
        ShowLogoOf(retailer);
    }
    // A store bound to no retailer has no logo to wait for: it stays cleared.
}

template <class Record>
void AsyncImage::ShowLogoOf(Record* record) {
    assigned_ = true;
    if (auto* indicator = loadingIndicator.Get()) indicator->Show(true);
    // Called before LogoImage is read, so a picture that is in place once the call returns is
    // shown without subscribing.
    record->DownloadLogoImage();
    if (record->LogoImage) {
        Show(record->LogoImage);
        return;
    }
    Engine::Ref<Record> source(record);
    waitingOn_ = record;
    waitingEvent_ = &record->OnLogoImageReady;
    waitingConnection_ = record->OnLogoImageReady.Subscribe(this, [this, source] {
        StopWaiting();
        if (Record* ready = source.Get()) Show(ready->LogoImage);
    });
}

void AsyncImage::Show(std::shared_ptr<Engine::Sprite> logo) {
    if (auto* picture = image.Get()) {
        picture->SetSprite(std::move(logo));
        picture->SetEnabled(true);
    }
    if (auto* indicator = loadingIndicator.Get()) indicator->Show(false);
}

void AsyncImage::StopWaiting() {
    // waitingEvent_ is a raw pointer to a member of the record, so waitingOn_ is tested first:
    // once the record is gone the event must not be touched.
    if (waitingOn_ && waitingEvent_) waitingEvent_->Unsubscribe(waitingConnection_);
    waitingOn_ = nullptr;
    waitingEvent_ = nullptr;
    waitingConnection_ = 0;
}
