/*
 * Lays out copies of a template in a chosen pattern while the engine is authoring. OnAuthoring
 * uses up the request flag and picks a Create method, which first calls Prepare to find or make
 * the parent, empty it and measure the template. Step depends on that measurement, so it is read
 * only after Prepare succeeds. The Create methods turn counts into local positions, and Place
 * makes each copy and records it in _CreatedObjs. That list and cleared_ last for the whole run,
 * so a second layout in the same run adds to the first.
 */
#include "scene/pattern_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"

namespace {

// The same angle for the same place on every run: a short integer hash of the copy's index.
float YawFor(size_t index) {
    // Unsigned arithmetic wraps on overflow by definition, so the result is repeatable. Index 0
    // stays 0 through every step and gets yaw 0.
    uint32_t h = static_cast<uint32_t>(index) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Hundredths of a degree from 0.00 to 359.99; a remainder of 12345 gives 123.45.
    return static_cast<float>(h % 36000u) / 100.0f;
}

}  // namespace

void PatternGenerator::Describe(host::TypeBuilder<PatternGenerator>& t) {
    t.Field("_CreatePattern", &PatternGenerator::_CreatePattern);
    t.Field("_Pattern", &PatternGenerator::_Pattern);
    t.Field("_MeshToGenerateFrom", &PatternGenerator::_MeshToGenerateFrom);
    t.Field("_RandomizeRotation", &PatternGenerator::_RandomizeRotation);
    t.Field("_Parent", &PatternGenerator::_Parent);
    t.Field("_ObjTemplate", &PatternGenerator::_ObjTemplate);
    t.Field("_Color", &PatternGenerator::_Color);
    t.Field("_ColoumnSize", &PatternGenerator::_ColoumnSize);
    t.Field("_RowSize", &PatternGenerator::_RowSize);
    t.Field("_BaseCountForCup", &PatternGenerator::_BaseCountForCup);
    t.Field("_TriangleSize", &PatternGenerator::_TriangleSize);
    t.Field("_NumberOfFloors", &PatternGenerator::_NumberOfFloors);
    t.Field("_ColoumGap", &PatternGenerator::_ColoumGap);
    t.Field("_RowGap", &PatternGenerator::_RowGap);
    t.Field("_FloorGap", &PatternGenerator::_FloorGap);
    t.Field("_CharCountPerSide", &PatternGenerator::_CharCountPerSide);
    t.Field("_ScaleFactor", &PatternGenerator::_ScaleFactor);
    t.Field("_TemplateLength", &PatternGenerator::_TemplateLength);
    t.Field("_TemplateWidth", &PatternGenerator::_TemplateWidth);
    t.Field("_TemplateHeight", &PatternGenerator::_TemplateHeight);
}

void PatternGenerator::OnAuthoring() {
    if (!_CreatePattern || !host::Engine::Current().authoring()) return;
    // Cleared before any work, so one request gives one run even when Prepare fails.
    _CreatePattern = false;
    // Only CreateRectangle reads the floor count; a negative one stays and places nothing.
    if (_NumberOfFloors == 0) _NumberOfFloors = 1;
    cleared_ = false;
    _CreatedObjs.clear();
    switch (_Pattern) {
        case Pattern::Mesh:
            host::Log::Info(
                "PatternGenerator: mesh vertices " +
                std::to_string(_MeshToGenerateFrom ? _MeshToGenerateFrom->positions.size() : 0));
            break;
        case Pattern::CupPattern:
            CreateCup();
            break;
        case Pattern::TriangleFill:
            CreateTriangleFill();
            return;
        case Pattern::Triangle:
            CreateTriangle();
            return;
        case Pattern::Rectangle:
            break;
    }
    // Reached by the mesh and cup cases as well as the rectangle. After a cup, Prepare finds
    // cleared_ set and leaves the cup's copies standing, so both layouts share the parent.
    CreateRectangle();
}

bool PatternGenerator::Prepare() {
    host::SceneObject* templ = _ObjTemplate.get();
    if (templ == nullptr) return false;
    if (_Parent.get() == nullptr) {
        // Kept as _Parent, so the next run empties and refills this node instead of adding
        // another.
        host::SceneObject* made = gameObject().scene().CreateObject("Pattern", &transform());
        _Parent = &made->node();
    }
    // Emptying the parent would destroy a template (or this generator) that lies under it.
    host::Node& parent = *_Parent.get();
    if (templ->node().IsChildOf(parent) || transform().IsChildOf(parent)) {
        host::Log::Error("PatternGenerator on '" + gameObject().name() +
                         "': the template and the generator must not lie under _Parent, which "
                         "each run empties");
        return false;
    }
    ClearParent();
    GetTemplateSize();
    return true;
}

// Empties the parent once per run, removing every child, whether or not this generator made it.
// Needs _Parent to be set.
void PatternGenerator::ClearParent() {
    if (cleared_) return;
    cleared_ = true;
    host::Node& parent = *_Parent.get();
    // The destruction has to be immediate: the loop ends only when childCount falls to 0.
    while (parent.childCount() > 0)
        parent.object().scene().DestroyImmediate(
            parent.GetChild(parent.childCount() - 1)->object());
}

// A collider is preferred to a renderer, and the first one found stands for the whole template.
// The result overwrites the three size fields, whatever scene data gave them.
void PatternGenerator::GetTemplateSize() {
    host::SceneObject& templ = *_ObjTemplate.get();
    util::Vec3 size;
    if (const host::Collider* c = templ.GetComponentInChildren<host::Collider>(true)) {
        const host::ShapeBounds& b = c->worldBounds();
        size = b.max - b.min;
    } else if (const host::Renderer* r = templ.GetComponentInChildren<host::Renderer>(true)) {
        size = r->bounds().size;
    } else {
        host::Log::Warning("PatternGenerator on '" + gameObject().name() + "': the template '" +
                           templ.name() +
                           "' has no collider or mesh to measure; only the gaps "
                           "space the copies");
    }
    _TemplateLength = size.z;
    _TemplateWidth = size.x;
    _TemplateHeight = size.y;
}

// Spacing between neighbouring copies on each axis. A width of 2 with Scale() at 1.5 and a column
// gap of 0.5 gives 3.5 along x; the gaps themselves are not scaled.
util::Vec3 PatternGenerator::Step() const {
    return {_TemplateWidth * Scale() + _ColoumGap, _TemplateHeight * Scale() + _FloorGap,
            _TemplateLength * Scale() + _RowGap};
}

void PatternGenerator::Place(util::Vec3 localPosition) {
    const host::SceneObject& templ = *_ObjTemplate.get();
    // The number of copies made so far in this run gives both the name suffix and the yaw, so it
    // must be read before the new copy is recorded.
    const size_t index = _CreatedObjs.size();
    host::Node* parent = _Parent.get();
    host::SceneObject* copy = gameObject().scene().Instantiate(templ, parent);
    copy->SetName(templ.name() + " " + std::to_string(index));
    host::Node& n = copy->node();
    n.SetLocalPosition(localPosition);
    util::Quat rotation = templ.node().localRotation();
    if (_RandomizeRotation) rotation = util::Quat::Euler({0, YawFor(index), 0}) * rotation;
    n.SetLocalRotation(rotation);
    n.SetLocalScale(templ.node().localScale() * Scale());
    _CreatedObjs.emplace_back(copy);
}

void PatternGenerator::CreateRectangle() {
    if (!Prepare()) return;
    const util::Vec3 step = Step();
    // Centres the columns on x = 0: four columns start at -1.5 steps and end at 1.5. Rows and
    // floors are not centred and grow from 0.
    const float left = -(static_cast<float>(_ColoumnSize) - 1) * 0.5f;
    for (int f = 0; f < _NumberOfFloors; ++f) {
        for (int r = 0; r < _RowSize; ++r) {
            for (int c = 0; c < _ColoumnSize; ++c) {
                Place({(left + static_cast<float>(c)) * step.x, static_cast<float>(f) * step.y,
                       static_cast<float>(r) * step.z});
            }
        }
    }
}

void PatternGenerator::CreateCup() {
    if (!Prepare()) return;
    const util::Vec3 step = Step();
    const int base = _BaseCountForCup;
    for (int i = 0; i < base; ++i) {
        // Each row is one shorter and centred anew, which shifts it by half a step. With a base of
        // 3, three copies stand at height 2 steps, two at 1 and one at 0, so the widest row is on
        // top.
        const int count = base - i;
        const float left = -(static_cast<float>(count) - 1) * 0.5f;
        for (int j = 0; j < count; ++j)
            Place({(left + static_cast<float>(j)) * step.x,
                   static_cast<float>(base - 1 - i) * step.y, 0});
    }
}

void PatternGenerator::CreateTriangleFill() {
    if (!Prepare()) return;
    const util::Vec3 step = Step();
    const int base = _BaseCountForCup;
    for (int i = 0; i < base; ++i) {
        // The cup's rows laid flat: with a base of 3, three copies at z 0, two one step on and one
        // at two steps.
        const int count = base - i;
        const float left = -(static_cast<float>(count) - 1) * 0.5f;
        for (int j = 0; j < count; ++j)
            Place({(left + static_cast<float>(j)) * step.x, 0, static_cast<float>(i) * step.z});
    }
}

void PatternGenerator::CreateTriangle() {
    if (!Prepare()) return;
    // Rounds down, so 4.7 gives 4, and anything below 1 counts as 1.
    const int perSide = std::max(1, static_cast<int>(std::floor(_CharCountPerSide)));
    // A single copy has no side to divide; going on would divide by perSide - 1, which is 0.
    if (perSide == 1) {
        Place({0, 0, 0});
        return;
    }
    const float spacing = _TriangleSize * Step().x;
    const float side = spacing * static_cast<float>(perSide - 1);
    const util::Vec3 a{-side * 0.5f, 0, 0};
    const util::Vec3 b{side * 0.5f, 0, 0};
    // The height of an equilateral triangle: four copies per side at spacing 2 give a side of 6,
    // corners at x -3 and 3, and the apex at z of about 5.2.
    const util::Vec3 apex{0, 0, side * std::sqrt(3.0f) * 0.5f};
    const auto along = [perSide](util::Vec3 from, util::Vec3 to, int j) {
        return from + (to - from) * (static_cast<float>(j) / static_cast<float>(perSide - 1));
    };
    for (int j = 0; j < perSide; ++j)
        Place(along(a, b, j));
    // Starts at 1 because the first side already placed corner b. The last side skips both its
    // ends for the same reason, so four per side make 4 + 3 + 2 = 9 copies.
    for (int j = 1; j < perSide; ++j)
        Place(along(b, apex, j));
    for (int j = 1; j < perSide - 1; ++j)
        Place(along(apex, a, j));
}
