// The Box2D world behind the 2D physics components: one per engine, made on first use and torn
// down with the engine. Components register here; bodies are made at once, fixtures at the next
// sync (before every step and query), so shape fields set right after AddComponent count.
#include "engine/physics2d/physics2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/engine_world.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace detail {

// Keeps a Box2D world in step with scene transforms and answers point and ray queries against it.
// Each enabled component has a record that ties it to its Box2D objects, and fixtures carry a
// pointer back to their collider's record so Box2D callbacks can find it. Data flows in through
// Sync, which rebuilds changed fixtures and then pushes body settings and poses, and out through
// WriteBack, which copies dynamic poses to the transforms after a step. Queries sync first, then
// collect hits in member fields that the callbacks fill, so one query must finish before another
// begins.
struct Body2DRecord {
    Rigidbody2D* rb = nullptr;
    Handle<Rigidbody2D> handle;
    b2Body* body = nullptr;
    Vector2 writtenPosition;  // the pose last written to the transform, to see outside moves
    float writtenAngle = 0;
    bool written = false;
    // The mass last given to Box2D. Real masses are clamped to at least 1e-4, so -1 matches none
    // and the first sync applies one.
    float appliedMass = -1;
    // Set when fixtures or the body type change, because Box2D then recomputes the mass from
    // densities and overwrites the one applied here.
    bool massDirty = true;
};

struct Collider2DRecord {
    Collider2D* collider = nullptr;
    Handle<Collider2D> handle;
    std::uint64_t order = 0;  // making order, for stable query results
    b2Body* ownBody = nullptr;          // the static body of a collider without a Rigidbody2D
    Body2DRecord* body = nullptr;       // else the body it is a fixture of
    b2Fixture* fixture = nullptr;
    std::vector<b2Vec2> builtPoints;    // the shape in its body's frame, as last built
    // Doubles as a shape tag: above 0 for a circle, 0 for a polygon, -1 for nothing built, and -2
    // to force a rebuild at the next sync.
    float builtRadius = -1;
    b2Vec2 builtCenter{0, 0};
    bool builtTrigger = false;
};

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kMaxRay = 1e5f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
// An out-of-range layer counts as layer 0, which keeps the 32-bit mask shifts and the ignoreMasks
// index in range.
int LayerOf(const GameObject& go) { return go.layer >= 0 && go.layer < 32 ? go.layer : 0; }
float ZDegrees(const Transform& t) { return t.EulerAngles().z; }
// Brings an angle into one turn, as fmod keeps the sign: 450 gives 90, and -90 gives 270.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

// Box2D calls back into this class for contact filtering, ray casts and box queries. The two
// ReportFixture overloads differ by their arguments: the one with a fraction serves rays, the
// other serves point queries.
class PhysicsWorld2D : public b2ContactFilter, public b2RayCastCallback, public b2QueryCallback {
public:
    static PhysicsWorld2D& Get();
    static PhysicsWorld2D* Find();
    explicit PhysicsWorld2D(Engine& engine);
    ~PhysicsWorld2D() override;

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);

    void Sync();
    void Step();
    void SyncBodyNow(Body2DRecord& b);

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int mask);
    int OverlapPoint(Vector2 point, std::span<Collider2D*> out, int mask);
    bool Covers(const Collider2DRecord& c, Vector2 point);

    // Read into Box2D at each Sync, so a change takes effect at the next step.
    Vector2 gravity{0, -9.81f};
    double fixedDeltaTime = 1.0 / 120.0;
    // Bit b of entry a is set when layers a and b ignore each other. The table is kept symmetric,
    // so reading one of the two entries is enough.
    std::array<std::uint32_t, 32> ignoreMasks{};
    bool queriesHitTriggers = true;
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }
    int BodyCount() const { return static_cast<int>(bodies_.size()); }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
    bool ReportFixture(b2Fixture* fixture) override;

private:
    void OnPhysicsPhase();
    void SyncBodySettings(Body2DRecord& b);
    void SyncBodyPose(Body2DRecord& b);
    void SyncCollider(Collider2DRecord& c);
    void DropFixture(Collider2DRecord& c);
    Body2DRecord* RecordOf(Rigidbody2D* rb) const;
    bool Matches(const Collider2DRecord& c, int mask) const;
    void WriteBack();

    Engine& engine_;
    int hookId_ = 0;
    b2World world_{b2Vec2(0, -9.81f)};
    double accumulator_ = 0;
    bool stepping_ = false;
    std::uint64_t nextOrder_ = 1;
    std::vector<std::unique_ptr<Body2DRecord>> bodies_;
    // Records are held by pointer because fixtures and components keep their raw addresses, which
    // must survive growth of the vector.
    std::vector<std::unique_ptr<Collider2DRecord>> colliders_;

    // Query state.
    int queryMask_ = 0;
    b2Vec2 queryPoint_{0, 0};
    Collider2DRecord* rayBest_ = nullptr;
    float rayFraction_ = 1;
    b2Vec2 rayPoint_{0, 0}, rayNormal_{0, 0};
    std::vector<Collider2DRecord*> pointHits_;
    std::vector<b2Vec2> scratch_;
};

namespace {

constinit EngineWorldSlot<PhysicsWorld2D> gWorld2D;

}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Get() {
    if (PhysicsWorld2D* world = gWorld2D.Find()) return *world;
    // The world's hook owns it from here.
    return *new PhysicsWorld2D(Engine::Current());
}

PhysicsWorld2D* PhysicsWorld2D::Find() { return gWorld2D.Find(); }

PhysicsWorld2D::PhysicsWorld2D(Engine& engine) : engine_(engine) {
    world_.SetContactFilter(this);
    world_.SetGravity(ToB2(gravity));
    hookId_ = gWorld2D.Own(engine_, this, Phase::Physics, [](PhysicsWorld2D& world) { world.OnPhysicsPhase(); });
}

// Clears the back pointers of components that outlive the world, so their later calls see no
// record instead of a freed one. It goes through the handles because a component may already be
// gone.
PhysicsWorld2D::~PhysicsWorld2D() {
    for (auto& c : colliders_)
        if (Collider2D* col = c->handle.Get()) col->record_ = nullptr;
    for (auto& b : bodies_)
        if (Rigidbody2D* rb = b->handle.Get()) rb->record_ = nullptr;
    world_.SetContactFilter(nullptr);
}

// A body that is disabled or not yet registered gives null, and SyncCollider then treats the
// collider as static.
Body2DRecord* PhysicsWorld2D::RecordOf(Rigidbody2D* rb) const {
    return rb && rb->IsActiveAndEnabled() ? rb->record_ : nullptr;
}

// Registers a body once; a second call does nothing. The remaining settings, such as type, mass
// and damping, arrive at the first sync.
void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    if (rb->record_) return;
    auto rec = std::make_unique<Body2DRecord>();
    rec->rb = rb;
    rec->handle = HandleOf(rb);
    b2BodyDef def;
    // Starts out dynamic because Box2D ignores velocities set on a static body, so a velocity
    // given before the first sync is kept.
    def.type = b2_dynamicBody;
    const Vector3 p = rb->transform().Position();
    def.position = {p.x, p.y};
    def.angle = ZDegrees(rb->transform()) * Mathf::Deg2Rad;
    rec->body = world_.CreateBody(&def);
    rb->record_ = rec.get();
    bodies_.push_back(std::move(rec));
    // Colliders below it now belong to it.
    for (auto& c : colliders_) c->builtRadius = -2;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    Body2DRecord* rec = rb->record_;
    if (!rec) return;
    // Fixtures go first: DestroyBody frees whatever is still attached, which would leave the
    // collider records pointing at freed fixtures.
    for (auto& c : colliders_)
        if (c->body == rec) DropFixture(*c);
    world_.DestroyBody(rec->body);
    rb->record_ = nullptr;
    std::erase_if(bodies_, [rec](const auto& b) { return b.get() == rec; });
    // Forces a rebuild, so colliders that hung on this body attach to the next enabled one above
    // them or become static.
    for (auto& c : colliders_) c->builtRadius = -2;
}

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    if (c->record_) return;
    auto rec = std::make_unique<Collider2DRecord>();
    rec->collider = c;
    rec->handle = HandleOf(c);
    // Disabling a collider discards its record, so enabling it again gives it a new, later place
    // in query results.
    rec->order = nextOrder_++;
    c->record_ = rec.get();
    colliders_.push_back(std::move(rec));
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    Collider2DRecord* rec = c->record_;
    if (!rec) return;
    DropFixture(*rec);
    c->record_ = nullptr;
    std::erase_if(colliders_, [rec](const auto& r) { return r.get() == rec; });
}

// Returns the record to its unbuilt state and can be called when nothing is built. The body that
// loses a fixture is marked so its mass is set again.
void PhysicsWorld2D::DropFixture(Collider2DRecord& c) {
    if (c.fixture) {
        b2Body* owner = c.fixture->GetBody();
        owner->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        if (c.body) c.body->massDirty = true;
    }
    if (c.ownBody) {
        world_.DestroyBody(c.ownBody);
        c.ownBody = nullptr;
    }
    c.body = nullptr;
    c.builtPoints.clear();
    c.builtRadius = -1;
}

void PhysicsWorld2D::SyncBodySettings(Body2DRecord& b) {
    Rigidbody2D& rb = *b.rb;
    const b2BodyType type = rb.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rb.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                        : b2_staticBody;
    if (b.body->GetType() != type) {
        b.body->SetType(type);
        b.massDirty = true;
    }
    b.body->SetGravityScale(rb.gravityScale);
    b.body->SetLinearDamping(std::max(0.0f, rb.drag));
    b.body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
    // Zero and negative masses are raised to 0.0001, since a dynamic body needs a positive mass.
    const float mass = std::max(rb.mass, 1e-4f);
    // Box2D takes mass data for dynamic bodies only, so for other types the dirty flag stays set
    // until the body becomes dynamic.
    if (type == b2_dynamicBody && (b.massDirty || mass != b.appliedMass)) {
        b.body->ResetMassData();  // inertia from the fixtures at density 1, then scaled to the mass
        b2MassData data;
        b.body->GetMassData(&data);
        // Inertia scales with mass. Two separate 1x1 boxes weigh 2 at density 1; for a mass of 5
        // the scale is 2.5, and the inertia grows by the same factor.
        const float scale = data.mass > 0 ? mass / data.mass : 0.0f;
        // Without fixtures there is no inertia to scale, so the body turns like a disc of radius
        // 0.25: mass 1 gives 0.03125.
        data.I = data.mass > 0 ? data.I * scale : 0.5f * mass * 0.25f * 0.25f;
        data.mass = mass;
        // The body turns about its transform's position, not the centroid of its shapes. Box2D
        // reports and accepts inertia about the body origin, so the value above still fits.
        data.center = {0, 0};
        b.body->SetMassData(&data);
        b.appliedMass = mass;
        b.massDirty = false;
    }
}

void PhysicsWorld2D::SyncBodyPose(Body2DRecord& b) {
    const Transform& t = b.rb->transform();
    const Vector3 p3 = t.Position();
    const Vector2 p{p3.x, p3.y};
    const float angle = ZDegrees(t);
    // A dynamic body keeps its own pose unless something outside moved the transform.
    const bool movedOutside = !b.written || p != b.writtenPosition ||
                              std::fabs(WrapDegrees(angle) - WrapDegrees(b.writtenAngle)) > 1e-3f;
    // Kinematic and static bodies follow their transform at each sync. A dynamic one is moved only
    // on its first sync or after an outside change, and its velocity is left alone.
    if (b.body->GetType() != b2_dynamicBody || movedOutside) {
        b.body->SetTransform(ToB2(p), angle * Mathf::Deg2Rad);
        b.writtenPosition = p;
        b.writtenAngle = angle;
        b.written = true;
    }
}

void PhysicsWorld2D::SyncBodyNow(Body2DRecord& b) {
    SyncBodySettings(b);
    SyncBodyPose(b);
}

// Brings one fixture up to date with its component. The shape is computed afresh in the owning
// body's frame and compared with what was last built; the fixture is replaced only when something
// differs.
void PhysicsWorld2D::SyncCollider(Collider2DRecord& c) {
    Collider2D& col = *c.collider;
    if (!col.IsActiveAndEnabled()) {
        DropFixture(c);
        return;
    }
    Rigidbody2D* attached = col.attachedRigidbody();
    Body2DRecord* body = RecordOf(attached);
    const Transform& t = col.transform();

    // The frame the shape is built in: the body's, or the collider's own for a static one.
    Vector2 framePos;
    float frameAngle = 0;
    if (body) {
        const Vector3 bp = body->rb->transform().Position();
        framePos = {bp.x, bp.y};
        frameAngle = ZDegrees(body->rb->transform());
    } else {
        const Vector3 cp = t.Position();
        framePos = {cp.x, cp.y};
        frameAngle = ZDegrees(t);
    }
    // Rotates by minus the frame's angle to undo it. With a frame at (2, 0) turned 90 degrees, the
    // world point (2, 1) is offset by (0, 1) and becomes (1, 0).
    const float cs = std::cos(-frameAngle * Mathf::Deg2Rad), sn = std::sin(-frameAngle * Mathf::Deg2Rad);
    const auto toFrame = [&](Vector2 local) {
        // The trip through world space bakes scale and any child offset into the points, as a
        // Box2D body has no scale of its own.
        const Vector3 w = t.TransformPoint(Vector3{local.x, local.y, 0});
        const Vector2 d{w.x - framePos.x, w.y - framePos.y};
        return b2Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    };

    std::vector<b2Vec2>& points = scratch_;  // reused: syncing a still world allocates nothing
    points.clear();
    float radius = 0;
    b2Vec2 center{0, 0};
    const Vector3 scale = t.LossyScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    bool valid = true;
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&col)) {
        // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at
        // scale (2, 3) becomes 1.5.
        radius = circle->radius * std::max(sx, sy);
        center = toFrame(col.offset);
        valid = radius > std::max(kMinExtent, 2 * b2_linearSlop);
    } else if (const auto* poly = dynamic_cast<const PolygonCollider2D*>(&col)) {
        for (Vector2 p : poly->points) points.push_back(toFrame(p + col.offset));
        // b2PolygonShape::Set takes no more than this many vertices, so later corners are left out
        // of the shape.
        if (points.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
            points.resize(static_cast<std::size_t>(b2_maxPolygonVertices));
        // Twice the signed area by the shoelace sum: a unit square gives 2 or -2 depending on
        // winding. The test below uses the absolute value, so either winding is accepted.
        float area2 = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const b2Vec2 a = points[i], b = points[(i + 1) % points.size()];
            area2 += a.x * b.y - a.y * b.x;
        }
        // Box2D welds corners closer than its slop and cannot build what is left: too small a
        // shape is no shape.
        float shortest = 1e9f;
        for (std::size_t i = 0; i < points.size(); ++i)
            shortest = std::min(shortest, b2Distance(points[i], points[(i + 1) % points.size()]));
        // With Box2D's stock slop of 0.005, each edge must be longer than 0.02.
        valid = points.size() >= 3 && std::fabs(area2) > 1e-5f && shortest > 4 * b2_linearSlop;
    } else {
        valid = false;
    }

    // A static collider has a null body on both sides, so it also needs its own Box2D body to
    // count as already placed.
    const bool sameBody = c.body == body && (body != nullptr || c.ownBody != nullptr);
    const bool sameShape = c.fixture && sameBody && c.builtRadius == radius && c.builtCenter == center &&
                           c.builtPoints.size() == points.size() &&
                           std::equal(points.begin(), points.end(), c.builtPoints.begin(),
                                      [](b2Vec2 a, b2Vec2 b) { return a == b; }) &&
                           c.builtTrigger == col.isTrigger;
    if (!valid) {
        DropFixture(c);
        return;
    }
    // A static collider's points are relative to itself, so moving or turning it shifts its body
    // while the shape can stay as built. This must come before the early return below.
    if (!body && c.ownBody) c.ownBody->SetTransform(ToB2(framePos), frameAngle * Mathf::Deg2Rad);
    if (sameShape) return;

    // Clears the built values but not the scratch points, which are still needed to make the new
    // fixture.
    DropFixture(c);
    b2Body* owner = nullptr;
    if (body) {
        owner = body->body;
        c.body = body;
        // CreateFixture recomputes the body's mass from density, so the component's mass has to be
        // applied again.
        body->massDirty = true;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(framePos);
        def.angle = frameAngle * Mathf::Deg2Rad;
        c.ownBody = world_.CreateBody(&def);
        owner = c.ownBody;
    }
    b2FixtureDef fd;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.isSensor = col.isTrigger;
    // The callbacks read this to get from a fixture to its record.
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    b2CircleShape circleShape;
    b2PolygonShape polygonShape;
    // The radius was left at 0 for a polygon, so it picks the shape type here.
    if (radius > 0) {
        circleShape.m_radius = radius;
        circleShape.m_p = center;
        fd.shape = &circleShape;
    } else {
        polygonShape.Set(points.data(), static_cast<int>(points.size()));
        fd.shape = &polygonShape;
    }
    c.fixture = owner->CreateFixture(&fd);
    c.builtPoints.assign(points.begin(), points.end());
    c.builtRadius = radius;
    c.builtCenter = center;
    c.builtTrigger = col.isTrigger;
}

void PhysicsWorld2D::Sync() {
    world_.SetGravity(ToB2(gravity));
    // Colliders go before bodies: new fixtures mark their body's mass dirty, and the body pass
    // then corrects it. In the other order, the step would run with the mass from density.
    for (auto& c : colliders_) SyncCollider(*c);
    for (auto& b : bodies_) SyncBodyNow(*b);
}

void PhysicsWorld2D::WriteBack() {
    for (auto& b : bodies_) {
        if (b->body->GetType() != b2_dynamicBody) continue;
        Transform& t = b->rb->transform();
        const b2Vec2 p = b->body->GetPosition();
        const Vector3 old = t.Position();
        t.SetPosition({p.x, p.y, old.z});
        const float degrees = b->body->GetAngle() * Mathf::Rad2Deg;
        // Sets x and y rotation to zero on a dynamic body's transform; z position is kept.
        t.SetEulerAngles({0, 0, degrees});
        // Remembers what the transform reads back, not what was set. A trip through a parent's
        // transform can round the value, and the difference would look like an outside move at the
        // next sync.
        const Vector3 now = t.Position();
        b->writtenPosition = {now.x, now.y};
        b->writtenAngle = ZDegrees(t);
        b->written = true;
    }
}

void PhysicsWorld2D::Step() {
    // A Box2D world cannot be stepped from within its own step, so a nested call is ignored.
    if (stepping_) return;
    stepping_ = true;
    Sync();
    world_.Step(static_cast<float>(fixedDeltaTime), 8, 3);
    WriteBack();
    stepping_ = false;
}

// Turns variable frame time into fixed steps and carries the remainder over. At the default 1/120
// s, a 1/60 s frame runs two steps. Without bodies, or with time stopped, the remainder is
// discarded.
void PhysicsWorld2D::OnPhysicsPhase() {
    const double dt = engine_.deltaTime();
    const double step = fixedDeltaTime;
    if (dt <= 0 || step <= 0 || bodies_.empty()) {
        accumulator_ = 0;
        return;
    }
    accumulator_ += dt;
    // Absorbs rounding, so a sum that lands a hair below a full step still counts, and a tiny
    // remainder is snapped to 0.
    const double tolerance = step * 1e-6;
    int steps = 0;
    while (accumulator_ >= step - tolerance) {
        // At the default step, 12 steps cover 0.1 s: a 0.25 s frame simulates 0.1 s and discards
        // the rest.
        if (steps == 12) {
            accumulator_ = 0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        accumulator_ -= step;
        if (std::fabs(accumulator_) < tolerance) accumulator_ = 0;
        Step();
        ++steps;
    }
}

bool PhysicsWorld2D::Matches(const Collider2DRecord& c, int mask) const {
    const Collider2D* col = c.handle.Get();
    // A collider whose shape is invalid has a record but no fixture, so queries pass over it.
    if (!col || !c.fixture) return false;
    if (col->isTrigger && !queriesHitTriggers) return false;
    // The unsigned cast lets a mask of -1 select all 32 layers. Layer 5 matches when bit 32 is set
    // in the mask.
    return (static_cast<std::uint32_t>(mask) >> LayerOf(*col->gameObject())) & 1u;
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const auto* ca = reinterpret_cast<const Collider2DRecord*>(a->GetUserData().pointer);
    const auto* cb = reinterpret_cast<const Collider2DRecord*>(b->GetUserData().pointer);
    if (!ca || !cb || !ca->handle || !cb->handle) return false;
    const int la = LayerOf(*ca->collider->gameObject()), lb = LayerOf(*cb->collider->gameObject());
    return ((ignoreMasks[static_cast<std::size_t>(la)] >> lb) & 1u) == 0;
}

float PhysicsWorld2D::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    auto* c = reinterpret_cast<Collider2DRecord*>(fixture->GetUserData().pointer);
    if (!c || !Matches(*c, queryMask_)) return -1.0f;  // ignore and go on
    // Box2D reports fixtures in no useful order, so the nearest is kept, and at equal fractions
    // the collider registered first wins.
    if (!rayBest_ || fraction < rayFraction_ || (fraction == rayFraction_ && c->order < rayBest_->order)) {
        rayBest_ = c;
        rayFraction_ = fraction;
        rayPoint_ = point;
        rayNormal_ = normal;
    }
    // Returning the fraction clips the ray there, so Box2D skips whatever lies farther away.
    return fraction;
}

bool PhysicsWorld2D::ReportFixture(b2Fixture* fixture) {
    auto* c = reinterpret_cast<Collider2DRecord*>(fixture->GetUserData().pointer);
    // Box2D's query compares bounding boxes, so the exact shape test is still needed.
    if (c && Matches(*c, queryMask_) && fixture->TestPoint(queryPoint_)) pointHits_.push_back(c);
    return true;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int mask) {
    RaycastHit2D hit;
    const float length = direction.Magnitude();
    // Box2D cannot cast a ray of no length, so this becomes a point test at the origin. Normal,
    // fraction and distance keep their defaults.
    if (length <= 1e-12f || distance <= 0) {
        std::array<Collider2D*, 1> one{};
        if (OverlapPoint(origin, one, mask) > 0) {
            hit.collider = one[0];
            hit.point = origin;
        }
        return hit;
    }
    Sync();
    const Vector2 dir = direction / length;
    // The cap keeps the end point finite when the distance is infinite.
    const float reach = std::min(distance, kMaxRay);
    queryMask_ = mask;
    rayBest_ = nullptr;
    rayFraction_ = 1;
    world_.RayCast(this, ToB2(origin), ToB2(origin + dir * reach));
    if (rayBest_) {
        hit.collider = rayBest_->collider;
        hit.point = FromB2(rayPoint_);
        hit.normal = FromB2(rayNormal_);
        hit.fraction = rayFraction_;
        // The fraction is relative to the capped reach: 0.25 of a reach of 10 is a distance of
        // 2.5.
        hit.distance = rayFraction_ * reach;
    }
    rayBest_ = nullptr;
    return hit;
}

int PhysicsWorld2D::OverlapPoint(Vector2 point, std::span<Collider2D*> out, int mask) {
    Sync();
    queryMask_ = mask;
    queryPoint_ = ToB2(point);
    pointHits_.clear();
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    world_.QueryAABB(this, box);
    // Sorting before the cut means a short output span receives the earliest registered colliders.
    // The return value counts entries written, not colliders found.
    std::sort(pointHits_.begin(), pointHits_.end(), [](auto* a, auto* b) { return a->order < b->order; });
    const std::size_t n = std::min(out.size(), pointHits_.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = pointHits_[i]->collider;
    return static_cast<int>(n);
}

// Tests a single collider, whatever the layer masks or the trigger setting. The sync comes first
// because it may build or drop the fixture.
bool PhysicsWorld2D::Covers(const Collider2DRecord& c, Vector2 point) {
    Sync();
    return c.fixture && c.fixture->TestPoint(ToB2(point));
}

}  // namespace detail

using detail::PhysicsWorld2D;

// ---- Physics2D ----

Vector2 Physics2D::Gravity() { return PhysicsWorld2D::Get().gravity; }
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld2D::Get().gravity = g; }
float Physics2D::FixedDeltaTime() { return static_cast<float>(PhysicsWorld2D::Get().fixedDeltaTime); }
// Zero and negative steps are ignored, and the previous step length stays.
void Physics2D::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) PhysicsWorld2D::Get().fixedDeltaTime = seconds;
}
// Updates both layers' entries. Ignoring 3 and 5 sets bit 5 in entry 3 and bit 3 in entry 5.
// Layers outside 0 to 31 are ignored.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = PhysicsWorld2D::Get().ignoreMasks;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (ignore) {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    } else {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    }
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (PhysicsWorld2D::Get().ignoreMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}
bool Physics2D::QueriesHitTriggers() { return PhysicsWorld2D::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld2D::Get().queriesHitTriggers = hit; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return PhysicsWorld2D::Get().Raycast(origin, direction, distance, layerMask);
}

// When several colliders cover the point, the one registered first is returned.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    std::array<Collider2D*, 1> one{};
    return PhysicsWorld2D::Get().OverlapPoint(point, one, layerMask) > 0 ? one[0] : nullptr;
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> out, int layerMask) {
    return PhysicsWorld2D::Get().OverlapPoint(point, out, layerMask);
}

void Physics2D::SyncTransforms() { PhysicsWorld2D::Get().Sync(); }
void Physics2D::StepOnce() { PhysicsWorld2D::Get().Step(); }
// The count includes registered colliders without a usable shape. Asking does not create a world.
int Physics2D::ColliderCount() {
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    return w ? w->ColliderCount() : 0;
}
int Physics2D::BodyCount() {
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    return w ? w->BodyCount() : 0;
}

GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
// Looked up at call time, so enabling, disabling or reparenting after the query can change the
// answer.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---- Collider2D ----

Collider2D::~Collider2D() {
    if (record_)
        if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveCollider(this);
}
void Collider2D::OnEnable() { PhysicsWorld2D::Get().AddCollider(this); }
// Uses Find, not Get, so that disabling a component during shutdown does not create a new world. A
// repeated removal finds no record and does nothing.
void Collider2D::OnDisable() {
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveCollider(this);
}
void Collider2D::OnDestroy() {
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveCollider(this);
}

// Starts at the collider's own object and climbs. A disabled Rigidbody2D is skipped, so the
// nearest enabled one above it takes the collider.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* go = gameObject(); go; go = go->Parent())
        if (auto* rb = go->GetComponent<Rigidbody2D>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    return w && record_ && w->Covers(*record_, point);
}

// Replaces the points with evenly spaced corners, counterclockwise for a positive radius. Four
// sides, radius 1 and a start of 45 degrees put corners at 45, 135, 225 and 315. The side count is
// clamped to what Box2D can build.
void PolygonCollider2D::SetRegular(int sides, float radius, float startDegrees) {
    points.clear();
    sides = std::clamp(sides, 3, b2_maxPolygonVertices);
    for (int i = 0; i < sides; ++i) {
        const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * Mathf::Deg2Rad;
        points.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
}

// ---- Rigidbody2D ----

Rigidbody2D::~Rigidbody2D() {
    if (record_)
        if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveBody(this);
}
void Rigidbody2D::OnEnable() { PhysicsWorld2D::Get().AddBody(this); }
void Rigidbody2D::OnDisable() {
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveBody(this);
}
void Rigidbody2D::OnDestroy() {
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveBody(this);
}

Vector2 Rigidbody2D::Velocity() const {
    return record_ ? detail::FromB2(record_->body->GetLinearVelocity()) : Vector2{};
}

// Has no effect while the component is disabled, as there is no body to hold the velocity.
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!record_ || bodyType == RigidbodyType2D::Static) return;
    record_->body->SetLinearVelocity(detail::ToB2(v));
}

float Rigidbody2D::AngularVelocity() const {
    return record_ ? record_->body->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}

// The component speaks degrees and Box2D radians: 180 is stored as about 3.14.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!record_ || bodyType == RigidbodyType2D::Static) return;
    record_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!record_ || bodyType != RigidbodyType2D::Dynamic) return;
    // Also applies a type just changed to dynamic, since Box2D ignores forces on other types. An
    // impulse of 2 on mass 4 adds 0.5 to the velocity.
    PhysicsWorld2D::Get().SyncBodyNow(*record_);  // the mass set just now counts
    if (mode == ForceMode2D::Impulse)
        record_->body->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
    else
        record_->body->ApplyForceToCenter(detail::ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!record_ || bodyType != RigidbodyType2D::Dynamic) return;
    // Torque divides by inertia, which is derived from the mass, so a mass set just before must be
    // applied first.
    PhysicsWorld2D::Get().SyncBodyNow(*record_);
    if (mode == ForceMode2D::Impulse)
        record_->body->ApplyAngularImpulse(torque, true);
    else
        record_->body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return record_ && record_->body->IsAwake(); }

}  // namespace engine
