#pragma once
// A player with a screen-sized root canvas, an event system and an input injector, and a short
// way to place rectangles by their screen area (the canvas maps one unit to one pixel).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "support/PlayerFixture.hpp"

namespace Testing {

class InputFixture : public PlayerFixture {
protected:
    InputFixture() {
        Engine::UISpace::SetScreenSize({1080, 1920});
        canvas = MakeCanvas("Canvas", 0);
        input = std::make_unique<Engine::InputInjector>(*driver);
        events = Engine::EventSystem::Current();
    }

    Engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* c = Engine::RectTransform::Create(name)->Object()->AddComponent<Engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A rectangle covering `area` of its parent, measured from the parent's lower-left corner.
    Engine::RectTransform* Place(const std::string& name, Engine::SceneObject* parent, Engine::Rect area) {
        auto* rect = Engine::RectTransform::Create(name, parent);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(area.Min());
        rect->SetSizeDelta(area.Size());
        return rect;
    }
    // The same with an image on it, so that it takes hits.
    Engine::Image* PlaceImage(const std::string& name, Engine::SceneObject* parent, Engine::Rect area) {
        return Place(name, parent, area)->Object()->AddComponent<Engine::Image>();
    }
    Engine::SceneObject* CanvasObject() const { return canvas->Object(); }

    Engine::Canvas* canvas = nullptr;
    std::unique_ptr<Engine::InputInjector> input;
    Engine::EventSystem* events = nullptr;
};

// Writes down every pointer event it receives, as "<object>:<event>".
class Recorder : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IInitializePotentialDragHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IScrollHandler {
public:
    explicit Recorder(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void OnPointerDown(Engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Add("click"); }
    void OnInitializePotentialDrag(Engine::PointerEventData&) override { Add("potential"); }
    void OnBeginDrag(Engine::PointerEventData&) override { Add("begin"); }
    void OnDrag(Engine::PointerEventData&) override { Add("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { Add("end"); }
    void OnScroll(Engine::PointerEventData& e) override { Add("scroll " + std::to_string(int(e.scrollDelta.y))); }

private:
    void Add(const std::string& what) { log_->push_back(Object()->Name() + ":" + what); }
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace Testing
