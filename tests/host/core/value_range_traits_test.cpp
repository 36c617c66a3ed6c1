/*
 * Checks how range-valued component fields are read from scene JSON: what a missing key leaves,
 * how a bad value is reported, and that copies keep the loaded numbers. Most tests pass the fields
 * to Load, which writes and loads a one-object scene, and then inspect the component through
 * Loaded. One test calls the field traits directly, because a failed scene load leaves no
 * component to inspect.
 */
#include "host/core/value_range_traits.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/registry.h"
#include "host/engine_fixture.h"
#include "host/temp_content_folder.h"

namespace {

using util::Vec3;

// Non-zero defaults show which fields a load left alone.
class Tuning : public host::Component {
  public:
    util::MinMaxFloat speed{1, 9};
    util::MinMaxInt lanes{-1, 1};
    // The parts are useRange, min and range, in that order. There is no max, which is why a "max"
    // key for spawn is an error below.
    util::MinRangeVector3 spawn{false, Vec3{1, 2, 3}, Vec3{4, 5, 6}};

    static void Describe(host::TypeBuilder<Tuning>& t) {
        t.Field("speed", &Tuning::speed);
        t.Field("lanes", &Tuning::lanes);
        t.Field("spawn", &Tuning::spawn);
    }
};

class ValueRangeTraitsTest : public testing_support::EngineTest {
  protected:
    // GoogleTest builds a new fixture for each test, so this name is registered repeatedly in the
    // global registry. It must be there before Load names the type in a scene.
    ValueRangeTraitsTest() {
        host::Registry::Global().Register<Tuning>("Tuning", &Tuning::Describe);
    }

    // Loads a scene holding one object "T" with a Tuning whose fields are `fields`.
    std::vector<host::LoadError> Load(const std::string& fields) {
        // The fields text is pasted in as it is, so it must be a complete JSON object; the tail
        // closes the component, its array, the object, its array and the root.
        content.WriteScene("s", R"({"objects": [{"name": "T", "components": [
                                  {"type": "Tuning", "fields": )" +
                                    fields + "}]}]}");
        return engine.LoadScene("s");
    }
    Tuning* Loaded() {
        host::SceneObject* o = scene().Find("T");
        return o ? o->GetComponent<Tuning>() : nullptr;
    }

    // Built after the base class's engine, which it takes, and destroyed before it.
    host_test::TempContentFolder content{engine};
};

TEST_F(ValueRangeTraitsTest, FillsEveryGivenFieldAndKeepsDefaultsForMissingKeys) {
    ASSERT_TRUE(Load(R"({"speed": {"min": 2, "max": 6.5},
                         "lanes": {"max": 3},
                         "spawn": {"useRange": true, "range": [0, 0.5, 10]}})")
                    .empty());
    const Tuning* t = Loaded();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->speed.min, 2);
    EXPECT_FLOAT_EQ(t->speed.max, 6.5f);
    EXPECT_EQ(t->lanes.min, -1);  // absent: the default stays
    EXPECT_EQ(t->lanes.max, 3);
    EXPECT_TRUE(t->spawn.useRange);
    EXPECT_EQ(t->spawn.min, (Vec3{1, 2, 3}));
    EXPECT_EQ(t->spawn.range, (Vec3{0, 0.5f, 10}));
}

TEST_F(ValueRangeTraitsTest, AnEmptyObjectChangesNothing) {
    ASSERT_TRUE(Load(R"({"speed": {}, "spawn": {}})").empty());
    const Tuning* t = Loaded();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->speed.min, 1);
    EXPECT_FLOAT_EQ(t->speed.max, 9);
    EXPECT_FALSE(t->spawn.useRange);
    EXPECT_EQ(t->spawn.range, (Vec3{4, 5, 6}));
}

TEST_F(ValueRangeTraitsTest, BadValuesAreReportedWithTheFieldAndTheKey) {
    struct Case {
        const char* fields;
        const char* field;    // the component field the error is filed under
        const char* mention;  // what the message must name
    };
    // 4294967296 is 2^32: cut to 32 bits it would become 0 and pass unnoticed. Likewise 1 must not
    // count as true, nor 1.5 be rounded to an int.
    const Case cases[] = {
        {R"({"speed": {"min": 1, "maximum": 2}})", "speed", "\"maximum\""},
        {R"({"speed": [1, 2]})", "speed", "\"min\""},
        {R"({"speed": {"min": "one"}})", "speed", "\"min\""},
        {R"({"lanes": {"min": 1.5}})", "lanes", "\"min\""},
        {R"({"lanes": {"max": 4294967296}})", "lanes", "\"max\""},
        {R"({"spawn": {"useRange": 1}})", "spawn", "\"useRange\""},
        {R"({"spawn": {"min": [1, 2]}})", "spawn", "\"min\""},
        {R"({"spawn": {"range": {"x": 1, "y": "2", "z": 3}}})", "spawn", "\"range\""},
        {R"({"spawn": {"max": [1, 2, 3]}})", "spawn", "\"max\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::vector<host::LoadError> errors = Load(c.fields);
        // Ends the test if the count is off, so errors[0] is not read from an empty vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "scenes/s.json");
        EXPECT_EQ(errors[0].objectPath, "T:Tuning");
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_NE(errors[0].message.find(c.mention), std::string::npos) << errors[0].message;
        EXPECT_EQ(Loaded(), nullptr);  // nothing of a failed load reaches the scene
    }
}

TEST_F(ValueRangeTraitsTest, AFailedReadLeavesTheValueAsItWas) {
    // Directly through the traits: a good key before a bad one must not be half-applied.
    util::MinRangeInt v{false, 7, 8};
    host::LoadContext none;
    std::string err;
    EXPECT_FALSE(host::FieldTraits<util::MinRangeInt>::Read(
        v, nlohmann::json::parse(R"({"useRange": true, "min": 1, "range": "x"})"), none, err));
    EXPECT_FALSE(v.useRange);
    EXPECT_EQ(v.min, 7);
    EXPECT_EQ(v.range, 8);
}

TEST_F(ValueRangeTraitsTest, InstantiateCopiesRanges) {
    ASSERT_TRUE(Load(R"({"speed": {"min": 3, "max": 4}})").empty());
    host::SceneObject* copy = scene().Instantiate(*scene().Find("T"));
    const Tuning* t = copy->GetComponent<Tuning>();
    // 3 and 4 differ from the defaults 1 and 9, so a copy that was merely default-constructed
    // would fail here.
    EXPECT_FLOAT_EQ(t->speed.min, 3);
    EXPECT_FLOAT_EQ(t->speed.max, 4);
    EXPECT_EQ(t->spawn.min, (Vec3{1, 2, 3}));
}

}  // namespace
