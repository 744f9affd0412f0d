#pragma once
// Opens the scrolling catalogue viewer, which nothing in the product opens, on the newest
// catalogue of a retailer typed on the screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class InputField;
}
namespace Orvalis::Database::Models {
class Catalog;
}

namespace Orvalis::Testing {

class CatalogViewerTesting : public Engine::Component {
public:
    static constexpr const char* BUTTON = "Open Catalogue Viewer";

    // Set on the scene.
    Engine::Ref<Engine::InputField> retailerIdField;

    // Asks the backend for the retailer's catalogues and opens the chosen one in the viewer.
    void OpenCatalogViewer();
    // The catalogue a retailer's list opens with: the last primary weekly one, else the last.
    static std::shared_ptr<Database::Models::Catalog> Choose(
        const std::vector<std::shared_ptr<Database::Models::Catalog>>& catalogs);

private:
    void Open(std::shared_ptr<Database::Models::Catalog> catalog);
};

}  // namespace Orvalis::Testing
