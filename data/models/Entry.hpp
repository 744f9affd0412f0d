#pragma once
// Base of every backend record. After decoding, a record is initialised once (Init: resolve
// references and derived values) and then asked for its pictures (DownAsync).
//
// A record is a weak-handle target (Ref<Record>), so a picture that arrives after the record
// has gone finds it null. A copy or a moved-to record is a new identity: handles and pending
// downloads stay with the original, so records whose pictures are downloading should live
// where they do not move (a shared_ptr, or a list that is no longer resized).
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace Orvalis::Database::Models {

class Entry : public Engine::Lifetime {
public:
    Entry() = default;
    Entry(const Entry&) : Engine::Lifetime() {}
    Entry(Entry&&) noexcept : Engine::Lifetime() {}
    Entry& operator=(const Entry&) { return *this; }
    Entry& operator=(Entry&&) noexcept { return *this; }
    ~Entry() override = default;

    virtual void Init() {}
    // Downloads the record's pictures; completes when every download has ended.
    virtual Engine::Task<void> DownAsync() { return Engine::CompletedTask(); }
};

}  // namespace Orvalis::Database::Models
