#pragma once
// The demo backend server: sample content for the app's routes on 127.0.0.1 only.
//   GET /api/messages/get     the inbox messages
//   GET /api/slidegalleries   the galleries of a type (query: type, moduleType, excludedIds)
//   GET /api/offers/initialization_optimized, /api/offers/get, /api/offers/get-retailers
//                             the offers module (OffersDemo)
//   GET /api/promotions/initialization, /api/promotions/products
//                             the promotions module (PromotionsDemo)
//   GET /api/promotions/productsbyhandles, /api/promotions/productsbyusertags,
//   POST /api/promotions/generatepromopdf
//                             the user's own products and their leaflet (PromotionsListsDemo)
//   GET /api/catalogs/initialization_optimized, /api/catalogs/get,
//       /api/catalogs/get_count_per_category
//                             the catalogues module (CatalogsDemo)
//   GET /api/loyalty/initialization_optimized, /api/loyalty/get
//                             the loyalty module (LoyaltyDemo)
//   GET /api/workinghours/initialization_optimized, /api/workinghours/get,
//       /api/workinghours/search, /api/workinghours/get_by_handles
//                             the working-hours module (WorkingHoursDemo)
//   GET /media/catalogs/ID/NNNN.jpg  a catalogue's numbered page, drawn on request
//   GET /media/...            the pictures
//   GET /leaflets/...         the leaflets made, with their page pictures
//   GET /tiles/..., /geocode/json, /ip/..., /ipgeo/..., POST /push/...
//                             map tiles, geocoding, the IP lookup and the push backend (MapDemo)
//   /api/auth/..., /api/user/... and GET /account-media/...
//                             the accounts, kept in the data folder (AccountDemo)
//   GET /api/invoices/initialization_optimized, the invoice photo addresses
//       (/api/user/generate-presigned-...-url/...) and the storage behind them (/storage/invoices/...)
//                             the invoices module, its photographs kept in the data folder (InvoicesDemo)
// Anything else is a 404 with a JSON error body. Each request is logged, one line each.
// A user runs it on their machine, so it guards itself: request bodies and header counts are
// capped, and a client that goes quiet while sending is dropped after the read time-out, so
// slow clients cannot hold every worker.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <cstddef>
#include <string>

#include "app/demo_backend/AccountDemo.hpp"
#include "app/demo_backend/InvoicesDemo.hpp"
#include "app/demo_backend/CatalogsDemo.hpp"
#include "app/demo_backend/ContentFolder.hpp"
#include "app/demo_backend/BannerDemo.hpp"
#include "app/demo_backend/DemoContent.hpp"
#include "app/demo_backend/LoyaltyDemo.hpp"
#include "app/demo_backend/MapDemo.hpp"
#include "app/demo_backend/OffersDemo.hpp"
#include "app/demo_backend/PromotionsDemo.hpp"
#include "app/demo_backend/PromotionsListsDemo.hpp"
#include "app/demo_backend/WorkingHoursDemo.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Orvalis::DemoBackend {

struct DemoBackendLimits {
    std::size_t maxBodyBytes = 64 * 1024;  // the routes take no bodies; a bigger one is a 413
    // The routes that take the user's data (TakesLargeBodies): app data, pictures.
    std::size_t maxUploadBytes = 16 * 1024 * 1024;
    std::size_t maxHeaders = 64;           // more is a 431 (each line is capped by the server)
    double readTimeout = 2;                // seconds a client may keep the server waiting for a byte
    double writeTimeout = 5;
    std::size_t workers = 32;
};

class DemoBackend {
public:
    static constexpr const char* HOST = "127.0.0.1";
    static constexpr const char* MESSAGES_ROUTE = "/api/messages/get";
    static constexpr const char* GALLERIES_ROUTE = "/api/slidegalleries";
    static constexpr const char* OFFERS_INITIALIZATION_ROUTE = "/api/offers/initialization_optimized";
    static constexpr const char* OFFERS_GET_ROUTE = "/api/offers/get";
    static constexpr const char* OFFERS_RETAILERS_ROUTE = "/api/offers/get-retailers";
    static constexpr const char* CLIENTS_ROUTE = "/api/clients/get";
    static constexpr const char* RETAILERS_ROUTE = "/api/retailers/get";
    static constexpr const char* ANALYTICS_ROUTE = "/analytics/collect";
    static constexpr const char* PROMOTIONS_INITIALIZATION_ROUTE = "/api/promotions/initialization";
    static constexpr const char* PROMOTIONS_PRODUCTS_ROUTE = "/api/promotions/products";
    static constexpr const char* PROMOTIONS_BY_HANDLES_ROUTE = "/api/promotions/productsbyhandles";
    static constexpr const char* PROMOTIONS_BY_USER_TAGS_ROUTE = "/api/promotions/productsbyusertags";
    static constexpr const char* PROMOTIONS_LEAFLET_ROUTE = "/api/promotions/generatepromopdf";
    static constexpr const char* CATALOGS_INITIALIZATION_ROUTE = "/api/catalogs/initialization_optimized";
    static constexpr const char* CATALOGS_GET_ROUTE = "/api/catalogs/get";
    static constexpr const char* CATALOGS_COUNT_ROUTE = "/api/catalogs/get_count_per_category";
    static constexpr const char* CATALOGS_GET_TEST_ROUTE = "/api/catalogs/get_test";
    static constexpr const char* INVOICES_INITIALIZATION_ROUTE = "/api/invoices/initialization_optimized";
    static constexpr const char* LOYALTY_INITIALIZATION_ROUTE = "/api/loyalty/initialization_optimized";
    static constexpr const char* LOYALTY_GET_ROUTE = "/api/loyalty/get";
    static constexpr const char* WORKING_HOURS_INITIALIZATION_ROUTE = "/api/workinghours/initialization_optimized";
    static constexpr const char* WORKING_HOURS_GET_ROUTE = "/api/workinghours/get";
    static constexpr const char* WORKING_HOURS_SEARCH_ROUTE = "/api/workinghours/search";
    static constexpr const char* WORKING_HOURS_BY_HANDLES_ROUTE = "/api/workinghours/get_by_handles";

    using LogSink = std::function<void(const std::string& line)>;

    using Limits = DemoBackendLimits;

    // `log` receives every line (from the server's threads, one at a time).
    DemoBackend(ContentFolder folder, DemoContent content, LogSink log, Limits limits = {});
    ~DemoBackend();
    DemoBackend(const DemoBackend&) = delete;
    DemoBackend& operator=(const DemoBackend&) = delete;

    // The accounts behind the account routes; without them those routes answer 503. Set
    // before Listen.
    // The invoice photographs are kept beside them, their addresses signed with `storageKey`
    // (random when blank); without accounts the photo routes answer 503 as well.
    void SetAccounts(std::shared_ptr<AccountDemo> accounts, std::string storageKey = {});
    // Whether a route takes bodies up to the upload limit rather than the small one.
    static bool TakesLargeBodies(const std::string& path);

    // Binds 127.0.0.1:port (0 picks a free port); false when the port is taken.
    bool Bind(int port);
    int Port() const { return port_; }
    // Serves until Stop; returns at once when not bound or already stopped.
    void Listen();
    // Ends Listen from any thread, also one that is only starting; later Listen calls return.
    void Stop();

    // What the map and push routes took in (the push posts).
    const MapDemo& Map() const { return map_; }

private:
    void Messages(const httplib::Request& request, httplib::Response& response);
    void Galleries(const httplib::Request& request, httplib::Response& response);
    void Media(const httplib::Request& request, httplib::Response& response);
    void Offers(const httplib::Request& request, httplib::Response& response);
    void Promotions(const httplib::Request& request, httplib::Response& response);
    void PromotionsLists(const httplib::Request& request, httplib::Response& response);
    void ProductWebPage(const httplib::Request& request, httplib::Response& response);
    std::string Origin() const;
    void Leaflets(const httplib::Request& request, httplib::Response& response);
    void Names(const httplib::Request& request, httplib::Response& response);
    void Analytics(const httplib::Request& request, httplib::Response& response);
    void Catalogs(const httplib::Request& request, httplib::Response& response);
    void Loyalty(const httplib::Request& request, httplib::Response& response);
    void WorkingHours(const httplib::Request& request, httplib::Response& response);
    void CatalogPage(const httplib::Request& request, httplib::Response& response);
    void Log(const std::string& line);
    void Accounts(const httplib::Request& request, httplib::Response& response);
    void InvoiceLink(const httplib::Request& request, httplib::Response& response);
    void InvoiceStorage(const httplib::Request& request, httplib::Response& response);

    ContentFolder folder_;
    DemoContent content_;
    OffersDemo offers_;
    BannerDemo banners_;
    PromotionsDemo promotions_;
    std::unique_ptr<PromotionsListsDemo> promotionsLists_;
    CatalogsDemo catalogs_;
    LoyaltyDemo loyalty_;
    WorkingHoursDemo workingHours_;
    LogSink log_;
    MapDemo map_{[this](const std::string& line) { Log(line); }};
    std::shared_ptr<AccountDemo> accounts_;
    std::unique_ptr<InvoicesDemo> invoices_;
    std::mutex logMutex_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::mutex stateMutex_;
    bool stopped_ = false;
    bool listenStarted_ = false;
    std::atomic<bool> listenEnded_ = false;
};

}  // namespace Orvalis::DemoBackend
