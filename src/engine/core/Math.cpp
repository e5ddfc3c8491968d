/*
 * Does the heavier rotation maths by converting the engine's vectors and quaternions to glm,
 * computing there and converting back. Normalizing a very short vector gives exactly zero, which
 * lets AngleAxis and LookRotation detect a missing direction with a plain zero test. Euler and
 * EulerAngles rely on the same order, Y * X * Z, so they must change together.
 */
#include "engine/core/Math.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// glm's constructor takes w first, while the engine's Quaternion keeps it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative remainder such as -1e-9 plus 360 rounds to exactly 360.0f, which [0, 360)
  // excludes, so it becomes 0. An ordinary -90 has already become 270 above.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Vector2 Vector2::Normalized() const {
  const float m = Magnitude();
  return m > 1e-5f ? *this / m : Vector2{};
}

Vector3 Vector3::Normalized() const {
  const float m = Magnitude();
  return m > 1e-5f ? *this / m : Vector3{};
}

Quaternion Quaternion::Euler(Vector3 d) {
  const glm::quat qx = glm::angleAxis(d.x * kDeg2Rad, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(d.y * kDeg2Rad, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(d.z * kDeg2Rad, glm::vec3(0, 0, 1));
  return FromGlm(glm::normalize(qy * qx * qz));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0) return Identity();
  return FromGlm(glm::angleAxis(degrees * kDeg2Rad, ToGlm(n)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return Identity();
  Vector3 u = up.Normalized();
  // 0.9999 is the cosine of about 0.8 degrees. Closer to parallel than that, the cross product
  // below shrinks towards zero and gives a poor right axis.
  if (u.SqrMagnitude() == 0 || std::fabs(Vector3::Dot(f, u)) > 0.9999f) {
    // Looking straight along `up`: any perpendicular up will do; keep the turn minimal.
    const glm::quat q = glm::rotation(glm::vec3(0, 0, 1), ToGlm(f));
    return FromGlm(glm::normalize(q));
  }
  const Vector3 right = Vector3::Cross(u, f).Normalized();
  // The given up need not be perpendicular to f, so it is rebuilt here; quat_cast expects an
  // orthonormal matrix.
  u = Vector3::Cross(f, right);
  glm::mat3 m;
  m[0] = ToGlm(right);
  m[1] = ToGlm(u);
  m[2] = ToGlm(f);
  return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return SlerpUnclamped(a, b, t);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  glm::quat qa = ToGlm(a), qb = ToGlm(b);
  if (glm::dot(qa, qb) < 0) qb = -qb;  // the short way round
  return FromGlm(glm::normalize(glm::slerp(qa, qb, t)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps rounding from
  // pushing acos out of its domain.
  const float d = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // Dots this near 1 are float noise to acos, so angles under about 0.16 degrees read as 0.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
  // Decompose M = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(ToGlm(*this)));
  // glm is column-major: m[col][row].
  const float m12 = m[2][1], m10 = m[0][1], m11 = m[1][1];
  const float m02 = m[2][0], m22 = m[2][2], m00 = m[0][0], m20 = m[0][2];
  // m12 equals -sin(x). Rounding can carry it slightly past 1, where asin would return NaN.
  const float sx = std::fmax(-1.0f, std::fmin(1.0f, -m12));
  const float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // With x at 90 or -90 degrees, Y and Z turn about the same line and only their combination can
    // be recovered. Z is set to 0 and Y takes it all: Euler(90, 30, 10) reads back as about (90,
    // 20, 0).
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion Quaternion::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Quaternion Quaternion::Normalized() const { return FromGlm(glm::normalize(ToGlm(*this))); }
Quaternion Quaternion::operator*(Quaternion o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }
Vector3 Quaternion::operator*(Vector3 v) const {
  const glm::vec3 r = ToGlm(*this) * ToGlm(v);
  return {r.x, r.y, r.z};
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
