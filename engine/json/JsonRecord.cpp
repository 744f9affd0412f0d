/*
 * Turns JSON text into value trees, and converts between those trees and typed values. Text goes
 * through ParseTree, which lets nlohmann's parser drive a TreeBuilder; on request, floating-point
 * numbers are kept as their text inside a binary value with a subtype of its own. The reading
 * helpers in detail accept that form beside ordinary numbers, and the scalar codecs build on them,
 * reporting failure through a JsonDecodeContext that holds the first error. A tree with kept
 * numbers has to pass through Plain, or a writer that knows the form, before it is ordinary JSON.
 */
#include "engine/json/JsonRecord.hpp"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace Engine {

namespace {

// Subtype of the binary values that carry a number's text; the text parser never makes
// binary values, so nothing else can look like one.
constexpr std::uint64_t RAW_NUMBER_SUBTYPE = 0x4E;
// Counts open containers: the 512th level is accepted and the 513th refused. Plain and QuoteKeys
// recurse once per level, so this also bounds their stack use on parsed trees.
constexpr std::size_t MAX_DEPTH = 512;

// Builds a tree from nlohmann's event parser, keeping floating-point numbers as their text.
class TreeBuilder {
public:
    using number_integer_t = JsonValue::number_integer_t;
    using number_unsigned_t = JsonValue::number_unsigned_t;
    using number_float_t = JsonValue::number_float_t;
    using string_t = JsonValue::string_t;
    using binary_t = JsonValue::binary_t;

    explicit TreeBuilder(bool keepNumbers) : keepNumbers_(keepNumbers) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    // Integers too large for 64 bits arrive here too, since nlohmann falls back to floating point
    // for them; with keepNumbers_ their digits survive in the text.
    bool number_float(number_float_t v, const string_t& text) {
        if (keepNumbers_) return Add(detail::MakeRawNumber(text));
        return Add(v);
    }
    bool string(string_t& v) { return Add(std::move(v)); }
    bool binary(binary_t& v) { return Add(JsonValue::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(JsonValue::object()); }
    // The name waits in key_ until the value's event arrives. A nested container uses it up in
    // Open, before its own members can overwrite it.
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::array()); }
    bool end_array() { return Close(); }
    // Returning false stops the parser. Errors of another kind, such as a number beyond the range
    // of a double, do not contain "parse error", so their whole text is kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // nlohmann's texts start with "[json.exception.parse_error.101] parse error at line 1, column 5: ".
        auto colon = what.find("parse error");
        error_ = "malformed JSON at byte " + std::to_string(position) + ": " +
                 (colon == std::string::npos ? what : what.substr(colon));
        return false;
    }

    // Moves the tree out, so it is good for one call, after a successful parse.
    JsonValue TakeRoot() { return std::move(root_); }
    const std::string& Error() const { return error_; }

private:
    // One open container. The node pointer stays valid because only the innermost container grows:
    // while a child is open nothing is added to its parent, so the vector holding the child does
    // not reallocate.
    struct Frame {
        JsonValue* node;
        std::unordered_map<std::string, std::size_t> index;  // member positions, for large objects
    };

    // Stores a finished value or a new empty container where the parse stands: as the root, at the
    // end of an array, or in an object under key_. The returned address holds until the parent
    // grows again.
    JsonValue* Insert(JsonValue value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = stack_.back();
        JsonValue& parent = *frame.node;
        if (parent.is_array()) {
            parent.get_ref<JsonValue::array_t&>().push_back(std::move(value));
            return &parent.get_ref<JsonValue::array_t&>().back();
        }
        // A repeated member replaces the earlier one, as the platform's reader does.
        auto& members = static_cast<JsonValue::object_t::Container&>(parent.get_ref<JsonValue::object_t&>());
        // Small objects are searched member by member; from 16 members on, a hash index avoids
        // quadratic time. Positions stay correct because members are replaced in place and not
        // removed.
        if (members.size() >= 16 && frame.index.empty())
            for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
        // A position equal to the size means the name is not there yet.
        std::size_t found = members.size();
        if (!frame.index.empty()) {
            auto it = frame.index.find(key_);
            if (it != frame.index.end()) found = it->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == key_) found = i;
        }
        // The replacement keeps the earlier position: {"a":1,"b":2,"a":3} becomes a=3, b=2.
        if (found < members.size()) {
            members[found].second = std::move(value);
            return &members[found].second;
        }
        // The index has to copy key_ before the next line moves it away, and members.size() is
        // still the position the new member is about to take.
        if (!frame.index.empty()) frame.index.emplace(key_, members.size());
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }
    bool Add(JsonValue value) {
        Insert(std::move(value));
        return true;
    }
    // The depth is checked before anything is inserted. The frame is pushed after Insert, which
    // needs the parent on top of the stack to know where the container belongs.
    bool Open(JsonValue container) {
        if (stack_.size() >= MAX_DEPTH) {
            error_ = "JSON nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
            return false;
        }
        JsonValue* node = Insert(std::move(container));
        stack_.push_back(Frame{node, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    bool keepNumbers_;
    JsonValue root_;
    std::vector<Frame> stack_;
    std::string key_;
    std::string error_;
};

// The last argument of sax_parse makes it strict: anything but white space after the document is
// an error. Failure comes back either as false, with the reason in the builder, or as an
// exception; both end as a failed result, and the partial tree is dropped.
JsonResult<JsonValue> ParseTree(std::string_view text, bool keepNumbers) {
    TreeBuilder builder(keepNumbers);
    bool ok = false;
    try {
        ok = JsonValue::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& ex) {
        return JsonResult<JsonValue>::Failure(std::string("malformed JSON: ") + ex.what());
    }
    if (!ok) {
        std::string error = builder.Error().empty() ? "malformed JSON" : builder.Error();
        return JsonResult<JsonValue>::Failure(std::move(error));
    }
    return JsonResult<JsonValue>::Success(builder.TakeRoot());
}

}  // namespace

// ---- decode context and index --------------------------------------------------------------

bool JsonDecodeContext::Fail(std::string_view message) {
    // The innermost failure is reported first and knows the most, so later calls from outer levels
    // leave it alone.
    if (!error_.empty()) return false;
    std::string where;
    for (const auto& piece : path_) where += piece;
    // Pieces such as ".Items", "[3]" and ".Price" join to "Items[3].Price"; only a leading dot is
    // dropped, so a path starting with an index keeps its bracket.
    if (!where.empty() && where.front() == '.') where.erase(0, 1);
    error_ = where.empty() ? std::string(message) : where + ": " + std::string(message);
    return false;
}

namespace detail {

// Groups field positions by lower-case name, so fields "Id" and "ID" at 0 and 1 share the entry
// "id" with {0, 1}. The search is linear while building, as the entries are put in order only at
// the end.
FieldNameIndex FieldNameIndex::Build(const std::vector<std::string_view>& names) {
    FieldNameIndex index;
    index.names = names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string lower = ToLowerAscii(names[i]);
        auto it = std::find_if(index.entries.begin(), index.entries.end(), [&](const auto& e) { return e.first == lower; });
        if (it == index.entries.end())
            index.entries.push_back({lower, {i}});
        else
            it->second.push_back(i);
    }
    // Find does a binary search and relies on this order; entries added later without sorting
    // again could be missed.
    std::sort(index.entries.begin(), index.entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

// The name must already be in lower case, folded as ToLowerAscii does it. The result points into
// the index and is null when no field has that name.
const std::vector<std::size_t>* FieldNameIndex::Find(const std::string& lowerName) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), lowerName,
                               [](const auto& e, const std::string& n) { return e.first < n; });
    return it != entries.end() && it->first == lowerName ? &it->second : nullptr;
}

// ---- helpers -------------------------------------------------------------------------------

bool IsRawNumber(const JsonValue& v) {
    // The tests run in this order because get_binary throws on a value that is not binary.
    return v.is_binary() && v.get_binary().has_subtype() && v.get_binary().subtype() == RAW_NUMBER_SUBTYPE;
}

// Call it only after IsRawNumber. The view points into v and must not outlive it or a change to
// it.
std::string_view RawNumberText(const JsonValue& v) {
    const auto& bytes = v.get_binary();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text is stored unchecked; callers pass something already known to be a number.
JsonValue MakeRawNumber(std::string_view text) {
    return JsonValue::binary(std::vector<std::uint8_t>(text.begin(), text.end()), RAW_NUMBER_SUBTYPE);
}

// Without a precision, to_chars writes the shortest text that reads back to the same double, so
// 0.1 gives "0.1".
std::string FormatDouble(double value) {
    char buffer[64];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, p) : std::to_string(value);
}

// Shortest for a float, not a double: 0.1f gives "0.1", while formatting it after a plain cast to
// double would give "0.10000000149011612".
std::string FormatFloat(float value) {
    char buffer[64];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, p) : std::to_string(value);
}

// Goes through the float's shortest text instead of a cast, so the digits written later are the
// ones the float would show. Infinities and NaN have no such digits and are cast directly.
double WidenFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    std::string text = FormatFloat(value);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::optional<std::string> NumberText(const JsonValue& v) {
    if (IsRawNumber(v)) return std::string(RawNumberText(v));
    // Unsigned must be tested first: is_number_integer is true for unsigned values as well, and
    // those above the signed maximum would come out negative.
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) return FormatDouble(v.get<double>());
    return std::nullopt;
}

std::string Describe(const JsonValue& v) {
    auto clip = [](std::string s) {
        // Lengths are in bytes and include the opening quote; a longer text is cut to 37 plus
        // three dots, 40 in all, losing its closing quote.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return s;
    };
    // Numbers come before the switch because a kept number has the binary type and would end in
    // the default case.
    if (auto number = NumberText(v)) return "a number (" + *number + ")";
    switch (v.type()) {
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case JsonValue::value_t::string:
            return "a string (" + clip(QuoteJson(v.get_ref<const std::string&>())) + ")";
        case JsonValue::value_t::object:
            return "an object";
        case JsonValue::value_t::array:
            return "an array";
        default:
            return "a value of another kind";
    }
}

// Bytes that are not valid UTF-8 become the replacement character; nlohmann's default handler
// would throw. Other non-ASCII text is written as it is, not escaped.
std::string QuoteJson(std::string_view text) {
    return JsonValue(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Letters outside ASCII stay unchanged, the same folding as AsciiEqualsIgnoreCase.
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Returns a copy in which each kept text becomes the nearest double, so "7.53450" turns into
// 7.5345 and its last place is lost. A text that from_chars cannot convert leaves 0.
JsonValue Plain(const JsonValue& v) {
    if (IsRawNumber(v)) {
        std::string_view text = RawNumberText(v);
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    }
    if (v.is_array()) {
        JsonValue out = JsonValue::array();
        for (const auto& e : v) out.push_back(Plain(e));
        return out;
    }
    if (v.is_object()) {
        JsonValue out = JsonValue::object();
        // Appending without a search is sound here because the names come from an object that
        // already holds each of them once.
        for (auto it = v.begin(); it != v.end(); ++it) AppendMember(out, it.key(), Plain(it.value()));
        return out;
    }
    return v;
}

// Turns the name Id into "Id" with the quotes as part of the name. Run it once per tree: a second
// pass would quote the quotes. Values, kept numbers included, are left as they are.
JsonValue QuoteKeys(const JsonValue& v) {
    if (v.is_object()) {
        JsonValue out = JsonValue::object();
        for (auto it = v.begin(); it != v.end(); ++it) AppendMember(out, QuoteJson(it.key()), QuoteKeys(it.value()));
        return out;
    }
    if (v.is_array()) {
        JsonValue out = JsonValue::array();
        for (const auto& e : v) out.push_back(QuoteKeys(e));
        return out;
    }
    return v;
}

// Goes to the underlying vector because ordered_map's own insertion scans the members each time. A
// name passed twice would therefore be stored twice. A target that is not an object is replaced by
// an empty one first, losing its value.
void AppendMember(JsonValue& object, std::string key, JsonValue value) {
    if (!object.is_object()) object = JsonValue::object();
    auto& members = static_cast<JsonValue::object_t::Container&>(object.get_ref<JsonValue::object_t&>());
    members.emplace_back(std::move(key), std::move(value));
}

// The kept text comes first, as it is the exact source. Unsigned values go through 128 bits
// because they may exceed long long, and a double goes through its shortest text, so 0.1 reads as
// one tenth and not as its binary expansion.
std::optional<Decimal> ReadDecimal(const JsonValue& v) {
    if (IsRawNumber(v)) return Decimal::Parse(RawNumberText(v));
    if (v.is_number_unsigned()) return Decimal::FromParts(static_cast<__int128>(v.get<std::uint64_t>()), 0);
    if (v.is_number_integer()) return Decimal(static_cast<long long>(v.get<std::int64_t>()));
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return Decimal::Parse(FormatDouble(d));
    }
    if (v.is_string()) return Decimal::Parse(v.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<double> ReadDouble(const JsonValue& v) {
    auto fromText = [](std::string_view text) -> std::optional<double> {
        double d = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        // The whole text must be used up, so "12abc" is refused; from_chars does not skip leading
        // spaces either, so " 12" fails too.
        if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
        return d;
    };
    if (IsRawNumber(v)) return fromText(RawNumberText(v));
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return fromText(v.get_ref<const std::string&>());
    return std::nullopt;
}

// There are three outcomes: a value; nothing with fits true, when the input is not a whole number;
// nothing with fits false, when it is whole but too large or small. The integer codec picks its
// error message from these.
std::optional<long long> ReadInt64(const JsonValue& v, bool& fits) {
    fits = true;
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
            fits = false;
            return std::nullopt;
        }
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (IsRawNumber(v) || v.is_number_float() || v.is_string()) {
        auto d = ReadDecimal(v);
        if (!d) return std::nullopt;
        Decimal whole = d->Round(0);
        // Rounding changes a value only if it has a fraction: 12.0 stays equal and passes, 12.5
        // rounds to 12 and is refused. Comparison is by value, so differing scales do not matter.
        if (whole != *d) return std::nullopt;
        __int128 m = whole.Mantissa();
        // Takes off any places the rounded value still carries. They are zeros, as the value is
        // whole, so the division is exact: mantissa 120 at scale 1 gives 12.
        for (int i = 0; i < whole.Scale(); ++i) m /= 10;
        // The limits are checked while still in 128 bits; after the cast an overflow could no
        // longer be seen.
        if (m > std::numeric_limits<long long>::max() || m < std::numeric_limits<long long>::min()) {
            fits = false;
            return std::nullopt;
        }
        return static_cast<long long>(m);
    }
    return std::nullopt;
}

// Same three outcomes as ReadInt64. A negative whole number counts as not fitting, so -1 is
// reported as out of range and not as a wrong kind of value.
std::optional<unsigned long long> ReadUInt64(const JsonValue& v, bool& fits) {
    fits = true;
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < 0) {
            fits = false;
            return std::nullopt;
        }
        return static_cast<unsigned long long>(i);
    }
    if (IsRawNumber(v) || v.is_number_float() || v.is_string()) {
        auto d = ReadDecimal(v);
        if (!d) return std::nullopt;
        Decimal whole = d->Round(0);
        if (whole != *d) return std::nullopt;
        __int128 m = whole.Mantissa();
        for (int i = 0; i < whole.Scale(); ++i) m /= 10;
        if (m < 0 || m > static_cast<__int128>(std::numeric_limits<unsigned long long>::max())) {
            fits = false;
            return std::nullopt;
        }
        return static_cast<unsigned long long>(m);
    }
    return std::nullopt;
}

}  // namespace detail

// ---- scalar codecs -------------------------------------------------------------------------

bool JsonCodec<bool>::Decode(const JsonValue& in, bool& out, JsonDecodeContext& ctx) {
    if (in.is_boolean()) {
        out = in.get<bool>();
        return true;
    }
    // Covers signed and unsigned integers, and any value other than 0 is true. Floating-point
    // numbers and texts such as "1" are refused.
    if (in.is_number_integer()) {
        out = in.get<std::int64_t>() != 0;
        return true;
    }
    if (in.is_string()) {
        const auto& s = in.get_ref<const std::string&>();
        if (detail::AsciiEqualsIgnoreCase(s, "true")) return out = true, true;
        if (detail::AsciiEqualsIgnoreCase(s, "false")) return out = false, true;
    }
    return ctx.Fail("expected true or false, got " + detail::Describe(in));
}

bool JsonCodec<std::string>::Decode(const JsonValue& in, std::string& out, JsonDecodeContext& ctx) {
    if (in.is_string()) {
        out = in.get<std::string>();
        return true;
    }
    if (in.is_null()) {
        out.clear();
        return true;
    }
    // A kept number gives its text unchanged, "1.50"; in a tree parsed to doubles the same input
    // gives "1.5".
    if (auto number = detail::NumberText(in)) {
        out = *number;
        return true;
    }
    if (in.is_boolean()) {
        out = in.get<bool>() ? "true" : "false";
        return true;
    }
    return ctx.Fail("expected a string, got " + detail::Describe(in));
}

bool JsonCodec<Decimal>::Decode(const JsonValue& in, Decimal& out, JsonDecodeContext& ctx) {
    if (auto d = detail::ReadDecimal(in)) {
        out = *d;
        return true;
    }
    return ctx.Fail("expected a decimal number, got " + detail::Describe(in));
}

JsonValue JsonCodec<Decimal>::Encode(const Decimal& in, const JsonEncodeOptions& options) {
    // The result is a kept number, not an ordinary one, so the tree needs a writer that recognises
    // IsRawNumber.
    if (options.exactDecimals) return detail::MakeRawNumber(in.ToString());
    // Whole values stay integers; others go as the nearest double, whose shortest text is the
    // decimal itself for up to 15 significant digits.
    if (in.Scale() == 0 && in.Mantissa() >= std::numeric_limits<long long>::min() &&
        in.Mantissa() <= std::numeric_limits<long long>::max())
        return static_cast<long long>(in.Mantissa());
    // Whole values with places also come this way: 5.00 has scale 2 and goes out as the double
    // 5.0.
    return in.ToDouble();
}

// Only texts are read; null and numbers fail, and out keeps its former value.
bool JsonCodec<DateTime>::Decode(const JsonValue& in, DateTime& out, JsonDecodeContext& ctx) {
    if (in.is_string()) {
        if (auto d = DateTime::ParseIso(in.get_ref<const std::string&>())) {
            out = *d;
            return true;
        }
    }
    return ctx.Fail("expected an ISO 8601 date and time, got " + detail::Describe(in));
}

bool JsonCodec<Guid>::Decode(const JsonValue& in, Guid& out, JsonDecodeContext& ctx) {
    if (in.is_string()) {
        if (auto g = Guid::Parse(in.get_ref<const std::string&>())) {
            out = *g;
            return true;
        }
    }
    return ctx.Fail("expected a GUID of 36 characters, got " + detail::Describe(in));
}

namespace {
// An exact name wins over one differing in case, so with both "X" and "x" present, "x" is taken.
// The pointer refers into the object; null means no such member.
const JsonValue* Member(const JsonValue& object, std::string_view name) {
    auto it = object.find(std::string(name));
    if (it != object.end()) return &*it;
    for (auto m = object.begin(); m != object.end(); ++m)
        if (detail::AsciiEqualsIgnoreCase(m.key(), name)) return &m.value();
    return nullptr;
}

// A missing component leaves the caller's value in place, so out must be filled beforehand, and
// count may be at most 3, the number of names. Errors carry the path of the vector itself, since
// no component is pushed onto it.
bool ReadFloats(const JsonValue& in, float* out, std::size_t count, JsonDecodeContext& ctx) {
    static const char* names[] = {"x", "y", "z"};
    for (std::size_t i = 0; i < count; ++i) {
        const JsonValue* v = in.is_array() ? (i < in.size() ? &in[i] : nullptr) : Member(in, names[i]);
        if (!v) continue;
        if (!JsonCodec<float>::Decode(*v, out[i], ctx)) return false;
    }
    return true;
}
}  // namespace

bool JsonCodec<Vector2>::Decode(const JsonValue& in, Vector2& out, JsonDecodeContext& ctx) {
    // An array must have exactly two elements, but an object may lack members: {"x":3} reads as
    // (3, 0) and {} as (0, 0).
    if (!in.is_object() && !(in.is_array() && in.size() == 2))
        return ctx.Fail("expected a 2D vector, got " + detail::Describe(in));
    // Reading into a local array leaves out untouched if a component fails.
    float v[2] = {0, 0};
    if (!ReadFloats(in, v, 2, ctx)) return false;
    out = {v[0], v[1]};
    return true;
}

JsonValue JsonCodec<Vector2>::Encode(const Vector2& in, const JsonEncodeOptions& options) {
    JsonValue object = JsonValue::object();
    // With rawKeys the quotes belong to the name itself, matching what QuoteJson makes of other
    // keys.
    detail::AppendMember(object, options.rawKeys ? "\"x\"" : "x", detail::WidenFloat(in.x));
    detail::AppendMember(object, options.rawKeys ? "\"y\"" : "y", detail::WidenFloat(in.y));
    return object;
}

bool JsonCodec<Vector3>::Decode(const JsonValue& in, Vector3& out, JsonDecodeContext& ctx) {
    // As for Vector2, the length is strict for arrays only; absent members of an object read as 0.
    if (!in.is_object() && !(in.is_array() && in.size() == 3))
        return ctx.Fail("expected a 3D vector, got " + detail::Describe(in));
    float v[3] = {0, 0, 0};
    if (!ReadFloats(in, v, 3, ctx)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

JsonValue JsonCodec<Vector3>::Encode(const Vector3& in, const JsonEncodeOptions& options) {
    JsonValue object = JsonValue::object();
    detail::AppendMember(object, options.rawKeys ? "\"x\"" : "x", detail::WidenFloat(in.x));
    detail::AppendMember(object, options.rawKeys ? "\"y\"" : "y", detail::WidenFloat(in.y));
    detail::AppendMember(object, options.rawKeys ? "\"z\"" : "z", detail::WidenFloat(in.z));
    return object;
}

// Takes no context: the dictionary codec reports the bad key with its path.
bool JsonKeyCodec<Guid>::Decode(std::string_view text, Guid& out) {
    auto g = Guid::Parse(text);
    if (g) out = *g;
    return g.has_value();
}

// Reads "[1.5, 2]" by stripping the brackets to "1.5, 2", splitting at the comma and trimming each
// side to "1.5" and "2". Parentheses work too, but the two ends must be of the same kind.
bool JsonKeyCodec<Vector2>::Decode(std::string_view text, Vector2& out) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    if (text.size() < 2 || !((text.front() == '[' && text.back() == ']') || (text.front() == '(' && text.back() == ')')))
        return false;
    text = text.substr(1, text.size() - 2);
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    std::string_view a = trim(text.substr(0, comma)), b = trim(text.substr(comma + 1));
    float x = 0, y = 0;
    auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), x);
    auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), y);
    // Both sides must be used up entirely. In "[1,2,3]" the second side is "2,3", where reading
    // stops at the comma, so the key is refused.
    if (ea != std::errc() || eb != std::errc() || pa != a.data() + a.size() || pb != b.data() + b.size()) return false;
    out = {x, y};
    return true;
}

// The raw flag makes no difference, because "[x,y]" is already the JSON text of an array and needs
// no quotes.
std::string JsonKeyCodec<Vector2>::Encode(const Vector2& in, bool) {
    return "[" + detail::FormatFloat(in.x) + "," + detail::FormatFloat(in.y) + "]";
}

// ---- JsonRecord ----------------------------------------------------------------------------

JsonResult<JsonValue> JsonRecord::ParseKeepingNumbers(std::string_view text) { return ParseTree(text, true); }

// Floating-point numbers become doubles here, so trailing places such as those of "7.53450" are
// lost; ParseKeepingNumbers retains them.
JsonResult<JsonValue> JsonRecord::Parse(std::string_view text) { return ParseTree(text, false); }

// A negative indent gives a single compact line. Kept numbers would come out as nlohmann's object
// of bytes and subtype, so convert the tree with Plain first. Invalid UTF-8 is replaced instead of
// throwing.
std::string JsonRecord::Dump(const JsonValue& json, int indent) {
    return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
