/*
 * Checks the order in which the engine calls component hooks, when destroyed objects really go,
 * and how objects, transforms and phase hooks behave around that. A recording component appends
 * "id:hook" to the log that gLog points at, and tests compare that log after stepping frames with
 * the headless driver. Awake and OnEnable arrive while a component is being added to an active
 * object, whereas Start, the updates and deferred destruction need a frame to run. Objects are
 * created without naming an engine, so the fixture's engine has to exist first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"

using namespace engine;

namespace {

// Null except while a fixture test runs; Add then drops the entry.
std::vector<std::string>* gLog = nullptr;

class Recorder : public Component {
public:
    // Can only be set once AddComponent has returned, so Awake and OnEnable on an active object
    // are still logged under "r".
    std::string id = "r";
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }

private:
    void Add(const std::string& s) {
        if (gLog) gLog->push_back(id + ":" + s);
    }
};

// Throws on every update, to show that a failing component does not take the frame down with it.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

struct EngineFixture : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};
    std::vector<std::string> log;
    void SetUp() override { gLog = &log; }
    // Members are destroyed in reverse order, so log goes before engine. Clearing the pointer
    // first keeps any hook that runs while the engine shuts down from writing into a dead vector.
    void TearDown() override { gLog = nullptr; }
};

}  // namespace

TEST_F(EngineFixture, LifecycleRunsInOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    driver.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
    log.clear();
    engine.SendApplicationPause(true);
    engine.SendApplicationQuit();
    Object::Destroy(go);
    // Destroy only marks the object, so nothing is logged until a frame runs. In that frame the
    // component still gets Update and LateUpdate, and only then OnDisable and OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Pause", "r:Quit"}));
    driver.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Pause", "r:Quit", "r:Update", "r:LateUpdate", "r:OnDisable",
                                             "r:OnDestroy"}));
}

TEST_F(EngineFixture, InactiveObjectDefersAwakeAndSkipsUpdates) {
    auto* go = GameObject::Create("a");
    // Has to come before AddComponent, which would otherwise call Awake at once.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    driver.RunFrames(2);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    // Switched off before its first frame, so Start has not run yet. It stays due and comes in the
    // first frame after the component is enabled again.
    r->SetEnabled(false);
    driver.RunFrames(1);
    EXPECT_EQ(log.back(), "r:OnDisable");
    r->SetEnabled(true);
    driver.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start",
                                             "r:Update", "r:LateUpdate"}));
}

TEST_F(EngineFixture, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>()->id = "c";
    // Drops the entries logged while adding the component, which still carry the id "r".
    log.clear();
    parent->SetActive(false);
    // ActiveInHierarchy takes the parents into account, while ActiveSelf is the child's own
    // setting, which the parent's change leaves alone.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(log.back(), "c:OnEnable");
}

TEST_F(EngineFixture, HandleReadsNoneOnlyAfterEndOfFrameDestruction) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Handle<GameObject> hg = HandleOf(go);
    Handle<Recorder> hr = HandleOf(r);
    Object::Destroy(go);
    // The object is only marked at this point, so handles still resolve until the frame ends. Code
    // that must know earlier asks IsDestroyPending.
    EXPECT_TRUE(hg);
    EXPECT_TRUE(go->IsDestroyPending());
    driver.RunFrames(1);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineFixture, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("a");
    Handle<GameObject> h = HandleOf(go);
    Object::Destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay, and the next 0.2 s brings the total to 0.6 s, past it.
    driver.RunSeconds(0.4);
    EXPECT_TRUE(h);
    driver.RunSeconds(0.2);
    EXPECT_FALSE(h);
}

TEST_F(EngineFixture, DestroyImmediateEndsAtOnceAndTakesChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>()->id = "c";
    Handle<GameObject> hc = HandleOf(child);
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(hc);
    // No frame ran, so there is no Start. The id changes from "r" to "c" midway because it was
    // assigned after the component had been added.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(EngineFixture, DestroyingOneComponentKeepsTheObject) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Object::Destroy(r);
    driver.RunFrames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(EngineFixture, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    driver.RunFrames(2);
    // Two entries for two frames: the throw neither ends its own frame nor keeps the next one from
    // running.
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:Update"), 2);
}

TEST_F(EngineFixture, FindsComponentsInParentsChildrenAndScenes) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    auto* r = root->AddComponent<Recorder>();
    auto* l = leaf->AddComponent<Recorder>();
    // The search begins at the object itself, so the leaf finds its own component before the
    // root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), l);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), l);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), r);
    // From here on searches skip the leaf, unless they pass true to include inactive objects.
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), l);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.Find("leaf"), nullptr);
    EXPECT_EQ(engine.Find("mid"), mid);
    // The path is relative to the transform it is called on, so it leaves out "root".
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(EngineFixture, WorldTransformFollowsParent) {
    auto* parent = GameObject::Create("p");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then position: (1,0,0) doubles to (2,0,0), turns by 90 degrees about z
    // to (0,2,0) and moves to (10,2,0).
    Vector3 w = child->transform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // The same steps backwards: (10,4,0) less the parent's position is (0,4,0), turned back it is
    // (4,0,0), and halved (2,0,0).
    child->transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(child->transform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(child->transform().LocalPosition().y, 0, 1e-4);
    // Re-parenting keeps the world placement unless told otherwise.
    child->SetParent(nullptr);
    // With no parent left, the child's own values must now hold what it used to inherit: the scale
    // of 2 and the turn of 90 degrees.
    EXPECT_NEAR(child->transform().Position().y, 4, 1e-4);
    EXPECT_NEAR(child->transform().LossyScale().x, 2, 1e-4);
    EXPECT_NEAR(child->transform().EulerAngles().z, 90, 1e-3);
}

TEST_F(EngineFixture, SiblingOrderCanBeChanged) {
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", p);
    auto* b = GameObject::Create("b", p);
    auto* c = GameObject::Create("c", p);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(p->Children(), (std::vector<GameObject*>{c, a, b}));
    c->transform().SetAsLastSibling();
    // Moving c to the end gives a, b, c, so b is at index 1 and c at index 2.
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform().GetChild(2), &c->transform());
}

TEST_F(EngineFixture, PhaseHookMayAddAndRemoveHooksWhileRunning) {
    std::vector<std::string> calls;
    // Declared before the hook is added because the hook captures it by reference; the id is
    // filled in before the first frame runs.
    int self = 0;
    self = engine.AddPhaseHook(Phase::Input, [&] {
        calls.push_back("first");
        // Enough new hooks to make the list grow while this one is still running.
        for (int i = 0; i < 64; ++i) engine.AddPhaseHook(Phase::Render, [] {});
        engine.AddPhaseHook(Phase::Input, [&] { calls.push_back("added"); });
        // The hook removes itself while its body is still running. Its captures must stay alive
        // until it returns, since the next line still reads calls and self.
        engine.RemovePhaseHook(self);
        calls.push_back("after remove:" + std::to_string(self));
    });
    driver.RunFrames(2);
    // "added" appears twice in two frames, so a hook added to the phase now running is called
    // within that same pass, and again in the next frame. The removed hook runs only once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "after remove:" + std::to_string(self), "added", "added"}));
}
