/*
 * Checks how the Singleton template finds, creates, caches and forgets its instance, using an
 * engine with a few tiny scenes. Ins looks for an existing component, makes an object when there
 * is none, and keeps the result; HasInstance only reports what is held and creates nothing. A
 * scene switch or a destroyed object empties the cache, unless the object also carries a
 * PersistentObject.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/singleton.hpp"

namespace {

using engine::Engine;
using engine::GameObject;

// Named like the real popup service: the object made for it must read "UIManager (Singleton)".
class UIManager : public glasspin::Singleton<UIManager> {
public:
    bool awoken = false;

protected:
    void Awake() override { awoken = true; }
};

// A per-scene component, present in both scenes.
class FormProbe : public glasspin::Singleton<FormProbe> {};

// A service carried by a kept object.
class ServiceProbe : public glasspin::Singleton<ServiceProbe> {};

// Gives TypeNameOf a template whose argument has a namespace of its own.
template <class T>
struct Box {};
struct Inner {};

struct SingletonFixture : ::testing::Test {
    Engine engine;
    // Must stay declared after engine, because members are built in order and the driver takes a
    // reference to it. The name before :: still means the namespace, since that lookup skips
    // variables.
    engine::HeadlessDriver driver{engine};
    void SetUp() override {
        engine.RegisterScene("A", [] { GameObject::Create("form A")->AddComponent<FormProbe>(); });
        engine.RegisterScene("B", [] { GameObject::Create("form B")->AddComponent<FormProbe>(); });
        engine.RegisterScene("Empty", [] {});
        // Starts without any FormProbe, so tests choose when one appears.
        engine.LoadScene("Empty");
    }
};

}  // namespace

TEST(TypeNameOf, DropsNamespacesButKeepsTemplateArguments) {
    EXPECT_EQ(glasspin::TypeNameOf<glasspin::PersistentObject>(), "PersistentObject");
    EXPECT_EQ(glasspin::TypeNameOf<UIManager>(), "UIManager");
    // Only the outer name loses its namespace; the argument inside the brackets keeps its full
    // spelling.
    EXPECT_EQ(glasspin::TypeNameOf<Box<Inner>>(), "Box<(anonymous namespace)::Inner>");
}

TEST_F(SingletonFixture, InsWithoutInstanceMakesAPerSceneObjectNamedAfterTheType) {
    EXPECT_FALSE(UIManager::HasInstance());
    // Taken between two HasInstance calls, so an object created by the second would change the
    // count.
    const std::size_t before = engine.ObjectCount();
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_EQ(engine.ObjectCount(), before) << "HasInstance must never create";

    UIManager* made = UIManager::Ins();
    ASSERT_NE(made, nullptr);
    // No frame has run since Ins, so Awake must have been called while the object was being made.
    EXPECT_TRUE(made->awoken);
    EXPECT_EQ(made->gameObject()->name, "UIManager (Singleton)");
    EXPECT_EQ(UIManager::Ins(), made);
    EXPECT_TRUE(UIManager::HasInstance());
    EXPECT_EQ(engine.FindObjectsOfType<UIManager>().size(), 1u);

    // A handle can be tested after its object is gone, whereas the raw pointer would dangle once
    // the scene changes.
    engine::Handle<UIManager> handle = engine::HandleOf(made);
    engine.LoadScene("A");
    EXPECT_FALSE(handle) << "the made object is not kept across scenes";
    EXPECT_EQ(engine.Find("UIManager (Singleton)"), nullptr);
    EXPECT_FALSE(UIManager::HasInstance());
}

TEST_F(SingletonFixture, AfterASceneSwitchInsResolvesTheNewScenesInstance) {
    engine.LoadScene("A");
    EXPECT_FALSE(FormProbe::HasInstance()) << "nothing cached before the first Ins";
    FormProbe* first = FormProbe::Ins();
    EXPECT_EQ(first->gameObject()->name, "form A");
    EXPECT_TRUE(FormProbe::HasInstance());

    engine.LoadScene("B");
    // The pointer to form A must not outlive its scene, and form B is not picked up until Ins asks
    // for it.
    EXPECT_FALSE(FormProbe::HasInstance());
    FormProbe* second = FormProbe::Ins();
    EXPECT_EQ(second->gameObject()->name, "form B");
    EXPECT_TRUE(FormProbe::HasInstance());
    // Proves that Ins found the component in scene B and did not make an extra object.
    EXPECT_EQ(engine.Find("FormProbe (Singleton)"), nullptr);
}

TEST_F(SingletonFixture, KeepsReturningTheFirstCachedInstance) {
    engine.LoadScene("A");
    FormProbe* first = FormProbe::Ins();
    // The newcomer neither replaces the cached instance nor is removed, so more than one may exist
    // at a time.
    GameObject::Create("another form")->AddComponent<FormProbe>();
    driver.RunFrames(1);
    EXPECT_EQ(FormProbe::Ins(), first);
    EXPECT_EQ(engine.FindObjectsOfType<FormProbe>().size(), 2u) << "a second instance is not destroyed";
}

TEST_F(SingletonFixture, DestroyedInstanceReadsAsAbsent) {
    engine.LoadScene("A");
    FormProbe* first = FormProbe::Ins();
    engine::Object::Destroy(first->gameObject());
    // The checks follow a full frame, so they do not settle what HasInstance says in the same
    // frame as Destroy.
    driver.RunFrames(1);
    EXPECT_FALSE(FormProbe::HasInstance());
    // Scene A has no other FormProbe left, so Ins falls back to making one, as the generated name
    // shows.
    FormProbe* made = FormProbe::Ins();
    EXPECT_EQ(made->gameObject()->name, "FormProbe (Singleton)");
}

TEST_F(SingletonFixture, ServiceOnAPersistentObjectSurvivesSceneSwitches) {
    GameObject* object = GameObject::Create("services");
    // This component keeps the whole object across scene loads, and the service beside it survives
    // as a result.
    object->AddComponent<glasspin::PersistentObject>();
    ServiceProbe* service = object->AddComponent<ServiceProbe>();
    EXPECT_EQ(ServiceProbe::Ins(), service);

    engine.LoadScene("A");
    engine.LoadScene("B");
    driver.RunFrames(1);
    EXPECT_TRUE(ServiceProbe::HasInstance());
    EXPECT_EQ(ServiceProbe::Ins(), service);
    EXPECT_EQ(engine.Find("services"), object);
}
