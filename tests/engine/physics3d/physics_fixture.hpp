/*
 * Builds small physics scenes and steps them, so that a test states only what differs in its own
 * case. The builders are static because they put objects into the running engine through
 * GameObject::Create and keep nothing in the fixture. A test places its objects, runs the driver
 * for some time, then asks physics directly or reads the entries that a ContactLog collected.
 */
#pragma once
// Shared set-up for the physics tests: an engine driven at 1/120 s frames, shape builders and a
// component that records every contact callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/physics3d/physics.hpp"

namespace physics_test {

using namespace engine;

struct ContactEntry {
    std::string kind;       // "collision+", "collision-", "trigger+", "trigger-"
    std::string otherName;  // the other side's object (collisions) or collider object (triggers)
    std::string otherTag;
    bool otherHasBody = false;
    Vector3 point;
    Vector3 relativeVelocity;
};

class ContactLog : public Component, public CollisionReceiver {
public:
    std::vector<ContactEntry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        // The comparison adds 0 or 1, so a kind that was never logged gives 0.
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override { Add("collision+", c); }
    void OnCollisionExit(const Collision& c) override { Add("collision-", c); }
    void OnTriggerEnter(Collider* other) override { Add("trigger+", other); }
    void OnTriggerExit(Collider* other) override { Add("trigger-", other); }

private:
    void Add(const char* kind, const Collision& c) {
        // Name and tag are copied at the moment of contact, so an entry stays readable after the
        // other object is gone.
        entries.push_back({kind, c.gameObject ? c.gameObject->name : "?", c.gameObject ? c.gameObject->tag : "?",
                           c.rigidbody != nullptr, c.point, c.relativeVelocity});
    }
    void Add(const char* kind, Collider* other) {
        entries.push_back(
            {kind, other->gameObject()->name, other->gameObject()->tag, other->attachedRigidbody() != nullptr, {}, {}});
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Engine engine;
    // Built from the engine, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    HeadlessDriver driver{engine};

    static GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }

    static Rigidbody* BodyBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = StaticBox(name, position, size, layer);
        return go->AddComponent<Rigidbody>();
    }

    // Adds no collider, so queries cannot hit this body until a test adds one to it or to a child.
    static Rigidbody* KinematicBody(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        return rb;
    }

    void RunSeconds(double s) { driver.RunSeconds(s); }
};

}  // namespace physics_test
