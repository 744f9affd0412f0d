#pragma once
// One photo slot of the invoice edit window: the picture (the default sprite while the slot
// is empty) on a button that opens the slot's dialog, to view the picture, replace it from the
// gallery or the camera, or remove it. A replacement keeps the slot's image name, so the new
// picture is stored in place of the old one; it is brought down to MAX_IMAGE_SIZE like every
// other import. The two static imports are also how the edit window adds photos.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace Engine {
class Button;
class Image;
class Lifetime;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoiceImageControl : public Engine::Component {
public:
    // A picture, or null when the camera gave none (cancelled, or no camera).
    using ImportSuccess = std::function<void(std::shared_ptr<Engine::Texture2D>)>;
    using ImportError = std::function<void()>;

    // The longer side of every photo the invoices keep.
    static constexpr int MAX_IMAGE_SIZE = 1920;
    // The capture panel the camera import shows (a CameraViewControl at its root).
    static constexpr const char* CAMERA_VIEW_RESOURCE = "Screens/InvoiceCameraView";
    static constexpr const char* GALLERY_PERMISSION = "android.permission.READ_MEDIA_IMAGES";
    // Between the picker closing and each picture's load, as the gallery needs on a phone.
    static constexpr double GALLERY_LOAD_DELAY_SECONDS = 1.0;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Button> button;
    std::shared_ptr<Engine::Sprite> viewImageIcon;
    std::shared_ptr<Engine::Sprite> importImageFromGalleryIcon;
    std::shared_ptr<Engine::Sprite> importImageFromCameraIcon;
    std::shared_ptr<Engine::Sprite> deleteImageIcon;
    // Taken from the image when the slot is created.
    std::shared_ptr<Engine::Sprite> defaultImageSprite;

    // The picture's name when one is set; the previous name when it is removed.
    Engine::Event<std::string> OnImageChanged;
    Engine::Event<std::string> OnImageDeleted;

    // With a picture: shows it and takes its name. Without: the default sprite, no name.
    // Either way IsDirty becomes `setDirty`.
    void SetImage(std::shared_ptr<Engine::Texture2D> texture, bool setDirty);

    bool IsImageSet() const { return isImageSet; }
    bool IsDirty() const { return isDirty; }
    const std::string& ImageName() const { return imageName; }
    // The texture the image shows (the default sprite's while the slot is empty).
    std::shared_ptr<Engine::Texture2D> InvoiceImage() const;

    // Picks one or more pictures from the gallery; each one loaded is named `nameToSet` (a new
    // GUID when blank) and handed to OnSuccess as it comes, at full size. A path that gives no
    // picture does not stop the others: OnError runs once after the last. Cancelling the
    // picker calls nothing. No callback runs once `receiver` is gone.
    static void ImportFromGallery(const std::string& nameToSet, ImportSuccess OnSuccess, ImportError OnError,
                                  const Engine::Lifetime* receiver = nullptr);
    // Takes one picture on the capture panel `cameraViewResource`; it comes at most
    // MAX_IMAGE_SIZE a side, named like the gallery's. No picture (cancelled, no camera):
    // OnSuccess with null. OnError when a capture is already open or the picture is unusable.
    static void ImportFromCamera(const std::string& nameToSet, ImportSuccess OnSuccess, ImportError OnError,
                                 const std::string& cameraViewResource = CAMERA_VIEW_RESOURCE,
                                 const Engine::Lifetime* receiver = nullptr);
    // Whether a capture panel of ImportFromCamera is open.
    static bool IsCameraBusy();

    // The slot dialog (a tap on the slot) and its four actions.
    void OpenSlotDialog();
    void ViewImage();
    void ReplaceFromGallery();
    void ReplaceFromCamera();
    void DeleteImage();

    // Component
    void Awake() override;

private:
    static Engine::Task<void> GalleryImport(std::string nameToSet, ImportSuccess onSuccess, ImportError onError,
                                            std::weak_ptr<void> alive, bool watched);
    void OnReplacement(std::shared_ptr<Engine::Texture2D> picture);
    void OnImportError();
    void CloseDialog();

    std::string imageName;
    bool isImageSet = false;
    bool isDirty = false;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
