#pragma once
// What the records' picture downloads share: the backend client they go through, which a
// record may find absent (a record decoded outside the app, in a tool or a test).
// A download's callback and task are built in statements of their own before co_await: this
// compiler (GCC 12) destroys a capturing lambda made inside a co_await expression twice.
#include <string>

namespace Orvalis::Database::Controller {
class DatabaseContext;
}

namespace Orvalis::Database::Models {

class RecordPictures {
public:
    // The backend client, or null after logging "<record> <id>: no backend client; <step>
    // skipped" (a warning).
    static Controller::DatabaseContext* Client(const std::string& record, int id, const std::string& step);
};

}  // namespace Orvalis::Database::Models
