#pragma once
// How each kind of value travels as JSON. JsonCodec<T> reads a T from a JSON value and writes
// one; JsonKeyCodec<K> does the same for dictionary keys (always texts in JSON). Records (types
// with JsonFields()) are handled in JsonRecord.hpp. A type of its own can join by specialising
// JsonCodec:
//   template <> struct Engine::JsonCodec<MyType> {
//       static bool Decode(const JsonValue& in, MyType& out, JsonDecodeContext& ctx);
//       static JsonValue Encode(const MyType& in, const JsonEncodeOptions& options);
//   };
// Reading is lenient where the platform's serialiser is: numbers from numeric texts, texts
// from numbers, integers from whole floating-point numbers, enums from numbers or names.
// A JSON null reads as empty for texts, lists, dictionaries and records and as "no value"
// for optionals and pointers; for numbers, flags, dates and GUIDs it is an error.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/EnumNames.hpp"
#include "engine/json/Guid.hpp"

namespace Engine {

using JsonValue = nlohmann::ordered_json;

struct JsonEncodeOptions {
    // Request bodies write null members; analytics records leave them out.
    bool writeNulls = true;
    // Member names written as the JSON text of the key ("\"Id\"", 12, [1,2]): the settings
    // file writes dictionary keys bare. Only the settings store sets it.
    bool rawKeys = false;
    // Decimals as their exact text (a kept number) rather than the nearest double, and dates in
    // the seven-digit round-trip form: what the settings file stores. Only the settings store
    // sets them; a request body is written by a serialiser that knows neither.
    bool exactDecimals = false;
    bool roundTripDates = false;
};

// Where a decode is and what went wrong first.
class JsonDecodeContext {
public:
    // Records the first error, with the current path; always returns false.
    bool Fail(std::string_view message);
    void Push(std::string_view member) { path_.push_back(std::string(".") += member); }
    void PushIndex(std::size_t index) { path_.push_back("[" + std::to_string(index) + "]"); }
    void Pop() { path_.pop_back(); }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    std::vector<std::string> path_;
    std::string error_;
};

template <class T>
struct JsonCodec;
template <class K>
struct JsonKeyCodec;

namespace detail {

// Numbers as the exact parser keeps them: their text, so decimals lose nothing.
bool IsRawNumber(const JsonValue& v);
std::string_view RawNumberText(const JsonValue& v);
JsonValue MakeRawNumber(std::string_view text);
// The text of any number value (integer, floating point or kept text); nothing otherwise.
std::optional<std::string> NumberText(const JsonValue& v);
// "a string (\"abc\")", "an object", ... for error messages.
std::string Describe(const JsonValue& v);
std::string QuoteJson(std::string_view text);
std::string ToLowerAscii(std::string_view text);
// A float as the double whose shortest text is the float's shortest text (0.1f -> 0.1).
double WidenFloat(float value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
// Replaces kept number texts with ordinary numbers, recursively.
JsonValue Plain(const JsonValue& v);
// Member names turned into their quoted JSON form, recursively (for rawKeys output).
JsonValue QuoteKeys(const JsonValue& v);
// Appends a member without searching for a duplicate (callers know the names are unique).
void AppendMember(JsonValue& object, std::string key, JsonValue value);

std::optional<Decimal> ReadDecimal(const JsonValue& v);
std::optional<double> ReadDouble(const JsonValue& v);
// Whole numbers only; `fits` is false when the value is whole but outside 64 bits.
std::optional<long long> ReadInt64(const JsonValue& v, bool& fits);
std::optional<unsigned long long> ReadUInt64(const JsonValue& v, bool& fits);

}  // namespace detail

template <class T>
concept JsonCodable = requires(const JsonValue& in, T& out, JsonDecodeContext& ctx, const JsonEncodeOptions& o) {
    { JsonCodec<T>::Decode(in, out, ctx) } -> std::same_as<bool>;
    { JsonCodec<T>::Encode(static_cast<const T&>(out), o) } -> std::same_as<JsonValue>;
};

// ---- scalars -------------------------------------------------------------------------------

template <>
struct JsonCodec<bool> {
    static bool Decode(const JsonValue& in, bool& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const bool& in, const JsonEncodeOptions&) { return in; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonCodec<T> {
    static bool Decode(const JsonValue& in, T& out, JsonDecodeContext& ctx) {
        bool fits = true;
        if constexpr (std::is_signed_v<T>) {
            auto v = detail::ReadInt64(in, fits);
            if (v && fits && *v >= std::numeric_limits<T>::min() && *v <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(*v);
                return true;
            }
            if (v || !fits) return ctx.Fail("the number " + detail::Describe(in) + " does not fit the field");
        } else {
            auto v = detail::ReadUInt64(in, fits);
            if (v && fits && *v <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(*v);
                return true;
            }
            if (v || !fits) return ctx.Fail("the number " + detail::Describe(in) + " does not fit the field");
        }
        return ctx.Fail("expected a whole number, got " + detail::Describe(in));
    }
    static JsonValue Encode(const T& in, const JsonEncodeOptions&) { return in; }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static bool Decode(const JsonValue& in, T& out, JsonDecodeContext& ctx) {
        if constexpr (std::is_same_v<T, float>) {
            // Straight from the text to float, so "0.1" is the nearest float to one tenth.
            if (auto text = detail::NumberText(in); text || in.is_string()) {
                std::string s = text ? *text : in.get<std::string>();
                float f = 0;
                auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
                if (ec == std::errc() && p == s.data() + s.size()) {
                    out = f;
                    return true;
                }
                if (ec == std::errc::result_out_of_range) return ctx.Fail("the number " + s + " does not fit a float");
            }
        } else if (auto v = detail::ReadDouble(in)) {
            out = static_cast<T>(*v);
            return true;
        }
        return ctx.Fail("expected a number, got " + detail::Describe(in));
    }
    static JsonValue Encode(const T& in, const JsonEncodeOptions&) {
        if constexpr (std::is_same_v<T, float>)
            return detail::WidenFloat(in);
        else
            return static_cast<double>(in);
    }
};

template <>
struct JsonCodec<std::string> {
    static bool Decode(const JsonValue& in, std::string& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const std::string& in, const JsonEncodeOptions&) { return in; }
};

template <>
struct JsonCodec<Decimal> {
    static bool Decode(const JsonValue& in, Decimal& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const Decimal& in, const JsonEncodeOptions&);
};

template <>
struct JsonCodec<DateTime> {
    static bool Decode(const JsonValue& in, DateTime& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const DateTime& in, const JsonEncodeOptions& options) {
        return options.roundTripDates ? in.ToRoundTripString() : in.ToIsoString();
    }
};

template <>
struct JsonCodec<Guid> {
    static bool Decode(const JsonValue& in, Guid& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const Guid& in, const JsonEncodeOptions&) { return in.ToString(); }
};

// A 2D vector is {"x": .., "y": ..}; [x, y] is read as well.
template <>
struct JsonCodec<Vector2> {
    static bool Decode(const JsonValue& in, Vector2& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const Vector2& in, const JsonEncodeOptions& options);
};

template <>
struct JsonCodec<Vector3> {
    static bool Decode(const JsonValue& in, Vector3& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const Vector3& in, const JsonEncodeOptions& options);
};

// Raw JSON kept as it came (numbers become ordinary numbers).
template <>
struct JsonCodec<JsonValue> {
    static bool Decode(const JsonValue& in, JsonValue& out, JsonDecodeContext&) {
        out = detail::Plain(in);
        return true;
    }
    static JsonValue Encode(const JsonValue& in, const JsonEncodeOptions& o) {
        return o.rawKeys ? detail::QuoteKeys(in) : in;
    }
};

// Enums travel as their numbers; a name is accepted when the enum declares its names.
template <class E>
    requires std::is_enum_v<E>
struct JsonCodec<E> {
    using U = std::underlying_type_t<E>;
    static bool Decode(const JsonValue& in, E& out, JsonDecodeContext& ctx) {
        if (in.is_string()) {
            const std::string& s = in.get_ref<const std::string&>();
            if constexpr (HasEnumNames<E>) {
                if (auto named = EnumFromName<E>(s)) {
                    out = *named;
                    return true;
                }
            }
            long long n = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            if (ec == std::errc() && p == s.data() + s.size() && n >= std::numeric_limits<U>::min() &&
                n <= static_cast<long long>(std::numeric_limits<U>::max())) {
                out = static_cast<E>(n);
                return true;
            }
            return ctx.Fail("\"" + s + "\" names no value of the enumeration");
        }
        U n{};
        JsonDecodeContext inner;
        if (!JsonCodec<U>::Decode(in, n, inner)) return ctx.Fail("expected an enumeration number, got " + detail::Describe(in));
        out = static_cast<E>(n);
        return true;
    }
    static JsonValue Encode(const E& in, const JsonEncodeOptions&) { return static_cast<U>(in); }
};

// ---- nullables -----------------------------------------------------------------------------

template <class T>
struct JsonCodec<std::optional<T>> {
    static bool Decode(const JsonValue& in, std::optional<T>& out, JsonDecodeContext& ctx) {
        if (in.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!JsonCodec<T>::Decode(in, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static JsonValue Encode(const std::optional<T>& in, const JsonEncodeOptions& o) {
        return in ? JsonCodec<T>::Encode(*in, o) : JsonValue(nullptr);
    }
};

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static bool Decode(const JsonValue& in, std::shared_ptr<T>& out, JsonDecodeContext& ctx) {
        if (in.is_null()) {
            out.reset();
            return true;
        }
        auto value = std::make_shared<T>();
        if (!JsonCodec<T>::Decode(in, *value, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static JsonValue Encode(const std::shared_ptr<T>& in, const JsonEncodeOptions& o) {
        return in ? JsonCodec<T>::Encode(*in, o) : JsonValue(nullptr);
    }
};

// ---- lists ---------------------------------------------------------------------------------

namespace detail {
template <class Seq>
struct SequenceCodec {
    using T = typename Seq::value_type;
    static bool Decode(const JsonValue& in, Seq& out, JsonDecodeContext& ctx) {
        if (in.is_null()) {
            out.clear();
            return true;
        }
        if (!in.is_array()) return ctx.Fail("expected an array, got " + Describe(in));
        Seq result;
        std::size_t index = 0;
        for (const JsonValue& element : in) {
            T value{};
            ctx.PushIndex(index++);
            bool ok = JsonCodec<T>::Decode(element, value, ctx);
            ctx.Pop();
            if (!ok) return false;
            result.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    }
    static JsonValue Encode(const Seq& in, const JsonEncodeOptions& o) {
        JsonValue array = JsonValue::array();
        for (const auto& element : in) array.push_back(JsonCodec<T>::Encode(element, o));
        return array;
    }
};
}  // namespace detail

template <class T, class A>
struct JsonCodec<std::vector<T, A>> : detail::SequenceCodec<std::vector<T, A>> {};
template <class T, class A>
struct JsonCodec<std::list<T, A>> : detail::SequenceCodec<std::list<T, A>> {};

// ---- dictionary keys -----------------------------------------------------------------------

template <>
struct JsonKeyCodec<std::string> {
    static bool Decode(std::string_view text, std::string& out) {
        out = std::string(text);
        return true;
    }
    static std::string Encode(const std::string& in, bool raw) { return raw ? detail::QuoteJson(in) : in; }
};

template <class K>
    requires(std::is_integral_v<K> && !std::is_same_v<K, bool>)
struct JsonKeyCodec<K> {
    static bool Decode(std::string_view text, K& out) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
    static std::string Encode(const K& in, bool) { return std::to_string(in); }
};

template <class E>
    requires std::is_enum_v<E>
struct JsonKeyCodec<E> {
    using U = std::underlying_type_t<E>;
    static bool Decode(std::string_view text, E& out) {
        U n{};
        if (JsonKeyCodec<U>::Decode(text, n)) {
            out = static_cast<E>(n);
            return true;
        }
        if constexpr (HasEnumNames<E>) {
            if (auto named = EnumFromName<E>(text)) {
                out = *named;
                return true;
            }
        }
        return false;
    }
    static std::string Encode(const E& in, bool) { return std::to_string(static_cast<U>(in)); }
};

template <>
struct JsonKeyCodec<Guid> {
    static bool Decode(std::string_view text, Guid& out);
    static std::string Encode(const Guid& in, bool raw) { return raw ? detail::QuoteJson(in.ToString()) : in.ToString(); }
};

// A 2D-vector key is the bracketed pair "[x,y]" (floats in their shortest exact text).
template <>
struct JsonKeyCodec<Vector2> {
    static bool Decode(std::string_view text, Vector2& out);
    static std::string Encode(const Vector2& in, bool raw);
};

// ---- dictionaries --------------------------------------------------------------------------

namespace detail {
template <class Map>
struct MapCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static bool Decode(const JsonValue& in, Map& out, JsonDecodeContext& ctx) {
        if (in.is_null()) {
            out.clear();
            return true;
        }
        if (!in.is_object()) return ctx.Fail("expected an object of entries, got " + Describe(in));
        Map result;
        for (auto it = in.begin(); it != in.end(); ++it) {
            K key{};
            ctx.Push(it.key());
            if (!JsonKeyCodec<K>::Decode(it.key(), key)) {
                ctx.Fail("the key \"" + it.key() + "\" is not of the dictionary's key type");
                ctx.Pop();
                return false;
            }
            V value{};
            bool ok = JsonCodec<V>::Decode(it.value(), value, ctx);
            ctx.Pop();
            if (!ok) return false;
            result.insert_or_assign(std::move(key), std::move(value));
        }
        out = std::move(result);
        return true;
    }
    static JsonValue Encode(const Map& in, const JsonEncodeOptions& o) {
        JsonValue object = JsonValue::object();
        for (const auto& [key, value] : in)
            AppendMember(object, JsonKeyCodec<K>::Encode(key, o.rawKeys), JsonCodec<V>::Encode(value, o));
        return object;
    }
};
}  // namespace detail

template <class K, class V, class C, class A>
struct JsonCodec<std::map<K, V, C, A>> : detail::MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct JsonCodec<std::unordered_map<K, V, H, E, A>> : detail::MapCodec<std::unordered_map<K, V, H, E, A>> {};

}  // namespace Engine
