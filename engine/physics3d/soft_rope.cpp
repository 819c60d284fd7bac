/*
 * Simulates one hanging rope in a private Bullet soft-body world. The constructor builds the node
 * chain and pins its two end nodes; after that, callers move the ends with SetEnds and advance
 * time with Step, and the free nodes follow through the links. Nodes and EndDistance read the
 * current node positions directly.
 */
#include "engine/physics3d/soft_rope.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>

namespace engine {
namespace {

constexpr float kStep = 1.0f / 120.0f;
constexpr int kMaxSubSteps = 8;
// Gravity is mild: the rope sags a little between its screws and swings as they move.
const btVector3 kGravity{0, -4.0f, 0};

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

struct SoftRope::Impl {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the parts it points to, so it is destroyed before them.
    std::unique_ptr<btSoftRigidDynamicsWorld> world;
    btSoftBody* rope = nullptr;
    float pending = 0;
};

SoftRope::SoftRope(Vector3 from, Vector3 to, int segments) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.world = std::make_unique<btSoftRigidDynamicsWorld>(&m.dispatcher, &m.broadphase, &m.solver, &m.config);
    m.world->setGravity(kGravity);
    btSoftBodyWorldInfo& info = m.world->getWorldInfo();
    // Soft bodies take gravity from the world info, not from the world's own setting.
    info.m_gravity = kGravity;
    info.m_sparsesdf.Initialize();
    segments = std::max(1, segments);
    // Pinned at both ends (fixeds 1 | 2).
    m.rope = btSoftBodyHelpers::CreateRope(info, ToBt(from), ToBt(to), segments - 1, 1 | 2);
    m.rope->m_cfg.piterations = 8;
    m.rope->m_materials[0]->m_kLST = 0.9f;
    m.rope->setTotalMass(0.2f);
    // Pinned nodes keep no mass; CreateRope already zeroed them, setTotalMass spread mass back.
    m.rope->setMass(0, 0);
    m.rope->setMass(m.rope->m_nodes.size() - 1, 0);
    // Collision mask 0 keeps the rope from colliding with anything.
    m.world->addSoftBody(m.rope, 1, 0);
    restLength_ = (to - from).Magnitude();
}

SoftRope::~SoftRope() {
    if (impl_ && impl_->rope) {
        // The world does not own its soft bodies, so the rope is taken out and deleted while the
        // world still exists.
        impl_->world->removeSoftBody(impl_->rope);
        delete impl_->rope;
    }
}

void SoftRope::SetEnds(Vector3 from, Vector3 to) {
    btSoftBody* r = impl_->rope;
    const int last = r->m_nodes.size() - 1;
    r->m_nodes[0].m_x = ToBt(from);
    // m_q is the node's previous position; setting it too keeps the jump from counting as motion.
    r->m_nodes[0].m_q = ToBt(from);
    r->m_nodes[last].m_x = ToBt(to);
    r->m_nodes[last].m_q = ToBt(to);
}

void SoftRope::Step(float seconds) {
    Impl& m = *impl_;
    m.pending += std::max(0.0f, seconds);
    int steps = 0;
    while (m.pending >= kStep && steps < kMaxSubSteps) {
        // Zero sub-steps makes Bullet advance exactly kStep once, without its own accumulator.
        m.world->stepSimulation(kStep, 0, kStep);
        m.pending -= kStep;
        ++steps;
    }
    // Drops backlog after a long frame: 0.1 s is 12 steps, 8 run and the other 4 are discarded. A
    // remainder below one step carries over.
    if (m.pending > kStep) m.pending = 0;
}

std::vector<Vector3> SoftRope::Nodes() const {
    std::vector<Vector3> out;
    const btSoftBody* r = impl_->rope;
    out.reserve(static_cast<std::size_t>(r->m_nodes.size()));
    for (int i = 0; i < r->m_nodes.size(); ++i) {
        const btVector3& p = r->m_nodes[i].m_x;
        out.push_back({static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())});
    }
    return out;
}

float SoftRope::EndDistance() const {
    const btSoftBody* r = impl_->rope;
    const btVector3 d = r->m_nodes[r->m_nodes.size() - 1].m_x - r->m_nodes[0].m_x;
    return static_cast<float>(d.length());
}

}  // namespace engine
