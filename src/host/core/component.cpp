/*
 * Answers questions about a component from its own flags and its owner object, and hands timed
 * work to the schedulers of the current engine. The component itself keeps no record of its
 * routines or scheduled operations: each call passes the component along, and the schedulers use
 * it to tell whose work to stop, cancel or look up.
 */
#include "host/core/component.h"
#include "host/core/log.h"

#include "host/core/engine.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"

namespace host {

Component::~Component() = default;

// Needs an owner: unlike isActiveAndEnabled, this dereferences owner_ without a check, as do name
// and CompareTag.
Node& Component::transform() const {
    return owner_->node();
}
const std::string& Component::name() const {
    return owner_->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The scene is told after enabled_ has changed, so isActiveAndEnabled already gives the new
    // answer there. With no owner yet, just the flag is stored.
    if (owner_ != nullptr) owner_->scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (owner_ == nullptr || !owner_->activeInHierarchy()) {
        Log::Warning("A routine cannot start on '" + name() + "': its object is inactive");
        return {};
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().routines().StopAllOf(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // The last argument is where InvokeRepeating passes its interval, so InvokeRepeating with an
    // interval of -1 makes the same request as this.
    Engine::Current().invokes().Schedule(*this, operation, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds,
                                float repeatSeconds) {
    Engine::Current().invokes().Schedule(*this, operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view operation) {
    Engine::Current().invokes().Cancel(*this, operation);
}

void Component::CancelInvoke() {
    Engine::Current().invokes().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
    return Engine::Current().invokes().IsScheduled(*this, operation);
}

}  // namespace host
