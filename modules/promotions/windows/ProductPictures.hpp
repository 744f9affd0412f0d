#pragma once
// The retailer's logo and the product's picture of one shown product, put into two images at
// once or when they arrive. Switching to another product (or none) stops waiting for the
// pictures of the previous one, so a late picture never lands on the wrong product.
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class Lifetime;
}  // namespace Engine
namespace Orvalis::Database::Models {
class Product;
class Retailer;
}  // namespace Orvalis::Database::Models

namespace Orvalis::UI::Windows {

class ProductPictures {
public:
    ProductPictures() = default;
    ProductPictures(const ProductPictures&) = delete;
    ProductPictures& operator=(const ProductPictures&) = delete;
    ~ProductPictures() { Stop(); }

    // `owner` is the component showing them: its destruction ends the waiting too.
    void Show(Engine::Lifetime* owner, Database::Models::Product* product, Engine::Ref<Engine::Image> logo,
              Engine::Ref<Engine::Image> picture);
    void Stop();

private:
    Engine::Ref<Database::Models::Product> product_;
    Engine::Ref<Database::Models::Retailer> retailer_;
    Engine::Connection imageConnection_ = 0;
    Engine::Connection logoConnection_ = 0;
};

}  // namespace Orvalis::UI::Windows
