/*
 * Runs an HTTP server on loopback that maps request paths to the demo modules and turns their
 * answers into responses, JSON for data and raw bytes for pictures and leaflets. The constructor
 * sets the limits and registers the routes; SetAccounts may then add accounts, Bind has to succeed
 * before Listen serves, and Stop ends it from another thread. A request passes the header and size
 * checks, then the handler that calls its module, then the error handler if the status is 400 or
 * more, and last the logger. Handlers run on pool threads and share the module objects.
 */
#include "app/demo_backend/DemoBackend.hpp"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/demo_backend/PromotionsDemoCatalog.hpp"

namespace Orvalis::DemoBackend {

namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

// Request texts may hold any bytes; the answer stays valid UTF-8 JSON.
std::string Dump(const DemoContent::Json& json) {
    // The default handler would throw on a byte that is not UTF-8; this one writes U+FFFD in its
    // place. The indent of -1 keeps the text on one line.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SendError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(Dump({{"status", status}, {"error", message}}), JSON_TYPE);
}

// The request target as a log can show it: control bytes and non-ASCII escaped.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Room for a backslash, an x, two hex digits and the terminator. The byte is unsigned,
            // so it never needs more than two digits: a newline becomes \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

// The handlers registered here capture `this`, so the object has to stay where it was built for as
// long as the server can run. No socket is opened until Bind.
DemoBackend::DemoBackend(ContentFolder folder, DemoContent content, LogSink log, Limits limits)
    : folder_(std::move(folder)), content_(std::move(content)), log_(std::move(log)),
      server_(std::make_unique<httplib::Server>()) {
    httplib::Server& server = *server_;
    // One request per connection: on loopback it costs nothing, and a stop never waits for
    // an idle keep-alive client to time out.
    server.set_keep_alive_max_count(1);
    // Goes through microseconds so that fractions survive: 2 becomes 2000000 and 0.25 becomes
    // 250000.
    auto seconds = [](double value) {
        return std::chrono::microseconds(static_cast<long long>(value * 1e6));
    };
    server.set_read_timeout(seconds(limits.readTimeout));
    server.set_write_timeout(seconds(limits.writeTimeout));
    server.set_keep_alive_timeout(1);
    // The server has one payload cap for all routes, so it gets the larger of the two limits; the
    // pre-routing handler below holds the other routes to the smaller one.
    server.set_payload_max_length(std::max(limits.maxBodyBytes, limits.maxUploadBytes));
    const std::size_t workers = limits.workers > 0 ? limits.workers : 1;
    // The server calls this when it starts to listen and owns the pool it returns. The count is
    // captured by value because the constructor has ended by then; a limit of 0 still gives one
    // worker.
    server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // Runs once the headers are in, before any body is read.
    server.set_pre_routing_handler([limits](const httplib::Request& req, httplib::Response& res) {
        if (req.headers.size() > limits.maxHeaders) {
            SendError(res, 431, "too many request headers");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.get_header_value_count("Content-Length") > 0) {
            const std::string length = req.get_header_value("Content-Length");
            const std::size_t allowed = TakesLargeBodies(req.path) ? limits.maxUploadBytes : limits.maxBodyBytes;
            // The order of the tests matters: at most 18 digits stay below 2^64, and a sign is
            // refused before std::stoull, which would accept "-1" and wrap it round. With the
            // default limits 65536 passes on an ordinary route and 65537 is a 413.
            if (length.size() > 18 || length.find_first_not_of("0123456789") != std::string::npos ||
                std::stoull(length) > allowed) {
                SendError(res, 413, "the request body is too large");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        // Unhandled lets the server go on to read the body and look up the route; Handled above
        // ends the request with the error already written.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(MESSAGES_ROUTE, [this](const httplib::Request& req, httplib::Response& res) { Messages(req, res); });
    server.Get(GALLERIES_ROUTE, [this](const httplib::Request& req, httplib::Response& res) { Galleries(req, res); });
    for (const char* route : {OFFERS_INITIALIZATION_ROUTE, OFFERS_GET_ROUTE, OFFERS_RETAILERS_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { Offers(req, res); });
    for (const char* route : {PROMOTIONS_INITIALIZATION_ROUTE, PROMOTIONS_PRODUCTS_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { Promotions(req, res); });
    for (const char* route : {CATALOGS_INITIALIZATION_ROUTE, CATALOGS_GET_ROUTE, CATALOGS_COUNT_ROUTE, CATALOGS_GET_TEST_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { Catalogs(req, res); });
    for (const char* route : {LOYALTY_INITIALIZATION_ROUTE, LOYALTY_GET_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { Loyalty(req, res); });
    for (const char* route : {WORKING_HOURS_INITIALIZATION_ROUTE, WORKING_HOURS_GET_ROUTE, WORKING_HOURS_SEARCH_ROUTE,
                              WORKING_HOURS_BY_HANDLES_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { WorkingHours(req, res); });
    // Needs neither the accounts nor this object, so it answers even where the photo routes below
    // give a 503.
    server.Get(INVOICES_INITIALIZATION_ROUTE, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Dump(InvoicesDemo::Initialization()), JSON_TYPE);
    });
    server.Get(InvoicesDemo::LINK_ROUTE_PATTERN,
               [this](const httplib::Request& req, httplib::Response& res) { InvoiceLink(req, res); });
    server.Put(InvoicesDemo::STORAGE_ROUTE_PATTERN,
               [this](const httplib::Request& req, httplib::Response& res) { InvoiceStorage(req, res); });
    server.Get(InvoicesDemo::STORAGE_ROUTE_PATTERN,
               [this](const httplib::Request& req, httplib::Response& res) { InvoiceStorage(req, res); });
    server.Delete(InvoicesDemo::STORAGE_ROUTE_PATTERN,
                  [this](const httplib::Request& req, httplib::Response& res) { InvoiceStorage(req, res); });
    // Has to be registered before the general /media/ route, since the server takes the first
    // pattern that matches. Nine digits at most keep std::stoi within an int (999999999 is below
    // 2147483647); the product page pattern below relies on the same bound.
    server.Get(R"(/media/catalogs/(\d{1,9})/(\d{4,9})\.jpg)",
               [this](const httplib::Request& req, httplib::Response& res) { CatalogPage(req, res); });
    server.Get(R"(/media/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Media(req, res); });
    server.Get(R"(/web/promotions/(\d{1,9}))",
               [this](const httplib::Request& req, httplib::Response& res) { ProductWebPage(req, res); });
    for (const char* route : {CLIENTS_ROUTE, RETAILERS_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { Names(req, res); });
    server.Get(ANALYTICS_ROUTE, [this](const httplib::Request& req, httplib::Response& res) { Analytics(req, res); });
    {
        // Retailer names by Id, taken from the promotions module's own start data. Entries that
        // are not objects are skipped, a missing Id counts as 0, and a repeated Id keeps the last
        // name.
        std::map<int, std::string> retailerNames;
        PromotionsDemo::Json start = promotions_.Initialization();
        if (start.contains("Retailers") && start["Retailers"].is_array())
            for (const auto& retailer : start["Retailers"])
                if (retailer.is_object()) retailerNames[retailer.value("Id", 0)] = retailer.value("Name", "");
        // Leaflets are made per run into a folder of their own, never into the content.
        static std::atomic<int> instances{0};
        // The process id separates programs running at once, and the counter separates instances
        // within one program, giving names that end like -4321-1 and -4321-2.
        auto leaflets = std::filesystem::temp_directory_path() /
                        ("orvalis-demo-leaflets-" + std::to_string(::getpid()) + "-" + std::to_string(++instances));
        // Created before the server can listen, so the handlers use the pointer without a null
        // check.
        promotionsLists_ = std::make_unique<PromotionsListsDemo>(
            promotions_.ProductRecords(), std::move(retailerNames), &PromotionsDemo::Searchable,
            [this](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
                if (!path.starts_with("/media/")) return std::nullopt;
                // Drops the leading slash, which Resolve would refuse as an empty name:
                // "/media/a.png" is looked up as "media/a.png" and has to stay within media.
                auto file = folder_.Resolve(path.substr(1), "media");
                auto bytes = file ? ContentFolder::ReadFile(*file) : std::nullopt;
                if (!bytes) return std::nullopt;
                return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
            },
            leaflets);
    }
    for (const char* route : {PROMOTIONS_BY_HANDLES_ROUTE, PROMOTIONS_BY_USER_TAGS_ROUTE})
        server.Get(route, [this](const httplib::Request& req, httplib::Response& res) { PromotionsLists(req, res); });
    server.Post(PROMOTIONS_LEAFLET_ROUTE, [this](const httplib::Request& req, httplib::Response& res) { PromotionsLists(req, res); });
    server.Get(R"(/leaflets/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Leaflets(req, res); });
    map_.Register(server);
    server.Post(R"(/api/auth/[a-z-]{1,40})", [this](const httplib::Request& req, httplib::Response& res) { Accounts(req, res); });
    for (const char* route : {"/api/user/save-personal-details", "/api/user/save-app-data"})
        server.Post(route, [this](const httplib::Request& req, httplib::Response& res) { Accounts(req, res); });
    server.Get("/api/user/delete-user-image", [this](const httplib::Request& req, httplib::Response& res) { Accounts(req, res); });
    server.Get(R"(/account-media/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Accounts(req, res); });
    // Every answer from 400 up passes here, including the server's own (no route, bad request).
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req,
                                                                     httplib::Response& res) {
        // A handler that failed has already written its own JSON error, and Unhandled leaves it as
        // it is. Only an empty body gets the general message.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string message = res.status == 404 ? "no such route: " + req.method + " " + req.path
                                                : "the request cannot be served";
        SendError(res, res.status, message);
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // A storage address is a capability while it lasts: its signature stays out of the log.
        const bool storage = req.path.starts_with(InvoicesDemo::STORAGE_PREFIX);
        // The path is logged without its query, while the target includes it. A decoded path can
        // hold a raw newline, so it too goes through Printable, which keeps each record on one
        // line.
        Log(req.method + " " + Printable(storage ? req.path : req.target) + " -> " + std::to_string(res.status) + " (" +
            std::to_string(res.body.size()) + " bytes)");
    });
}

DemoBackend::~DemoBackend() { Stop(); }

// Replaces the accounts and everything built on them; a null pointer turns both off. The handlers
// read these two members without a lock, which is why this has to happen before Listen.
void DemoBackend::SetAccounts(std::shared_ptr<AccountDemo> accounts, std::string storageKey) {
    accounts_ = std::move(accounts);
    invoices_.reset();
    if (!accounts_) return;
    // A function rather than a finished address, because the port is known only after Bind and
    // this may run earlier. It reads the port at the time of the call.
    accounts_->SetBaseUrl([this] { return std::string("http://") + HOST + ":" + std::to_string(port_); });
    // The invoices hold the accounts weakly, so this callback does not keep them alive. Once they
    // are gone, it returns nothing, the same as for a failed authentication.
    std::weak_ptr<AccountDemo> weak = accounts_;
    invoices_ = std::make_unique<InvoicesDemo>(accounts_->Folder(), std::move(storageKey),
                                               [weak](const std::string& authorization) -> std::optional<std::string> {
                                                   auto accounts = weak.lock();
                                                   return accounts ? accounts->Authenticate(authorization) : std::nullopt;
                                               });
}

// Passes on the three parts captured by the route pattern, the caller's Authorization header, the
// server's own address and the current time. Any status but 200 is an error whose body is the
// message text, so it is wrapped as JSON here.
void DemoBackend::InvoiceLink(const httplib::Request& request, httplib::Response& response) {
    if (!invoices_) {
        SendError(response, 503, "accounts need a data folder (--data DIR)");
        return;
    }
    InvoicesDemo::Answer answer =
        invoices_->Link(request.matches[1].str(), request.matches[2].str(), request.matches[3].str(),
                        request.get_header_value("Authorization"), std::string("http://") + HOST + ":" + std::to_string(port_),
                        std::time(nullptr));
    if (answer.status != 200) {
        SendError(response, answer.status, answer.body);
        return;
    }
    response.set_content(answer.body, answer.contentType);
}

// One handler for PUT, GET and DELETE; the method goes along so that the module can tell them
// apart. It reads no Authorization header: what it passes on for the check are the op, expires and
// sig query values and the current time.
void DemoBackend::InvoiceStorage(const httplib::Request& request, httplib::Response& response) {
    if (!invoices_) {
        SendError(response, 503, "accounts need a data folder (--data DIR)");
        return;
    }
    InvoicesDemo::Answer answer = invoices_->Storage(
        request.method, request.matches[1].str(), request.matches[2].str(), request.matches[3].str(),
        request.get_param_value("op"), request.get_param_value("expires"), request.get_param_value("sig"), request.body,
        std::time(nullptr));
    if (answer.status >= 400) {
        SendError(response, answer.status, answer.body);
        return;
    }
    // Any status below 400 is passed on as it is, and an answer without a body is sent without a
    // content type.
    response.status = answer.status;
    if (!answer.body.empty()) response.set_content(std::move(answer.body), answer.contentType);
}

// Used before routing, so it can go only by the path: the method makes no difference, and a GET on
// such a path is allowed the upload limit too.
bool DemoBackend::TakesLargeBodies(const std::string& path) {
    return AccountDemo::IsAccountRoute(path) || path.starts_with(InvoicesDemo::STORAGE_PREFIX);
}

void DemoBackend::Accounts(const httplib::Request& request, httplib::Response& response) {
    if (!accounts_) {
        SendError(response, 503, "accounts need a data folder (--data DIR)");
        return;
    }
    // The module's status and body go out unchanged, errors included; unlike the other handlers,
    // this one does not wrap them with SendError.
    AccountDemo::Answer answer =
        accounts_->Handle(request.method, request.path, request.get_header_value("Authorization"), request.body);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
}

// The socket options callback runs while the server creates its socket, and doubles as the way to
// get hold of the descriptor for the listen call below.
bool DemoBackend::Bind(int port) {
    int listening = -1;
    server_->set_socket_options([&listening](int sock) {
        int yes = 1;
        // Lets a restarted backend take its port again while old connections are still closing.
        // Setting this callback replaces the library's default socket options.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    if (port == 0) {
        port_ = server_->bind_to_any_port(HOST);
    } else {
        port_ = server_->bind_to_port(HOST, port) ? port : -1;
    }
    // Both ways of binding report failure as a negative number. It is stored as 0, which Listen
    // takes to mean not bound.
    if (port_ <= 0) {
        port_ = 0;
        return false;
    }
    // The app asks for the inbox, galleries and pictures at once; httplib's backlog of 5
    // would make a burst wait a second for a retried connection.
    if (listening >= 0) ::listen(listening, 128);
    return true;
}

// The check and the flag share one lock with Stop, so one of two things holds: Stop came first and
// this returns, or Stop sees that listening has started and waits for it. The lock is released
// before serving, or Stop could never get it.
void DemoBackend::Listen() {
    {
        std::lock_guard lock(stateMutex_);
        if (stopped_ || port_ <= 0) return;
        listenStarted_ = true;
    }
    server_->listen_after_bind();
    // Set also when the accept loop never got going, so that a Stop waiting for it to run does not
    // spin forever.
    listenEnded_ = true;
}

// Before Listen has started there is nothing to end, and the flag alone makes later calls return;
// it is never cleared, so a stopped backend cannot serve again. This does not wait for Listen to
// return, so a thread running Listen has to be joined before the object is destroyed.
void DemoBackend::Stop() {
    {
        std::lock_guard lock(stateMutex_);
        stopped_ = true;
        if (!listenStarted_) return;
    }
    // httplib ignores stop() until its accept loop runs.
    while (!server_->is_running() && !listenEnded_) std::this_thread::yield();
    server_->stop();
}

void DemoBackend::Messages(const httplib::Request&, httplib::Response& response) {
    response.set_content(Dump(content_.Messages()), JSON_TYPE);
}

void DemoBackend::Galleries(const httplib::Request& request, httplib::Response& response) {
    std::string error;
    // Parse gives nothing for a query it refuses and leaves the reason in `error`, which becomes
    // the text of the 400.
    auto query = GalleryQuery::Parse(request.params, error);
    if (!query) {
        SendError(response, 400, error);
        return;
    }
    response.set_content(Dump(content_.Galleries(*query)), JSON_TYPE);
}

void DemoBackend::Offers(const httplib::Request& request, httplib::Response& response) {
    if (request.path == OFFERS_INITIALIZATION_ROUTE) {
        response.set_content(Dump(offers_.Initialization()), JSON_TYPE);
        return;
    }
    OffersDemo::Params params(request.params.begin(), request.params.end());
    // Any route that is not one of the two named goes to GetRetailers, so a route added to the
    // constructor's list for this handler needs its own branch here.
    OffersDemo::Answer answer = request.path == OFFERS_GET_ROUTE ? offers_.Get(params) : offers_.GetRetailers(params);
    if (answer.status != 200) {
        SendError(response, answer.status, answer.error);
        return;
    }
    response.set_content(Dump(answer.body), JSON_TYPE);
}

void DemoBackend::Promotions(const httplib::Request& request, httplib::Response& response) {
    if (request.path == PROMOTIONS_INITIALIZATION_ROUTE) {
        response.set_content(Dump(promotions_.Initialization()), JSON_TYPE);
        return;
    }
    PromotionsDemo::Answer answer = promotions_.Products(PromotionsDemo::Params(request.params.begin(), request.params.end()));
    if (answer.status != 200) {
        SendError(response, answer.status, answer.error);
        return;
    }
    // The origin is put in for each answer, because with port 0 the real port is known only after
    // Bind. It comes after the status check, so only a successful body is touched.
    PromotionsDemo::ResolveWebPages(answer.body, Origin());
    response.set_content(Dump(answer.body), JSON_TYPE);
}

void DemoBackend::PromotionsLists(const httplib::Request& request, httplib::Response& response) {
    PromotionsListsDemo::Params params(request.params.begin(), request.params.end());
    PromotionsListsDemo::Answer answer;
    // The leaflet route is the POST one and hands over the raw body; the other two work from the
    // query parameters.
    if (request.path == PROMOTIONS_LEAFLET_ROUTE) answer = promotionsLists_->GeneratePromoPdf(request.body);
    else if (request.path == PROMOTIONS_BY_HANDLES_ROUTE) answer = promotionsLists_->ProductsByHandles(params);
    else answer = promotionsLists_->ProductsByUserTags(params);
    if (answer.status != 200) {
        SendError(response, answer.status, answer.error);
        return;
    }
    PromotionsDemo::ResolveWebPages(answer.body, Origin());
    response.set_content(Dump(answer.body), JSON_TYPE);
}

// The backend's own address, never one taken from the request.
std::string DemoBackend::Origin() const { return std::string("http://") + HOST + ":" + std::to_string(port_); }

void DemoBackend::ProductWebPage(const httplib::Request& request, httplib::Response& response) {
    auto page = promotions_.WebPage(std::stoi(request.matches[1].str()));
    if (!page) {
        SendError(response, 404, "no such product page: " + request.path);
        return;
    }
    response.set_content(std::move(*page), "text/html; charset=utf-8");
}

void DemoBackend::Leaflets(const httplib::Request& request, httplib::Response& response) {
    auto file = promotionsLists_->LeafletFile(request.path);
    // An unknown path and a file that cannot be read end in the same 404. Having bytes implies
    // that `file` is set, so it can be used below without another check.
    auto bytes = file ? ContentFolder::ReadFile(*file) : std::nullopt;
    if (!bytes) {
        SendError(response, 404, "no such leaflet file: " + request.path);
        return;
    }
    response.set_content(std::move(*bytes), file->extension() == ".pdf" ? "application/pdf" : "image/jpeg");
}

void DemoBackend::Names(const httplib::Request& request, httplib::Response& response) {
    // Without the parameter this is an empty string, which is passed on like any other value.
    std::string ids = request.get_param_value("ids");
    auto list = request.path == CLIENTS_ROUTE ? BannerDemo::Clients(ids) : BannerDemo::Retailers(ids);
    response.set_content(Dump(list), JSON_TYPE);
}

void DemoBackend::Analytics(const httplib::Request& request, httplib::Response& response) {
    BannerDemo::Recorded recorded = banners_.Collect(request.get_param_value("json"), request.get_param_value("sig"));
    if (recorded.status != 200) {
        // A refused record gets this line with the reason, besides the usual request line from the
        // logger.
        Log("analytics record refused: " + recorded.error);
        SendError(response, recorded.status, recorded.error);
        return;
    }
    const auto event = banners_.Events().back();
    // An event without EventInfo gets an empty object, so the values below fall back to empty
    // strings. The conditional yields a temporary, which the reference keeps alive to the end of
    // the function.
    const auto& info = event.contains("EventInfo") ? event["EventInfo"] : BannerDemo::Json::object();
    Log("analytics event: " + info.value("EventName", std::string()) + " (" + info.value("ModuleName", std::string()) +
        ") = " + info.value("Value", std::string()));
    response.set_content(Dump({{"status", 200}}), JSON_TYPE);
}

void DemoBackend::Catalogs(const httplib::Request& request, httplib::Response& response) {
    if (request.path == CATALOGS_INITIALIZATION_ROUTE) {
        response.set_content(Dump(catalogs_.Initialization()), JSON_TYPE);
        return;
    }
    if (request.path == CATALOGS_COUNT_ROUTE) {
        response.set_content(Dump(catalogs_.CountPerCategory()), JSON_TYPE);
        return;
    }
    CatalogsDemo::Params params(request.params.begin(), request.params.end());
    // Initialization and the counts have returned above, as they take no parameters and have no
    // error status. What is left is the test route or the plain one.
    CatalogsDemo::Answer answer = request.path == CATALOGS_GET_TEST_ROUTE ? catalogs_.GetTest(params) : catalogs_.Get(params);
    if (answer.status != 200) {
        SendError(response, answer.status, answer.error);
        return;
    }
    response.set_content(Dump(answer.body), JSON_TYPE);
}

void DemoBackend::Loyalty(const httplib::Request& request, httplib::Response& response) {
    if (request.path == LOYALTY_INITIALIZATION_ROUTE) {
        response.set_content(Dump(loyalty_.Initialization()), JSON_TYPE);
        return;
    }
    LoyaltyDemo::Answer answer = loyalty_.Get(LoyaltyDemo::Params(request.params.begin(), request.params.end()));
    if (answer.status != 200) {
        SendError(response, answer.status, answer.error);
        return;
    }
    response.set_content(Dump(answer.body), JSON_TYPE);
}

void DemoBackend::WorkingHours(const httplib::Request& request, httplib::Response& response) {
    if (request.path == WORKING_HOURS_INITIALIZATION_ROUTE) {
        response.set_content(Dump(workingHours_.Initialization()), JSON_TYPE);
        return;
    }
    WorkingHoursDemo::Params params(request.params.begin(), request.params.end());
    // The last branch takes whatever is neither get nor search, which with the routes registered
    // for this handler means the lookup by handles.
    WorkingHoursDemo::Answer answer = request.path == WORKING_HOURS_GET_ROUTE      ? workingHours_.Get(params)
                                      : request.path == WORKING_HOURS_SEARCH_ROUTE ? workingHours_.Search(params)
                                                                                   : workingHours_.GetByHandles(params);
    if (answer.status != 200) {
        SendError(response, answer.status, answer.error);
        return;
    }
    response.set_content(Dump(answer.body), JSON_TYPE);
}

void DemoBackend::CatalogPage(const httplib::Request& request, httplib::Response& response) {
    // The first capture is the catalogue and the second the page; leading zeros are dropped, so
    // 12/0007.jpg asks for page 7 of catalogue 12.
    auto page = catalogs_.PagePicture(std::stoi(request.matches[1].str()), std::stoi(request.matches[2].str()));
    if (!page) {
        SendError(response, 404, "no such page: " + request.path);
        return;
    }
    response.set_content(std::move(*page), "image/jpeg");
}

void DemoBackend::Media(const httplib::Request& request, httplib::Response& response) {
    // Delays this one logo on purpose. The sleep holds only the worker serving it, and the other
    // workers go on answering.
    if (request.path == PromotionsDemoLogoPath(PromotionsDemo::LATE_LOGO_RETAILER))
        std::this_thread::sleep_for(std::chrono::duration<double>(PromotionsDemo::LATE_LOGO_SECONDS));
    // The sources are tried in order: banner pictures, working-hours pictures, then files. A null
    // pointer means the path is not one of that module's, so a made picture wins over a file of
    // the same path.
    if (const std::vector<unsigned char>* made = banners_.Media(request.path)) {
        response.set_content(std::string(made->begin(), made->end()), BannerDemo::MediaType(request.path));
        return;
    }
    if (const std::vector<unsigned char>* drawn = workingHours_.Media(request.path)) {
        response.set_content(std::string(drawn->begin(), drawn->end()), "image/png");
        return;
    }
    // Only pictures: a link inside media/ to another file of the content folder is not one.
    auto path = folder_.Resolve("media/" + request.matches[1].str(), "media");
    auto bytes = path ? ContentFolder::ReadFile(*path) : std::nullopt;
    if (!bytes) {
        SendError(response, 404, "no such picture: " + request.path);
        return;
    }
    // Goes by the resolved file, not the requested name: a link a.png that points to b.jpg is sent
    // as image/jpeg.
    response.set_content(std::move(*bytes), ContentFolder::ContentType(*path));
}

// Called from many worker threads, so the lock hands lines to the sink one at a time. The mutex is
// not recursive: a sink that caused another Log call on the same thread would deadlock. Without a
// sink the line is dropped.
void DemoBackend::Log(const std::string& line) {
    std::lock_guard lock(logMutex_);
    if (log_) log_(line);
}

}  // namespace Orvalis::DemoBackend
