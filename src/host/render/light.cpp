/*
 * Picks the scene's sun by walking the hierarchy until a light is active and enabled, and
 * registers the light and fog fields by name. The result is not cached, so each call to main()
 * walks again.
 */
#include "host/render/light.h"

#include "host/core/engine.h"
#include "host/core/scene_object.h"

namespace host {

Light* Light::main() {
    Light* found = nullptr;
    Engine::Current().scene().VisitHierarchy(false, [&](SceneObject& o) {
        for (Light* l : o.GetComponents<Light>()) {
            if (l->isActiveAndEnabled()) {
                found = l;
                return false;
            }
        }
        return true;
    });
    return found;
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("ambient", &Light::ambient);
    t.Field("fogColor", &Light::fogColor);
    t.Field("fogStart", &Light::fogStart);
    t.Field("fogEnd", &Light::fogEnd);
}

}  // namespace host
