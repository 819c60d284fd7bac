#pragma once
// A camera on a game object: maps between the world and the screen.
//
// Conventions: the world is y-up; the camera looks along its transform's forward (+z) with its
// transform's up as up. Screen points are pixels with the origin at the top-left and y growing
// downward, as SDL has them. Viewport points are the same in 0..1 of the camera's rect:
// (0,0) top-left, (1,1) bottom-right. A screen or viewport point's z is the distance in front of
// the camera, in world units.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/ray.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Camera : public Component {
public:
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the view height, in world units
    float fieldOfView = 60.0f;      // vertical, in degrees, when perspective
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};  // where on the screen it draws, in 0..1 of the screen
    Color backgroundColor = Color::Hex(0x2B2D6E);
    float depth = 0;  // cameras with a higher depth draw later

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* Main();
    static const std::vector<Camera*>& AllCameras();
    // The size of the screen in pixels; the renderer keeps it current.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point: parallel to forward when orthographic.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    // How many screen pixels one world unit spans at `distance` in front of the camera.
    float PixelsPerUnit(float distance = 1.0f) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float HalfHeightAt(float distance) const;
};

}  // namespace engine
