// The holder of the end section's tiles: lays its children out as a staircase and gives each
// tile its multiplier, like requirement and sprite colour. It also carries the tuning from which
// the tiles derive their end posts' requirements and winning amounts.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

// The layout runs when the holder is created (scene objects get their callbacks only in a
// running scene, so creation is always play), before any tile's first frame: every child's
// local position, its name (its multiplier, "1.2"), and for a child with a BonusTile its
// multiplier, requirement and holder. Setting _Set asks the next frame to rebuild the colours,
// the requirements and the layout from the holder's world position (the authoring switch).
class TileChilds : public host::Component {
  public:
    // ---- tuning ----
    bool _Set = false;                // authoring switch, cleared by the frame that acts on it
    float zDist = 6;                  // forward step between tiles
    float yDist = 2;                  // upward step between tiles
    float _Multiplier = 10;           // ten times the first tile's multiplier
    float multiStep = 2;              // added to `multiplier` per tile
    float _BasePostReq = 60;          // end-post requirement of the first tile
    float _PostReqMulti = 2;          // growth of the requirement per tile
    float _BasePostMoney = 1000;      // end-post winning amount of the first tile
    float _PostMoneyMulti = 3;        // growth of the winning amount per tile
    float _SpriteAlpha = 0.5f;        // alpha of the tile sprite colours
    std::vector<util::Color> colors;  // the tile colour cycle

    // ---- layout data scene data carries from an earlier layout ----
    util::Vec3 newPos;                      // local position of the next tile during layout
    std::vector<util::Color> spriteColors;  // `colors` with _SpriteAlpha, one for one
    std::vector<int> _Requirements;         // like requirement of each tile, in child order

    // multiplier = _Multiplier, then the layout. When spriteColors is shorter than `colors` it
    // is derived from them first, so each tile gets a colour.
    void Awake() override;
    // The authoring switch: when _Set, clear it, multiplier = _Multiplier, newPos = (world x,
    // world y, 0) of the holder, then the sprite colours, the requirements and the layout.
    void Update() override;

    // Where the last layout stopped: the running multiplier (the next tile's, x 10) and the
    // number of tiles it coloured.
    float NextMultiplier() const { return multiplier; }
    int ColoursUsed() const { return currentColor; }

    static void Describe(host::TypeBuilder<TileChilds>& t);

  private:
    // For child k: local position newPos; m = multiplier / 10 rounded to one decimal (halves to
    // even); a BonusTile gets _Multiplier m, _Requirement _Requirements[k] and this holder; the
    // child is named m in the default number format; multiplier += multiStep; newPos += (0,
    // yDist, zDist); the first sprite renderer of the child's hierarchy takes
    // spriteColors[currentColor mod colors], and currentColor advances. A tile beyond the
    // requirements keeps its own requirement, and without colours no sprite is coloured; both
    // are reported.
    void SetChilds();
    // spriteColors = `colors` with alpha _SpriteAlpha.
    void SetSpriteColorList();
    // _Requirements = the 45 requirements 20, 30, 50, 70, 100, ... 2780: starting at 20 with a
    // step of 10, group g (1 to 9) appends g values, each followed by adding the step, and then
    // the step grows by 10.
    void SetRequiremennts();

    // ---- state (registered) ----
    float multiplier = 10;  // running value during layout
    int currentColor = 0;   // colour counter during layout
};
