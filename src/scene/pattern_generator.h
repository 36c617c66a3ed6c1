// A level designer's tool: lays out copies of a template object in a pattern under a parent, at
// authoring time only (`viralrush --author FILE`, which runs Component::OnAuthoring once). A
// running game never calls it, so it costs nothing in play. docs/content.md ("Patterns") gives
// the layouts with a worked example.
#pragma once

#include <memory>
#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/render/mesh.h"
#include "util/math.h"

enum class Pattern { Rectangle = 0, Mesh = 1, Triangle = 2, CupPattern = 3, TriangleFill = 4 };

class PatternGenerator : public host::Component {
  public:
    // ---- tuning ----
    // The authoring switch: the next authoring step runs the generator and clears it.
    bool _CreatePattern = false;
    Pattern _Pattern = Pattern::Rectangle;
    // Each copy turns about its up axis by an angle that looks random but follows from its
    // place in the order, so running the tool again gives the same file.
    bool _RandomizeRotation = false;
    util::Color _Color =
        util::Color::White();     // kept for the layout's owner; copies look like the template
    int _ColoumnSize = 0;         // copies per row (across the track, x)
    int _RowSize = 0;             // rows per floor (along the track, z)
    int _BaseCountForCup = 0;     // copies in the widest row of a cup or filled triangle
    float _TriangleSize = 1;      // the outline's spacing in column steps
    int _NumberOfFloors = 1;      // layers of a rectangle block (up, y); 0 reads as 1
    float _ColoumGap = 0;         // space between copies across (x)
    float _RowGap = 0;            // space between rows (z)
    float _FloorGap = 0;          // space between floors (y)
    float _CharCountPerSide = 4;  // copies on each side of a triangle outline, corners included
    float _ScaleFactor = 100;     // copies' scale in percent of the template's

    // ---- references ----
    std::shared_ptr<host::Mesh> _MeshToGenerateFrom;  // only its vertex count is logged
    // Where the copies go, made under this object (named "Pattern") when unset. Everything under
    // it belongs to the generator: each run replaces all of it.
    host::Ref<host::Node> _Parent;
    host::Ref<host::SceneObject> _ObjTemplate;  // usually a prefab: {"prefab": "prefabs/..."}

    // ---- measured by each run, kept with the scene data ----
    // The template's measured size (world axis-aligned box of its collider, else of its mesh):
    // length along z, width along x, height along y.
    float _TemplateLength = 0;
    float _TemplateWidth = 0;
    float _TemplateHeight = 0;

    // The authoring step: does nothing unless _CreatePattern is set and the engine is in its
    // authoring mode. Replaces every child of _Parent with the new layout.
    void OnAuthoring() override;

    // The triangle outline on its own (the same placing as the Triangle pattern).
    void CreateTriangle();

    static void Describe(host::TypeBuilder<PatternGenerator>& t);

  private:
    // The preparation every placing step shares: false when there is no template.
    bool Prepare();
    void GetTemplateSize();
    void CreateRectangle();
    void CreateCup();
    void CreateTriangleFill();
    void ClearParent();
    void Place(util::Vec3 localPosition);

    // Distances between neighbouring copies along x, y and z: the scaled template size plus gap.
    util::Vec3 Step() const;
    float Scale() const { return _ScaleFactor / 100.0f; }

    // ---- state ----
    // The copies the last run made, in the order they were placed (not part of scene data: the
    // children of _Parent are).
    std::vector<host::Ref<host::SceneObject>> _CreatedObjs;
    bool cleared_ = false;  // this run has already emptied _Parent
};
