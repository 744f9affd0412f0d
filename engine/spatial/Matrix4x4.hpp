#pragma once
// A 4x4 transformation matrix, m[row][column], acting on column vectors (p' = M p).
#include <array>

#include "engine/core/Math.hpp"

namespace Engine {

struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 Identity() { return {}; }
    // Scale, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // A point (w = 1) with the projective divide when the bottom row is not (0, 0, 0, 1).
    Vector3 MultiplyPoint(Vector3 p) const;
    // A point under the affine part only (faster; w ignored).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // A direction: the linear part only, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    float Determinant() const;
    // The inverse; false (and `out` untouched) when the matrix is singular.
    bool TryInverse(Matrix4x4& out) const;
    Matrix4x4 Transpose() const;
};

}  // namespace Engine
