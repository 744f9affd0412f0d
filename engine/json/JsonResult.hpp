#pragma once
// A decoded value or the reason it could not be decoded: how JSON and settings reads report
// bad input to their callers without throwing.
#include <optional>
#include <string>
#include <utility>

namespace Engine {

template <class T>
class JsonResult {
public:
    static JsonResult Success(T value) {
        JsonResult r;
        r.value_ = std::move(value);
        return r;
    }
    static JsonResult Failure(std::string error) {
        JsonResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return HasValue(); }
    // The value; only valid when HasValue().
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    T&& Value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
    // Empty when there is a value.
    const std::string& Error() const { return error_; }

private:
    JsonResult() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace Engine
