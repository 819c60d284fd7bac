#pragma once
// What `Tween::To` can animate: a type with up to four float components. float, int, Vector2,
// Vector3 and Color are built in; other code adds its own types by specialising TweenValue, e.g.
//
//   template <> struct engine::TweenValue<Rect> {
//       static constexpr int Components = 4;
//       static void Write(const Rect& r, float* out) { out[0] = r.x; out[1] = r.y; out[2] = r.w; out[3] = r.h; }
//       static Rect Read(const float* in) { return {in[0], in[1], in[2], in[3]}; }
//   };
#include <cmath>
#include <concepts>

#include "engine/core/math.hpp"

namespace engine {

template <class T>
struct TweenValue;  // no default: only the specialised types tween

template <>
struct TweenValue<float> {
    static constexpr int Components = 1;
    static void Write(float v, float* out) { out[0] = v; }
    static float Read(const float* in) { return in[0]; }
};

// Ints tween through floats and are rounded to the nearest whole number on the way out.
template <>
struct TweenValue<int> {
    static constexpr int Components = 1;
    static void Write(int v, float* out) { out[0] = static_cast<float>(v); }
    static int Read(const float* in) { return static_cast<int>(std::lround(in[0])); }
};

template <>
struct TweenValue<Vector2> {
    static constexpr int Components = 2;
    static void Write(Vector2 v, float* out) { out[0] = v.x; out[1] = v.y; }
    static Vector2 Read(const float* in) { return {in[0], in[1]}; }
};

template <>
struct TweenValue<Vector3> {
    static constexpr int Components = 3;
    static void Write(Vector3 v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
    static Vector3 Read(const float* in) { return {in[0], in[1], in[2]}; }
};

template <>
struct TweenValue<Color> {
    static constexpr int Components = 4;
    static void Write(Color c, float* out) { out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a; }
    static Color Read(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

template <class T>
concept Tweenable = requires(const T& v, float* out, const float* in) {
    { TweenValue<T>::Components } -> std::convertible_to<int>;
    TweenValue<T>::Write(v, out);
    { TweenValue<T>::Read(in) } -> std::convertible_to<T>;
} && TweenValue<T>::Components >= 1 && TweenValue<T>::Components <= 4;

}  // namespace engine
