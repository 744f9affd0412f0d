/*
 * Keeps one replaceable callback for the whole process and asks it on each read.
 */
#include "data/controller/LocaleReader.hpp"

#include <utility>

namespace Orvalis::Database::Controller {

namespace {
std::function<bool()>& Reader() {
    static std::function<bool()> reader;
    return reader;
}
}  // namespace

void LocaleReader::Set(std::function<bool()> isEnglish) { Reader() = std::move(isEnglish); }

void LocaleReader::Reset() { Reader() = nullptr; }

bool LocaleReader::IsEnglish() {
    const auto& reader = Reader();
    // Calling an empty std::function would throw, so it is tested first.
    return reader && reader();
}

}  // namespace Orvalis::Database::Controller
