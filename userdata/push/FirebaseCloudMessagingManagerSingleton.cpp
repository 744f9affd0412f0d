/*
 * Turns the data of an opened push notification into navigation inside the app: a catalogue, a
 * retailer's offers, a store's hours, a promotions search, a module, an inbox message or a banner.
 * Setup loads the stored device token and subscribes to token and message events; the entries of
 * an opened message then go through FCMPayload, which picks the action by key. Actions that need
 * server data fetch it first, then OpenModule brings up the module and a routine waits before
 * using its views. Since the user can move on during a wait, the routines check again that their
 * module or window is still there.
 */
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

#include <cctype>
#include <charconv>
#include <limits>
#include <tuple>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/Message.hpp"
#include "data/models/Offer.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Service.hpp"
#include "engine/device/PermissionRequest.hpp"
#include "engine/device/PushMessaging.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "framework/windows/Window.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/mainmenu/MainMenu.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/inbox/MessageControl.hpp"
#include "userdata/manager/Constants.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"
#include "userdata/push/IPushDeepLinkTargets.hpp"

namespace Orvalis::FirebaseCloudMessaging {

using ApplicationManagement::ApplicationController;
using ApplicationManagement::WindowsController;
using Database::Controller::DatabaseContext;
using Database::Models::Catalog;
using Database::Models::RetailerStore;
using Engine::Log;
using UserData::Constants;

namespace {

// The working-hours answer as far as a deep link needs it: each retailer's store types and
// stores, bound to their retailer before use.
struct StoresGroup {
    std::shared_ptr<Database::Models::Retailer> Retailer;
    std::vector<std::shared_ptr<Database::Models::RetailerStoreType>> StoreTypes;
    std::vector<std::shared_ptr<RetailerStore>> Stores;

    // Pairs the JSON names with the members they fill; a name changed here must match the reply of
    // the working-hours request in GetStoresByHandles.
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Retailer", &StoresGroup::Retailer),
                          Engine::Field("StoreTypes", &StoresGroup::StoreTypes),
                          Engine::Field("Stores", &StoresGroup::Stores)};
    }
};

struct StoresReply {
    std::vector<std::shared_ptr<StoresGroup>> Groups;
    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Groups", &StoresReply::Groups)}; }
};

// Envelope of the "offers/get" reply; GetRetailerTopOffers binds the offers to their retailer and
// then moves Groups out to its caller.
struct OffersReply {
    FirebaseCloudMessagingManagerSingleton::OffersGroups Groups;
    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Groups", &OffersReply::Groups)}; }
};

// Query flags are spelled with a capital, "True" or "False", unlike the lower-case words a C++
// stream would print.
std::string Bool(bool value) { return value ? "True" : "False"; }

// The comma goes before every id but the first, so {4, 9, 12} gives "4,9,12" and an empty list
// gives an empty text.
std::string Joined(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

// The shortest text that reads back as the same float, with a point whatever the locale.
std::string Invariant(float value) {
    // The shortest form of a float, sign and exponent included, fits well within 32 characters, so
    // the "0" fallback is only a guard.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// Keeps empty parts, so callers can check the exact number of fields: "7,31" gives two parts, "7,"
// gives "7" and an empty text, and an empty input gives one empty part rather than none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// False for a reference that no longer holds a window as well as for a window that is closed, so
// routines can ask after a wait without testing the reference first.
bool WindowShown(const Engine::Ref<Nimbrel::UI::Views::Window>& window) { return window && window->IsOpen(); }

}  // namespace

// Builds the query tail, each argument starting with "&", so it is meant to follow other text and
// is empty when nothing is set. With ids {4, 9}, isStore false and pageNumber 2 the result is
// "&ids=4,9&isStore=False&pageNumber=2".
std::string FirebaseCloudMessagingManagerSingleton::TopOffersQuery::ToArguments() const {
    std::string out;
    if (!ids.empty()) out += "&ids=" + Joined(ids);
    // These flags have three states: unset leaves the argument out, while false is sent explicitly
    // as "False". The sort, expiry and radius options further down differ, because for them false
    // and unset both send nothing.
    auto flag = [&out](const char* key, std::optional<bool> value) {
        if (value) out += std::string("&") + key + "=" + Bool(*value);
    };
    flag("isTopOffer", isTopOffer);
    flag("isShoppingCenter", isShoppingCenter);
    flag("isStore", isStore);
    flag("isOnlineStore", isOnlineStore);
    if (categories && !categories->empty()) out += "&categories=" + Joined(*categories);
    // The search text is free text, so it is escaped to keep a "&" or "=" in it from being read as
    // another argument. A text that is set but empty still sends "&searchText=".
    if (searchText) out += "&searchText=" + Engine::UrlEncoding::EscapeQueryValue(*searchText);
    if (pageNumber) out += "&pageNumber=" + std::to_string(*pageNumber);
    if (sortBySalePercentage.value_or(false)) out += "&sortBySalePercentage=True";
    if (showOnlyExpiresSoon.value_or(false)) out += "&showOnlyExpiresSoon=True";
    // The radius filter is sent only together with a position; without one it is dropped even when
    // requested. The order is y before x.
    if (userRadiusFilter.value_or(false) && userGeolocation)
        out += "&userRadiusFilter=True&userGeolocation=" + Invariant(userGeolocation->y) + "," +
               Invariant(userGeolocation->x);
    return out;
}

// Publishes the component twice: Instance for code that knows this class, and the service for code
// that knows only the IPushMessagingManager interface.
void FirebaseCloudMessagingManagerSingleton::Awake() {
    Instance = this;
    Engine::Service<ApplicationManagement::IPushMessagingManager>::Provide(this);
}

// The handlers capture this, so they must be gone before the component is. The connections are
// tested first because InitializeCloudMessaging, which creates them, may never have run.
void FirebaseCloudMessagingManagerSingleton::OnDestroy() {
    if (tokenConnection_) Engine::PushMessaging::TokenReceived().Unsubscribe(tokenConnection_);
    if (messageConnection_) Engine::PushMessaging::MessageReceived().Unsubscribe(messageConnection_);
}

// Starts messaging only when the permission key is already stored, since the setup makes the
// system ask the user for notification permission. Without the key, nothing happens here and
// InitializeCloudMessaging has to be called from elsewhere.
void FirebaseCloudMessagingManagerSingleton::PostFCMInitialize() {
    if (Engine::Prefs::HasKey(NOTIFICATION_PERMISSION_PASS_KEY)) InitializeCloudMessaging();
}

void FirebaseCloudMessagingManagerSingleton::InitializeCloudMessaging() {
    // Makes repeated calls harmless: a second pass would ask for permission again and subscribe
    // both handlers twice, and the overwritten connections could then no longer be removed by
    // OnDestroy.
    if (_setup) return;
    _setup = true;
    Engine::PushMessaging::SetTokenRegistrationOnInitEnabled(true);
    // The token of an earlier run is usable at once; OnTokenReceived replaces it, in memory and in
    // the preferences, when the platform delivers one.
    if (Engine::Prefs::HasKey(DEVICE_TOKEN_KEY)) _firebaseDeviceToken = Engine::Prefs::GetString(DEVICE_TOKEN_KEY);
    // The platform asks the user as soon as the request is made.
    notificationPermission_ = std::make_shared<Engine::PermissionRequest>(Engine::PermissionRequest::POST_NOTIFICATIONS);
    tokenConnection_ = Engine::PushMessaging::TokenReceived().Subscribe(
        this, [this](const std::string& token) { OnTokenReceived(token); });
    messageConnection_ = Engine::PushMessaging::MessageReceived().Subscribe(
        this, [this](const Engine::PushMessage& message) { OnMessageReceived(message); });
}

void FirebaseCloudMessagingManagerSingleton::OnTokenReceived(const std::string& token) {
    _firebaseDeviceToken = token;
    Engine::Prefs::SetString(DEVICE_TOKEN_KEY, token);
}

void FirebaseCloudMessagingManagerSingleton::OnMessageReceived(const Engine::PushMessage& message) {
    auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    Log::Info("Message From Notification Server Received", Object());
    Log::Info("Message is a notification: " + flag(message.notification), Object());
    Log::Info("Message is a notification that's been opened: " + flag(message.notificationOpened), Object());
    Log::Info("Message has data: " + flag(!message.data.empty()) + "/" + std::to_string(message.data.size()), Object());
    // Data of a message that merely arrived is logged and otherwise ignored; navigation happens
    // only after the user opened the notification, so the app never jumps away by itself.
    if (message.data.empty() || !message.notificationOpened) return;
    // A message may carry several keys, and each is dispatched in turn. The actions don't wait for
    // one another, so two navigating keys in one message both run.
    for (const auto& entry : message.data) FCMPayload(entry.first, entry.second);
}

// Maps a payload key to its action. An unknown key leaves no trace but the log entry, and a value
// that does not parse as the expected number is dropped in the same quiet way, so a malformed
// notification just opens the app.
void FirebaseCloudMessagingManagerSingleton::FCMPayload(const std::string& key, const std::string& value) {
    Log::Info("Received notification payload key: " + key + " with value:" + value, Object());
    if (key == Constants::USER_PAYLOAD_NEW_RETAILER_CATALOG_KEY) {
        if (std::optional<int> retailerId = ParseWholeNumber(value)) OpenRetailerCatalog(*retailerId);
    } else if (key == Constants::USER_PAYLOAD_NEW_RETAILER_TOP_OFFER_KEY) {
        if (std::optional<int> retailerId = ParseWholeNumber(value)) OpenRetailerOffers(*retailerId, std::nullopt);
    } else if (key == Constants::USER_PAYLOAD_NEW_RETAILER_TOP_OFFER_WITH_SPECIFIED_OFFER_KEY) {
        // The value is "retailer,offer": "7,31" opens the list of retailer 7 and then offer 31.
        // Exactly two whole numbers are needed; "7" or "7,31,2" does nothing.
        std::vector<std::string> parts = Split(value, ',');
        if (parts.size() != 2) return;
        std::optional<int> retailerId = ParseWholeNumber(parts[0]);
        std::optional<int> offerId = ParseWholeNumber(parts[1]);
        if (retailerId && offerId) OpenRetailerOffers(*retailerId, offerId);
    } else if (key == Constants::USER_PAYLOAD_STORE_WORK_HOURS_CHANGED_KEY) {
        // The value is taken as one handle and not split; the two working-hours keys differ only
        // in the Sunday flag, which travels unchanged to OpenStoreDetails.
        GetStoresByHandles({value}, false);
    } else if (key == Constants::USER_PAYLOAD_STORE_WORK_HOURS_CHANGED_SUNDAY_ONLY_KEY) {
        GetStoresByHandles({value}, true);
    } else if (key == Constants::USER_PAYLOAD_SHOPPING_LIST_PROMOTION_KEY) {
        ShowShoppingListPromotion(value, true);
    } else if (key == Constants::USER_PAYLOAD_SHOPPING_LIST_PROMOTION_NO_ORDERING_KEY) {
        ShowShoppingListPromotion(value, false);
    } else if (key == Constants::USER_PAYLOAD_OPEN_MODULE_KEY) {
        OpenModuleFromPayload(value);
    } else if (key == Constants::USER_PAYLOAD_NOTIFICATION_RECEIVED_KEY) {
        if (UserData::UserDataManagerSingleton* manager = UserData::UserDataManagerSingleton::Instance.Get())
            manager->NotificationOpened(value);
    } else if (key == Constants::USER_PAYLOAD_NOTIFICATION_ONBOARDING_KEY) {
        PermissionOnboarding::OnboardingManagerSingleton::Request(
            PermissionOnboarding::Enums::SlideGalleryType::NotificationOnboarding, std::nullopt);
    } else if (key == Constants::USER_PAYLOAD_OPEN_MESSAGE_KEY) {
        OpenMessage(value);
    } else if (key == Constants::USER_PAYLOAD_OPEN_PROMOTION_BANNER_KEY) {
        OpenPromotionBanner(value);
    }
}

// Runs the payload set in the debug fields through the same dispatch as a real notification,
// without needing a message; the windows are closed first because not all actions do that
// themselves.
void FirebaseCloudMessagingManagerSingleton::FCMPayloadOverride() {
    CloseAllOpenWindows();
    FCMPayload(_debugFCMPayloadKey, _debugFCMPayloadValue);
}

// ---- module rules

ApplicationManagement::MainMenu::MainMenu* FirebaseCloudMessagingManagerSingleton::FindMainMenu() const {
    using ApplicationManagement::MainMenu::MainMenu;
    // Looks below the main camera first and searches from the topmost parent only when that finds
    // nothing, since the second search covers the whole tree.
    ApplicationController* app = ApplicationController::Instance.Get();
    if (!app) return nullptr;
    if (Engine::Camera3D* camera = app->mainCamera.Get())
        if (auto* menu = camera->Object()->GetComponentInChildren<MainMenu>(true)) return menu;
    // The menu is a sibling of the main camera in this scene.
    Engine::SceneObject* root = app->Object();
    while (root->Parent()) root = root->Parent();
    return root->GetComponentInChildren<MainMenu>(true);
}

// Brings the app into the named module and returns the module that is open afterwards, or null
// when there is no app, no menu, a transition still running or nothing opened. Callers must treat
// null as "give up", and must not keep the raw pointer across a wait; the routines take it as a
// Ref for that reason.
FirebaseCloudMessagingManagerSingleton::Module* FirebaseCloudMessagingManagerSingleton::OpenModule(
    const std::string& moduleName) {
    ApplicationController* app = ApplicationController::Instance.Get();
    if (!app) return nullptr;
    ApplicationManagement::MainMenu::MainMenu* menu = FindMainMenu();
    if (!menu) {
        Log::Info("Couldn't find the MainMenu controller", Object());
        return nullptr;
    }
    CloseAllOpenWindows();
    // The menu shows while no module covers it: from the moment a module's transition has
    // finished until the module closes, its camera is off.
    bool menuActive = menu->Object()->ActiveInHierarchy() &&
                      (!menu->menuCamera || menu->menuCamera->Object()->ActiveInHierarchy());
    // Together with menuActive this tells four states apart: module and menu means a transition,
    // module alone means working in a module, menu alone means free to open one, and neither means
    // nothing is opened and null is returned.
    Module* current = app->CurrentModule();
    // A module still on its way in (the menu's transition running) is none to work in.
    if (current && menuActive) return nullptr;
    if (!current) {
        if (menuActive) menu->OverrideOpenModule(moduleName);
    } else {
        const std::string& tag = current->ModuleTag();
        // Translates the module name into the tag that modules report, "OffersModule" into
        // "offers_module". A name outside these four leaves it empty, and then the module already
        // open stays and is returned.
        std::string wanted;
        if (moduleName == "PromotionsModule") wanted = "promotions_module";
        else if (moduleName == "CatalogsModule") wanted = "catalogs_module";
        else if (moduleName == "OffersModule") wanted = "offers_module";
        else if (moduleName == "WorkingHoursModule") wanted = "working_hours_module";
        if (!wanted.empty() && tag != wanted) {
            // The old module is closed before the menu is told to open the new one. After this,
            // current no longer describes the open module, which is why the result is read afresh
            // from the app below.
            app->CloseModule();
            menu->OverrideOpenModule(moduleName);
        } else if (wanted == "promotions_module") {
            // The promotions module is already open, perhaps on some inner view; it is sent to its
            // home view, where the callers look for the search filters.
            if (IPushDeepLinkTargets* targets = Targets()) targets->GoToPromotionsHome(*current);
        }
    }
    Module* open = app->CurrentModule();
    if (!open) Log::Info("No Module currently open!", Object());
    return open;
}

// Asked by the routines after each wait. It compares identity, not tag, so a module that was
// closed and opened again in the meantime counts as a different one and the routine stops.
bool FirebaseCloudMessagingManagerSingleton::StillOpen(const Engine::Ref<Module>& module) {
    ApplicationController* app = ApplicationController::Instance.Get();
    return module && app && app->CurrentModule() == module.Get();
}

void FirebaseCloudMessagingManagerSingleton::CloseAllOpenWindows() {
    if (WindowsController* windows = WindowsController::Instance.Get())
        if (windows->OpenWindowsCount() > 0) windows->CloseAllOpenWindows();
}

IPushDeepLinkTargets* FirebaseCloudMessagingManagerSingleton::Targets() {
    return Engine::Service<IPushDeepLinkTargets>::Get();
}

// Despite its name it inserts an underscore and lower-cases the capital, turning a module name
// into a tag: "OffersModule" becomes "offers_module". The first letter gets no underscore;
// neighbouring capitals are each split, so "ABc" becomes "a_bc".
std::string FirebaseCloudMessagingManagerSingleton::InsertSpaceBeforeUpperCase(const std::string& str) {
    std::string out;
    out.reserve(str.size() + 4);
    for (std::size_t i = 0; i < str.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char can have
        // for bytes outside ASCII.
        unsigned char c = static_cast<unsigned char>(str[i]);
        if (std::isupper(c)) {
            if (i > 0) out += '_';
            out += static_cast<char>(std::tolower(c));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Accepts one whole number with optional blanks around it and an optional sign: " +12 " gives 12
// and "-3" gives -3. An empty text, "12a" and a number too large for int give no value.
std::optional<int> FirebaseCloudMessagingManagerSingleton::ParseWholeNumber(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    // from_chars does not accept a leading plus, so it is skipped by hand. The digit check keeps
    // "+-5" from passing as -5 once the plus is gone.
    if (begin < end && text[begin] == '+') {
        ++begin;
        if (begin == end || !std::isdigit(static_cast<unsigned char>(text[begin]))) return std::nullopt;
    }
    if (begin == end) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // Both tests are needed: ec reports no digits or overflow, while the pointer shows whether
    // something was left over, as the "a" in "12a".
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

// ---- catalogue

void FirebaseCloudMessagingManagerSingleton::OpenRetailerCatalog(int retailerId) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) return;
    // The reply can arrive after this component is gone, so the handlers hold a Ref they can test
    // instead of a bare this.
    Engine::Ref<FirebaseCloudMessagingManagerSingleton> self = this;
    backend->GET<std::vector<std::shared_ptr<Catalog>>>(
        "catalogs/get_test?retailerIds=" + std::to_string(retailerId),
        [self](std::vector<std::shared_ptr<Catalog>> catalogs) {
            if (!self || !ApplicationController::Instance) return;
            // The loop has no break, so the last primary weekly catalogue wins: with A and C
            // primary in A, B, C, it picks C.
            std::shared_ptr<Catalog> chosen;
            for (const auto& catalog : catalogs)
                if (catalog && catalog->PrimaryWeekly) chosen = catalog;
            if (!chosen) {
                // Without a primary one, the last entry that is not null is taken; the loop ends
                // as soon as chosen is set.
                for (auto it = catalogs.rbegin(); it != catalogs.rend() && !chosen; ++it) chosen = *it;
            }
            if (!chosen) return;
            Module* module = self->OpenModule("CatalogsModule");
            if (!module) return;
            self->StartRoutine(self->OpenCatalogRoutine(module, chosen), "PushCatalog");
        },
        [self](const std::string& error) {
            Log::Error("Error fetching retailer data: " + error, self ? self->Object() : nullptr);
        });
}

// The catalogue is passed as a shared pointer by value, so the suspended routine keeps it alive
// after the reply's list is gone.
Engine::Routine FirebaseCloudMessagingManagerSingleton::OpenCatalogRoutine(Engine::Ref<Module> module,
                                                                           std::shared_ptr<Catalog> catalog) {
    CloseAllOpenWindows();
    co_await Engine::WaitRealSeconds(_delayOpenWindowTimer);
    // During the wait the user may have left the module; opening the catalogue then would put it
    // over something unrelated.
    if (!StillOpen(module)) co_return;
    if (IPushDeepLinkTargets* targets = Targets()) targets->OpenCatalog(catalog);
}

// ---- offers

void FirebaseCloudMessagingManagerSingleton::GetRetailerTopOffers(const TopOffersQuery& query,
                                                                  std::function<void(OffersGroups)> onComplete) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) return;
    // No error handler is given, and onComplete is called only from the success handler. A caller
    // therefore hears nothing when the request fails or there is no backend, and must not wait for
    // an answer.
    backend->GET<OffersReply>(
        "offers/get", query.ToArguments(),
        [onComplete = std::move(onComplete)](OffersReply reply) {
            // Offers are bound to their group's retailer before onComplete sees them. Null groups
            // and offers are skipped but stay in the list, so the receiver has to test for them
            // too.
            for (const auto& group : reply.Groups)
                if (group)
                    for (const auto& offer : group->Offers)
                        if (offer) offer->Init2(group->Retailer);
            if (onComplete) onComplete(std::move(reply.Groups));
        },
        nullptr);
}

// Without an offer id only the retailer's list opens; with one, the routine goes on to that offer.
// The query asks for a single retailer, so just the first group of the answer is used.
void FirebaseCloudMessagingManagerSingleton::OpenRetailerOffers(int retailerId, std::optional<int> offerId) {
    Engine::Ref<FirebaseCloudMessagingManagerSingleton> self = this;
    TopOffersQuery query;
    query.ids = {retailerId};
    GetRetailerTopOffers(query, [self, offerId](OffersGroups groups) {
        if (!self || groups.empty() || !groups.front()) return;
        Module* module = self->OpenModule("OffersModule");
        if (!module) return;
        self->StartRoutine(self->OpenOffersRoutine(module, groups.front(), offerId), "PushOffers");
    });
}

// Opens in two steps, the list first and the single offer after a second wait. Holding the group
// keeps the retailer and its offers alive across both.
Engine::Routine FirebaseCloudMessagingManagerSingleton::OpenOffersRoutine(Engine::Ref<Module> module,
                                                                          std::shared_ptr<OffersGroup> group,
                                                                          std::optional<int> offerId) {
    CloseAllOpenWindows();
    co_await Engine::WaitRealSeconds(_delayOpenWindowTimer);
    IPushDeepLinkTargets* targets = Targets();
    if (!StillOpen(module) || !targets) co_return;
    Engine::Ref<Nimbrel::UI::Views::Window> list = targets->OpenRetailerOffers(group->Retailer, group->Offers);
    if (!offerId || !list) co_return;
    std::shared_ptr<Database::Models::Offer> offer;
    for (const auto& candidate : group->Offers)
        if (candidate && candidate->Id == *offerId) offer = candidate;
    // The requested offer may be missing from the answer; the user is then left with the
    // retailer's list.
    if (!offer) co_return;
    co_await Engine::WaitRealSeconds(_delayOpenWindowTimer);
    // The service is fetched again because a plain pointer from before the wait may be stale. The
    // list must also still be open: a user who closed it should not get the offer on top.
    targets = Targets();
    if (!StillOpen(module) || !WindowShown(list) || !targets) co_return;
    targets->OpenOffer(group->Retailer, offer);
}

// ---- stores

void FirebaseCloudMessagingManagerSingleton::GetStoresByHandles(const std::vector<std::string>& handles,
                                                                bool showSundayOnly) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) return;
    std::string joined;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (i) joined += ',';
        // Handles are escaped one at a time, so the commas added between them remain separators.
        joined += Engine::UrlEncoding::EscapeQueryValue(handles[i]);
    }
    Engine::Ref<FirebaseCloudMessagingManagerSingleton> self = this;
    backend->GET<StoresReply>(
        "workinghours/get_by_handles", "&handles=" + joined,
        [self, showSundayOnly](StoresReply reply) {
            // Binding covers all groups before the early returns below, and passes the group
            // itself, from which types and stores take their retailer data.
            for (const auto& group : reply.Groups) {
                if (!group) continue;
                for (const auto& type : group->StoreTypes)
                    if (type) type->Init2(*group);
                for (const auto& store : group->Stores)
                    if (store) store->Init2(*group);
            }
            if (!self || !ApplicationController::Instance || reply.Groups.empty()) return;
            // Only the first store of the first group is opened. The pointer made from it below
            // shares ownership of the whole group while pointing at the store, so the group lives
            // as long as the routine holds the store.
            const std::shared_ptr<StoresGroup>& first = reply.Groups.front();
            if (!first || first->Stores.empty() || !first->Stores.front()) return;
            Module* module = self->OpenModule("WorkingHoursModule");
            if (!module) return;
            // The reply owns the retailer and the types the store points at.
            std::shared_ptr<RetailerStore> store(first, first->Stores.front().get());
            self->StartRoutine(self->OpenStoreRoutine(module, store, showSundayOnly), "PushStore");
        },
        nullptr);
}

// Works in three steps: show the store in the list of all stores, wait, then open its details and
// start the list's banner. The list is held as a Ref because it can be destroyed during the second
// wait.
Engine::Routine FirebaseCloudMessagingManagerSingleton::OpenStoreRoutine(Engine::Ref<Module> module,
                                                                         std::shared_ptr<RetailerStore> store,
                                                                         bool showSundayOnly) {
    CloseAllOpenWindows();
    co_await Engine::WaitRealSeconds(_delayOpenWindowTimer);
    IPushDeepLinkTargets* targets = Targets();
    if (!StillOpen(module) || !targets) co_return;
    Engine::Ref<Engine::Component> allStores = targets->ShowStoreInAllStores(*module, store);
    if (!allStores) co_return;
    co_await Engine::WaitRealSeconds(_delayOpenWindowTimer);
    targets = Targets();
    if (!StillOpen(module) || !allStores || !targets) co_return;
    targets->OpenStoreDetails(store, showSundayOnly);
    targets->StartAllStoresBanner(*allStores);
}

// ---- promotions search and modules

void FirebaseCloudMessagingManagerSingleton::ShowShoppingListPromotion(const std::string& tag, bool sortBySale) {
    if (!ApplicationController::Instance) {
        Log::Error("Application Controller is non existant", Object());
        return;
    }
    // Checked before OpenModule, so an empty tag neither closes windows nor switches the module.
    if (tag.empty()) return;
    Module* module = OpenModule("PromotionsModule");
    IPushDeepLinkTargets* targets = Targets();
    if (!module || !targets) return;
    switch (targets->FindPromotionsHome(*module)) {
        case IPushDeepLinkTargets::PromotionsHome::NoView:
            Log::Error("No promotions module view is active!", Object());
            return;
        case IPushDeepLinkTargets::PromotionsHome::NoSearchFilters:
            Log::Error("Can't find search filters in the current module view!", Object());
            return;
        case IPushDeepLinkTargets::PromotionsHome::Found:
            break;
    }
    CloseAllOpenWindows();
    // The sort order is set before the search is submitted, so it is already in place when the
    // search starts.
    targets->SetPromotionsSortBySale(*module, sortBySale);
    targets->SubmitPromotionsSearch(*module, tag);
}

void FirebaseCloudMessagingManagerSingleton::OpenModuleFromPayload(const std::string& value) {
    // This value is no module name but a variant of "PromotionsModule": the same module opens,
    // with sorting by sale switched off instead of on. Names other than the offers and promotions
    // ones need nothing beyond OpenModule.
    bool noOrdering = value == "PromotionsModuleNoOrdering";
    Module* module = OpenModule(noOrdering ? "PromotionsModule" : value);
    IPushDeepLinkTargets* targets = Targets();
    if (!module || !targets) return;
    if (value == "OffersModule") {
        Nimbrel::UI::Views::View* home = targets->FindOffersHome(*module);
        if (!home) {
            Log::Error("No offers module home view is active!", Object());
            return;
        }
        StartRoutine(OpenTopOffersRoutine(module, home), "PushTopOffers");
    } else if (value == "PromotionsModule" || noOrdering) {
        switch (targets->FindPromotionsHome(*module)) {
            case IPushDeepLinkTargets::PromotionsHome::NoView:
                Log::Error("No promotions module view is active!", Object());
                return;
            case IPushDeepLinkTargets::PromotionsHome::NoSearchFilters:
                Log::Error("Can't find search filters in the current module view!", Object());
                return;
            case IPushDeepLinkTargets::PromotionsHome::Found:
                break;
        }
        CloseAllOpenWindows();
        targets->SetPromotionsSortBySale(*module, !noOrdering);
    }
}

// The home view arrives as a component reference so that its destruction during the wait can be
// noticed.
Engine::Routine FirebaseCloudMessagingManagerSingleton::OpenTopOffersRoutine(Engine::Ref<Module> module,
                                                                             Engine::Ref<Engine::Component> offersHome) {
    co_await Engine::WaitSeconds(3 * _delayOpenModuleTimer);
    IPushDeepLinkTargets* targets = Targets();
    if (!StillOpen(module) || !offersHome || !targets) co_return;
    // The cast is unchecked and valid only because OpenModuleFromPayload, which starts this
    // routine, passes a View; a new caller must do the same.
    targets->OpenTopOffers(static_cast<Nimbrel::UI::Views::View&>(*offersHome.Get()));
}

// ---- inbox message

void FirebaseCloudMessagingManagerSingleton::OpenMessage(const std::string& value) {
    ApplicationController* app = ApplicationController::Instance.Get();
    if (!app) return;
    // A value that is no number does not stop the action: the inbox still opens, and only the
    // selection of a message is left out.
    std::optional<int> messageId = ParseWholeNumber(value);
    if (app->CurrentModule()) app->CloseModule();
    CloseAllOpenWindows();
    // The handler must remove itself after its first call, but its connection is known only once
    // Subscribe has returned. The shared slot is captured first and filled afterwards.
    auto connection = std::make_shared<Engine::Connection>(0);
    *connection = app->OnMessagesRefreshed.Subscribe(this, [this, connection, messageId] {
        if (ApplicationController* owner = ApplicationController::Instance.Get())
            owner->OnMessagesRefreshed.Unsubscribe(*connection);
        StartRoutine(OpenMessageRoutine(messageId), "PushMessage");
    });
    // Requested after subscribing, so the handler is in place even if the refresh reports back at
    // once.
    app->RefreshMessages();
}

Engine::Routine FirebaseCloudMessagingManagerSingleton::OpenMessageRoutine(std::optional<int> messageId) {
    co_await Engine::WaitSeconds(_delayOpenWindowTimer);
    WindowsController* windows = WindowsController::Instance.Get();
    if (!windows) co_return;
    Engine::Ref<UI::Windows::InboxWindow> inbox = windows->GetWindow<UI::Windows::InboxWindow>();
    if (!inbox) co_return;
    inbox->Open(true);
    co_await Engine::WaitSeconds(_delayOpenWindowTimer);
    // The inbox may have been closed or destroyed during the wait, and without an id there is
    // nothing to look for.
    if (!inbox || !inbox->IsOpen() || !messageId) co_return;
    for (const auto& control : inbox->MessageControls()) {
        if (control && control->Message() && control->Message()->Id == *messageId) {
            // Goes through the control's own click handler, so the message opens just as if the
            // user had tapped it. An id that is not in the list leaves the inbox open.
            control->OnOpenMessageButtonClickedEventHandler();
            co_return;
        }
    }
}

// ---- banners

void FirebaseCloudMessagingManagerSingleton::OpenPromotionBanner(const std::string& value) {
    // The value is "id;module": "15;OffersModule" means banner 15 in the module tagged
    // "offers_module". Another number of parts or an invalid id is dropped before anything is
    // closed.
    std::vector<std::string> parts = Split(value, ';');
    if (parts.size() != 2) return;
    std::optional<int> promotionId = ParseWholeNumber(parts[0]);
    if (!promotionId) return;
    ApplicationController* app = ApplicationController::Instance.Get();
    if (!app) return;
    std::string moduleTag = InsertSpaceBeforeUpperCase(parts[1]);
    // When the right module is already open there is nothing to wait for, and the banner opens
    // directly; OnModuleReady is used only when a module has to be opened first.
    if (Module* current = app->CurrentModule(); current && current->ModuleTag() == moduleTag) {
        CloseAllOpenWindows();
        OpenBannerInModule(*promotionId, moduleTag);
        return;
    }
    if (app->CurrentModule()) app->CloseModule();
    CloseAllOpenWindows();
    // The same one-time subscription as in OpenMessage, made before OpenModule so that the ready
    // event cannot be missed.
    auto connection = std::make_shared<Engine::Connection>(0);
    int id = *promotionId;
    *connection = app->OnModuleReady.Subscribe(this, [this, connection, id, moduleTag] {
        if (ApplicationController* owner = ApplicationController::Instance.Get())
            owner->OnModuleReady.Unsubscribe(*connection);
        StartRoutine(OpenBannerRoutine(id, moduleTag), "PushBanner");
    });
    // A module that does not open is never ready: the handler would otherwise wait for some
    // later, unrelated module and pop the banner up there.
    if (!OpenModule(parts[1])) app->OnModuleReady.Unsubscribe(*connection);
}

Engine::Routine FirebaseCloudMessagingManagerSingleton::OpenBannerRoutine(int promotionId, std::string moduleTag) {
    co_await Engine::WaitSeconds(_delayOpenWindowTimer);
    ApplicationController* app = ApplicationController::Instance.Get();
    Module* current = app ? app->CurrentModule() : nullptr;
    // Compares the tag, as the routine was given no module reference. If another module is open by
    // now, the banner is dropped.
    if (!current || current->ModuleTag() != moduleTag) co_return;
    OpenBannerInModule(promotionId, moduleTag);
}

void FirebaseCloudMessagingManagerSingleton::OpenBannerInModule(int promotionId, const std::string& moduleTag) {
    IPushDeepLinkTargets* targets = Targets();
    if (!targets) return;
    // No value and an empty list end alike, with no banner. Otherwise the first promotion with the
    // id is opened, and null entries are skipped.
    std::optional<IPushDeepLinkTargets::SpecialPromotions> promotions = targets->SpecialPromotionsOf(moduleTag);
    if (!promotions) return;
    for (const auto& promotion : *promotions) {
        if (promotion && promotion->Id == promotionId) {
            targets->OpenPromotionBanner(promotion);
            return;
        }
    }
}

}  // namespace Orvalis::FirebaseCloudMessaging
