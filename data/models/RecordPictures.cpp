/*
 * Looks up the shared backend client on every call and logs a warning when there is none, so
 * callers must handle null before downloading.
 */
#include "data/models/RecordPictures.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Log.hpp"

namespace Orvalis::Database::Models {

Controller::DatabaseContext* RecordPictures::Client(const std::string& record, int id, const std::string& step) {
    if (auto* client = Controller::DatabaseContext::Instance.Get()) return client;
    Engine::Log::Warning(record + " " + std::to_string(id) + ": no backend client; " + step + " skipped");
    return nullptr;
}

}  // namespace Orvalis::Database::Models
