/*
 * Small vector arithmetic on doubles, passed and returned by value, with angles in radians apart
 * from the input of Rad.
 */
#pragma once

#include <cmath>

namespace pelmora::demo {

inline constexpr double kPi = 3.14159265358979323846;
inline double Rad(double degrees) {
    return degrees * kPi / 180.0;
}

struct TVec3 {
    double X = 0, Y = 0, Z = 0;
};

inline TVec3 operator+(TVec3 a, TVec3 b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
inline TVec3 operator-(TVec3 a, TVec3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
inline TVec3 operator-(TVec3 a) {
    return {-a.X, -a.Y, -a.Z};
}
inline TVec3 operator*(TVec3 a, double s) {
    return {a.X * s, a.Y * s, a.Z * s};
}
inline TVec3 operator*(double s, TVec3 a) {
    return a * s;
}
inline double Dot(TVec3 a, TVec3 b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
// Right-handed: X cross Y gives Z, and swapping the arguments flips the sign.
inline TVec3 Cross(TVec3 a, TVec3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline double Length(TVec3 a) {
    return std::sqrt(Dot(a, a));
}
// A zero vector comes back as zero instead of dividing by zero, so callers cannot count on length
// 1.
inline TVec3 Normalized(TVec3 a) {
    const double l = Length(a);
    return l > 0 ? a * (1.0 / l) : TVec3{0, 0, 0};
}
inline TVec3 Lerp(TVec3 a, TVec3 b, double t) {
    return a + (b - a) * t;
}

// Rotates v about the unit axis k by `angle` radians (Rodrigues).
inline TVec3 Rotate(TVec3 v, TVec3 k, double angle) {
    // Turning Y about X by pi/2 gives Z; an axis not of unit length would also scale the result.
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
}

} // namespace pelmora::demo
