/*
 * Builds the converter's only tab in code and registers it as a module screen.
 * RegisterConverterScreens hands over two callbacks: one lays out the tab through BuildHomeView,
 * the other adds the controller to the module's object. BuildHomeView stacks two cards made by
 * BuildCard, then hands their input and result controls to ConverterView, which does all the
 * converting. The texts come from the "ConverterModule" localization table through Localize.
 */
#include "modules/converter/screens/ConverterScreens.hpp"

#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "modules/converter/controller/ConverterController.hpp"
#include "modules/converter/views/ConverterView.hpp"
#include "shell/localization/LocalizedText.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Converter {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::TextStyle;
using UI::Views::Converter::ConverterView;

constexpr Engine::Color PAGE{0.95f, 0.96f, 0.97f, 1};
constexpr Engine::Color FIELD{0.94f, 0.94f, 0.94f, 1};
constexpr TextStyle RESULT{96, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::INK};

// A null text is passed over, so callers can hand in a freshly built label or a failed cast
// directly. The entry has to exist in the "ConverterModule" table, which is fixed here for the
// whole screen.
void Localize(Engine::Text* text, const char* entry) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocalizedText>();
    localized->text = text;
    localized->table = "ConverterModule";
    localized->entry = entry;
}

// The two controls of a card that the view has to know. Both are borrowed pointers to components
// in the scene; the card owns neither.
struct Card {
    Nimbrel::UI::Controls::InputFieldControl* field = nullptr;
    Nimbrel::UI::Controls::TextControl* result = nullptr;
};

// One converter: its label, the amount field with a decimal keypad, and the result below in
// large type.
Card BuildCard(Engine::SceneObject* parent, const std::string& name, const char* label, const char* resultLabel) {
    // The four rows below take 70 + 150 + 60 + 160 = 440 of the 640, and the rest has to cover two
    // paddings and three gaps. A taller row therefore needs a taller card.
    Engine::SceneObject* card = Kit::Column(parent, name,
                                            {.cell = Cell::Size(-1, 640),
                                             .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                                             .gap = S::GAP,
                                             .expandHeight = false,
                                             .color = S::PANEL})
                                    ->Object();
    Localize(Kit::Label(card, "Label", {.cell = Cell::Wide(70), .text = S::TITLE}), label);
    Engine::InputField* input = Kit::InputField(card, "InputField",
                                                {.cell = Cell::Wide(150),
                                                 .background = FIELD,
                                                 .text = S::TITLE,
                                                 .contentType = Engine::InputField::ContentType::DecimalNumber});
    // Placeholder() returns a more general type, so the cast picks out the text kind; any other
    // placeholder stays without a translation.
    if (auto* placeholder = dynamic_cast<Engine::Text*>(input->Placeholder())) Localize(placeholder, "AmountPlaceholder");
    auto* field = input->Object()->AddComponent<Nimbrel::UI::Controls::InputFieldControl>();
    // The control does not find its input by itself here. ConverterView reaches the input through
    // this link, both to listen and to read the text.
    field->inputField = input;
    Localize(Kit::Label(card, "ResultLabel", {.cell = Cell::Wide(60), .text = S::BODY}), resultLabel);
    auto* result = Kit::TextLabel(card, "ResultText", {.cell = Cell::Wide(160), .text = RESULT});
    return {field, result};
}

ConverterView* BuildHomeView(Engine::SceneObject* views) {
    using ApplicationManagement::Modules::AddModuleView;
    auto* view = AddModuleView<ConverterView>(views, "Home");
    Engine::SceneObject* page = Kit::Column(view->Object(), "Cards",
                                            {.place = Nimbrel::UI::Screens::Placement::Fill(),
                                             .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                                             .gap = S::PADDING,
                                             .expandHeight = false,
                                             .color = PAGE})
                                    ->Object();
    Card euro = BuildCard(page, "EurToKn", "EurToKnLabel", "EurToKnResultLabel");
    Card kuna = BuildCard(page, "KnToEur", "KnToEurLabel", "KnToEurResultLabel");
    // ConverterView's Awake attaches its listeners through these references, so they must be set
    // before it runs. Each pair has to come from the same card, or typing in one card would change
    // the result of the other.
    view->eurToKnInputField = euro.field;
    view->eurToKnResultText = euro.result;
    view->knToEurInputField = kuna.field;
    view->knToEurResultText = kuna.result;
    return view;
}

}  // namespace

void RegisterConverterScreens() {
    using namespace ApplicationManagement::Modules;
    // The tag is the same text as ConverterController::MODULE_NAME, which the view also sends with
    // its analytics events.
    RegisterModuleScreen({.name = "ConverterModule",
                          .tag = "converter_module",
                          .appearance = {{0.47f, 0.56f, 0.61f, 1}, {0.27f, 0.35f, 0.40f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return BuildHomeView(views); }}}},
                         // The converter needs no start-up data: its controller reveals the
                         // content as soon as it exists.
                         [](Module& module) { module.Object()->AddComponent<UI::Views::Converter::ConverterController>(); });
}

}  // namespace Orvalis::Converter
