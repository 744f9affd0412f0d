#pragma once
// Connects the app to the push-messaging client: the notification permission, the device's
// push token, and the data keys of opened push messages, each of which deep-links into a
// module (a catalogue, a retailer's offers, a store, a promotions search, a module, an inbox
// message, a banner). Each action is a short chain of a request, a module switch and one or
// two waits; chains are not queued, and every step after a wait checks that what it works on
// is still there and ends quietly otherwise.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/json/JsonRecord.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class PermissionRequest;
struct PushMessage;
}  // namespace Engine
namespace Orvalis::ApplicationManagement::Modules {
class Module;
}
namespace Orvalis::ApplicationManagement::MainMenu {
class MainMenu;
}
namespace Orvalis::Database::Models {
class Catalog;
class Offer;
class Retailer;
class RetailerStore;
}  // namespace Orvalis::Database::Models
namespace Nimbrel::UI::Views {
class Window;
}

namespace Orvalis::FirebaseCloudMessaging {

class IPushDeepLinkTargets;

class FirebaseCloudMessagingManagerSingleton : public Engine::Component,
                                               public ApplicationManagement::IPushMessagingManager {
public:
    using Module = ApplicationManagement::Modules::Module;

    static inline Engine::Ref<FirebaseCloudMessagingManagerSingleton> Instance;

    static constexpr const char* NOTIFICATION_PERMISSION_PASS_KEY =
        "PPKey_PermissionOnboarding_Pass_NotificationPermission";
    static constexpr const char* DEVICE_TOKEN_KEY = "UserDeviceFirebaseToken";

    // The arguments of one "offers/get" request; only the given ones are sent.
    struct TopOffersQuery {
        std::vector<int> ids;
        std::optional<bool> isTopOffer;
        std::optional<bool> isShoppingCenter;
        std::optional<bool> isStore;
        std::optional<bool> isOnlineStore;
        std::optional<std::vector<int>> categories;
        std::optional<std::string> searchText;
        std::optional<int> pageNumber;
        std::optional<bool> sortBySalePercentage;
        std::optional<bool> showOnlyExpiresSoon;
        std::optional<bool> userRadiusFilter;
        std::optional<Engine::Vector2> userGeolocation;  // x longitude, y latitude

        std::string ToArguments() const;
    };
    // One retailer's offers of the "offers/get" answer.
    struct OffersGroup {
        std::shared_ptr<Database::Models::Retailer> Retailer;
        std::vector<std::shared_ptr<Database::Models::Offer>> Offers;

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Retailer", &OffersGroup::Retailer),
                              Engine::Field("Offers", &OffersGroup::Offers)};
        }
    };
    using OffersGroups = std::vector<std::shared_ptr<OffersGroup>>;

    // Set on the scene.
    float _delayOpenModuleTimer = 0.25f;  // seconds; the offers module's top offers wait three times this
    float _delayOpenWindowTimer = 0.25f;  // seconds before each window an action opens
    std::string _debugFCMPayloadKey;
    std::string _debugFCMPayloadValue;

    const std::string& FirebaseDeviceToken() const { return _firebaseDeviceToken; }
    bool IsSetUp() const { return _setup; }

    // Starts cloud messaging only when the notification-permission step was passed earlier.
    void PostFCMInitialize() override;
    // Once per run: token registration, the cached token, the permission request, the events.
    void InitializeCloudMessaging() override;
    // Carries out one data key of an opened message.
    void FCMPayload(const std::string& key, const std::string& value);
    // Closes every window and carries out the scene's debug key and value.
    void FCMPayloadOverride();

    // Opens or switches to the named module under the module rules; the module open
    // afterwards, or null.
    Module* OpenModule(const std::string& moduleName);
    void GetRetailerTopOffers(const TopOffersQuery& query, std::function<void(OffersGroups)> onComplete);
    void GetStoresByHandles(const std::vector<std::string>& handles, bool showSundayOnly);

    // A module name as a module tag: lower case, "_" before each upper-case letter but the
    // first ("WorkingHoursModule" -> "working_hours_module").
    static std::string InsertSpaceBeforeUpperCase(const std::string& str);
    // A whole number as the backend's ids are written (blanks around it and a sign allowed).
    static std::optional<int> ParseWholeNumber(const std::string& text);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Engine::PushMessage& message);

    void OpenRetailerCatalog(int retailerId);
    void OpenRetailerOffers(int retailerId, std::optional<int> offerId);
    void ShowShoppingListPromotion(const std::string& tag, bool sortBySale);
    void OpenModuleFromPayload(const std::string& value);
    void OpenMessage(const std::string& value);
    void OpenPromotionBanner(const std::string& value);
    void OpenBannerInModule(int promotionId, const std::string& moduleTag);

    Engine::Routine OpenCatalogRoutine(Engine::Ref<Module> module, std::shared_ptr<Database::Models::Catalog> catalog);
    Engine::Routine OpenOffersRoutine(Engine::Ref<Module> module, std::shared_ptr<OffersGroup> group,
                                      std::optional<int> offerId);
    Engine::Routine OpenStoreRoutine(Engine::Ref<Module> module, std::shared_ptr<Database::Models::RetailerStore> store,
                                     bool showSundayOnly);
    Engine::Routine OpenTopOffersRoutine(Engine::Ref<Module> module, Engine::Ref<Engine::Component> offersHome);
    Engine::Routine OpenMessageRoutine(std::optional<int> messageId);
    Engine::Routine OpenBannerRoutine(int promotionId, std::string moduleTag);

    ApplicationManagement::MainMenu::MainMenu* FindMainMenu() const;
    // The module is still the open one.
    static bool StillOpen(const Engine::Ref<Module>& module);
    static void CloseAllOpenWindows();
    static IPushDeepLinkTargets* Targets();

    std::string _firebaseDeviceToken;
    bool _setup = false;
    std::shared_ptr<Engine::PermissionRequest> notificationPermission_;
    Engine::Connection tokenConnection_ = 0;
    Engine::Connection messageConnection_ = 0;
};

}  // namespace Orvalis::FirebaseCloudMessaging
