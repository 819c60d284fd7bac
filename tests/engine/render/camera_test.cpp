/*
 * Checks the camera's mapping between world, viewport and screen, and the choice of main camera,
 * on a 1080 by 1920 screen. Screen and viewport points have their origin at the top left, with y
 * growing downwards, and carry the depth along the camera's view axis in z. That depth is what
 * lets a screen point be turned back into a single world point. Cameras belong to the fixture's
 * engine and stay alive until destroyed, which matters wherever Main is asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    // Built anew for each test and before SetUp, so game objects always have an engine and no
    // camera carries over.
    Engine engine;
    void SetUp() override { Camera::SetScreenSize(1080, 1920); }

    Camera* Make(bool ortho, Vector3 position, Vector3 euler = {}, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create("Camera");
        go->tag = tag;
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraFixture, OrthographicSizeIsHalfTheViewHeightWithWorldYUp) {
    Camera* cam = Make(true, {0, 0, -10});
    cam->orthographicSize = 8;
    // The camera's axis lands mid-screen; +y in the world goes up the screen (smaller pixel y).
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    // Eight units up is the full half-height of 960 pixels, or 120 pixels a unit: 960 - 8 * 120 =
    // 0, the top edge. Depth is 0 - (-10) = 10.
    ExpectNear(cam->WorldToScreenPoint({0, 8, 0}), {540, 0, 10});
    ExpectNear(cam->WorldToScreenPoint({0, -8, 0}), {540, 1920, 10});
    // This is 4.5 units, and 540 + 4.5 * 120 = 1080, the right edge.
    const float halfWidth = 8.0f * 1080.0f / 1920.0f;
    ExpectNear(cam->WorldToScreenPoint({halfWidth, 0, 0}), {1080, 960, 10});
    EXPECT_NEAR(cam->PixelsPerUnit(), 1920.0f / 16.0f, 1e-3f);
    ExpectNear(cam->WorldToViewportPoint({-halfWidth, 8, 3}), {0, 0, 13});
}

TEST_F(CameraFixture, ScreenAndWorldRoundTrip) {
    struct Case {
        const char* name;
        bool ortho;
        Vector3 position, euler;
        Rect viewport;
    };
    const Case cases[] = {
        {"orthographic", true, {1, 2, -10}, {}, {0, 0, 1, 1}},
        {"orthographic, turned", true, {0, 0, -5}, {10, 30, 15}, {0, 0, 1, 1}},
        {"perspective", false, {0, 3, -12}, {20, 0, 0}, {0, 0, 1, 1}},
        {"perspective, half the screen", false, {2, 1, -8}, {0, -15, 5}, {0.5f, 0, 0.5f, 1}},
    };
    const Vector3 points[] = {{0, 0, 0}, {2.5f, -1, 3}, {-3, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = Make(c.ortho, c.position, c.euler);
        cam->rect = c.viewport;
        for (const Vector3& p : points) {
            const Vector3 screen = cam->WorldToScreenPoint(p);
            // The z that WorldToScreenPoint returned goes back in as the depth; x and y alone
            // would fix only a line.
            ExpectNear(cam->ScreenToWorldPoint(screen), p);
            ExpectNear(cam->ViewportToScreenPoint(cam->WorldToViewportPoint(p)), screen);
            // The ray through the point's pixel passes through the point.
            const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-4f);
            const Vector3 toPoint = p - ray.origin;
            // Projecting onto a unit direction gives the distance along the ray to the spot
            // nearest the point. GetPoint of that distance equals the point only if the ray passes
            // through it, and a positive value puts it in front of the origin.
            const float along = Vector3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0);
            ExpectNear(ray.GetPoint(along), p, 2e-3f);
        }
        // Each case makes a new camera, so the old one is removed at once; cam must not be used
        // after this.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraFixture, PerspectiveShrinksWithDistanceByTheFieldOfView) {
    Camera* cam = Make(false, {0, 0, 0});
    cam->fieldOfView = 90;  // half-height equals distance
    // At 90 degrees half the view height is the distance times tan 45, so 5 units up at distance 5
    // reaches the top edge. At distance 10 it covers half of that: 960 - 480 = 480.
    ExpectNear(cam->WorldToScreenPoint({0, 5, 5}), {540, 0, 5});
    ExpectNear(cam->WorldToScreenPoint({0, 5, 10}), {540, 480, 10});
    const Ray ray = cam->ScreenPointToRay({540, 960});
    ExpectNear(ray.direction, {0, 0, 1});
    // Rays start on the near clip plane, not at the camera's position.
    EXPECT_NEAR(ray.origin.z, cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraFixture, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = Make(true, {});
    // Without a tagged camera, an enabled untagged one is used instead.
    EXPECT_EQ(Camera::Main(), other);
    Camera* main = Make(true, {}, {}, "MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), other);
    // Enabled again, so that the inactive game object alone rules the camera out in the next
    // check.
    main->SetEnabled(true);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), other);
    Object::DestroyImmediate(other->gameObject());
    // The tagged camera still exists, but its object is inactive, so no camera qualifies.
    EXPECT_EQ(Camera::Main(), nullptr);
}
