#pragma once
// The special-promotion banner carousel that every module shows: one full-width slide per
// promotion, a dot per slide, previous and next buttons, automatic advance (each slide stays
// `stayDuration` or its banner video's length, and the last wraps to the first), dragging
// with snapping, and a tap that opens the promotion's banner window. It starts moving only
// once every slide shows its image or plays its video.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class GridLayoutGroup;
class RectTransform;
class SceneObject;
class Sprite;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}
namespace Orvalis::Database::Models {
class SpecialPromotion;
}

namespace Orvalis::UI::Controls {

class PromotionControlDragHandler;
class PromotionControlSlide;

class PromotionControl : public Nimbrel::UI::Controls::Control {
public:
    using Promotions = std::vector<std::shared_ptr<Database::Models::SpecialPromotion>>;

    // Set on the screen object.
    Engine::Ref<Engine::GridLayoutGroup> gridLayout;
    Engine::Ref<PromotionControlDragHandler> dragHandler;
    Engine::Ref<Engine::RectTransform> rootTransform;
    float stayDuration = 5;
    Engine::Ref<Engine::Button> prevButton;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> slideButtonTemplate;
    std::shared_ptr<Engine::Sprite> selectedSprite;
    std::shared_ptr<Engine::Sprite> unselectedSprite;
    Engine::Ref<Misc::LoadingIndicator> loadingIndicator;
    Engine::Ref<PromotionControlSlide> slideTemplate;
    // Make one more dot or slide beside their templates (the screen's own builders).
    std::function<Nimbrel::UI::Controls::ButtonControl*(Engine::SceneObject* parent)> slideButtonTemplateBuilder;
    std::function<PromotionControlSlide*(Engine::SceneObject* parent)> slideTemplateBuilder;
    // The analytics module name of the carousel's events, set where it is placed.
    std::string aeModuleName;

    // False until the set-up has completed once; never reset.
    bool IsInitialized() const { return isInitialized; }
    // Rebuilds the carousel for the given promotions; callable again at any time.
    void Initialize(Promotions specialPromotions, int initialSlide);
    // A slide was tapped.
    void ClickButton(const std::shared_ptr<Database::Models::SpecialPromotion>& specialPromotion);

    // The promotions of the last set-up, in slide order.
    const Promotions& SpecialPromotions() const { return specialPromotions_; }
    const std::vector<Engine::Ref<PromotionControlSlide>>& Slides() const { return slides; }
    const std::vector<Engine::Ref<Nimbrel::UI::Controls::ButtonControl>>& SlideButtons() const { return slideButtons; }
    // How often the carousel was set up (a recycled list row must not set it up again).
    int InitializeCount() const { return initializeCount; }
    int CurrentSlide() const;

    // Handlers wired by the carousel itself.
    void OnSlideChanged(int index);
    void OnDotClicked(int index);
    void OnPrevClicked();
    void OnNextClicked();
    void OnDragStarted();
    void OnDragEnded();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Routine SetUpRoutine(int initialSlide);
    Engine::Routine StayTimer();
    void RestartStayTimer();
    // Cells as large as the visible area; the drag handler told the width.
    void Layout();

    std::vector<Engine::Ref<Nimbrel::UI::Controls::ButtonControl>> slideButtons;
    std::vector<Engine::Ref<PromotionControlSlide>> slides;
    Promotions specialPromotions_;
    bool setUpPending_ = false;
    int pendingInitialSlide_ = 0;
    bool isInitialized = false;
    int initializeCount = 0;
};

}  // namespace Orvalis::UI::Controls
