// A tile of the end section: shows its multiplier ("X1.4") and like requirement, holds the gate
// the runner swings open when it can afford the tile, and gives the tile's end posts their
// requirement and winning amount from the holder's tuning.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/render/text3d.h"
#include "util/math.h"

namespace host {
class MeshRenderer;
}
class EndSystemPost;
class TileChilds;

// The runner compares _Requirement with its count when it enters the tile's volume (tag
// "Bonus"): at most the count opens _Gate, more ends the level with _Multiplier. The holder sets
// both at its creation, before the tile's first frame; the tile never changes after Start.
class BonusTile : public host::Component {
  public:
    // ---- tuning (the holder sets the requirement and the multiplier) ----
    bool _IsBonusTile = false;  // when set, the requirement is not written on the tile
    float _Requirement = 0;     // likes the runner needs to pass the tile
    float _Multiplier = 1;      // the level's multiplier when the runner stops on this tile
    util::Color _FlashBaseColor = util::Color::White();
    util::Color _FlashLightColor = util::Color::White();

    // ---- references ----
    host::Ref<host::Node> _Gate;  // swung open by the runner when it passes
    // The requirement label and the multiplier label. When unset, each is the first 3D text
    // label of the tile's hierarchy (the tile's own object first, then its descendants in
    // hierarchy order), so a tile with one unset label and one set one should set both.
    host::Ref<host::Text3D> _Text;
    host::Ref<host::Text3D> _MultiplierText;
    host::Ref<TileChilds> _TileParent;  // the holder, set by its layout
    // The optional flash (TileTouched): the renderer whose own material instance alternates
    // between the two colours; nothing flashes without it.
    host::Ref<host::MeshRenderer> _FlashRenderer;

    // Finds the unset labels and the posts.
    void Awake() override;
    // Initialize().
    void Start() override;

    // A mirrored tile (negative local x scale) mirrors its labels back so they read the right way;
    // then the multiplier label reads "X" + _Multiplier and, unless _IsBonusTile, the requirement
    // label reads _Requirement (default number format); then InitializePosts().
    void Initialize();
    // With i the tile's place among the holder's children and N their number, and the holder's
    // base requirement / winning amount Br / Bm and growth factors Mr / Mm (powers in single
    // precision): tile 0 asks Br and pays Bm; the last tile (i = N - 1 > 0) asks Br x Mr^(2i)
    // and pays Bm x Mm^(2i); any other tile draws r1 then r2 uniformly in [0.5, 1] and asks
    // Br Mr^(i-1) + (Br Mr^i - Br Mr^(i-1)) r1, paying the same form in Bm, Mm and r2. Every post
    // of the tile (collected again) gets these values and rewrites its labels. A tile with posts
    // but no holder leaves them as they are, with a warning.
    void InitializePosts();
    // The first request starts the flash: 0.1 s later the material turns to the light colour,
    // then it alternates with the base colour every 0.1 s until the tile goes away. Later
    // requests change nothing.
    void TileTouched();

    // The end posts of the tile's hierarchy, as last collected.
    const std::vector<host::Ref<EndSystemPost>>& Posts() const { return posts; }

    static void Describe(host::TypeBuilder<BonusTile>& t);

  private:
    void CollectPosts();
    // One step of the flash: the material instance turns to the other colour.
    void ChangeColor();

    // ---- state (posts registered) ----
    std::vector<host::Ref<EndSystemPost>> posts;  // the end posts of the tile's hierarchy
    bool flashing = false;
    bool flashLight = false;  // the light colour is showing
};
