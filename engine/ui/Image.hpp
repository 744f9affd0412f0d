#pragma once
// A graphic that shows a sprite tinted by its colour (a plain rectangle of the colour without
// one). Sliced images stretch the middle and keep the sprite's borders; filled images show a
// part of the sprite given by the fill amount.
#include <memory>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/layout/ILayoutElement.hpp"

namespace Engine {

class Sprite;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);

    // Sprite borders in sprite pixels that a sliced image keeps unstretched.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        constexpr bool operator==(const Border&) const = default;
    };
    Border GetBorder() const { return border_; }
    void SetBorder(Border border);

    // The part of the own rectangle that the sprite covers: the whole rectangle, or with
    // preserveAspect (simple and filled) the largest centred part of the sprite's proportions.
    Engine::Rect DrawRect() const;

    // Preferred size: the sprite's size in canvas units (its pixels x 100 / its pixels per
    // unit, 100 being the canvas's reference); a sliced image prefers its borders' size.
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    Border border_;
};

}  // namespace Engine
