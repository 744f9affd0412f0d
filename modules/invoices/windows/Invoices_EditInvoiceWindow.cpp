/*
 * Runs the form in which one invoice or guarantee record is created, edited or deleted together
 * with its photos. Opening copies the record into the window, fills the fields from that copy and
 * requests the stored photos, which arrive later through a callback. Photo changes stay in the
 * window as slots and a list of deleted names until the user saves. Saving checks title and cost
 * first, writes the fields into the copy, then deletes removed photos, stores the pictures and
 * hands over the record, in that order. The opening count lets photo callbacks from an earlier
 * opening be ignored.
 */
#include "modules/invoices/windows/Invoices_EditInvoiceWindow.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Dropdown.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/DateTimePickerControl.hpp"
#include "framework/controls/DropdownControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/IDUtility.hpp"
#include "framework/utilities/TextureUtility.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/controls/InvoiceImageControl.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

using Windows::MessageType;

namespace {

constexpr const char* TABLE = "InvoicesModule";

// Falls back to the entry key itself when there is no localization controller, so callers get a
// usable text either way.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(TABLE, entry) : entry;
}

Windows::MessageWindow* Message() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr;
}

void CloseMessage() {
    if (auto* message = Message()) message->Close(true);
}

// Blanks inside the text stay: "  a b " becomes "a b". A text of blanks alone returns early, so
// the second search is sure to find a character and the length cannot underflow.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A missing control, an empty field and a field of blanks all give nullopt, so the record holds an
// absent value instead of an empty string.
std::optional<std::string> TrimmedOrAbsent(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& field) {
    Engine::InputField* input = field ? field->InputField() : nullptr;
    std::string text = input ? Trimmed(input->GetText()) : std::string();
    if (text.empty()) return std::nullopt;
    return text;
}

// Sets the text without notifying, so filling the form from code does not pass for typing by the
// user.
void SetFieldText(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& field, const std::optional<std::string>& text) {
    if (auto* control = field.Get()) control->SetValueWithoutNotify(text.value_or(""));
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Turns typed text into an exact decimal without going through floating point. Blank text gives a
// reading without a price, while unreadable text is marked refused so that the caller can stop the
// save. With "," as separator, "0012,50" splits into whole "0012" and cents "50"; dropping the
// zeros leaves the digits 1250 with two decimals, that is 12.50.
Invoices_EditInvoiceWindow::CostReading Invoices_EditInvoiceWindow::ReadCost(const std::string& text,
                                                                               const std::string& separator) {
    const std::string cost = Trimmed(text);
    if (cost.empty()) return {};
    std::string whole, cents;
    bool separated = false;
    for (std::size_t i = 0; i < cost.size();) {
        const char c = cost[i];
        if (c >= '0' && c <= '9') {
            (separated ? cents : whole) += c;
            ++i;
            continue;
        }
        // The separator is compared as a whole string because it may be longer than one byte. A
        // plain dot is accepted beside it, whatever the separator is.
        std::size_t length = 0;
        if (!separator.empty() && cost.compare(i, separator.size(), separator) == 0) length = separator.size();
        else if (c == '.') length = 1;
        // Refuses signs, letters, inner blanks and a second separator. Grouped thousands fall
        // under this too: "1.234,50" takes the dot as its decimal separator and is refused at the
        // comma.
        if (length == 0 || separated) return {.refused = true, .price = std::nullopt};
        separated = true;
        i += length;
    }
    // A separator alone has no digits and is refused, but one side may be missing: ",5" reads as
    // 0.5 and "5," as 5.
    if (whole.empty() && cents.empty()) return {.refused = true, .price = std::nullopt};
    // Leading zeros do not count towards the limit on whole digits; "000" counts as none. Trailing
    // zeros in the decimals do count, because the length of cents is checked as typed.
    const std::size_t significant = whole.find_first_not_of('0');
    const std::size_t wholeDigits = significant == std::string::npos ? 0 : whole.size() - significant;
    if (wholeDigits > COST_MAX_INTEGER_DIGITS || cents.size() > COST_MAX_DECIMALS) return {.refused = true, .price = std::nullopt};
    // Both length limits are checked before this point, which bounds how many digits are gathered
    // here. The number of cents digits becomes the scale: "7" and "05" give 705 with scale 2.
    __int128 mantissa = 0;
    for (char c : (significant == std::string::npos ? std::string() : whole.substr(significant)) + cents)
        mantissa = mantissa * 10 + (c - '0');
    return {.refused = false, .price = Engine::Decimal::FromParts(mantissa, static_cast<int>(cents.size())).Normalized()};
}

void Invoices_EditInvoiceWindow::Awake() {
    Window::Awake();
    if (auto* add = addImageButton.Get()) add->OnClick().AddListener(this, [this] { OnAddImageButtonClick(); });
    if (auto* dropdown = contentTypeDropdown.Get()) {
        dropdown->ClearOptions();
        // The position of an option is cast to InvoiceContentType in the change handler, and Open
        // casts the type back to a position. The order here must therefore match the values of
        // that enum.
        dropdown->AddOption("0", Localized("Invoice"));
        dropdown->AddOption("1", Localized("Guarantee"));
        dropdown->AddOption("2", Localized("InvoiceAndGuarantee"));
        if (Engine::Dropdown* widget = dropdown->Dropdown())
            widget->onValueChanged.AddListener(this, [this](int value) { OnContentTypeDropdownValueChanged(value); });
        if (auto* module = Nimbrel::UI::Views::IModuleHost::Current()) dropdown->SetAppearance(module->Appearance());
    }
    if (auto* save = saveButton.Get()) save->OnClick().AddListener(this, [this] { OnSaveButtonClick(); });
    if (auto* remove = deleteButton.Get()) remove->OnClick().AddListener(this, [this] { OnDeleteButtonClick(); });
    if (Engine::Slider* slider = guaranteeLengthSlider.Get())
        slider->onValueChanged.AddListener(this, [this](float value) { OnGuaranteeLengthSliderValueChanged(value); });
    // Puts the form into its empty state at once, so that the slider and its label show the
    // default length before any record is opened.
    Clear();
}

// Maps months to a slider position from 0 to 1. With limits 0 and 24, 6 months gives 0.25 and 36
// is clamped to 24 and gives 1. An empty or reversed range returns 0, which also avoids dividing
// by zero.
float Invoices_EditInvoiceWindow::GetGuaranteeLengthInterpolation(int guaranteeLength) const {
    if (guaranteeLengthMax <= guaranteeLengthMin) return 0;
    const int clamped = std::clamp(guaranteeLength, guaranteeLengthMin, guaranteeLengthMax);
    return static_cast<float>(clamped - guaranteeLengthMin) / static_cast<float>(guaranteeLengthMax - guaranteeLengthMin);
}

// The inverse of GetGuaranteeLengthInterpolation, rounded to whole months. With limits 0 and 24, a
// position of 0.27 gives 6.48 and so 6 months.
int Invoices_EditInvoiceWindow::GuaranteeLengthAt(float sliderValue) const {
    const float product = sliderValue * static_cast<float>(guaranteeLengthMax - guaranteeLengthMin);
    // The default rounding mode goes to the even neighbour at a half.
    return guaranteeLengthMin + static_cast<int>(std::nearbyint(product));
}

void Invoices_EditInvoiceWindow::ShowGuaranteeLength(int months) {
    if (auto* text = guaranteeLengthValueTextControl.Get()) text->SetText(std::to_string(months) + " " + shortenedMonthString);
}

// Each row is hidden for just one kind, so the combined kind shows both the guarantee length and
// the cost.
void Invoices_EditInvoiceWindow::ShowRows(InvoiceContentType type) {
    if (Engine::SceneObject* guarantee = guaranteeLengthGO.Get()) guarantee->SetActive(type != InvoiceContentType::Invoice);
    if (Engine::SceneObject* cost = totalCostGO.Get()) cost->SetActive(type != InvoiceContentType::Guarantee);
}

// Resets the record copy, the photo slots and every input. Open relies on this to keep values of
// the previous record from showing through where the new one has none.
void Invoices_EditInvoiceWindow::Clear() {
    data = Invoice::Create();
    SetImages({});
    deletedImageNames.clear();
    SetFieldText(titleInputField, std::nullopt);
    SetFieldText(storeInputField, std::nullopt);
    SetFieldText(brandInputField, std::nullopt);
    if (auto* picker = purchaseDateAndTimeDatePicker.Get()) picker->SetSelectedDate(std::nullopt);
    if (Engine::Slider* slider = guaranteeLengthSlider.Get())
        slider->SetValueWithoutNotify(GetGuaranteeLengthInterpolation(guaranteeLengthDefault));
    ShowGuaranteeLength(guaranteeLengthDefault);
    // These two fields decide at save time whether the length comes from the record or from the
    // slider, so they must start afresh with each record.
    openedGuaranteeLength.reset();
    guaranteeLengthSliderMoved = false;
    if (auto* cost = totalCostCurrencyInputFieldControl.Get()) cost->SetValueWithoutNotify("");
    if (auto* remove = deleteButton.Get()) remove->SetInteractable(false);
}

// The order matters: the month text is fetched first because Clear already writes the length label
// with it, and the record is copied after Clear because Clear replaces data. For the same reason
// the argument must not be a reference to this window's own data.
void Invoices_EditInvoiceWindow::Open(const Invoice& record, bool fade) {
    shortenedMonthString = Localized("MonthShortened");
    Window::Open(fade);
    Clear();
    data = record;
    // Photo callbacks carry this number and compare it with the current one, so a late answer for
    // an earlier record cannot land in the form now open.
    const int thisOpening = ++opening;

    static constexpr const char* HEADINGS[] = {"NewInvoice", "NewGuarantee", "NewInvoiceAndGuarantee"};
    // The clamp keeps an out-of-range type from reading past the three headings.
    const int kind = std::clamp(static_cast<int>(data.ContentType), 0, 2);
    Nimbrel::UI::Views::WindowHeader* header = Header();
    if (header) header->SetTitleText(Localized(HEADINGS[kind]));
    if (auto* dropdown = contentTypeDropdown.Get()) dropdown->SetValueWithoutNotify(kind);
    ShowRows(data.ContentType);

    // Tells an existing record from a new one. The branch dereferences the id for the photo
    // request, so it depends on a valid record having one. The heading set above is replaced by
    // the record's title here.
    if (data.IsValid()) {
        if (header) header->SetTitleText(data.Title.value_or(""));
        SetFieldText(titleInputField, data.Title);
        SetFieldText(storeInputField, data.Store);
        SetFieldText(brandInputField, data.Brand);
        if (auto* picker = purchaseDateAndTimeDatePicker.Get(); picker && data.PurchaseDateAndTime())
            picker->SetSelectedDate(data.PurchaseDateAndTime());
        if (std::optional<int> months = data.GuaranteeLength()) {
            // Must not notify: the slider listener would mark the length as changed by the user,
            // and saving would then take the slider's value instead of the stored one.
            if (Engine::Slider* slider = guaranteeLengthSlider.Get())
                slider->SetValueWithoutNotify(GetGuaranteeLengthInterpolation(*months));
            // Shows the stored number itself, which can lie outside the slider's limits while the
            // slider rests at its end.
            ShowGuaranteeLength(*months);
            openedGuaranteeLength = months;
        }
        if (auto* cost = totalCostCurrencyInputFieldControl.Get()) {
            std::optional<Engine::Decimal> price = data.Price();
            cost->InitializeText(price ? price->ToString() : std::string());
        }
        if (auto* remove = deleteButton.Get()) remove->SetInteractable(true);
        if (auto* controller = InvoicesController::Instance.Get()) {
            // The answers may come after the window is gone, so the callbacks hold a Ref and test
            // it before touching the window.
            Engine::Ref<Invoices_EditInvoiceWindow> self(this);
            controller->GetInvoiceImages(
                *data.Id, data.ImageIds,
                [self, thisOpening](TextureList textures) {
                    if (auto* window = self.Get()) window->OnStoredImagesArrived(thisOpening, textures);
                },
                [self, thisOpening](const std::string& error) {
                    // The number is checked here for errors; for pictures OnStoredImagesArrived
                    // checks it.
                    if (auto* window = self.Get(); window && window->opening == thisOpening) window->InvoiceImageLoadingError(error);
                },
                this);
        }
    } else {
        if (auto* picker = purchaseDateAndTimeDatePicker.Get()) picker->SetSelectedDate(picker->clock());
        if (Engine::Slider* slider = guaranteeLengthSlider.Get())
            slider->SetValueWithoutNotify(GetGuaranteeLengthInterpolation(guaranteeLengthDefault));
        ShowGuaranteeLength(guaranteeLengthDefault);
    }
    Onboard();
}

void Invoices_EditInvoiceWindow::OnContentTypeDropdownValueChanged(int value) {
    // The type goes into the record copy at once, unlike the text fields, which are read when
    // saving. The rows, the onboarding and the save all go by this value.
    data.ContentType = static_cast<InvoiceContentType>(std::clamp(value, 0, 2));
    ShowRows(data.ContentType);
    Onboard();
}

void Invoices_EditInvoiceWindow::OnGuaranteeLengthSliderValueChanged(float sliderValue) {
    // From here on saving takes the slider's value, even if the user moves it back to where it
    // was.
    guaranteeLengthSliderMoved = true;
    ShowGuaranteeLength(GuaranteeLengthAt(sliderValue));
}

void Invoices_EditInvoiceWindow::Onboard() {
    // The combined kind matches neither test, so id stays null and no onboarding is shown for it.
    // Because this also runs when the type changes, HasOnboarding keeps the same one from being
    // shown again.
    const char* id = nullptr;
    const char* step = nullptr;
    if (data.ContentType == InvoiceContentType::Invoice)
        id = "InvoicesListEditInvoiceWindow", step = "InvoicesAndGuarantees.InvoicesListEditInvoiceWindow";
    if (data.ContentType == InvoiceContentType::Guarantee)
        id = "GuaranteesListEditInvoiceWindow", step = "InvoicesAndGuarantees.GuaranteesListEditInvoiceWindow";
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!id || !windows || windows->HasOnboarding(id)) return;
    windows->ShowOnboarding(id, {ApplicationManagement::Tutorial(step)}, false, nullptr);
}

// Photo slots.

InvoiceImageControl* Invoices_EditInvoiceWindow::AddSlot(std::shared_ptr<Engine::Texture2D> picture, bool dirty) {
    // Builds a slot from the template and appends it to imageControls. It returns null when there
    // is no scroll content or the template holds no InvoiceImageControl; in the latter case the
    // new object is destroyed so that no empty slot stays in the list. The dirty flag marks a
    // picture as not yet stored.
    Engine::RectTransform* content = imagesScrollView ? imagesScrollView->Content() : nullptr;
    if (!content) return nullptr;
    Engine::SceneObject* object = Engine::Resources::Instantiate(imageControlTemplate, content->Object());
    InvoiceImageControl* slot = object ? object->GetComponentInChildren<InvoiceImageControl>(true) : nullptr;
    if (!slot) {
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    object->SetActive(true);
    slot->SetImage(std::move(picture), dirty);
    // The slot is captured as a Ref, so the handler receives null instead of a dangling pointer if
    // the slot has gone.
    Engine::Ref<InvoiceImageControl> slotRef(slot);
    slot->OnImageDeleted.Subscribe(this, [this, slotRef](std::string name) { OnSlotImageDeleted(slotRef.Get(), name); });
    imageControls.emplace_back(slot);
    return slot;
}

void Invoices_EditInvoiceWindow::OnSlotImageDeleted(InvoiceImageControl* slot, const std::string& name) {
    if (!slot) return;
    // The list entry is removed before the object is destroyed, so saving no longer counts the
    // picture.
    std::erase_if(imageControls, [slot](const Engine::Ref<InvoiceImageControl>& s) { return s.Get() == slot; });
    // The control may sit deeper inside the template instance. The climb stops at the direct child
    // of the scroll content, so the whole instance is destroyed and not just the part with the
    // control.
    Engine::SceneObject* object = slot->Object();
    Engine::RectTransform* content = imagesScrollView ? imagesScrollView->Content() : nullptr;
    while (content && object->Parent() && object->Parent() != content->Object()) object = object->Parent();
    Engine::Destroy(object);
    // Storage is not touched yet. The names go to the controller when the user saves, so leaving
    // without saving keeps the photo.
    deletedImageNames.push_back(name);
}

// Replaces all slots, dirty ones included, with the given pictures marked as already stored. An
// empty list simply empties the view.
void Invoices_EditInvoiceWindow::SetImages(const TextureList& textures) {
    for (auto& slot : imageControls) {
        if (InvoiceImageControl* s = slot.Get()) {
            Engine::SceneObject* object = s->Object();
            Engine::RectTransform* content = imagesScrollView ? imagesScrollView->Content() : nullptr;
            while (content && object->Parent() && object->Parent() != content->Object()) object = object->Parent();
            Engine::Destroy(object);
        }
    }
    imageControls.clear();
    for (const auto& picture : textures)
        if (picture) AddSlot(picture, false);
}

void Invoices_EditInvoiceWindow::OnStoredImagesArrived(int thisOpening, const TextureList& textures) {
    // An answer to an earlier opening is dropped, as its pictures belong to another state of the
    // form.
    if (thisOpening != opening) return;
    // Pictures the user added while these loaded stay, after the stored ones.
    std::vector<Engine::Ref<InvoiceImageControl>> added;
    for (auto& slot : imageControls)
        if (InvoiceImageControl* s = slot.Get(); s && s->IsDirty()) added.push_back(slot);
    std::vector<Engine::Ref<InvoiceImageControl>> stored;
    for (auto& slot : imageControls)
        if (InvoiceImageControl* s = slot.Get(); s && !s->IsDirty()) stored.push_back(slot);
    // The dirty slots are kept aside and the others destroyed, so stored pictures do not appear
    // twice.
    imageControls = added;
    for (auto& slot : stored) {
        Engine::SceneObject* object = slot->Object();
        Engine::RectTransform* content = imagesScrollView ? imagesScrollView->Content() : nullptr;
        while (content && object->Parent() && object->Parent() != content->Object()) object = object->Parent();
        Engine::Destroy(object);
    }
    std::vector<Engine::Ref<InvoiceImageControl>> arrived;
    for (const auto& picture : textures) {
        if (!picture) continue;
        if (InvoiceImageControl* slot = AddSlot(picture, false)) {
            // AddSlot appends each new slot to imageControls. It is taken off again and gathered
            // separately, because the final list must begin with the arrived pictures.
            imageControls.pop_back();
            arrived.emplace_back(slot);
        }
    }
    // Stored pictures first, as the record lists them; then the added ones, as they were.
    int index = 0;
    // The list order alone does not move anything on screen, so the objects are reordered too.
    // With stored pictures P and Q and an added A, P goes to index 0 and Q to 1, leaving A behind
    // them; the list below becomes P, Q, A.
    for (auto& slot : arrived) {
        Engine::SceneObject* object = slot->Object();
        Engine::RectTransform* content = imagesScrollView ? imagesScrollView->Content() : nullptr;
        while (content && object->Parent() && object->Parent() != content->Object()) object = object->Parent();
        object->SetSiblingIndex(index++);
    }
    arrived.insert(arrived.end(), added.begin(), added.end());
    imageControls = std::move(arrived);
}

// Together with deletedImageNames this decides whether saving has any photo work to do.
bool Invoices_EditInvoiceWindow::HasDirtyImages() const {
    return std::any_of(imageControls.begin(), imageControls.end(), [](const Engine::Ref<InvoiceImageControl>& slot) {
        return slot && slot->IsDirty();
    });
}

// Gathers stored and added pictures alike, in list order, and skips slots without an image.
Invoices_EditInvoiceWindow::TextureList Invoices_EditInvoiceWindow::GetImages() const {
    TextureList images;
    for (const auto& slot : imageControls)
        if (InvoiceImageControl* s = slot.Get(); s && s->IsImageSet()) images.push_back(s->InvoiceImage());
    return images;
}

// Gives raw pointers, which are valid only while the slots exist; they should not be kept across
// SetImages or a new opening.
std::vector<InvoiceImageControl*> Invoices_EditInvoiceWindow::ImageControls() const {
    std::vector<InvoiceImageControl*> slots;
    for (const auto& slot : imageControls)
        if (InvoiceImageControl* s = slot.Get()) slots.push_back(s);
    return slots;
}

void Invoices_EditInvoiceWindow::InvoiceImageLoadingError(const std::string& error) {
    Engine::Log::Warning(error, Object());
    TellUser(Localized("ErrorMessage"), MessageType::Error);
}

void Invoices_EditInvoiceWindow::OnAddImageButtonClick() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* dialog = windows ? windows->GetWindow<Windows::DialogWindow>() : nullptr;
    if (!dialog) return;
    dialog->Clear();
    dialog->SetTitle(Localized("AddImage"));
    // Both import ways share the two callbacks below, which go through a Ref because the picture
    // may arrive after the window has gone.
    Engine::Ref<Invoices_EditInvoiceWindow> self(this);
    auto onPicture = [self](std::shared_ptr<Engine::Texture2D> picture) {
        if (auto* window = self.Get()) window->OnImportedPicture(std::move(picture));
    };
    auto onError = [self] {
        if (auto* window = self.Get()) window->TellUser(Localized("ImageLoadError"), MessageType::Error);
    };
    dialog->AddButton(Localized("ImportImageFromGallery"), importImageFromGalleryIcon, [self, onPicture, onError] {
        InvoiceImageControl::ImportFromGallery("", onPicture, onError, self.Get());
    });
    std::string camera = cameraViewResource.empty() ? InvoiceImageControl::CAMERA_VIEW_RESOURCE : cameraViewResource;
    dialog->AddButton(Localized("ImportImageFromCamera"), importImageFromCameraIcon, [self, onPicture, onError, camera] {
        InvoiceImageControl::ImportFromCamera("", onPicture, onError, camera, self.Get());
    });
    dialog->Open(true);
}

void Invoices_EditInvoiceWindow::OnImportedPicture(std::shared_ptr<Engine::Texture2D> picture) {
    if (!picture) return;
    // The generated name later becomes the photo's id in the record: SaveImages lists pictures by
    // their names.
    const std::string name = Utility::Identifiers::IDUtility::Generate();
    picture->SetName(name);
    Engine::Ref<Invoices_EditInvoiceWindow> self(this);
    Utility::TextureUtility::ResizeTexture2D(
        picture, IMAGE_MAX_SIZE,
        [self, name](std::shared_ptr<Engine::Texture2D> resized) {
            auto* window = self.Get();
            if (!window || !resized) return;
            auto* windows = ApplicationManagement::WindowsController::Instance.Get();
            // The choice dialog closes once the picture has been resized. If resizing fails, it
            // stays open below the error message and the user can choose again.
            if (auto* dialog = windows ? windows->GetWindow<Windows::DialogWindow>() : nullptr) dialog->Close(true);
            // The name is set again because the resized picture may be a different texture from
            // the one named above.
            resized->SetName(name);
            window->AddSlot(resized, true);
        },
        [self] {
            if (auto* window = self.Get()) window->TellUser(Localized("ImageLoadError"), MessageType::Error);
        },
        this);
}

// Saving and deleting.

void Invoices_EditInvoiceWindow::OnSaveButtonClick() {
    // Title and cost are both checked before anything is written to data, so a refused save leaves
    // the record copy and the form as they were.
    Engine::InputField* title = titleInputField ? titleInputField->InputField() : nullptr;
    if (!title || Trimmed(title->GetText()).empty()) {
        TellUser(Localized("InvoiceData_RequiredField") + ": " + Localized("InvoiceData_Title"), MessageType::Info);
        return;
    }
    auto* costField = totalCostCurrencyInputFieldControl.Get();
    Engine::InputField* costInput = costField ? costField->InputField() : nullptr;
    const CostReading cost =
        ReadCost(costInput ? costInput->GetText() : std::string(), costField ? costField->PunctuationCharacter() : ",");
    if (cost.refused) {
        TellUser(Localized("InvoiceData_TotalCostInvalid"), MessageType::Info);
        return;
    }
    // This message stays up through the photo steps; SaveAndClose and ImageError both close it.
    TellUser(Localized("SavingInvoice"), MessageType::Loading);

    // A new record needs its id before the photo calls below, which dereference it. An existing
    // record keeps its own.
    if (!data.IsValid()) data.Id = Utility::Identifiers::IDUtility::Generate();
    data.Title = TrimmedOrAbsent(titleInputField);
    data.Store = TrimmedOrAbsent(storeInputField);
    data.Brand = TrimmedOrAbsent(brandInputField);
    std::optional<Engine::DateTime> bought =
        purchaseDateAndTimeDatePicker ? purchaseDateAndTimeDatePicker->SelectedDate() : std::nullopt;
    // The picker's minimum date stands for no date and is stored as absent.
    data.SetPurchaseDateAndTime(bought && *bought != Engine::DateTime::MinValue() ? bought : std::nullopt);
    // A plain invoice drops any guarantee length. Otherwise an untouched slider keeps the stored
    // length exactly: with a maximum of 24 and a stored 36, the slider rests at its end, and
    // reading it would shorten the guarantee to 24.
    if (data.ContentType == InvoiceContentType::Invoice) data.SetGuaranteeLength(std::nullopt);
    else if (openedGuaranteeLength && !guaranteeLengthSliderMoved) data.SetGuaranteeLength(openedGuaranteeLength);
    else data.SetGuaranteeLength(GuaranteeLengthAt(guaranteeLengthSlider ? guaranteeLengthSlider->Value() : 0));
    data.SetPrice(cost.price);

    const bool hasAddedOrUpdatedImages = HasDirtyImages();
    // Without photo changes the record is saved directly, with no photo request.
    if (deletedImageNames.empty() && !hasAddedOrUpdatedImages) {
        SaveAndClose();
        return;
    }
    TextureList images = GetImages();
    auto* controller = InvoicesController::Instance.Get();
    if (!controller) {
        ImageError("", {});
        return;
    }
    if (deletedImageNames.empty()) {
        SaveImages(images, {});
        return;
    }
    Engine::Ref<Invoices_EditInvoiceWindow> self(this);
    // The callback gets its own copies of the names and pictures, so it does not depend on the
    // window's lists staying unchanged during the request.
    std::vector<std::string> removed = deletedImageNames;
    controller->DeleteInvoiceImages(
        *data.Id, removed,
        [self, removed, images, hasAddedOrUpdatedImages](std::vector<std::string>) {
            auto* window = self.Get();
            if (!window) return;
            // The ids leave the record after the deletion has succeeded, so a failed deletion
            // keeps the photos listed.
            std::erase_if(window->data.ImageIds, [&](const std::string& id) { return Holds(removed, id); });
            // The removed ids are passed on because the upload can still fail; ImageError then
            // needs them to correct the stored record.
            if (hasAddedOrUpdatedImages) window->SaveImages(images, removed);
            else window->SaveAndClose();
        },
        [self](const std::string&) {
            if (auto* window = self.Get()) window->ImageError("", {});
        },
        this);
}

void Invoices_EditInvoiceWindow::SaveImages(const TextureList& images, const std::vector<std::string>& removedIds) {
    // Adds the names the record does not list yet. With ids a and b and pictures a, b and c, only
    // c is appended. The whole picture list, not just the new ones, goes to the controller below.
    for (const auto& picture : images)
        if (picture && !Holds(data.ImageIds, picture->Name())) data.ImageIds.push_back(picture->Name());
    auto* controller = InvoicesController::Instance.Get();
    if (!controller) {
        ImageError("", removedIds);
        return;
    }
    Engine::Ref<Invoices_EditInvoiceWindow> self(this);
    controller->SaveInvoiceImages(
        *data.Id, images,
        [self](std::vector<std::string>) {
            if (auto* window = self.Get()) window->SaveAndClose();
        },
        [self, removedIds](const std::string& error) {
            if (auto* window = self.Get()) window->ImageError(error, removedIds);
        },
        this);
}

// The last step of a save. It is reached when there was no photo work or when that work succeeded,
// so the record is not handed over with photos that failed to store.
void Invoices_EditInvoiceWindow::SaveAndClose() {
    CloseMessage();
    if (auto* controller = InvoicesController::Instance.Get()) controller->AddOrUpdateInvoice(data);
    Close(true);
}

void Invoices_EditInvoiceWindow::ImageError(const std::string& text, const std::vector<std::string>& removedIds) {
    Engine::Log::Warning(text, Object());
    // The photographs already deleted are gone: the stored record must not list them any more,
    // whatever else of this edit failed.
    auto* store = User::InvoicesDataManager::Instance.Get();
    if (store && !removedIds.empty() && data.Id && store->Invoices.contains(*data.Id)) {
        // Works on a copy of the stored record, not on data, so the unsaved edits of this form do
        // not slip into the store. A record that was not saved before is not found and is skipped.
        Invoice stored = store->Invoices[*data.Id];
        const std::size_t before = stored.ImageIds.size();
        std::erase_if(stored.ImageIds, [&](const std::string& id) { return Holds(removedIds, id); });
        // Writes the record back only if an id was really removed from it.
        if (stored.ImageIds.size() != before)
            if (auto* controller = InvoicesController::Instance.Get()) controller->AddOrUpdateInvoice(stored);
    }
    CloseMessage();
    TellUser(Localized("ErrorMessage"), MessageType::Error);
    // The copy is needed because Open takes a reference and clears data before reading it; passing
    // data itself would reopen an empty form. This way the user's edits to the fields are kept.
    Invoice edited = data;
    Open(edited, false);
}

void Invoices_EditInvoiceWindow::OnDeleteButtonClick() {
    // A record that is not valid yet has nothing stored to delete.
    if (!data.IsValid()) return;
    auto* message = Message();
    if (!message) return;
    Engine::Ref<Invoices_EditInvoiceWindow> self(this);
    message->OpenWithButton(
        Localized("DeleteInvoiceConfirmMessage"), MessageType::Warning, Localized("DeleteInvoiceConfirmButton"),
        [self] {
            // The user may confirm much later, so the window, the controller and the record are
            // all checked again.
            auto* window = self.Get();
            auto* controller = InvoicesController::Instance.Get();
            if (!window || !controller || !window->data.IsValid()) return;
            window->TellUser(Localized("DeletingInvoice"), MessageType::Loading);
            // The id is copied because the answer may come after the window has closed or opened
            // another record.
            const std::string id = *window->data.Id;
            controller->DeleteInvoiceImages(
                id, window->data.ImageIds,
                [self, id](std::vector<std::string>) {
                    CloseMessage();
                    // The record is removed after its photos are gone, and this does not depend on
                    // the window still existing. If deleting the photos fails, the record stays.
                    if (auto* controller = InvoicesController::Instance.Get()) controller->RemoveInvoice(id);
                    if (auto* window = self.Get()) window->Close(true);
                },
                [self](const std::string& error) {
                    auto* window = self.Get();
                    if (!window) return;
                    Engine::Log::Warning(error, window->Object());
                    CloseMessage();
                    window->TellUser(Localized("ErrorMessage"), MessageType::Error);
                    // Copied for the same reason as in ImageError: Open clears data before it
                    // reads its argument.
                    Invoice kept = window->data;
                    window->Open(kept, false);
                },
                window);
        },
        true);
}

void Invoices_EditInvoiceWindow::TellUser(const std::string& text, MessageType type) {
    // Does nothing when there is no message window, so callers need not check for one.
    if (auto* message = Message()) message->Open(text, type, Windows::MessageIconPosition::Workspace, true);
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
