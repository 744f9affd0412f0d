#pragma once
// A store's logo once it has been downloaded: the store type's own logo when the type has one,
// else the retailer's, with the loading indicator until it is there. A store row or the store
// details window carries one and reassigns it as it is given another store; a logo that lands
// after the image was cleared or given another store is dropped, and one assigned before the
// image first became active stays.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine
namespace Orvalis::Database::Models {
class Entry;
class RetailerStore;
}  // namespace Orvalis::Database::Models
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

class AsyncImage : public Engine::Component {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;

    // Hides the loading indicator, removes the sprite, disables the image and forgets the
    // logo it was waiting for.
    void Clear();
    // Shows the store's logo, at once when it is there, else when it lands; none clears.
    void AssignRetailerLogo(const Orvalis::Database::Models::RetailerStore* retailerStore);
    void AssignRetailerLogo(const std::shared_ptr<Orvalis::Database::Models::RetailerStore>& retailerStore) {
        AssignRetailerLogo(retailerStore.get());
    }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Record>
    void ShowLogoOf(Record* record);
    void Show(std::shared_ptr<Engine::Sprite> logo);
    void StopWaiting();

    bool assigned_ = false;  // a logo was asked for since the last Clear
    // The record whose logo is on its way, and its handler.
    Engine::Ref<Orvalis::Database::Models::Entry> waitingOn_;
    Engine::Event<>* waitingEvent_ = nullptr;
    Engine::Connection waitingConnection_ = 0;
};
