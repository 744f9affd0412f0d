/*
 * Builds the radius window, the saved locations window with its row, the store details window, and
 * the radius slider that other screens can place in their own layout. The builders create the
 * controls, hand them to the fields of the window or control class and attach no handlers
 * themselves. The radius window and the slider both stand for a radius by its index in
 * WorkingHoursFavoritesManager::Map_RadiusOptions, so that list's order and length decide the
 * toggles, the slider's stops and what a chosen value means.
 */
#include "modules/working_hours/screens/WorkingHoursRadiusScreens.hpp"

#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "engine/ui/widgets/ToggleGroup.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/screens/StyleSheet.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/working_hours/controls/MapLocationControl.hpp"
#include "modules/working_hours/controls/SliderControl.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/windows/MapLocationsWindow.hpp"
#include "modules/working_hours/windows/MapRadiusWindow.hpp"
#include "modules/working_hours/windows/RetailerOfficeWindow.hpp"
#include "shell/localization/LocaleText.hpp"
#include "shell/screens/PanelWindowRoot.hpp"

namespace Orvalis::WorkingHours {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::ToggleStyle;

constexpr const char* CLOSE_GLYPH = "\xC3\x97";
// Height of the radius toggles and of the saved location rows, and also the width of the delete
// button, which makes it square.
constexpr float ROW_HEIGHT = 104;
constexpr Engine::Color MODULE_COLOUR{0.37f, 0.21f, 0.69f, 1};

// One toggle per radius, in a group that keeps exactly one on.
Engine::SceneObject* BuildMapRadiusWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = CreatePanelWindowRoot<UI::Windows::MapRadiusWindow>("MapRadiusWindow", parent, {"Radijus pretrage", "Search radius"});
    Engine::SceneObject* root = window->Object();
    Engine::SceneObject* rows = Kit::Column(root, "Toggles", {.gap = 10, .expandHeight = false})->Object();
    auto* group = rows->AddComponent<Engine::ToggleGroup>();
    group->SetAllowSwitchOff(false);
    for (std::size_t i = 0; i < WorkingHoursFavoritesManager::Map_RadiusOptions.size(); ++i) {
        ToggleStyle style{.cell = Cell::Size(-1, ROW_HEIGHT),
                          .background = S::LIGHT_BUTTON,
                          .checkmark = MODULE_COLOUR,
                          .label = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter),
                          .applyAppearanceChanges = false};
        auto* toggle = Kit::Toggle(rows, "Toggle" + std::to_string(i), style);
        // The value is the option's index as text, not the radius. Reordering the options would
        // change what a value means.
        toggle->_value = std::to_string(i);
        // Joining the group is what makes the toggles exclude each other; a control without an
        // inner toggle is left out of it.
        if (toggle->toggle) toggle->toggle->SetGroup(group);
        // The options are scaled by 0.001 for the label, so an option of 5000 is passed on as 5.
        toggle->SetText(Nimbrel::UI::Controls::SliderControl::RadiusLabel(
            static_cast<float>(WorkingHoursFavoritesManager::Map_RadiusOptions[i]) * 0.001f));
        // Added in option order, so a toggle's place in the list equals its index.
        window->toggles.emplace_back(toggle);
    }
    window->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    return root;
}

// A saved location: its name, which picks it, and a delete button.
Engine::SceneObject* BuildMapLocationControl(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* row = Kit::Row(parent, "MapLocationControl",
                         {.cell = Cell::Size(-1, ROW_HEIGHT), .gap = S::SMALL_GAP, .expandWidth = false});
    auto* control = row->Object()->AddComponent<UI::Controls::MapLocationControl>();
    // Built without a label text, since the same row serves for any saved location. It takes the
    // width that the square delete button leaves, as the row does not stretch its cells.
    control->selectButton = Kit::Button(row->Object(), "SelectButton",
                                        {.cell = Cell::Wide(ROW_HEIGHT),
                                         .background = S::LIGHT_BUTTON,
                                         .label = S::BODY,
                                         .padding = {32, 32, 0, 0},
                                         .applyAppearanceChanges = false});
    control->deleteButton = Kit::Button(row->Object(), "DeleteButton",
                                        {.cell = Cell::Size(ROW_HEIGHT, ROW_HEIGHT),
                                         .background = S::CLEAR,
                                         .label = S::GLYPH,
                                         .applyAppearanceChanges = false},
                                        CLOSE_GLYPH);
    return row->Object();
}

// Builds the window with an empty list. The rows come from the separate resource whose name is
// stored as the template, so that resource has to be registered as well.
Engine::SceneObject* BuildMapLocationsWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window =
        CreatePanelWindowRoot<UI::Windows::MapLocationsWindow>("MapLocationsWindow", parent, {"Spremljene lokacije", "Saved locations"}, 1200);
    // The flexible height lets the list take the room left in the panel, and the mask cuts off
    // rows scrolled past its edges.
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(window->Object(), "Locations", {.cell = {.flexibleHeight = 1}, .gap = 10, .mask = true});
    auto* control = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    control->scrollRect = scroll;
    window->scrollView = control;
    window->controlTemplate = MAP_LOCATION_CONTROL;
    return window->Object();
}

// Lays out a logo, a block of text and a button to the web page, all without a store: the picture
// and the store's text are not set here.
Engine::SceneObject* BuildRetailerOfficeWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = CreatePanelWindowRoot<UI::Windows::RetailerOfficeWindow>("RetailerOfficeWindow", parent, {"Poslovnica", "Store"});
    Engine::SceneObject* root = window->Object();
    window->retailerLogoImage = Kit::Image(root, "Logo", {.cell = Cell::Size(-1, 200), .preserveAspect = true});
    window->officeInfoText = Kit::TextLabel(root, "OfficeInfo", {.text = S::MESSAGE});
    // Rich text lets tags in the store's text style parts of it instead of being shown as they
    // are.
    if (Engine::Text* text = window->officeInfoText->TextComponent()) text->SetSupportRichText(true);
    window->openUrlButton = Kit::Button(root, "OpenUrlButton",
                                       {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                        .background = MODULE_COLOUR,
                                        .label = S::BUTTON.Coloured(S::PANEL),
                                        .applyAppearanceChanges = false},
                                       "Web");
    return root;
}

}  // namespace

// Builds a label over a track with a round handle, under a node called `name` in `parent`. The
// returned control sits on the slider object, two levels below that node, so moving the control's
// own object would not move the label. The place given should be at least 150 high: the label
// takes 60 from the top and the track 90 from the bottom, and they overlap in less.
Nimbrel::UI::Controls::SliderControl* AddRadiusSlider(Engine::SceneObject* parent, const std::string& name,
                                                      Placement place, const std::string& parameterName) {
    Engine::RectTransform* node = Kit::Node(parent, name, place);
    Engine::Text* label = Kit::Label(node->Object(), "Label",
                                     {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}},
                                      .text = S::BODY.Bold().Aligned(Engine::TextAnchor::MiddleCenter)});
    // The track covers the middle 88 percent of the width. In a node 1000 wide it runs from 60 to
    // 940, and the 60 left at each side is more than half of the 64 wide handle.
    Engine::RectTransform* track = Kit::Node(node->Object(), "Track", Placement::Span({0.06f, 0}, {0.94f, 0}, {0, 90}));
    // With the pivot at its bottom edge the track grows upwards from the node's lower edge; a
    // centred pivot would put half of it below.
    track->SetPivot({0.5f, 0});
    Kit::Image(track->Object(), "Line", {.place = Placement::Span({0, 0.5f}, {1, 0.5f}, {0, 8}), .color = {0.8f, 0.8f, 0.8f, 1}});
    Engine::SceneObject* sliderObject = Kit::Node(track->Object(), "Slider", Placement::Fill())->Object();
    // The slider takes presses along the whole track.
    sliderObject->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0});
    // Goes on the object with the invisible image, which fills the track; the visible line is only
    // 8 high and a sibling of the slider.
    auto* slider = sliderObject->AddComponent<Engine::Slider>();
    auto* handleArea = Kit::Node(sliderObject, "HandleArea", Placement::Fill());
    Engine::Image* handle = Kit::Image(handleArea->Object(), "Handle",
                                       {.place = Placement::Sized({64, 64}),
                                        .color = MODULE_COLOUR,
                                        .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(64),
                                        .raycastTarget = true});
    slider->SetHandleRect(Engine::RectTransform::Of(handle->Object()));
    slider->SetMinValue(0);
    // With whole numbers there is one stop per option: eleven options would give the values 0 to
    // 10, each an index into Map_RadiusOptions.
    slider->SetMaxValue(static_cast<float>(WorkingHoursFavoritesManager::Map_RadiusOptions.size() - 1));
    slider->SetWholeNumbers(true);
    // Set after the range, so that the default index is placed within the real limits, and without
    // a notification, as this is only the starting state.
    slider->SetValueWithoutNotify(WorkingHoursFavoritesManager::DEFAULT_MAP_RADIUS_INDEX);
    auto* control = sliderObject->AddComponent<Nimbrel::UI::Controls::SliderControl>();
    control->slider = slider;
    control->sliderHandle = handle;
    // The control gets the label so that it can show the chosen radius; no text is set on it here.
    control->text = label;
    control->parameterName = parameterName;
    // An empty parameter name is how a caller turns analytics off for this slider.
    control->analyticsEnabled = !parameterName.empty();
    return control;
}

// The row of a saved location is registered under the same constant that its window stores as the
// template. The other names are literals, and code that opens these windows by name has to use
// exactly these.
void RegisterWorkingHoursRadiusScreens() {
    Engine::Resources::RegisterScreen("Windows/MapRadiusWindow", BuildMapRadiusWindow);
    Engine::Resources::RegisterScreen("Windows/MapLocationsWindow", BuildMapLocationsWindow);
    Engine::Resources::RegisterScreen(MAP_LOCATION_CONTROL, BuildMapLocationControl);
    Engine::Resources::RegisterScreen("Windows/RetailerOfficeWindow", BuildRetailerOfficeWindow);
}

}  // namespace Orvalis::WorkingHours
