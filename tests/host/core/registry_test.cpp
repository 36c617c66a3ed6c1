/*
 * Checks that a component's registered fields can be read by name, as JSON through ReadField or in
 * place through FieldValue. The Everything component has a field for each kind of value under
 * test; the fixture registers it, adds one to an object, and the tests set its fields from JSON or
 * directly and compare what comes back. They also pin down the difference between a field that
 * holds null and one that cannot be read.
 */
#include "host/core/registry.h"

#include <memory>
#include <string>
#include <vector>

#include "host/core/value_range_traits.h"
#include "host/engine_fixture.h"
#include "util/value_range.h"

namespace {

// Registered with its names by the fixture, so it is written as a name.
enum class Mood { Calm, Angry };
// Left without registered names, so it is written as a number.
enum class Unnamed { A, B, C };

struct Blob : host::Asset {};

// A value type whose traits give no Write: its field is registered but not readable by name.
struct Opaque {
    int inside = 0;
};

}  // namespace

// The specialization must be visible before Describe below uses an Opaque field, and it cannot be
// declared inside the unnamed namespace, which is why that namespace is closed and reopened around
// it.
template <>
struct host::FieldTraits<Opaque> : host::PlainCopy<Opaque> {
    static const char* Name() { return "Opaque"; }
    static bool Read(Opaque& v, const nlohmann::json& j, host::LoadContext&, std::string& err) {
        // Checked before the conversion because get<int> throws on a string and would cut 1.5 down
        // to 1. On failure v is left as it was.
        if (!j.is_number_integer()) {
            err = "expected a number";
            return false;
        }
        v.inside = j.get<int>();
        return true;
    }
};

namespace {

class Everything : public host::Component {
  public:
    bool flag = false;
    int count = 0;
    long long big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    util::Vec2 v2;
    util::Vec3 v3;
    util::Color colour;
    util::Quat rotation;
    Mood mood = Mood::Calm;
    Unnamed unnamed = Unnamed::A;
    std::vector<int> list;
    host::Ref<host::SceneObject> object;
    host::Ref<host::Node> node;
    host::Ref<Everything> component;
    std::shared_ptr<Blob> blob;
    util::MinMaxFloat minMax;
    util::MinRangeVector2 minRange;
    Opaque opaque;

    // The tests look fields up by these strings, so a member added above stays unknown to the
    // registry until it has a line here.
    static void Describe(host::TypeBuilder<Everything>& t) {
        t.Field("flag", &Everything::flag);
        t.Field("count", &Everything::count);
        t.Field("big", &Everything::big);
        t.Field("ratio", &Everything::ratio);
        t.Field("precise", &Everything::precise);
        t.Field("text", &Everything::text);
        t.Field("v2", &Everything::v2);
        t.Field("v3", &Everything::v3);
        t.Field("colour", &Everything::colour);
        t.Field("rotation", &Everything::rotation);
        t.Field("mood", &Everything::mood);
        t.Field("unnamed", &Everything::unnamed);
        t.Field("list", &Everything::list);
        t.Field("object", &Everything::object);
        t.Field("node", &Everything::node);
        t.Field("component", &Everything::component);
        t.Field("blob", &Everything::blob);
        t.Field("minMax", &Everything::minMax);
        t.Field("minRange", &Everything::minRange);
        t.Field("opaque", &Everything::opaque);
    }
};

class ReadFieldTest : public testing_support::EngineTest {
  protected:
    // The fixture is built anew for every test, so these registrations are repeated on the global
    // registry.
    ReadFieldTest() {
        host::Registry::Global().Register<Everything>("Everything", &Everything::Describe);
        host::Registry::Global().RegisterEnum<Mood>({"Calm", "Angry"});
        owner = Make("Owner");
        // The type is looked up by name at run time; the cast holds because that name was
        // registered for Everything just above.
        subject = static_cast<Everything*>(
            host::Registry::Global().AddTo(*owner, *host::Registry::Global().Find("Everything")));
    }

    // Reads scene data into the field through the registry, then writes it back by name.
    std::optional<nlohmann::json> RoundTrip(const std::string& field, const nlohmann::json& in) {
        const host::FieldInfo* info = subject->typeInfo()->FindField(field);
        EXPECT_NE(info, nullptr) << field;
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so the null case has to leave by hand before info is used.
        if (info == nullptr) return std::nullopt;
        host::LoadContext ctx;
        std::string err;
        // Reads into the shared subject, so a value stays there for the next call.
        EXPECT_TRUE(info->read(*subject, in, ctx, err)) << field << ": " << err;
        return host::ReadField(*subject, field);
    }

    host::SceneObject* owner = nullptr;
    Everything* subject = nullptr;
};

TEST_F(ReadFieldTest, ValuesReadFromSceneDataWriteBackInTheSameForm) {
    struct Case {
        const char* field;
        nlohmann::json in;
        nlohmann::json out;  // null: the same as in
    };
    // Comparison is exact, so the fractions for float fields are ones that binary holds exactly,
    // such as 0.25 and 1.5; a float 0.1 would come back as a slightly different double. 1LL << 40
    // does not fit in 32 bits and would show a narrowing. The colour string has no alpha, which is
    // expected as 1, and mood 1 comes back as its name "Angry".
    const Case cases[] = {
        {"flag", true, nullptr},
        {"count", -42, nullptr},
        {"big", 1LL << 40, nullptr},
        {"ratio", 0.25, nullptr},
        {"precise", 1.0 / 3.0, nullptr},
        {"text", "likes", nullptr},
        {"v2", {1.5, -2}, nullptr},
        {"v3", {1, 2, 3}, nullptr},
        {"colour", {1, 0.5, 0, 0.25}, nullptr},
        {"colour", "#FF0000", {1, 0, 0, 1}},
        {"mood", "Angry", nullptr},
        {"mood", 1, "Angry"},
        {"unnamed", 2, nullptr},
        {"list", {3, 1, 2}, nullptr},
        {"minMax", {{"min", -2.5}, {"max", 2.5}}, nullptr},
        // A missing key keeps the value the case before gave.
        {"minMax", {{"max", 4}}, {{"min", -2.5}, {"max", 4}}},
        {"minRange", {{"useRange", true}, {"min", {0, 1}}, {"range", {2, 3}}}, nullptr},
    };
    // The order of the rows matters: the second minMax row gives only max = 4 and relies on min =
    // -2.5 left by the row before.
    for (const Case& c : cases) {
        const std::optional<nlohmann::json> got = RoundTrip(c.field, c.in);
        ASSERT_TRUE(got.has_value()) << c.field;
        EXPECT_EQ(*got, c.out.is_null() ? c.in : c.out) << c.field << " from " << c.in.dump();
    }
}

TEST_F(ReadFieldTest, RotationsWriteAsEulerDegrees) {
    subject->rotation = util::Quat::Euler(0, 90, 0);
    // Kept out of the table above because the way from quaternion to degrees is inexact and needs
    // a tolerance.
    const std::optional<nlohmann::json> got = host::ReadField(*subject, "rotation");
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 3u);
    EXPECT_NEAR((*got)[0].get<float>(), 0, 1e-3);
    EXPECT_NEAR((*got)[1].get<float>(), 90, 1e-3);
    EXPECT_NEAR((*got)[2].get<float>(), 0, 1e-3);
}

TEST_F(ReadFieldTest, ReferencesAndAssetsWriteTheTargetsNameOrNull) {
    // An empty reference gives a JSON null, which is a value; a field that cannot be read gives an
    // empty optional instead.
    EXPECT_EQ(host::ReadField(*subject, "object"), nlohmann::json(nullptr));
    EXPECT_EQ(host::ReadField(*subject, "blob"), nlohmann::json(nullptr));

    host::SceneObject* target = Make("Target");
    Everything* other = static_cast<Everything*>(
        host::Registry::Global().AddTo(*target, *host::Registry::Global().Find("Everything")));
    subject->object = target;
    subject->node = &target->node();
    // A component reference is written as the name of the object it sits on, not as its type.
    subject->component = other;
    subject->blob = std::make_shared<Blob>();
    subject->blob->name = "Shiny";
    EXPECT_EQ(host::ReadField(*subject, "object"), "Target");
    EXPECT_EQ(host::ReadField(*subject, "node"), "Target");
    EXPECT_EQ(host::ReadField(*subject, "component"), "Target");
    EXPECT_EQ(host::ReadField(*subject, "blob"), "Shiny");

    // The fields of subject are not touched here; they must read as null because their target is
    // gone.
    scene().DestroyImmediate(*target);
    EXPECT_EQ(host::ReadField(*subject, "object"), nlohmann::json(nullptr));
    EXPECT_EQ(host::ReadField(*subject, "component"), nlohmann::json(nullptr));
}

TEST_F(ReadFieldTest, UnknownOrUnwritableFieldsReadAsNothing) {
    EXPECT_FALSE(host::ReadField(*subject, "nope").has_value());
    // Registered and loadable, but its traits have no Write.
    EXPECT_NE(subject->typeInfo()->FindField("opaque"), nullptr);
    EXPECT_FALSE(host::ReadField(*subject, "opaque").has_value());

    host::SceneObject* plain = Make("Plain");
    // Its type is not registered by this fixture, so there is no field list to search and the read
    // must come back empty.
    host::Component* unregistered = plain->AddComponent<testing_support::Passive>();
    EXPECT_FALSE(host::ReadField(*unregistered, "count").has_value());
}

TEST_F(ReadFieldTest, ReadsTheLiveValue) {
    subject->count = 7;
    EXPECT_EQ(host::ReadField(*subject, "count"), 7);
    // A second change after a read shows that the first result was not kept.
    subject->count = -3;
    EXPECT_EQ(host::ReadField(*subject, "count"), -3);
}

TEST_F(ReadFieldTest, TypedAccessReadsTheFieldInPlaceOnlyAsItsOwnType) {
    const host::TypeInfo& type = *subject->typeInfo();
    const host::FieldInfo& ratio = *type.FindField("ratio");
    // The result is the address of the member itself, not a copy. Asking for a float as double or
    // int gives null instead of a conversion, so callers must name the exact type and check the
    // pointer.
    EXPECT_EQ(host::FieldValue<float>(*subject, ratio), &subject->ratio);
    EXPECT_EQ(host::FieldValue<double>(*subject, ratio), nullptr);
    EXPECT_EQ(host::FieldValue<int>(*subject, ratio), nullptr);
    const host::FieldInfo& minMax = *type.FindField("minMax");
    subject->minMax = {1, 4};
    ASSERT_NE(host::FieldValue<util::MinMaxFloat>(*subject, minMax), nullptr);
    EXPECT_EQ(host::FieldValue<util::MinMaxFloat>(*subject, minMax)->max, 4);
    // Even a field without JSON traits for writing has a place.
    EXPECT_EQ(host::FieldValue<Opaque>(*subject, *type.FindField("opaque")), &subject->opaque);

    // Enumerations also read as their number; other fields have no such reader.
    subject->mood = Mood::Angry;
    const host::FieldInfo& mood = *type.FindField("mood");
    // The reader is set only for enumerations, so it has to be tested before it is called.
    ASSERT_TRUE(mood.enumValue);
    EXPECT_EQ(mood.enumValue(*subject), 1);
    EXPECT_FALSE(ratio.enumValue);
}

}  // namespace
