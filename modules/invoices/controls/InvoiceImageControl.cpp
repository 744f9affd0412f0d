/*
 * Runs one photo slot and the two imports that bring pictures into the invoices. A tap on the slot
 * builds a dialog whose buttons call back into it. A replacement goes from the gallery or camera
 * import to OnReplacement, which shrinks it, and ends in SetImage, where picture, name and flags
 * change and an event is raised. The imports can finish after whoever asked is gone, so their
 * callbacks go through a Ref or a life token that is checked first. One camera capture can be open
 * at a time, and openCapture is the shared record of it.
 */
#include "modules/invoices/controls/InvoiceImageControl.hpp"

#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "framework/utilities/IDUtility.hpp"
#include "framework/utilities/TextureUtility.hpp"
#include "modules/invoices/windows/ImageViewerWindow.hpp"
#include "modules/loyalty/camera/CameraViewControl.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

using ApplicationManagement::WindowsController;
using Nimbrel::UI::Controls::CameraViewControl;
using Windows::DialogWindow;
using Windows::MessageIconPosition;
using Windows::MessageType;
using Windows::MessageWindow;

// The one capture panel open, if any.
Engine::Ref<CameraViewControl> openCapture;

std::string Localized(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    // Without a localization controller the entry's own key is shown, so "EditImage" would appear
    // as the title.
    return localization ? localization->GetLocalizedString("InvoicesModule", entry) : entry;
}

template <class W>
W* GetWindow() {
    // Null when the controller is not there; callers test the result before using it.
    auto* windows = WindowsController::Instance.Get();
    return windows ? windows->GetWindow<W>() : nullptr;
}

std::string NameFor(const std::string& nameToSet) {
    // Trimming only decides whether the name is blank. A name such as " a " is returned with its
    // spaces, because it has to match the stored one exactly.
    return ::ExtensionMethods::TryTrim(nameToSet).empty() ? Utility::Identifiers::IDUtility::Generate() : nameToSet;
}

// Turns the permission callback into a task that GalleryImport can await. The callback holds its
// own copy of the source, since the local one ends when this function returns.
Engine::Task<bool> RequestGalleryPermission() {
    Engine::TaskSource<bool> answer;
    Engine::Permissions::RequestUserPermission(InvoiceImageControl::GALLERY_PERMISSION,
                                               [answer](const std::string&, bool granted) { answer.SetResult(granted); });
    return answer.GetTask();
}

}  // namespace

void InvoiceImageControl::Awake() {
    // The default sprite has to be read before the first SetImage; later the image may show a
    // photo, and that photo would then come back whenever the slot is emptied.
    if (Engine::Image* shown = image.Get()) defaultImageSprite = shown->GetSprite();
    if (Engine::Button* slot = button.Get()) slot->onClick.AddListener(this, [this] { OpenSlotDialog(); });
}

// Name and flags are set before the event is raised, so a listener that asks the slot for them
// gets the new state. The dirty flag is overwritten, not added to: passing false also clears an
// earlier change.
void InvoiceImageControl::SetImage(std::shared_ptr<Engine::Texture2D> texture, bool setDirty) {
    if (texture) {
        if (Engine::Image* shown = image.Get()) shown->SetSprite(Engine::Sprite::Create(texture));
        imageName = texture->Name();
        isImageSet = true;
        isDirty = setDirty;
        OnImageChanged.Raise(imageName);
        return;
    }
    if (Engine::Image* shown = image.Get()) shown->SetSprite(defaultImageSprite);
    // The old name is put aside because the event at the end still needs it, while listeners must
    // already find the slot empty.
    std::string previous = std::move(imageName);
    // A moved-from string has no guaranteed content, so it is cleared explicitly.
    imageName.clear();
    isImageSet = false;
    isDirty = setDirty;
    OnImageDeleted.Raise(previous);
}

std::shared_ptr<Engine::Texture2D> InvoiceImageControl::InvoiceImage() const {
    Engine::Image* shown = image.Get();
    if (!shown || !shown->GetSprite()) return nullptr;
    // The cast gives null when the sprite's texture is of another kind, so callers must expect
    // null even while something is shown.
    return std::dynamic_pointer_cast<Engine::Texture2D>(shown->GetSprite()->GetTexture());
}

// ---- the slot dialog ------------------------------------------------------------------------

void InvoiceImageControl::OpenSlotDialog() {
    DialogWindow* dialog = GetWindow<DialogWindow>();
    if (!dialog) return;
    // The dialog window is shared, so what an earlier opening put in it has to go before the four
    // buttons are added.
    dialog->Clear();
    dialog->SetTitle(Localized("EditImage"));
    // The dialog can outlive the slot. The buttons therefore hold a Ref and do nothing once it
    // yields null.
    Engine::Ref<InvoiceImageControl> self(this);
    // Wraps one of the slot's methods as a button callback: act(&InvoiceImageControl::DeleteImage)
    // gives a function that looks the slot up on each tap and then calls DeleteImage on it.
    auto act = [self](void (InvoiceImageControl::*action)()) {
        return [self, action] {
            if (InvoiceImageControl* slot = self.Get()) (slot->*action)();
        };
    };
    dialog->AddButton(Localized("ViewImage"), viewImageIcon, act(&InvoiceImageControl::ViewImage));
    dialog->AddButton(Localized("ImportImageFromGallery"), importImageFromGalleryIcon,
                      act(&InvoiceImageControl::ReplaceFromGallery));
    dialog->AddButton(Localized("ImportImageFromCamera"), importImageFromCameraIcon,
                      act(&InvoiceImageControl::ReplaceFromCamera));
    dialog->AddButton(Localized("DeleteImage"), deleteImageIcon, act(&InvoiceImageControl::DeleteImage));
    dialog->Open(true);
}

void InvoiceImageControl::CloseDialog() {
    if (DialogWindow* dialog = GetWindow<DialogWindow>()) dialog->Close(true);
}

void InvoiceImageControl::ViewImage() {
    // On an empty slot the tap has no effect and the dialog stays open; DeleteImage does the same.
    if (!isImageSet) return;
    CloseDialog();
    // The plain viewer of one picture, never the invoice viewer that derives from it.
    auto* windows = WindowsController::Instance.Get();
    if (ImageViewerWindow* viewer = windows ? windows->GetExactWindow<ImageViewerWindow>() : nullptr) {
        Engine::Image* shown = image.Get();
        viewer->Open(" ", shown ? shown->GetSprite() : std::shared_ptr<Engine::Sprite>(), true);
    }
}

// Passes the current name along so that the replacement takes it over; an empty slot passes a
// blank one and the import makes a new name. The dialog stays open meanwhile and is closed by
// OnReplacement once the new picture is ready.
void InvoiceImageControl::ReplaceFromGallery() {
    Engine::Ref<InvoiceImageControl> self(this);
    ImportFromGallery(
        imageName,
        [self](std::shared_ptr<Engine::Texture2D> picture) {
            if (InvoiceImageControl* slot = self.Get()) slot->OnReplacement(std::move(picture));
        },
        [self] {
            if (InvoiceImageControl* slot = self.Get()) slot->OnImportError();
        },
        this);
}

// The camera import has already limited the size, so the second pass through OnReplacement finds a
// picture within MAX_IMAGE_SIZE.
void InvoiceImageControl::ReplaceFromCamera() {
    Engine::Ref<InvoiceImageControl> self(this);
    ImportFromCamera(
        imageName,
        [self](std::shared_ptr<Engine::Texture2D> picture) {
            if (InvoiceImageControl* slot = self.Get()) slot->OnReplacement(std::move(picture));
        },
        [self] {
            if (InvoiceImageControl* slot = self.Get()) slot->OnImportError();
        },
        CAMERA_VIEW_RESOURCE, this);
}

void InvoiceImageControl::DeleteImage() {
    if (!isImageSet) return;
    CloseDialog();
    // Marks the slot dirty, and SetImage raises OnImageDeleted with the name the picture had.
    SetImage(nullptr, true);
}

void InvoiceImageControl::OnReplacement(std::shared_ptr<Engine::Texture2D> picture) {
    // The camera gave nothing: the slot and the dialog stay as they are.
    if (!picture) return;
    // A gallery picture comes at full size; it is kept no larger than any other photo. The
    // resize of a larger picture gives a new texture without a name.
    const std::string name = picture->Name();
    // The resize answers through callbacks, so the slot is looked up again when they run. The name
    // was copied beforehand because the picture itself is moved into the call.
    Engine::Ref<InvoiceImageControl> self(this);
    Utility::TextureUtility::ResizeTexture2D(
        std::move(picture), MAX_IMAGE_SIZE,
        [self, name](std::shared_ptr<Engine::Texture2D> resized) {
            InvoiceImageControl* slot = self.Get();
            if (!slot) return;
            // Has to come before SetImage, which takes the slot's name from the texture.
            resized->SetName(name);
            slot->CloseDialog();
            slot->SetImage(std::move(resized), true);
        },
        [self] {
            if (InvoiceImageControl* slot = self.Get()) slot->OnImportError();
        },
        this);
}

// Only reports the failure: the slot keeps its picture, name and flags, and the dialog is not
// closed.
void InvoiceImageControl::OnImportError() {
    if (MessageWindow* message = GetWindow<MessageWindow>())
        message->Open(Localized("ImageLoadError"), MessageType::Error, MessageIconPosition::Workspace, true);
}

// ---- the imports ----------------------------------------------------------------------------

void InvoiceImageControl::ImportFromGallery(const std::string& nameToSet, ImportSuccess OnSuccess, ImportError OnError,
                                            const Engine::Lifetime* receiver) {
    // An empty weak pointer also counts as expired, so "no receiver" would look like "receiver
    // gone". The watched flag passed along with it tells the two apart.
    std::weak_ptr<void> alive;
    if (receiver) alive = receiver->LifeToken();
    (void)GalleryImport(nameToSet, std::move(OnSuccess), std::move(OnError), std::move(alive), receiver != nullptr);
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references to the caller's strings and callbacks would no longer hold.
Engine::Task<void> InvoiceImageControl::GalleryImport(std::string nameToSet, ImportSuccess onSuccess,
                                                      ImportError onError, std::weak_ptr<void> alive, bool watched) {
    auto gone = [&alive, watched] { return watched && alive.expired(); };
    Engine::Task<bool> permission = RequestGalleryPermission();
    const bool granted = co_await permission;
    // The picker opens whatever the answer: the platform's own picker needs no permission.
    Engine::Log::Info(std::string("Permission result: ") + (granted ? "Granted" : "Denied"));

    Engine::GalleryPickOptions options{.multiple = true,
                                       .mimeType = "image/*",
                                       .title = "",
                                       .cancelText = Localized("Gallery_Cancel"),
                                       .doneText = Localized("Gallery_Done"),
                                       .emptyText = Localized("Gallery_NoPictures")};
    Engine::Task<std::vector<std::string>> picking = Engine::GalleryPicker::PickImages(std::move(options));
    // An empty list skips the loop, so no message opens and neither callback runs.
    const std::vector<std::string> paths = co_await picking;

    bool failed = false;
    bool messageShown = false;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        Engine::Log::Info("Image path: " + path);
        // The loading message opens once, at the first path that is not empty, and stays up for
        // the rest of the pictures.
        if (!messageShown) {
            messageShown = true;
            if (MessageWindow* message = GetWindow<MessageWindow>())
                message->Open(Localized("LoadingImageFromGalleryMessage"), MessageType::Loading,
                              MessageIconPosition::Workspace, true);
        }
        // Waited before each picture, not once: three paths take at least 3 x 1.0 = 3 seconds of
        // real time.
        co_await Engine::WaitRealSeconds(GALLERY_LOAD_DELAY_SECONDS);
        Engine::Task<std::shared_ptr<Engine::Texture2D>> loading = Engine::GalleryPicker::LoadPicture(path);
        std::shared_ptr<Engine::Texture2D> picture = co_await loading;
        if (!picture) {
            failed = true;
            continue;
        }
        // With a blank nameToSet each picture gets an identifier of its own; with a set name all
        // the pictures of one pick share it.
        picture->SetName(NameFor(nameToSet));
        // Asked anew for each picture, since the receiver can go away during any of the waits
        // above.
        if (!gone() && onSuccess) onSuccess(std::move(picture));
    }
    // Closed before onError runs: the slot's OnImportError opens this same window, and closing it
    // afterwards would take the error message away.
    if (messageShown)
        if (MessageWindow* message = GetWindow<MessageWindow>()) message->Close(true);
    if (failed && !gone() && onError) onError();
}

bool InvoiceImageControl::IsCameraBusy() { return openCapture.Get() != nullptr; }

void InvoiceImageControl::ImportFromCamera(const std::string& nameToSet, ImportSuccess OnSuccess, ImportError OnError,
                                           const std::string& cameraViewResource, const Engine::Lifetime* receiver) {
    std::weak_ptr<void> alive;
    if (receiver) alive = receiver->LifeToken();
    auto gone = [alive, watched = receiver != nullptr] { return watched && alive.expired(); };
    // A second request is refused at once through OnError, before anything is created, so the open
    // capture is not disturbed.
    if (IsCameraBusy()) {
        if (OnError) OnError();
        return;
    }
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    Engine::SceneObject* root = Engine::Resources::Instantiate(cameraViewResource, nullptr);
    CameraViewControl* panel = root ? root->GetComponentInChildren<CameraViewControl>(true) : nullptr;
    // Checked before the canvases are turned off, so this way out has nothing to turn back on;
    // only the object just created has to be destroyed.
    if (!panel) {
        Engine::Log::Error("No capture panel at \"" + cameraViewResource + "\"");
        if (root) Engine::Destroy(root);
        if (OnError) OnError();
        return;
    }
    // The panel draws alone: the app's canvases are off until it hands back (it turns them on).
    if (app) app->EnableCanvas(false);
    // Recorded before Setup, because the callback given there clears it. In the other order, a
    // panel that handed back at once would leave itself marked as open.
    openCapture = panel;
    panel->Setup([nameToSet, OnSuccess, OnError, gone](std::shared_ptr<Engine::Texture2D> picture) {
        // Cleared before any way out, even when the receiver is gone, so that the next capture can
        // start, also from within OnSuccess.
        openCapture = nullptr;
        if (gone()) return;
        // No picture counts as a cancelled capture, not a failure, so it goes to OnSuccess as
        // null.
        if (!picture) {
            if (OnSuccess) OnSuccess(nullptr);
            return;
        }
        const std::string name = NameFor(nameToSet);
        Utility::TextureUtility::ResizeTexture2D(
            std::move(picture), MAX_IMAGE_SIZE,
            [name, OnSuccess, gone](std::shared_ptr<Engine::Texture2D> resized) {
                // The receiver may also have gone while the resize was running, so the check made
                // before it is not enough.
                if (gone()) return;
                resized->SetName(name);
                if (OnSuccess) OnSuccess(std::move(resized));
            },
            [OnError, gone] {
                Engine::Log::Warning("Couldn't load the captured picture");
                if (!gone() && OnError) OnError();
            });
    });
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
