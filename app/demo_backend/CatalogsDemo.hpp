#pragma once
// The demo backend's catalogues: the start-up record with banners, pages of retailer groups
// of catalogues (ids, categories, search text and page narrow them; ten groups a page, the
// three sponsored retailers first, then the others by name; three pages in all), the count
// per category (Pets has none), and the numbered page pictures, drawn on request: a big page
// number on the catalogue's colour. One catalogue has 24 pages; one lacks its page 3. The "t"
// of a page request is ignored.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class CatalogsDemo {
public:
    using Json = nlohmann::ordered_json;
    using Params = std::multimap<std::string, std::string>;

    static constexpr int PAGE_SIZE = 10;
    static constexpr int PAGE_WIDTH = 620;
    static constexpr int PAGE_HEIGHT = 877;
    static constexpr const char* PAGES_PREFIX = "/media/catalogs/";  // + id + "/" + NNNN.jpg

    struct Answer {
        int status = 200;
        Json body;
        std::string error;  // for status 400
    };

    CatalogsDemo();

    Json Initialization() const;
    Answer Get(const Params& params) const;
    // "catalogs/get_test": every catalogue of the retailers in "retailerIds", as one array in
    // the retailers' order (a push message opens a retailer's newest one from it).
    Answer GetTest(const Params& params) const;
    Json CountPerCategory() const;
    // The JPEG of page `number` of catalogue `id`; nothing for a page it does not have.
    std::optional<std::string> PagePicture(int id, int number) const;

    // Ids of the catalogues with a page count of 24 and with page 3 missing.
    static constexpr int LONG_CATALOGUE_ID = 5001;
    static constexpr int GAP_CATALOGUE_ID = 5002;
    // The category without catalogues.
    static constexpr int EMPTY_CATEGORY = 9;

private:
    struct Catalogue {
        Json record;
        int id;
        int category;
        int pages;
        unsigned colour;
        std::string name;
    };
    struct Group {
        Json retailer;
        int id;
        bool sponsored;
        std::vector<Catalogue> catalogues;
    };
    const Catalogue* Find(int id) const;

    std::vector<Group> groups_;
    mutable std::mutex cacheMutex_;
    mutable std::map<std::pair<int, int>, std::string> cache_;
};

}  // namespace Orvalis::DemoBackend
