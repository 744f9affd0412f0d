/*
 * Builds the object trees of the cost calculator's start, limits and spendings views. Each builder
 * adds its view component under the given parent, lays a page column in it, fills the page with
 * labels, buttons or cards, and stores the controls the view works with in the view's fields
 * before returning it. Fixed captions get a LocalizedText component, while amounts, range name and
 * dates are created without text. No press is handled and no amount is worked out here.
 */
#include "modules/invoices/screens/CostCalculatorScreens.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Limits.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Spendings.hpp"
#include "shell/localization/LocalizedText.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Invoices {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
namespace Views = UI::Views::InvoicesAndGuaranteesModule;

// PAGE lies behind a whole view and FIELD behind the limit input. TEAL marks what can be pressed
// or dragged, and the active dots of the range.
constexpr Engine::Color PAGE{0.95f, 0.96f, 0.97f, 1};
constexpr Engine::Color FIELD{0.94f, 0.94f, 0.94f, 1};
constexpr Engine::Color TEAL{0.0f, 0.54f, 0.48f, 1};
// Right-aligned so that amounts stacked in rows line up at their ends; the gauge takes the same
// style centred.
constexpr TextStyle FIGURE{64, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleRight, S::INK};

// Ties a text to an entry of the InvoicesModule table through a component on the text's own
// object, so the caption is not fixed at build time. A null text is skipped, which lets callers
// pass on the result of a lookup.
void Localize(Engine::Text* text, const char* entry) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocalizedText>();
    localized->text = text;
    localized->table = "InvoicesModule";
    localized->entry = entry;
}

// The root column that fills the view. With expandHeight off, spare height is not shared out among
// the children, so cards and labels keep the heights their cells ask for.
Engine::SceneObject* Page(Nimbrel::UI::Views::View* view) {
    return Kit::Column(view->Object(), "Page",
                       {.place = Placement::Fill(),
                        .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                        .gap = S::PADDING,
                        .expandHeight = false,
                        .color = PAGE})
        ->Object();
}

// Only the height is set; the width is passed as -1. The height does not follow from the content,
// so a caller must choose one that holds its rows, the gaps between them and the padding at both
// ends.
Engine::SceneObject* Card(Engine::SceneObject* parent, const std::string& name, float height) {
    return Kit::Column(parent, name,
                       {.cell = Cell::Size(-1, height),
                        .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                        .gap = S::GAP,
                        .expandHeight = false,
                        .color = S::PANEL})
        ->Object();
}

// One labelled figure: the label left, the amount right.
Nimbrel::UI::Controls::TextControl* Figure(Engine::SceneObject* parent, const std::string& name, const char* label) {
    // Label and value get the same kind of cell. The value is returned without text, for the
    // builder to store in the view field that will write the amount.
    Engine::SceneObject* row = Kit::Row(parent, name, {.cell = Cell::Wide(100), .gap = S::GAP})->Object();
    Localize(Kit::Label(row, "Label", {.cell = Cell::Wide(100), .text = S::BODY}), label);
    return Kit::TextLabel(row, "Value", {.cell = Cell::Wide(100), .text = FIGURE});
}

}  // namespace

Nimbrel::UI::Views::View* BuildCostCalculatorView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<Views::InvoicesHomeView_CostCalculator>(views, "CostCalculator");
    Engine::SceneObject* page = Page(view);
    Localize(Kit::Label(page, "Title", {.cell = Cell::Wide(90), .text = S::TITLE}), "CostCalculator_Title");
    Localize(Kit::Label(page, "Intro", {.cell = Cell::Wide(160), .text = S::MESSAGE}), "CostCalculator_Intro");
    // Both buttons are made without a caption; it is attached below, because Localize needs the
    // Text object inside the button.
    auto* limits = Kit::Button(page, "LimitsButton", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .background = TEAL,
                                                      .label = S::BUTTON.Coloured(S::PANEL)});
    auto* spendings = Kit::Button(page, "SpendingsButton", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .background = TEAL,
                                                            .label = S::BUTTON.Coloured(S::PANEL)});
    // The caption text is a child of the button, hence the search through its children. A button
    // without one simply stays without a localized caption.
    if (auto* label = limits->Object()->GetComponentInChildren<Engine::Text>()) Localize(label, "CostCalculator_LimitsButton");
    if (auto* label = spendings->Object()->GetComponentInChildren<Engine::Text>())
        Localize(label, "CostCalculator_SpendingsButton");
    view->_addLimitsButtonControl = limits;
    view->_viewSpendingsButtonControl = spendings;
    return view;
}

Nimbrel::UI::Views::View* BuildCostCalculatorLimitsView(Engine::SceneObject* views) {
    auto* view =
        ApplicationManagement::Modules::AddModuleView<Views::InvoicesHomeView_CostCalculator_Limits>(views, "CostCalculatorLimits");
    Engine::SceneObject* page = Page(view);
    // The 340 must hold the 70 high label and the 150 high field, which leaves 120 for one gap and
    // the padding at both ends.
    Engine::SceneObject* input = Card(page, "MonthlyLimit", 340);
    Localize(Kit::Label(input, "Label", {.cell = Cell::Wide(70), .text = S::TITLE}), "CostCalculator_Limits_MonthlyLimitInput");
    Engine::InputField* field = Kit::InputField(input, "InputField",
                                                {.cell = Cell::Wide(150),
                                                 .background = FIELD,
                                                 .text = S::TITLE,
                                                 .contentType = Engine::InputField::ContentType::DecimalNumber});
    // The currency control sits on the same object as the field it wraps and has to be given that
    // field. Its minimum of 0 matches InvoicesDataManager::SetCurrentMonthlyLimit, which ignores a
    // negative limit.
    auto* currency = field->Object()->AddComponent<Nimbrel::UI::Controls::CurrencyInputFieldControl>();
    currency->_inputField = field;
    currency->_minValue = 0;
    view->_monthlyLimitCurrencyInputFieldControl = currency;
    // Four rows of 100 take 400 of the 560, leaving 160 for three gaps and the padding. Another
    // row needs a higher card.
    Engine::SceneObject* figures = Card(page, "Limits", 560);
    view->_dailyLimitTextControl = Figure(figures, "Daily", "CostCalculator_Limits_Daily");
    view->_weeklyLimitTextControl = Figure(figures, "Weekly", "CostCalculator_Limits_Weekly");
    view->_monthlyLimitTextControl = Figure(figures, "Monthly", "CostCalculator_Limits_Monthly");
    view->_annualLimitTextControl = Figure(figures, "Annual", "CostCalculator_Limits_Annual");
    return view;
}

Nimbrel::UI::Views::View* BuildCostCalculatorSpendingsView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<Views::InvoicesHomeView_CostCalculator_Spendings>(
        views, "CostCalculatorSpendings");
    // The view is handed both dot colours because the dot template below sets none itself.
    view->_slidePointActiveColor = TEAL;
    view->_slidePointInactiveColor = {0.8f, 0.8f, 0.8f, 1};
    Engine::SceneObject* page = Page(view);

    // The range: its name, the three dots on a line and the slider over them.
    Engine::SceneObject* range = Card(page, "Range", 380);
    view->_slidePointCurrentSlideTextControl =
        Kit::TextLabel(range, "RangeName", {.cell = Cell::Wide(70), .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)});
    // A plain node instead of a row, so that the line, the dots and the slider can lie over each
    // other. All three span 0.05 to 0.95 of its width, which keeps the handle's travel in step
    // with the dots; change these numbers together.
    Engine::SceneObject* track = Kit::Node(range, "Track", {}, Cell::Wide(90))->Object();
    // Both anchors sit at half height, so the line stretches with the track's width while its
    // thickness stays 8.
    Kit::Image(track, "Line", {.place = Placement::Span({0.05f, 0.5f}, {0.95f, 0.5f}, {0, 8}), .color = {0.8f, 0.8f, 0.8f, 1}});
    auto* dots = Kit::Node(track, "Dots", Placement::Span({0.05f, 0.5f}, {0.95f, 0.5f}, {0, 0}));
    view->_slidePointRootRect = dots;
    // Stored as a function, so the builder itself makes no dot. It captures nothing and can be
    // called after the builder has returned. Every dot starts at the left end of its parent, at
    // half height, and still has to be moved to its place along the line.
    view->_slidePointTemplate = [](Engine::SceneObject* parent) {
        return Kit::Image(parent, "Dot",
                          {.place = Placement::At({0, 0.5f}, {40, 40}), .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(40)});
    };
    Engine::SceneObject* sliderObject = Kit::Node(track, "Slider", Placement::Span({0.05f, 0}, {0.95f, 1}))->Object();
    auto* slider = sliderObject->AddComponent<Engine::Slider>();
    auto* handleArea = Kit::Node(sliderObject, "HandleArea", Placement::Fill());
    // The handle is the one image of the track marked as a raycast target; the line and the dots
    // are not.
    auto* handle = Kit::Image(handleArea->Object(), "Handle",
                              {.place = Placement::Sized({64, 64}), .color = TEAL, .raycastTarget = true});
    slider->SetHandleRect(handle->Object()->GetComponent<Engine::RectTransform>());
    // The slider runs over a fraction of the line, 0 at the left end and 1 at the right. This is
    // another scale than the stored time range of InvoicesDataManager, which runs from 0 to 2.
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    view->_slidePointSlider = slider;
    view->_selectedTimeRangeTextControl = Kit::TextLabel(
        range, "Dates", {.cell = Cell::Wide(60), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)});

    // The gauge: a ring filled clockwise, the spent amount in the middle.
    Engine::SceneObject* gauge = Card(page, "Gauge", 620);
    // Children of the ring draw in the order they are created: grey disc, filled disc, hole, then
    // the amount. Reordering these calls would hide the fill or the text.
    Engine::SceneObject* ring = Kit::Node(gauge, "Ring", {}, Cell::Wide(360))->Object();
    using Nimbrel::UI::Screens::ShapeSprites;
    Kit::Image(ring, "Track",
               {.place = Placement::Sized({340, 340}), .color = {0.9f, 0.9f, 0.9f, 1}, .sprite = ShapeSprites::Disc(340)});
    auto* fill = Kit::Image(ring, "Fill", {.place = Placement::Sized({340, 340}), .sprite = ShapeSprites::Disc(340)});
    // The fill method and amount only take effect on an image of the Filled type.
    fill->SetType(Engine::Image::Type::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Radial360);
    // Starts empty, so the ring shows only the grey track until the view sets an amount; 0.25
    // would show a quarter of the circle.
    fill->SetFillAmount(0);
    view->_radialGraphFilledImage = fill;
    // Painted in the card's own colour, the disc looks like an opening and must change along with
    // the card's colour. With 340 outside and 260 inside, a band of 40 stays visible. The amount
    // above it is 250 wide, so it keeps within the hole.
    Kit::Image(ring, "Hole", {.place = Placement::Sized({260, 260}), .color = S::PANEL, .sprite = ShapeSprites::Disc(260)});
    view->_currentSpentTextControl = Kit::TextLabel(
        ring, "Spent", {.place = Placement::Sized({250, 90}), .text = FIGURE.Aligned(Engine::TextAnchor::MiddleCenter)});
    Engine::SceneObject* limitRow = Kit::Row(gauge, "LimitRow", {.cell = Cell::Wide(80), .gap = S::GAP})->Object();
    Localize(Kit::Label(limitRow, "Label", {.cell = Cell::Wide(80), .text = S::BODY}), "CostCalculator_Spendings_Limit");
    view->_currentLimitTextControl = Kit::TextLabel(limitRow, "Limit", {.cell = Cell::Wide(80), .text = FIGURE});
    return view;
}

}  // namespace Orvalis::Invoices
