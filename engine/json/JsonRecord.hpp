#pragma once
// JSON records: one declared field list per record type drives both reading and writing.
//
//   struct SearchFilter {
//       int Id = 0;
//       bool Shown = true;
//       static constexpr auto JsonFields() {
//           return std::tuple{Engine::Field("Id", &SearchFilter::Id),
//                             Engine::Field("Shown", &SearchFilter::Shown)};
//       }
//   };
//   struct Retailer : Entry {          // a base's fields come where the list puts them
//       std::string Name;
//       static constexpr auto JsonFields() {
//           return std::tuple_cat(Entry::JsonFields(), std::tuple{Engine::Field("Name", &Retailer::Name)});
//       }
//   };
//
// Reading: members are matched to fields by name, exact match first, then ignoring case;
// unknown members are ignored; fields the JSON lacks keep what the constructor gave them
// (a nested record is filled in place, a list or dictionary is replaced). Numbers are read
// from their text, so a Decimal field gets exactly the digits that were sent. The first
// problem ends the read with a message naming where it is ("Products[3].Price: ...").
// Writing: declared names in declaration order; null members written or left out by option.
// Nothing here throws.
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonCodec.hpp"
#include "engine/json/JsonResult.hpp"

namespace Engine {

template <class Owner, class M>
struct JsonField {
    using OwnerType = Owner;
    using MemberType = M;
    std::string_view name;
    M Owner::*member;
};

// A field of a record: its JSON name and the member it reads and writes.
template <class Owner, class M>
constexpr JsonField<Owner, M> Field(std::string_view name, M Owner::*member) {
    return {name, member};
}

template <class T>
concept JsonRecordType = std::is_class_v<T> && requires { T::JsonFields(); };

namespace detail {
// Lower-cased field name -> indices of the fields with that name (several when names differ
// only in case), built once per record type.
struct FieldNameIndex {
    std::vector<std::string_view> names;                                      // in field order
    std::vector<std::pair<std::string, std::vector<std::size_t>>> entries;  // sorted by name
    const std::vector<std::size_t>* Find(const std::string& lowerName) const;
    static FieldNameIndex Build(const std::vector<std::string_view>& names);
};

template <class T>
const FieldNameIndex& NameIndexOf() {
    static const FieldNameIndex index = [] {
        std::vector<std::string_view> names;
        std::apply([&](const auto&... f) { (names.push_back(f.name), ...); }, T::JsonFields());
        return FieldNameIndex::Build(names);
    }();
    return index;
}
}  // namespace detail

template <JsonRecordType T>
struct JsonCodec<T> {
    static bool Decode(const JsonValue& in, T& out, JsonDecodeContext& ctx) {
        if (in.is_null()) {
            out = T{};
            return true;
        }
        if (!in.is_object()) return ctx.Fail("expected an object, got " + detail::Describe(in));
        constexpr auto fields = T::JsonFields();
        constexpr std::size_t N = std::tuple_size_v<std::remove_cv_t<decltype(fields)>>;
        const JsonValue* exact[N > 0 ? N : 1] = {};
        const JsonValue* loose[N > 0 ? N : 1] = {};
        const auto& index = detail::NameIndexOf<T>();
        const auto& names = index.names;
        for (auto it = in.begin(); it != in.end(); ++it) {
            const auto* candidates = index.Find(detail::ToLowerAscii(it.key()));
            if (!candidates) continue;
            for (std::size_t i : *candidates) {
                if (names[i] == it.key()) {
                    if (!exact[i]) exact[i] = &it.value();
                } else if (!loose[i]) {
                    loose[i] = &it.value();
                }
            }
        }
        return DecodeFields(fields, out, ctx, exact, loose, std::make_index_sequence<N>{});
    }

    static JsonValue Encode(const T& in, const JsonEncodeOptions& options) {
        JsonValue object = JsonValue::object();
        std::apply(
            [&](const auto&... f) {
                (EncodeField(object, f.name, JsonCodec<typename std::remove_cvref_t<decltype(f)>::MemberType>::Encode(
                                                 in.*(f.member), options),
                             options),
                 ...);
            },
            T::JsonFields());
        return object;
    }

private:
    template <class Fields, std::size_t... I>
    static bool DecodeFields(const Fields& fields, T& out, JsonDecodeContext& ctx, const JsonValue* const* exact,
                             const JsonValue* const* loose, std::index_sequence<I...>) {
        return (DecodeOne(std::get<I>(fields), out, ctx, exact[I] ? exact[I] : loose[I]) && ...);
    }
    template <class F>
    static bool DecodeOne(const F& field, T& out, JsonDecodeContext& ctx, const JsonValue* value) {
        if (!value) return true;
        ctx.Push(field.name);
        bool ok = JsonCodec<typename F::MemberType>::Decode(*value, out.*(field.member), ctx);
        ctx.Pop();
        return ok;
    }
    static void EncodeField(JsonValue& object, std::string_view name, JsonValue value, const JsonEncodeOptions& options) {
        if (value.is_null() && !options.writeNulls) return;
        detail::AppendMember(object, options.rawKeys ? detail::QuoteJson(name) : std::string(name), std::move(value));
    }
};

class JsonRecord {
public:
    // Strict JSON text into a tree whose numbers keep their text (see JsonCodec); an error
    // text for malformed or truncated input.
    static JsonResult<JsonValue> ParseKeepingNumbers(std::string_view text);
    // Strict JSON text into an ordinary tree.
    static JsonResult<JsonValue> Parse(std::string_view text);

    // A T (record, list, dictionary or scalar) from JSON text; T starts default-constructed.
    template <class T>
    static JsonResult<T> Decode(std::string_view text) {
        T value{};
        std::string error;
        if (!DecodeInto(text, value, &error)) return JsonResult<T>::Failure(std::move(error));
        return JsonResult<T>::Success(std::move(value));
    }
    // A T from a tree already parsed.
    template <class T>
    static JsonResult<T> FromJson(const JsonValue& json) {
        T value{};
        JsonDecodeContext ctx;
        if (!JsonCodec<T>::Decode(json, value, ctx)) return JsonResult<T>::Failure(ctx.Error());
        return JsonResult<T>::Success(std::move(value));
    }
    // Fills `target` from JSON text; on failure `target` may be partly filled and `error`
    // says why.
    template <class T>
    static bool DecodeInto(std::string_view text, T& target, std::string* error = nullptr) {
        auto parsed = ParseKeepingNumbers(text);
        if (!parsed) {
            if (error) *error = parsed.Error();
            return false;
        }
        JsonDecodeContext ctx;
        if (!JsonCodec<T>::Decode(*parsed, target, ctx)) {
            if (error) *error = ctx.Error();
            return false;
        }
        return true;
    }

    template <class T>
    static JsonValue Encode(const T& value, JsonEncodeOptions options = {}) {
        return JsonCodec<T>::Encode(value, options);
    }
    // Compact JSON text (no indentation); invalid UTF-8 in texts is replaced, not fatal.
    template <class T>
    static std::string ToText(const T& value, JsonEncodeOptions options = {}) {
        return Dump(Encode(value, options));
    }
    static std::string Dump(const JsonValue& json, int indent = -1);
};

}  // namespace Engine
