/*
 * Connects the model components to the two places that must find them without naming their
 * classes: the global Registry, by type name, and Animator, through a function that picks what an
 * alpha curve drives. That function returns a component together with a matching setter, so the
 * caller can apply an alpha without knowing the concrete type.
 */
#include "host/model_types.h"

#include "host/audio/audio_source.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/render/animator.h"
#include "host/render/camera.h"
#include "host/render/light.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_effect.h"
#include "host/render/skinned_mesh_renderer.h"
#include "host/render/sprite_renderer.h"
#include "host/render/text3d.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/recycling_list_view.h"
#include "host/ui/table_layout.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace host {
namespace {

// The cast is unchecked: this setter must be paired with a component that really is a T, as
// FindAlphaTarget does.
template <class T>
void SetAlphaOf(Component& c, float a) {
    static_cast<T&>(c).SetAlpha(a);
}

// CanvasGroup takes its alpha through a plain field, so it needs its own setter with the shared
// signature.
void SetGroupAlpha(Component& c, float a) {
    static_cast<CanvasGroup&>(c).alpha = a;
}

// The UI element an animator's alpha curve drives: a canvas group (it fades everything below
// it), else an image, else a text.
Animator::AlphaTarget FindAlphaTarget(SceneObject& object) {
    // The order decides: an object with both a group and an image fades through the group, and its
    // image's own alpha is left alone.
    if (auto* group = object.GetComponent<CanvasGroup>()) return {group, &SetGroupAlpha};
    if (auto* image = object.GetComponent<UIImage>()) return {image, &SetAlphaOf<UIImage>};
    if (auto* text = object.GetComponent<UIText>()) return {text, &SetAlphaOf<UIText>};
    // With none of the three present, the target is default-made and names no component.
    return {};
}

}  // namespace

void RegisterModelTypes() {
    Animator::SetAlphaFinder(&FindAlphaTarget);
    Registry& r = Registry::Global();
    r.RegisterEnum<FontStyle>({"Normal", "Bold"});
    // The string is the name scene data uses, so changing it breaks data that holds the old one,
    // even if the class keeps its name.
    r.Register<RectTransform>("RectTransform", &RectTransform::Describe);
    r.Register<Canvas>("Canvas", &Canvas::Describe);
    r.Register<CanvasGroup>("CanvasGroup", &CanvasGroup::Describe);
    r.Register<UIText>("UIText", &UIText::Describe);
    r.Register<UIImage>("UIImage", &UIImage::Describe);
    r.Register<UIButton>("UIButton", &UIButton::Describe);
    r.Register<RectMask>("RectMask", &RectMask::Describe);
    r.Register<RecyclingListView>("RecyclingListView", &RecyclingListView::Describe);
    r.Register<TableLayout>("TableLayout", &TableLayout::Describe);
    r.Register<Camera>("Camera", &Camera::Describe);
    r.Register<Light>("Light", &Light::Describe);
    r.Register<MeshRenderer>("MeshRenderer", &MeshRenderer::Describe);
    r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer", &SkinnedMeshRenderer::Describe);
    r.Register<Text3D>("Text3D", &Text3D::Describe);
    r.Register<SpriteRenderer>("SpriteRenderer", &SpriteRenderer::Describe);
    r.Register<ParticleEffect>("ParticleEffect", &ParticleEffect::Describe);
    r.Register<Animator>("Animator", &Animator::Describe);
    r.Register<AudioSource>("AudioSource", &AudioSource::Describe);
}

}  // namespace host
