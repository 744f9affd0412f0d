/*
 * Reads settings text into top-level members or JSON trees, and writes trees back as tab-indented
 * text. A recursive-descent Reader moves one cursor over the caller's text; its parsing methods
 * return false on failure and keep the first error, which the entry points turn into a failed
 * result. SplitTopLevel parses each member value only to check it and find its end, then keeps its
 * text, while Parse keeps the tree. KeyIndex settles repeated keys in both nested objects and the
 * top level, the later value winning. Writing shares no state with reading: WriteValue walks the
 * tree and appends to one string.
 */
#include "engine/settings/SettingsText.hpp"

#include <charconv>
#include <unordered_map>

namespace Engine {

namespace {

// Bounds the recursion of Value, so deeply nested text gives an error instead of exhausting the
// stack.
constexpr int MAX_DEPTH = 256;
// Objects up to this many members find a repeated key by looking; larger ones keep an index,
// so a file of many members reads in time proportional to its length.
constexpr std::size_t INDEX_FROM_MEMBERS = 16;

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned code = 0, min = 0;
        if ((c & 0xE0) == 0xC0) length = 2, code = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) length = 3, code = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) length = 4, code = c & 0x07, min = 0x10000;
        else return false;
        // A sequence cut off by the end of the text is refused here, before the loop below reads
        // its continuation bytes.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // `min` catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach. ED A0 80 decodes to 0xD800 and fails as a surrogate.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Finds repeated member keys: by looking while there are few, through an index past that.
class KeyIndex {
public:
    // Returns the position of `key` in `members`, or NONE. One KeyIndex serves one container,
    // which may only grow at its end and whose keys must not change, because positions already
    // indexed are not looked at again.
    template <class Members, class KeyOf>
    std::size_t Find(const Members& members, const std::string& key, KeyOf keyOf) {
        if (members.size() < INDEX_FROM_MEMBERS) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (keyOf(members[i]) == key) return i;
            return NONE;
        }
        // Catches up with the members added since the last indexed lookup. The first call that
        // sees 16 members indexes all 16; later calls add just the new ones.
        for (; indexed_ < members.size(); ++indexed_) index_.emplace(keyOf(members[indexed_]), indexed_);
        auto it = index_.find(key);
        return it == index_.end() ? NONE : it->second;
    }
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

private:
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t indexed_ = 0;
};

// A cursor over text it does not own, so the text must outlive the reader and the slices taken
// from it. A successful parsing method leaves the cursor just behind what it read; after a failure
// the position serves the error message and reading does not resume.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    // Always returns false, so callers can write `return Fail(...)`. Line and column are counted
    // from the start of the text only when an error occurs, and columns count bytes. The first
    // message is kept, so an outer method cannot hide the inner cause.
    bool Fail(std::string message) {
        if (error_.empty()) {
            int line = 1, column = 1;
            for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
                if (text_[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            error_ = "settings text, line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
        }
        return false;
    }
    const std::string& Error() const { return error_; }

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool AtEnd() {
        SkipSpace();
        return pos_ >= text_.size();
    }
    bool Expect(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return Fail(std::string("expected '") + c + "'");
    }
    // Skips white space even when the answer is false. When it is true the cursor stands exactly
    // on `c`, which is why callers may step over it with a bare ++pos_.
    bool Peek(char c) {
        SkipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    std::size_t Position() const { return pos_; }
    std::string_view Slice(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

    // Picks the method by the first character. `depth` is the nesting level of this value, and
    // containers pass depth + 1 to what they hold.
    bool Value(JsonValue& out, int depth) {
        if (depth > MAX_DEPTH) return Fail("nested too deeply");
        SkipSpace();
        if (pos_ >= text_.size()) return Fail("unexpected end of text");
        char c = text_[pos_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        // Word compares only the leading letters, so in "truex" the "x" is left over and the
        // caller's next Expect or AtEnd check refuses it.
        if (Word("true")) return out = true, true;
        if (Word("false")) return out = false, true;
        if (Word("null")) return out = nullptr, true;
        return Fail("unexpected character '" + std::string(1, c) + "'");
    }

    // A member key: a quoted key is its text; any other value its text as written. A key must
    // be text that can be written back as it was read: two keys that differ only in a lone
    // surrogate or a broken byte would be written as the same replacement character and merge.
    bool Key(std::string& key, int depth) {
        SkipSpace();
        if (Peek('"')) {
            // Kept so that the UTF-8 error points at the opening quote instead of behind the whole
            // key.
            std::size_t start = pos_;
            if (!String(key, true)) return false;
            if (!ValidUtf8(key)) {
                pos_ = start;
                return Fail("a member key that is not valid UTF-8");
            }
            return true;
        }
        std::size_t start = pos_;
        // The tree is parsed only to find where the key ends. Since the key becomes its source
        // text, a bare 12 and a quoted "12" are the same key, while [1,2] and [1, 2] are different
        // ones.
        JsonValue ignored;
        if (!Value(ignored, depth + 1)) return false;
        key = std::string(Slice(start, pos_));
        return true;
    }

    bool Object(JsonValue& out, int depth) {
        ++pos_;  // '{'
        out = JsonValue::object();
        if (Peek('}')) return ++pos_, true;
        KeyIndex index;
        for (;;) {
            std::string key;
            if (!Key(key, depth)) return false;
            if (!Expect(':')) return false;
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            // Works on the container beneath the object type, which gives positions for KeyIndex.
            // Appending there does no check for duplicates, so the lookup must come first.
            auto& members = static_cast<JsonValue::object_t::Container&>(out.get_ref<JsonValue::object_t&>());
            std::size_t found = index.Find(members, key, [](const auto& m) -> const std::string& { return m.first; });
            // A repeated key keeps its first place and takes the last value: {"a":1,"b":2,"a":3}
            // reads as a = 3, b = 2.
            if (found != KeyIndex::NONE) members[found].second = std::move(value);
            else members.emplace_back(std::move(key), std::move(value));
            if (Peek(',')) {
                ++pos_;
                // Accepts {"a":1,} but not {,}, since a comma is looked for only after a complete
                // member.
                if (Peek('}')) return ++pos_, true;
                continue;
            }
            return Expect('}');
        }
    }

    bool Array(JsonValue& out, int depth) {
        ++pos_;  // '['
        out = JsonValue::array();
        if (Peek(']')) return ++pos_, true;
        for (;;) {
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            out.push_back(std::move(value));
            if (Peek(',')) {
                ++pos_;
                if (Peek(']')) return ++pos_, true;
                continue;
            }
            return Expect(']');
        }
    }

    // `key`: a lone surrogate escape is an error rather than a character that cannot be written.
    bool String(std::string& out, bool key = false) {
        ++pos_;  // '"'
        out.clear();
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // string.
            if (pos_ >= text_.size()) break;
            char e = text_[pos_++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(code)) return Fail("bad \\u escape");
                    if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        unsigned low = 0;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("bad surrogate pair");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (key && code >= 0xD800 && code <= 0xDFFF) {
                        return Fail("a lone surrogate in a member key");
                    }
                    // In a value, a lone surrogate arrives here and becomes a three-byte form that
                    // is not valid UTF-8; WriteValue puts replacement characters in its place.
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return Fail("bad escape '\\" + std::string(1, e) + "'");
            }
        }
        return Fail("unterminated string");
    }

    // Takes a wider form than strict JSON: leading zeros and "1." pass, but at least one digit
    // must stand before any point, so "-" and "-.5" fail.
    bool Number(JsonValue& out) {
        std::size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        bool digits = false, isFloat = false;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_, digits = true;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            bool expDigits = false;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_, expDigits = true;
            if (!expDigits) return Fail("bad number");
        }
        if (!digits) return Fail("bad number");
        std::string_view s = Slice(start, pos_);
        if (!isFloat) {
            long long i = 0;
            // Whole numbers try the signed type first, then the unsigned one. 9223372036854775808
            // is one too large for signed and is stored unsigned; 18446744073709551616 fits
            // neither and falls through to the raw form.
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
            if (ec == std::errc() && p == s.data() + s.size()) return out = i, true;
            unsigned long long u = 0;
            auto [pu, eu] = std::from_chars(s.data(), s.data() + s.size(), u);
            if (eu == std::errc() && pu == s.data() + s.size()) return out = u, true;
        }
        // Fractions, exponents and oversized integers keep their digits as text, so nothing is
        // rounded through a double.
        out = detail::MakeRawNumber(s);
        return true;
    }

private:
    bool Word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    // Needs exactly four digits, in either case. The length check up front lets the loop read
    // without testing the end each time.
    bool Hex4(unsigned& code) {
        if (pos_ + 4 > text_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        return true;
    }
    // Encodes one code point in one to four bytes: 0x20AC becomes E2 82 AC. Callers pass at most
    // 0x10FFFF, the largest value a surrogate pair can give.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // Empty until the first failure; Fail relies on that to keep the first message.
    std::string error_;
};

void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

// Appends `value` without indenting its first line, so it can follow a member name; `depth` is the
// level of the line it starts on, and closing brackets return to it.
void WriteValue(std::string& out, const JsonValue& value, int depth) {
    // Tested before the other kinds so that the stored digits go out unchanged: 1.50 stays 1.50.
    if (detail::IsRawNumber(value)) {
        out += detail::RawNumberText(value);
        return;
    }
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            Indent(out, depth + 1);
            // The name is neither quoted nor escaped here. A tree straight from Parse has its
            // quotes removed and would come out with bare names that Reader refuses, so names must
            // already be in their written form.
            out += it.key();
            out += " : ";
            WriteValue(out, it.value(), depth + 1);
        }
        out += "\n";
        Indent(out, depth);
        out += "}";
        return;
    }
    if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ",\n";
            first = false;
            Indent(out, depth + 1);
            WriteValue(out, element, depth + 1);
        }
        out += "\n";
        Indent(out, depth);
        out += "]";
        return;
    }
    // Scalars are written compactly, with non-ASCII characters left as they are. The `replace`
    // handler matters: with the default one, a string of broken UTF-8 would throw and stop the
    // write.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

JsonResult<std::vector<SettingsText::Member>> SettingsText::SplitTopLevel(std::string_view text) {
    using Result = JsonResult<std::vector<Member>>;
    Reader reader(text);
    std::vector<Member> members;
    KeyIndex index;
    if (!reader.Expect('{')) return Result::Failure(reader.Error());
    if (reader.Peek('}')) {
        reader.Expect('}');
    } else {
        for (;;) {
            std::string key;
            // Depth 1 because the settings object itself is level 0. Parse starts again at 0 on a
            // member's text, so a value accepted here is not too deep there.
            if (!reader.Key(key, 1) || !reader.Expect(':')) return Result::Failure(reader.Error());
            // Without this the kept text would begin with the space after the colon. It has no
            // trailing space either, because Value stops right behind the last character.
            reader.SkipSpace();
            std::size_t start = reader.Position();
            JsonValue value;
            if (!reader.Value(value, 1)) return Result::Failure(reader.Error());
            std::string valueText(reader.Slice(start, reader.Position()));
            std::size_t found = index.Find(members, key, [](const Member& m) -> const std::string& { return m.key; });
            if (found != KeyIndex::NONE) members[found].valueText = std::move(valueText);
            else members.push_back({std::move(key), std::move(valueText)});
            if (reader.Peek(',')) {
                reader.Expect(',');
                if (reader.Peek('}')) {
                    reader.Expect('}');
                    break;
                }
                continue;
            }
            if (!reader.Expect('}')) return Result::Failure(reader.Error());
            break;
        }
    }
    // Only white space may follow the closing brace; a second object or stray text makes the whole
    // file unreadable rather than being dropped.
    if (!reader.AtEnd()) {
        reader.Fail("text after the end of the settings object");
        return Result::Failure(reader.Error());
    }
    return Result::Success(std::move(members));
}

// Accepts a scalar as well as an object or array. Empty or blank text is an error, not a null
// value.
JsonResult<JsonValue> SettingsText::Parse(std::string_view text) {
    Reader reader(text);
    JsonValue value;
    if (!reader.Value(value, 0)) return JsonResult<JsonValue>::Failure(reader.Error());
    if (!reader.AtEnd()) {
        reader.Fail("text after the end of the value");
        return JsonResult<JsonValue>::Failure(reader.Error());
    }
    return JsonResult<JsonValue>::Success(std::move(value));
}

// `depth` affects only the lines after the first: an array holding 1, written at depth 1, gives
// "[", then "1" behind two tabs, then "]" behind one.
std::string SettingsText::Write(const JsonValue& value, int depth) {
    std::string out;
    WriteValue(out, value, depth);
    return out;
}

}  // namespace Engine
