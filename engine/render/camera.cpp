/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen
 * space. Conversions go through the viewport stage: world to viewport uses the transform and
 * HalfHeightAt, viewport to screen uses PixelRect, and the inverses undo the same steps. The
 * camera list and the screen size are plain shared state without locking, so a SetScreenSize call
 * changes the next conversion of every camera.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Holds borrowed pointers in the order the cameras were enabled; OnDisable and the destructor take
// them out.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

int gScreenWidth = 1080;
int gScreenHeight = 1920;

void Unregister(Camera* c) { std::erase(Registry(), c); }

}  // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// Hands out the live list, so enabling or disabling a camera while looping over it invalidates the
// loop's iterators.
const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::SetScreenSize(int width, int height) {
    gScreenWidth = std::max(1, width);
    gScreenHeight = std::max(1, height);
}
int Camera::ScreenWidth() { return gScreenWidth; }
int Camera::ScreenHeight() { return gScreenHeight; }

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(gScreenWidth), h = static_cast<float>(gScreenHeight);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    const Rect p = PixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::HalfHeightAt(float distance) const {
    if (orthographic) return orthographicSize;
    // At 60 degrees and distance 10 this is 10 * tan(30 degrees), about 5.77 units.
    return distance * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    const float halfH = HalfHeightAt(local.z);
    const float halfW = halfH * Aspect();
    // A perspective point level with the camera has no view height to divide by, so it maps to the
    // centre.
    if (std::fabs(halfH) < 1e-12f) return {0.5f, 0.5f, local.z};
    return {0.5f + local.x / (2.0f * halfW), 0.5f - local.y / (2.0f * halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float halfH = HalfHeightAt(v.z);
    const float halfW = halfH * Aspect();
    const Vector3 local{(v.x - 0.5f) * 2.0f * halfW, (0.5f - v.y) * 2.0f * halfH, v.z};
    const Transform& t = transform();
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect p = PixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 v) const {
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return {origin, transform().Forward().Normalized()};
    return {origin, (origin - transform().Position()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // The z of 0 is dropped afterwards: the ray's starting depth comes from nearClipPlane.
    const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

float Camera::PixelsPerUnit(float distance) const {
    const float halfH = HalfHeightAt(distance);
    // An orthographicSize of 5 on a view 1920 pixels high gives 1920 / 10 = 192 pixels per unit.
    return halfH > 0 ? PixelHeight() / (2.0f * halfH) : 0.0f;
}

}  // namespace engine
