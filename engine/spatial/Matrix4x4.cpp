/*
 * Builds, applies and inverts 4x4 float matrices. Determinant and TryInverse both flatten the rows
 * into sixteen floats and share Adjugate, which produces the adjugate and the determinant in one
 * pass.
 */
#include "engine/spatial/Matrix4x4.hpp"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each local axis is rotated first and then stretched by its own scale factor, so uneven scale
    // follows the object's axes, not the parent's.
    Vector3 ax = rotation * Vector3::Right() * scale.x;
    Vector3 ay = rotation * Vector3::Up() * scale.y;
    Vector3 az = rotation * Vector3::Forward() * scale.z;
    Matrix4x4 r;
    // The scaled axes form the first three columns and the position the fourth. With no rotation,
    // x scale 2 and position (5, 0, 0), the point (1, 0, 0) lands at 2 + 5 = 7 on x.
    r.m = {{{ax.x, ay.x, az.x, position.x}, {ax.y, ay.y, az.y, position.y}, {ax.z, ay.z, az.z, position.z}, {0, 0, 0, 1}}};
    return r;
}

// The right operand acts first: (A * B) applied to p equals A applied to B p. Swapping the
// operands changes the result in general.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    // With w = 0 there is no finite image, so the undivided result is returned; w = 1 would change
    // nothing. A bottom row of (0, 0, 0, 2) halves the result.
    return w != 0 && w != 1 ? r / w : r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaving out the fourth column keeps translation from bending a direction. The result is not
// normalised, so scale changes its length, which BoxCollider::Raycast relies on.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

namespace {

// Cofactor expansion on the flat array a[16] (row-major); fills inv with the adjugate.
float Adjugate(const float* a, float* inv) {
    // Each entry is a signed 3x3 minor written out as six products, stored already transposed:
    // inv[4] is the cofactor of a[1]. No separate transpose is needed before dividing by the
    // determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row of a, whose cofactors lie in the first column of inv. For a
    // diagonal of 2, 3, 4, 1 only a[0] * inv[0] = 2 * 12 = 24 remains.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

float Matrix4x4::Determinant() const {
    float flat[16], inv[16];
    // i / 4 is the row and i % 4 the column, so i = 6 reads m[1][2].
    for (int i = 0; i < 16; ++i) flat[i] = m[i / 4][i % 4];
    return Adjugate(flat, inv);
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
    float flat[16], inv[16];
    for (int i = 0; i < 16; ++i) flat[i] = m[i / 4][i % 4];
    float det = Adjugate(flat, inv);
    // Returning before any write lets callers preset out as a fallback. The determinant shrinks
    // with the cube of a uniform scale: 0.001 gives about 1e-9 and passes, while 0.00001 gives
    // about 1e-15 and counts as singular. The finite check also stops overflow and NaN.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    // The inputs were copied into flat, so out may be this very matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = inv[i * 4 + j] / det;
    return true;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

}  // namespace Engine
