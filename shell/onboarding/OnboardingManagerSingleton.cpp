/*
 * Takes gallery requests, turns each answer into a queue item and feeds the items to the carousel
 * one at a time. OnboardingEventHandler sends the request, PendingRequest sees to it that one
 * answer counts, and OnGalleriesReceived builds the item. StartNextOnboarding takes the front item
 * when none is running, and PrepareOnboardingImages loads its pictures and passes it to
 * SetupOnboardingSlides. The seen ids must be loaded before the first request, because they are
 * part of the query; they are written back on pause and on quit.
 */
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

#include <algorithm>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "shell/onboarding/PermissionOnboardingSlide.hpp"
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"

// The manager's life, the gallery requests and the queue; the carousel and the post steps
// have their own files.

namespace Orvalis::PermissionOnboarding {

using Database::Controller::DatabaseContext;

// One gallery request in flight. The backend client drops pending requests without a callback
// when a module closes; a request that ends without an answer still counts as one that found
// no gallery, so the manager hears of it on the next frame.
struct OnboardingManagerSingleton::PendingRequest {
    PendingRequest(OnboardingManagerSingleton* owner, SlideGalleryType t, std::optional<SlideGalleryModuleType> m)
        : manager(owner), type(t), moduleType(m) {}
    // A copy would carry its own answered flag and could report the same request twice.
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    // Runs when the last callback holding this object is gone. The lambda copies the fields
    // because this object no longer exists when it runs, and it looks the manager up again, as
    // that may be destroyed by then. Without a current player nothing is posted.
    ~PendingRequest() {
        if (answered || !manager) return;
        Engine::Player* player = Engine::Player::Current();
        if (!player) return;
        player->PostToMainThread([manager = manager, type = type, moduleType = moduleType] {
            if (OnboardingManagerSingleton* m = manager.Get()) m->OnGalleriesReceived(type, moduleType, {});
        });
    }

    void Answer(const std::vector<SlideGallery>& galleries) {
        if (answered) return;
        // Set before the manager is called, so a second callback is ignored and the destructor
        // later posts nothing.
        answered = true;
        if (OnboardingManagerSingleton* m = manager.Get()) m->OnGalleriesReceived(type, moduleType, galleries);
    }

    Engine::Ref<OnboardingManagerSingleton> manager;
    SlideGalleryType type;
    std::optional<SlideGalleryModuleType> moduleType;
    bool answered = false;
};

void OnboardingManagerSingleton::Request(SlideGalleryType type, std::optional<SlideGalleryModuleType> moduleType) {
    if (OnboardingManagerSingleton* manager = Instance.Get()) manager->OnboardingRequestEvent.Raise(type, moduleType);
}

// ---- life ----------------------------------------------------------------------------------

void OnboardingManagerSingleton::Awake() {
    OnboardingManagerSingleton* existing = Instance.Get();
    if (existing && existing != this) {
        // The first manager wins.
        Engine::Destroy(Object());
        return;
    }
    Instance = this;
}

void OnboardingManagerSingleton::Start() {
    // A duplicate that gave way in Awake must not subscribe too, or each request would be handled
    // twice.
    if (Instance.Get() != this) return;
    started_ = true;
    try {
        _savedOnboardingIDList =
            User::UserSettingsController::Load<std::vector<int>>(SAVED_SEEN_ONBOARDING_ID_LIST_KEY, {});
    } catch (const User::SettingsKeyError& e) {
        Engine::Log::Warning(std::string("Seen slide galleries could not be read: ") + e.what(), Object());
        _savedOnboardingIDList.clear();
    }
    // Subscribing comes before the raise, or the manager would miss its own first request. The ids
    // loaded above already go into that request.
    OnboardingRequestEvent.Subscribe(this, &OnboardingManagerSingleton::OnboardingEventHandler);
    OnboardingRequestEvent.Raise(SlideGalleryType::InitialOnboarding, std::nullopt);
}

void OnboardingManagerSingleton::OnApplicationPause(bool paused) {
    // Mobile systems can end a paused app without a quit call, so the list is saved here as well.
    if (paused) SaveSeenIds();
}

void OnboardingManagerSingleton::OnApplicationQuit() { SaveSeenIds(); }

void OnboardingManagerSingleton::OnDestroy() {
    // The listener captures this, so it must not outlive the manager. It is still attached when
    // the manager is destroyed during a gallery.
    if (_nextButton && nextButtonListening_) _nextButton->onClick.RemoveListener(nextButtonListener_);
}

void OnboardingManagerSingleton::SaveSeenIds() {
    // Until Start has loaded the list it is empty, and saving it would wipe the stored ids.
    if (!started_) return;
    try {
        User::UserSettingsController::Save(SAVED_SEEN_ONBOARDING_ID_LIST_KEY, _savedOnboardingIDList);
    } catch (const User::SettingsKeyError& e) {
        Engine::Log::Error(std::string("Seen slide galleries could not be saved: ") + e.what(), Object());
    }
}

const QueuedOnboarding* OnboardingManagerSingleton::QueuedOnboardingAt(std::size_t index) const {
    return index < _queuedOnboardingList.size() ? _queuedOnboardingList[index].get() : nullptr;
}

// Leaves out slides whose object is gone, so a position in the result can differ from the picture
// index.
std::vector<PermissionOnboardingSlide*> OnboardingManagerSingleton::Slides() const {
    std::vector<PermissionOnboardingSlide*> slides;
    for (const auto& slide : _slideList)
        if (slide) slides.push_back(slide.Get());
    return slides;
}

std::vector<PermissionOnboardingSlideIndicator*> OnboardingManagerSingleton::SlideIndicators() const {
    std::vector<PermissionOnboardingSlideIndicator*> dots;
    for (const auto& dot : _slideIndicatorList)
        if (dot) dots.push_back(dot.Get());
    return dots;
}

// ---- requests ------------------------------------------------------------------------------

void OnboardingManagerSingleton::OnboardingEventHandler(SlideGalleryType type,
                                                        std::optional<SlideGalleryModuleType> moduleType) {
    std::string args = "type=" + std::string(Engine::EnumToName(type));
    // The module goes into the query only for a ModuleOnboarding request. For a permission request
    // it is kept on this side, where it steers the post step.
    if (type == SlideGalleryType::ModuleOnboarding && moduleType)
        args += "&moduleType=" + std::string(Engine::EnumToName(*moduleType));
    if (!_savedOnboardingIDList.empty()) {
        args += "&excludedIds=";
        // Saved ids 4 and 7 add "&excludedIds=4,7" to the query.
        for (std::size_t i = 0; i < _savedOnboardingIDList.size(); ++i) {
            if (i > 0) args += ",";
            args += std::to_string(_savedOnboardingIDList[i]);
        }
    }

    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        OnGalleriesReceived(type, moduleType, {});
        return;
    }
    auto pending = std::make_shared<PendingRequest>(this, type, moduleType);
    backend->GET<std::vector<SlideGallery>>(
        _galleryApiRoute, args, [pending](std::vector<SlideGallery> galleries) { pending->Answer(galleries); },
        [pending](const std::string&) { pending->Answer({}); });
}

// Merges all galleries of one answer into a single item, so their pictures play as one row.
void OnboardingManagerSingleton::OnGalleriesReceived(SlideGalleryType type,
                                                     std::optional<SlideGalleryModuleType> moduleType,
                                                     const std::vector<SlideGallery>& galleries) {
    auto item = std::make_shared<QueuedOnboarding>(type, moduleType);
    for (const SlideGallery& gallery : galleries) {
        for (const Slide& slide : gallery.Slides) {
            // Skipped before either push, so that a picture and its background colour share one
            // index. If the second of three slides has no image, the first and third end up at
            // indexes 0 and 1 in both lists.
            if (slide.ImageUrl.empty()) continue;
            item->SlideGalleryImageList.push_back(slide.ImageUrl);
            item->SlideGalleryImageBackgroundHexCodeList.push_back(slide.BackgroundColorHex);
        }
        item->SlideGalleryIdList.push_back(gallery.Id);
    }
    // Galleries without a single picture count as no gallery, and are not recorded as seen.
    if (item->SlideGalleryImageList.empty()) item = std::make_shared<QueuedOnboarding>(type, moduleType);
    AddNewQueuedOnboarding(std::move(item));
}

void OnboardingManagerSingleton::AddNewQueuedOnboarding(Item item) {
    _queuedOnboardingList.push_back(std::move(item));
    StartNextOnboarding();
}

// _inOnboarding is the lock: it is set before the pictures load and cleared after the fade-out, so
// two items do not overlap even while downloads run. An item that has to wait is picked up when
// DisableBackgroundGradientCRT calls this again.
bool OnboardingManagerSingleton::StartNextOnboarding() {
    if (_inOnboarding || _queuedOnboardingList.empty()) return false;
    _inOnboarding = true;
    _currentOnboarding = _queuedOnboardingList.front();
    _queuedOnboardingList.pop_front();
    StartRoutine(PrepareOnboardingImages(_currentOnboarding), "PrepareOnboardingImages");
    return true;
}

// Loads the pictures one after another, so each lands at the index of its URL. The item is taken
// by value, which keeps it alive across the waits.
Engine::Routine OnboardingManagerSingleton::PrepareOnboardingImages(Item item) {
    for (std::size_t i = 0; i < item->SlideGalleryImageList.size(); ++i) {
        if (DatabaseContext* backend = DatabaseContext::Instance.Get()) {
            DatabaseContext::SpriteCallback received = [item](std::shared_ptr<Engine::Sprite> picture) {
                item->SlideGallerySpriteList.push_back(std::move(picture));
            };
            Engine::Task<void> download = backend->DownloadImage(item->SlideGalleryImageList[i], received);
            co_await download;
        }
        // The lists stay parallel whatever the download did.
        if (item->SlideGallerySpriteList.size() < i + 1) item->SlideGallerySpriteList.resize(i + 1);
    }
    // The list is empty only for an item without image URLs; a download that delivers nothing
    // leaves a null entry. If the second of three fails, the third still sits at index 2 and keeps
    // its own colour.
    item->SlideGallerySpriteList.resize(item->SlideGalleryImageList.size());
    SetupOnboardingSlides(item);
}

}  // namespace Orvalis::PermissionOnboarding
