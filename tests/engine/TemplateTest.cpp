/*
 * Builds object trees from JSON templates and scenes and checks both the finished trees and the
 * errors for files that must be refused. The tests follow one path: construct a Runtime with a
 * component registry, load a file through its template store, instantiate the result, then step
 * frames where start, animation or unloading matter. The broken files are covered by a table of
 * rows, each giving the file, the JSON path and the start of the message expected in the
 * ContentError. The remaining tests cover field reading, additive scenes and the animator, which
 * work on the same loaded data.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/content/ContentError.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/input/Physics.h"
#include "engine/objects/Animator.h"
#include "engine/objects/Scene.h"

namespace {

using EngineTests::Holder;
using EngineTests::Recorder;
using EngineTests::RunFrames;
using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// Compares each axis with an absolute tolerance, because composed positions carry float rounding.
// The EXPECT form does not stop at the first mismatch, so a failure shows all the axes that are
// off.
void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Looks at the instance as soon as Instantiate returns, with no frame run, so everything checked
// here has to be in place by then. The tower is moved first: its x of 10 is part of the head's
// expected world x of 11, which leaves 1 for the offsets inside the template.
TEST(Template, InstantiateBuildsTheTreeAndResolvesChildReferencesBeforeAwake) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto& unit = runtime.templates().Load("templates/unit.json");
    auto& parent = runtime.NewObject("tower", nullptr);
    parent.transform().SetPosition({10, 0, 0});

    auto holder = Engine::Instantiate<Holder>(unit, &parent.transform());
    // The ASSERT forms guard the dereferences below them: a dead reference ends the test here
    // instead of being followed.
    ASSERT_TRUE(holder.IsAlive());
    EXPECT_EQ(holder->gameObject().name(), "unit");
    EXPECT_FLOAT_EQ(holder->speed, 2.5f);
    EXPECT_TRUE(holder->referencesReadyAtAwake);
    ASSERT_TRUE(holder->head.IsAlive());
    EXPECT_EQ(holder->head->gameObject().name(), "head");
    ExpectNear(holder->head->position(), {11, 3.5f, 3});
    ASSERT_TRUE(holder->body.IsAlive());
    EXPECT_EQ(holder->body->gameObject().name(), "body");
    // A reference may also point at the very object that carries the component, here the root of
    // the instance.
    EXPECT_EQ(holder->root.Get(), &holder->gameObject());
    ASSERT_EQ(holder->parts.size(), 2u);
    EXPECT_EQ(holder->parts[1]->gameObject().name(), "head");
    // No Load call in this test names effect.json. The field is compared with what the store finds
    // under that name, so reference and store must agree on one template object, by address.
    EXPECT_EQ(holder->spawn, runtime.templates().Find("templates/effect.json"));
    EXPECT_EQ(&holder->transform().parent()->gameObject(), &parent);
}

// Each instance of a template must find the objects of its own tree, whichever instance was
// built before it.
TEST(Template, EveryInstanceRefersToTheObjectsOfItsOwnTree) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto& unit = runtime.templates().Load("templates/unit.json");
    // All three instances are built before the first one is checked, so a later build that
    // redirected the references of an earlier one would show.
    std::vector<Engine::Ref<Holder>> holders;
    for (int i = 0; i < 3; ++i)
        holders.push_back(Engine::Instantiate<Holder>(unit));
    for (const auto& holder : holders) {
        // Adds the object's serial to failure messages, which tells the otherwise identical
        // instances apart.
        SCOPED_TRACE(holder->gameObject().serial());
        // The expected objects are found by walking the hierarchy by name, independently of the
        // references under test. Comparing names alone would not do, since the instances share the
        // same names.
        Engine::Transform* body = holder->transform().Find("body");
        ASSERT_NE(body, nullptr);
        Engine::Transform* head = body->Find("head");
        ASSERT_NE(head, nullptr);
        EXPECT_FLOAT_EQ(holder->speed, 2.5f);
        EXPECT_EQ(holder->head.Get(), head);
        ASSERT_TRUE(holder->body.IsAlive());
        // This reference is compared through its game object, while head above is compared
        // directly with the Transform that Find returned.
        EXPECT_EQ(&holder->body->gameObject(), &body->gameObject());
        EXPECT_EQ(holder->root.Get(), &holder->gameObject());
        ASSERT_EQ(holder->parts.size(), 2u);
        EXPECT_EQ(&holder->parts[0]->gameObject(), &body->gameObject());
        EXPECT_EQ(&holder->parts[1]->gameObject(), &head->gameObject());
        EXPECT_EQ(holder->spawn, runtime.templates().Find("templates/effect.json"));
    }
}

// Uses the overload that takes a world position and rotation and returns the root object, not a
// reference to a component. The parent must be moved before the call for the local position to
// differ from the world position.
TEST(Template, InstantiateAtAWorldPositionPlacesTheRootThere) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto& unit = runtime.templates().Load("templates/unit.json");
    auto& parent = runtime.NewObject("tower", nullptr);
    parent.transform().SetPosition({10, 0, 0});
    auto& root =
        Engine::Instantiate(unit, {4, 5, 6}, Engine::Quaternion::Identity(), &parent.transform());
    ExpectNear(root.transform().position(), {4, 5, 6});
    // The tower's position is taken off the requested one: 4 - 10 = -6 for x, while y and z stay
    // at 5 and 6 because the tower is at 0 there.
    ExpectNear(root.transform().localPosition(), {-6, 5, 6});
}

TEST(Template, LoadChecksOnceAndAnswersWhatTheRootCarries) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto& first = runtime.templates().Load("templates/unit.json");
    const auto& again = runtime.templates().Load("templates/unit.json");
    // Compares addresses, not contents: a second Load of the same name must answer with the
    // template already held, so references taken earlier stay comparable by pointer.
    EXPECT_EQ(&first, &again);
    EXPECT_TRUE(first.RootHas<Holder>());
    EXPECT_TRUE(first.RootHas<Engine::Animator>());
    EXPECT_FALSE(first.RootHas<Engine::BoxCollider>());
    // The order counts in this comparison, so the types must come back as Holder first and
    // Animator second.
    EXPECT_EQ(first.rootComponentTypes(), (std::vector<std::string>{"Holder", "Animator"}));
}

// Awake runs inside Instantiate, while Start waits for the next frame. Code that instantiates an
// object can therefore still set it up before its Start. The journal is compared whole both times,
// so a repeated or early entry fails as well.
TEST(Template, ComponentsStartWithTheNextFrame) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto& effect = runtime.templates().Load("templates/effect.json");
    auto recorder = Engine::Instantiate<Recorder>(effect);
    EXPECT_EQ(*recorder->journal, (std::vector<std::string>{"awake effect"}));
    runtime.Frame();
    EXPECT_EQ(*recorder->journal, (std::vector<std::string>{"awake effect", "start effect"}));
}

// Plain-field components are read once per file and copied into each instance: every copy
// must carry the file's fields and nothing of another instance.
TEST(Template, EachInstanceHasItsOwnComponentsWithTheFieldsOfTheFile) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto& badge = runtime.templates().Load("templates/badge.json");
    // Instances one and two are built before anything is changed, and the third only after the
    // changes to the first. The second thus shows data shared between instances, and the third
    // shows changes leaking back into what the copies are made from.
    auto& first = Engine::Instantiate(badge);
    auto& second = Engine::Instantiate(badge);

    auto firstText = first.transform().Find("face")->gameObject().GetComponent<Engine::TextShape>();
    auto firstPolygon =
        first.transform().Find("face")->gameObject().GetComponent<Engine::PolygonShape>();
    ASSERT_TRUE(firstText.IsAlive());
    ASSERT_TRUE(firstPolygon.IsAlive());
    // Changes a string, a list, a plain vector and the animator's state, so that each kind of data
    // is tried for sharing. The trigger also starts the motion checked at the end of the test.
    firstText->text = "12";
    firstPolygon->points.push_back({5, 5});
    first.GetComponent<Engine::BoxCollider>()->size = {9, 9, 9};
    first.GetComponent<Engine::Animator>()->SetTrigger("Attack");

    auto& third = Engine::Instantiate(badge);
    for (Engine::GameObject* object : {&second, &third}) {
        SCOPED_TRACE(object->serial());
        Engine::GameObject& face = object->transform().Find("face")->gameObject();
        auto rect = face.GetComponent<Engine::RectShape>();
        auto polygon = face.GetComponent<Engine::PolygonShape>();
        auto text = face.GetComponent<Engine::TextShape>();
        auto collider = object->GetComponent<Engine::BoxCollider>();
        ASSERT_TRUE(rect.IsAlive() && polygon.IsAlive() && text.IsAlive() && collider.IsAlive());
        // A copied component must belong to the object it was copied onto, not to the one it was
        // copied from.
        EXPECT_EQ(&rect->gameObject(), &face);
        EXPECT_TRUE(rect->enabled());
        EXPECT_EQ(rect->color, (Engine::Color{0x10, 0x20, 0x30, 255}));
        EXPECT_TRUE(rect->hasGradient);
        EXPECT_EQ(rect->colorBottom, (Engine::Color{0x40, 0x50, 0x60, 255}));
        EXPECT_FLOAT_EQ(rect->order, 4);
        // The first instance holds four points by now, so a shared list would give 4 here.
        EXPECT_EQ(polygon->points.size(), 3u);
        EXPECT_EQ(polygon->color, (Engine::Color{255, 255, 255, 0x80}));
        EXPECT_EQ(text->text, "7");
        EXPECT_TRUE(text->bold);
        ExpectNear(collider->size, {2, 1, 1});
        // The instances have no parent and are not moved, so a world centre of (0, 0.5, 0) shows
        // that the collider's own offset is applied.
        ExpectNear(collider->WorldCenter(), {0, 0.5f, 0});
        EXPECT_EQ(object->GetComponent<Engine::DrawLayer>()->layer, 3);
        // The first instance was triggered before the third was built, so a copied animator state
        // would leave "Attack" here.
        EXPECT_TRUE(object->GetComponent<Engine::Animator>()->lastTrigger().empty());
        EXPECT_TRUE(object->GetComponent<Engine::Animator>()->HasClip("Attack"));
    }
    // The animator of the first instance moves its own face only.
    RunFrames(runtime, 5);
    EXPECT_GT(first.transform().Find("face")->localPosition().y, 0);
    // Compared exactly, not with a tolerance: a face that nothing has moved keeps its 0 without
    // rounding.
    EXPECT_EQ(second.transform().Find("face")->localPosition().y, 0);
}

// Reads its two fields in the order of the file while its template is checked, with no
// object, and the other way round on an object, as a component whose reading depends on where
// it sits may: what was found for one name must not answer the other.
class ReadsInTurn final : public Engine::Component {
public:
    // The initial values and the fallbacks used below (0, -1, an empty label, "none") all differ
    // from the 2.5 and "swift" the test expects, so a field that was not answered from the file
    // cannot pass unnoticed.
    float speed = 0;
    std::string label;
    void Deserialize(Engine::FieldReader& fields) override {
        // Tells the two uses apart: the check of the template reads without an object, a real
        // instance reads with one. Swapping the calls makes the first question of an instance
        // differ from the first question of the check.
        if (HasGameObject()) {
            label = fields.String("label", "none");
            speed = fields.Float("speed", -1);
        } else {
            speed = fields.Float("speed", -1);
            label = fields.String("label", "none");
        }
    }
};

TEST(Template, AnInstanceAskingOtherFieldsThanTheCheckDidGetsItsOwnAnswers) {
    // The registry is moved into the runtime, so the extra component type has to be registered
    // before the runtime is constructed.
    auto registry = TestRegistry();
    registry.Register<ReadsInTurn>("ReadsInTurn");
    Engine::Runtime runtime(TestOptions(), std::move(registry));
    const auto& reader = runtime.templates().Load("templates/reader.json");
    // Builds two instances, so that answers kept from the first build are put to the test by the
    // second as well.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto built = Engine::Instantiate<ReadsInTurn>(reader);
        ASSERT_TRUE(built.IsAlive());
        EXPECT_FLOAT_EQ(built->speed, 2.5f);
        EXPECT_EQ(built->label, "swift");
    }
}

// One refused file and the error it must give. The file to load and the file blamed are separate
// fields because a fault can lie in a file reached through a reference.
struct BrokenRow {
    const char* name;
    const char* file;
    const char* errorFile;
    // Starts at "$" for the whole document, then names object keys and zero-based array positions,
    // so "$.children[1].components[0]" is the first component of the second child.
    const char* jsonPath;
    // Only the beginning of the message has to match, so a row may leave out details that follow,
    // such as those of a JSON parser.
    const char* message;
};

class BrokenTemplate : public testing::TestWithParam<BrokenRow> {};

TEST_P(BrokenTemplate, IsRefusedWithFileJsonPathAndMessage) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const BrokenRow& row = GetParam();
    try {
        (void)runtime.templates().Load(row.file);
        // Reached only when Load did not throw. FAIL records the failure and returns from the
        // test, so the check after the handlers is skipped.
        FAIL() << row.file << " was accepted";
    } catch (const Engine::ContentError& error) {
        // An exception of another type is not caught here and fails the test through the
        // framework, so the type of the error is checked too.
        EXPECT_EQ(error.file(), row.errorFile);
        EXPECT_EQ(error.jsonPath(), row.jsonPath);
        EXPECT_EQ(error.message().substr(0, std::string(row.message).size()), row.message)
            << error.what();
    }
    // A refused file must leave nothing behind under its name, or a later Find would hand out a
    // template that failed its check.
    EXPECT_EQ(runtime.templates().Find(row.file), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Template, BrokenTemplate,
    testing::Values(
        BrokenRow{"invalid_json", "broken/invalid_json.json", "broken/invalid_json.json", "$",
                  "invalid JSON"},
        BrokenRow{"wrong_type", "broken/wrong_type.json", "broken/wrong_type.json",
                  "$.components[0].speed", "expected a number"},
        BrokenRow{"unknown_type", "broken/unknown_type.json", "broken/unknown_type.json",
                  "$.children[1].components[0].type", "unknown component type \"Foo\""},
        BrokenRow{"unknown_field", "broken/unknown_field.json", "broken/unknown_field.json",
                  "$.children[1].components[0].sise", "unknown field \"sise\""},
        BrokenRow{"unknown_object_field", "broken/object_field.json", "broken/object_field.json",
                  "$.postion", "unknown field \"postion\""},
        BrokenRow{"short_vector", "broken/bad_vector.json", "broken/bad_vector.json",
                  "$.children[0].scale", "expected an array of 3 numbers"},
        BrokenRow{"missing_type", "broken/missing_type.json", "broken/missing_type.json",
                  "$.components[0]", "missing the component \"type\""},
        BrokenRow{"bad_path", "broken/bad_path.json", "broken/bad_path.json",
                  "$.components[0].head", "no object at path \"body/head\""},
        BrokenRow{"reference_of_the_wrong_kind", "broken/wrong_kind.json", "broken/wrong_kind.json",
                  "$.components[0].body",
                  "the object at path \"plain\" has no component of the kind this field needs"},
        BrokenRow{"animator_target", "broken/animator_target.json", "broken/animator_target.json",
                  "$.components[0].clips.Attack.target", "no object at path \"arm\""},
        BrokenRow{"missing_reference", "broken/missing_reference.json",
                  "broken/missing_reference.json", "$.components[0].spawn",
                  "file not found \"templates/nothing.json\""},
        BrokenRow{"reference_cycle", "broken/cycle_a.json", "broken/cycle_b.json",
                  "$.components[0].spawn",
                  "template reference cycle through \"broken/cycle_a.json\""},
        BrokenRow{"missing_file", "broken/absent.json", "broken/absent.json", "$",
                  "file not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// A component's fields are accepted when it read them, whether they hold a value or null
// (which keeps its default); any other field is refused by name, null or not, absent or not.
TEST(FieldReader, RefusesExactlyTheFieldsTheComponentDidNotRead) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const Engine::ObjectPaths paths{""};
    struct Row {
        const char* json;
        // The JSON path refused, or none.
        const char* refused;
    };
    // The rows pair null on a known field, which is accepted, with null on a misspelt one, which
    // is refused: it is the name that decides, not the value. The "type" entry is in every row and
    // must be accepted although the test never reads it.
    const Row rows[] = {
        {R"({"type": "Box", "size": [1, 2, 3]})", nullptr},
        {R"({"type": "Box", "size": null, "center": null})", nullptr},
        {R"({"type": "Box"})", nullptr},
        {R"({"type": "Box", "size": [1, 2, 3], "sise": null})", "$.box.sise"},
        {R"({"type": "Box", "centre": [0, 0, 0], "size": [1, 1, 1]})", "$.box.centre"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const nlohmann::json fields = nlohmann::json::parse(row.json);
        // The reader gets "$.box" as the path of the object it reads, and appends the field name
        // to it in errors, giving "$.box.sise". The reads below must come before
        // RefuseUnreadFields, because the refusal is worked out from what has been read so far.
        Engine::FieldReader reader(fields, "box.json", "$.box", runtime.templates(), paths);
        // What a box collider reads.
        EXPECT_EQ(reader.Vec3("center", Engine::Vector3{7, 7, 7}).x,
                  fields.contains("center") && !fields["center"].is_null() ? 0 : 7);
        (void)reader.Vec3("size", Engine::Vector3::One());
        if (row.refused == nullptr) {
            EXPECT_NO_THROW(reader.RefuseUnreadFields());
            continue;
        }
        try {
            reader.RefuseUnreadFields();
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.jsonPath(), row.refused);
        }
    }
}

// The second runtime is constructed later and has a registry of engine components only. The first
// must still refuse the wrong reference kind by its own registry, and its check must leave no
// objects in the other runtime.
TEST(Template, ChecksReferenceKindsInItsOwnEngineWhicheverIsCurrent) {
    Engine::Runtime owner(TestOptions(), TestRegistry());
    Engine::Runtime newer(TestOptions(), Engine::ComponentRegistry::WithEngineComponents());
    EXPECT_THROW((void)owner.templates().Load("broken/wrong_kind.json"), Engine::ContentError);
    EXPECT_TRUE(newer.objects().empty());
}

TEST(Scene, LoadsAdditivelyTagsItsObjectsAndUnloadsThemAtTheEndOfTheFrame) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    // Made outside the scene, so that unloading can be seen to remove the scene's objects and
    // nothing else.
    auto& other = runtime.NewObject("other", nullptr);
    Engine::SceneManager::LoadSceneAdditive("town");

    auto* hero = runtime.Find("hero");
    ASSERT_NE(hero, nullptr);
    auto holder = hero->GetComponent<Holder>();
    ASSERT_TRUE(holder->root.IsAlive());
    EXPECT_EQ(holder->root->name(), "panel");
    // The panel is reached through a reference from the hero, and carries the scene's name as
    // well.
    EXPECT_EQ(holder->root->sceneName(), "town");
    EXPECT_TRUE(holder->root->transform().IsInScreenSpace());
    EXPECT_FALSE(hero->transform().IsInScreenSpace());
    EXPECT_NE(Engine::FindActiveButton("go"), nullptr);
    EXPECT_EQ(Engine::SceneManager::LoadedScenes(), (std::vector<std::string>{"town"}));

    Engine::SceneManager::UnloadSceneAsync("town");
    // Unloading is only requested so far. The hero stays findable until the frame has run, so code
    // later in the same frame can still use the scene's objects.
    EXPECT_NE(runtime.Find("hero"), nullptr);
    runtime.Frame();
    EXPECT_EQ(runtime.Find("hero"), nullptr);
    EXPECT_EQ(runtime.Find("panel"), nullptr);
    // The ASSERT on the size guards front() below, which needs a list that is not empty.
    ASSERT_EQ(runtime.objects().size(), 1u);
    EXPECT_EQ(runtime.objects().front().get(), &other);
    EXPECT_TRUE(Engine::SceneManager::LoadedScenes().empty());
}

TEST(Scene, BrokenOrUnknownScenesAreRefused) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    try {
        Engine::SceneManager::LoadSceneAdditive("nowhere");
        FAIL() << "an unknown scene was loaded";
    } catch (const Engine::ContentError& error) {
        // Pins the full text of the error: file, JSON path and message joined by colons. The scene
        // name "nowhere" has become the file scenes/nowhere.json.
        EXPECT_STREQ(error.what(), "scenes/nowhere.json: $: file not found");
    }
    try {
        // Check looks at a scene without loading it. Neither this nor the refused load above may
        // leave objects, which is verified after both.
        Engine::SceneManager::Check(runtime.templates(), "broken_reference");
        FAIL() << "a broken scene passed its check";
    } catch (const Engine::ContentError& error) {
        EXPECT_STREQ(error.what(),
                     "scenes/broken_reference.json: $.objects[0].components[0].head: no object at "
                     "path \"hero/hat\"");
    }
    EXPECT_TRUE(runtime.objects().empty());
    EXPECT_FALSE(Engine::SceneManager::Exists(runtime.templates(), "nowhere"));
    EXPECT_TRUE(Engine::SceneManager::Exists(runtime.templates(), "town"));
}

TEST(Animator, TriggerLungesTheTargetOutAndBack) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto animator =
        Engine::Instantiate<Engine::Animator>(runtime.templates().Load("templates/unit.json"));
    auto* body = animator->transform().Find("body");
    ASSERT_NE(body, nullptr);

    animator->SetTrigger("Attack");
    // The clip is sampled twice: after 8 frames the body is well out along x, and after 16 it is
    // back at its resting place (0, 1, 0).
    RunFrames(runtime, 8);
    EXPECT_GT(body->localPosition().x, 0.5f);
    RunFrames(runtime, 8);
    ExpectNear(body->localPosition(), {0, 1, 0});
    EXPECT_EQ(animator->lastTrigger(), "Attack");

    // This trigger is recorded as the last one although the body does not move for it, so
    // lastTrigger tells what was asked for, not what was played.
    animator->SetTrigger("Dance");
    RunFrames(runtime, 4);
    EXPECT_EQ(animator->lastTrigger(), "Dance");
    ExpectNear(body->localPosition(), {0, 1, 0});
}

}  // namespace
