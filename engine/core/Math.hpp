/*
 * Provides plain value types whose operators return new values, so they can be passed and copied
 * freely. The vectors carry the arithmetic that Quaternion builds on: it turns a Vector3 by means
 * of cross products. Angles are given in degrees and converted to radians just before the
 * trigonometric calls. Blending goes through Clamp01 except in LerpUnclamped. Color works in
 * floats that may leave the range 0 to 1, and Color32::From brings them back into it.
 */
#pragma once
// Small value types shared by the whole engine: 2D and 3D vectors, rotations, rectangles
// and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG_TO_RAD = PI / 180.f;
constexpr float RAD_TO_DEG = 180.f / PI;

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Clamps t, so the result stays between a and b: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped
// gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value but never falls below 1e-6, so numbers near zero
    // can still match. For 1000 and 1000.0005 it is 0.001, so they count as equal; for 1 and
    // 1.0005 it is about 0.000001, so they don't.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the floats exactly, as do the other types here, so two results reached by different
    // calculations may differ in the last digit.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Multiplies component by component: (2, 3) and (4, 5) give (8, 15).
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected; z becomes 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A vector of almost no length gives the zero vector instead of a division by zero, so
        // callers can't count on a result of length 1.
        return m > 1e-12f ? *this / m : Vector3();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(Right(), Up()) is Forward(), and swapping
    // them gives the opposite direction.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

// A rotation as a unit quaternion.
struct Quaternion {
    // The default w of 1 makes an empty Quaternion the identity, which Identity() relies on.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion Identity() { return {}; }
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // A quaternion holds the sine and cosine of half the angle, hence the division by 2 for
        // each axis.
        float cx = std::cos(xDeg * DEG_TO_RAD / 2), sx = std::sin(xDeg * DEG_TO_RAD / 2);
        float cy = std::cos(yDeg * DEG_TO_RAD / 2), sy = std::sin(yDeg * DEG_TO_RAD / 2);
        float cz = std::cos(zDeg * DEG_TO_RAD / 2), sz = std::sin(zDeg * DEG_TO_RAD / 2);
        Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        // In a product the right-hand rotation acts first, so this order gives z, then x, then y.
        // Euler(0, 0, 90) turns (1, 0, 0) into (0, 1, 0).
        return qy * qx * qz;
    }
    static Quaternion AngleAxis(float deg, Vector3 axis) {
        // The axis may have any length; without this step its length would scale x, y and z and
        // the result would no longer be a unit quaternion.
        axis = axis.Normalized();
        float s = std::sin(deg * DEG_TO_RAD / 2);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(deg * DEG_TO_RAD / 2)};
    }
    // Combines two rotations, q first and then this one. The order matters: a * b and b * a
    // generally differ.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Gives the same result as q * v * inverse(q) for a unit quaternion, but with two cross
    // products instead of two full quaternion products. It holds for unit length only.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Negating x, y and z gives the inverse only because the length is 1; no division by the
    // squared length is done.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and its negation differ here although both describe the same
    // rotation.
    constexpr bool operator==(const Quaternion&) const = default;
};

// An axis-aligned rectangle: position is its minimum corner (x right, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // All four edges belong to the rectangle, so a point on the border shared by two neighbours is
    // in both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Strict comparisons: rectangles that merely touch don't overlap. Rect(0, 0, 10, 10) and
    // Rect(10, 0, 5, 5) both contain the point (10, 3), yet Overlaps is false.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour channels, so halving an opaque colour also makes it half
    // transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t) {
        // Clamped once here for all four channels.
        t = Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// A colour of four bytes, as textures store their pixels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c) {
        // Clamps before scaling, because a value outside 0 to 255 would not fit the byte. Rounds
        // to the nearest step: 0.5 becomes 127.5 and then 128, and 1.5 becomes 255.
        auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.f)); };
        return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    // Dividing by 255 maps 255 to exactly 1, and From turns the result back into the same bytes.
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

}  // namespace Engine
