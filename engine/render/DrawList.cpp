/*
 * Builds the frame's operation list and reduces operations to 64-bit hashes. OpHash feeds the
 * fields of one operation through a Hasher in a fixed order, and Hash combines those results into
 * one value for the list. Because the order of mixing matters, the same operations in another
 * order give another hash.
 */
#include "engine/render/DrawList.hpp"

#include <cstring>
#include <type_traits>
#include <vector>

namespace Engine {

namespace {

// Eight bytes at a time, each word multiplied in and folded: a frame's list holds thousands
// of operations, and byte-wise hashing showed up in every frame's cost.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
            p += 8;
            size -= 8;
        }
        if (size > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, size);
            // At most seven bytes are left, so on a little-endian machine the top byte is free for
            // their count. It keeps "abc" apart from "abc" followed by a zero byte.
            Mix(word ^ (static_cast<std::uint64_t>(size) << 56));
        }
    }
    template <class T>
    void Value(const T& value) {
        // The raw bytes are hashed, so a type with padding must not be passed: equal values could
        // then hash differently.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T));
    }
    void Float(float v) { Value(v == 0 ? 0.f : v); }  // -0 and 0 look the same
    void Double(double v) { Value(v == 0 ? 0.0 : v); }
    void Vec(Vector2 v) {
        Float(v.x);
        Float(v.y);
    }
    void Col(const Color& c) {
        Float(c.r);
        Float(c.g);
        Float(c.b);
        Float(c.a);
    }
    void String(const std::string& s) {
        // The length goes first so that the end of the text can't be confused with the field
        // hashed after it.
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    std::uint64_t Result() const { return hash_; }

private:
    void Mix(std::uint64_t word) {
        // Multiplying carries changes only towards the high bits; the shift below brings them back
        // down to the low ones.
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    }

    std::uint64_t hash_ = 1469598103934665603ull;
};

// Each enum gets eight bits and each flag one, so they can't overlap: an Image (1) that is clipped
// (bit 24) gives 16777217. A new field of DrawOp that affects the look must be added here, or a
// change in it goes unnoticed.
void HashOp(Hasher& h, const DrawOp& op) {
    // The small fields go in one word: each word mixed costs as much as a double.
    h.Value(static_cast<std::uint64_t>(op.kind) | static_cast<std::uint64_t>(op.imageType) << 8 |
            static_cast<std::uint64_t>(op.fillMethod) << 16 | static_cast<std::uint64_t>(op.clipped) << 24 |
            static_cast<std::uint64_t>(op.gradient) << 25 | static_cast<std::uint64_t>(op.fillClockwise) << 26 |
            static_cast<std::uint64_t>(op.textClipped) << 27 | static_cast<std::uint64_t>(op.closedLine) << 28 |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.fillOrigin)) << 32);
    const Affine& t = op.transform;
    for (double v : {t.xx, t.yx, t.xy, t.yy, t.x0, t.y0}) h.Double(v);
    h.Vec(op.size);
    // A clip rectangle left in an unclipped operation has no effect on the picture, so it stays
    // out of the hash.
    if (op.clipped) {
        h.Vec(op.clip.Min());
        h.Vec(op.clip.Size());
    }
    h.Col(op.color);
    if (op.gradient)
        for (const Color& c : op.corners) h.Col(c);
    // The texture counts by address, not by pixels; the version next to it tells changed contents
    // apart.
    h.Value(op.texture.get());
    h.Value(op.textureVersion);
    h.Vec(op.source.Min());
    h.Vec(op.source.Size());
    for (float v : op.borderPixels) h.Float(v);
    for (float v : op.borderUnits) h.Float(v);
    h.Float(op.fillAmount);
    h.Value(op.text);
    h.String(op.textKey);
    h.Vec(op.textOrigin);
    h.Float(op.alpha);
    h.Value(op.points.size());
    for (Vector2 p : op.points) h.Vec(p);
    h.Value(op.texturePoints.size());
    for (Vector2 p : op.texturePoints) h.Vec(p);
    h.Float(op.shade);
    h.Float(op.lineWidth);
}

}  // namespace

DrawOp& DrawList::Add(DrawOp::Kind kind) {
    // The returned reference lasts only until the next Add, which may move the vector's elements.
    ops_.emplace_back();
    ops_.back().kind = kind;
    return ops_.back();
}

std::uint64_t DrawList::Hash(const std::vector<std::uint64_t>& opHashes) {
    Hasher h;
    h.Value(opHashes.size());
    h.Bytes(opHashes.data(), opHashes.size() * sizeof(std::uint64_t));
    return h.Result();
}

std::uint64_t DrawList::OpHash(const DrawOp& op) {
    Hasher h;
    HashOp(h, op);
    return h.Result();
}

}  // namespace Engine
