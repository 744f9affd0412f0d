#pragma once
// The window in which the user adds, edits or deletes one invoice or guarantee: its kind,
// title, store, brand, purchase moment, guarantee length, total cost and photos. It edits a
// copy of the record; the store changes only when a save or a deletion has gone through,
// photos first (stored or deleted), then the record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/json/Decimal.hpp"
#include "framework/windows/Window.hpp"
#include "modules/invoices/records/Invoice.hpp"
#include "shell/windows/MessageType.hpp"

namespace Engine {
class SceneObject;
class Slider;
class Sprite;
class Texture2D;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class CurrencyInputFieldControl;
class DateTimePickerControl;
class DropdownControl;
class InputFieldControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Controls {
class ScrollViewControl;
}

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoiceImageControl;

class Invoices_EditInvoiceWindow : public Nimbrel::UI::Views::Window {
public:
    using TextureList = std::vector<std::shared_ptr<Engine::Texture2D>>;

    static constexpr int IMAGE_MAX_SIZE = 1920;
    // The longest cost the window takes: whole euros, then cents.
    static constexpr int COST_MAX_INTEGER_DIGITS = 12;
    static constexpr int COST_MAX_DECIMALS = 2;

    // What a typed total cost reads as: no price (an empty field), a price, or refused.
    struct CostReading {
        bool refused = false;
        std::optional<Engine::Decimal> price;
    };
    // Exact decimal cents: digits with at most one separator (`separator` or "."), at most
    // COST_MAX_DECIMALS after it and COST_MAX_INTEGER_DIGITS before it (leading zeros aside),
    // blanks around allowed. Anything else is refused, never rounded into something else.
    static CostReading ReadCost(const std::string& text, const std::string& separator);

    // Set on the screen resource (the guarantee range and default may be changed there).
    int guaranteeLengthMin = 1;
    int guaranteeLengthMax = 60;
    int guaranteeLengthDefault = 12;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> imagesScrollView;
    std::string imageControlTemplate;  // the photo slot's screen resource
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> addImageButton;
    std::shared_ptr<Engine::Sprite> importImageFromGalleryIcon;
    std::shared_ptr<Engine::Sprite> importImageFromCameraIcon;
    Engine::Ref<Nimbrel::UI::Controls::DropdownControl> contentTypeDropdown;
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> titleInputField;
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> storeInputField;
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> brandInputField;
    Engine::Ref<Nimbrel::UI::Controls::DateTimePickerControl> purchaseDateAndTimeDatePicker;
    Engine::Ref<Engine::SceneObject> guaranteeLengthGO;
    Engine::Ref<Engine::Slider> guaranteeLengthSlider;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> guaranteeLengthValueTextControl;
    Engine::Ref<Nimbrel::UI::Controls::CurrencyInputFieldControl> totalCostCurrencyInputFieldControl;
    Engine::Ref<Engine::SceneObject> totalCostGO;
    std::string cameraViewResource;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> saveButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> deleteButton;
    std::string shortenedMonthString = "mj.";

    // Shows the window for a copy of the record.
    void Open(const Invoice& record, bool fade);
    using Window::Open;
    void Clear();

    void OnContentTypeDropdownValueChanged(int value);
    void OnGuaranteeLengthSliderValueChanged(float sliderValue);
    void OnAddImageButtonClick();
    void OnSaveButtonClick();
    // What the add dialog's imports deliver: the picture gets a new image id, is resized and
    // becomes a new slot (a slot to store). No picture: nothing happens.
    void OnImportedPicture(std::shared_ptr<Engine::Texture2D> picture);
    void OnDeleteButtonClick();

    void SetImages(const TextureList& textures);
    bool HasDirtyImages() const;
    TextureList GetImages() const;
    void InvoiceImageLoadingError(const std::string& error);
    void Onboard();

    // The slider's position for a length, and the length at a position (rounded half to even).
    float GetGuaranteeLengthInterpolation(int guaranteeLength) const;
    int GuaranteeLengthAt(float sliderValue) const;

    const Invoice& Data() const { return data; }
    std::vector<InvoiceImageControl*> ImageControls() const;
    const std::vector<std::string>& DeletedImageNames() const { return deletedImageNames; }

    // Component
    void Awake() override;

private:
    InvoiceImageControl* AddSlot(std::shared_ptr<Engine::Texture2D> picture, bool dirty);
    void OnSlotImageDeleted(InvoiceImageControl* slot, const std::string& name);
    void OnStoredImagesArrived(int opening, const TextureList& textures);
    void ShowRows(InvoiceContentType type);
    void ShowGuaranteeLength(int months);
    void SaveImages(const TextureList& images, const std::vector<std::string>& removedIds);
    void SaveAndClose();
    void ImageError(const std::string& text, const std::vector<std::string>& removedIds);
    void TellUser(const std::string& text, Windows::MessageType type);

    Invoice data = Invoice::Create();
    std::vector<Engine::Ref<InvoiceImageControl>> imageControls;
    std::vector<std::string> deletedImageNames;
    // Each opening's photos belong to it: a late answer for an earlier record is dropped.
    int opening = 0;
    // The record's own guarantee length, kept as it is unless the user moves the slider.
    std::optional<int> openedGuaranteeLength;
    bool guaranteeLengthSliderMoved = false;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
