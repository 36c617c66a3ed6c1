// A running engine for tests, with a few small component types that record their callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.h"
#include "host/core/registry.h"

namespace testing_support {

// Every callback appends "<object>.<label>:<Callback>" to one shared journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public host::Component {
  public:
    std::string label = "R";
    int updates = 0;
    host::Ref<host::SceneObject> target;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void Ping() { Note("Ping"); }

    void Note(const char* what) {
        Journal().push_back(gameObject().name() + "." + label + ":" + what);
    }

    static void Describe(host::TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Field("target", &Recorder::target);
        t.Operation("Ping", &Recorder::Ping);
    }
};

// Overrides no per-frame callback, so it must never be on a dispatch list.
class Passive : public host::Component {};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        host::Registry::Global().Register<Recorder>("Recorder", &Recorder::Describe);
        host::Registry::Global().Register<Passive>("Passive");
        Journal().clear();
    }
    ~EngineTest() override { Journal().clear(); }

    host::Scene& scene() { return engine.scene(); }
    host::SceneObject* Make(const std::string& name, host::SceneObject* parent = nullptr) {
        return scene().CreateObject(name, parent ? &parent->node() : nullptr);
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    // Sets a registered field the way scene data does: how a test gives a value to a field its
    // class keeps private.
    static void SetField(host::Component& c, std::string_view name, const nlohmann::json& value) {
        const host::FieldInfo* field =
            c.typeInfo() != nullptr ? c.typeInfo()->FindField(name) : nullptr;
        ASSERT_NE(field, nullptr) << "no registered field " << name;
        host::LoadContext ctx;
        std::string err;
        ASSERT_TRUE(field->read(c, value, ctx, err)) << name << ": " << err;
    }
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> out;
        out.swap(Journal());
        return out;
    }

    host::Engine engine;
};

}  // namespace testing_support
