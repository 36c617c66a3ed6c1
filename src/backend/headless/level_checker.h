// Checks every level template of a content folder for the faults a level designer can make that
// loading alone does not show. A level template is a prefab (anywhere under prefabs/) whose root
// has a LevelDetailScript. Each problem is one line in the form of the other content problems,
// "<file>: <object path>: <what is wrong>", e.g.
//   prefabs/levels/level_07.json: Level_7/Gates/Gate2: overlaps Level_7/Gates/Gate1: ...
//
// What is checked, with the track objects being the objects with a Gate, a LikeItem or a PostItem
// and an object's box being the axis-aligned bounds of its colliders (on the object itself or,
// when it has none, below it), taken where the template places them:
//
// - The finish line: LevelDetailScript._FinishLine is set, its object is tagged "FinishLine" and
//   has a trigger volume.
// - The end section: LevelDetailScript._EndSystem is set, and placed as the level places it (at
//   the finish line's x and z, the tiles of a TileChilds laid out from its newPos in steps of
//   yDist and zDist), no collider of it begins before the finish line's own volume begins (the
//   same z is allowed: the runner meets both in the same step). No track object reaches past the
//   start of the finish line's volume: past it the runner is draining, not playing the track.
// - Overlaps: no two track objects' boxes overlap (seen from above, x and z, by more than
//   kTouchTolerance): the runner would meet both at once. Two gates whose x spans overlap are at
//   least 1 apart in z, because the runner ignores a gate less than 1 after the last gate it took.
// - Walls: the runner must always have a way past the objects that take likes (like items with a
//   count below 0, posts with a like number below 0). At each z where such an object first
//   touches the runner's box, the objects touching the runner's box at that z, each widened by
//   the runner's half width, must leave some x of the runner's _XRange free; otherwise the row is
//   reported. Thrown likes may still turn such a row positive in play; the check reads the values
//   as authored.
// - Reach: every track object's box, widened by the runner's half width, meets the runner's
//   _XRange: outside it neither the runner nor its thrown likes ever reach the object.
//
// The runner's _XRange and box come from the PlayerController of scenes/Game.json, and the level's
// x from the LevelManager there (levels are created below it); without that scene the wall and
// reach checks are left out. Levels are taken as unrotated and unscaled at their root, and an
// end section as unrotated; moving posts are checked where they start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {
class Engine;
}

namespace headless {

// Boxes that overlap by no more than this (world units) only touch.
inline constexpr float kTouchTolerance = 0.01f;

// `engine` must have `folder` as its content folder and the component types registered. A level
// template that does not load is skipped (its load errors are the content check's own).
std::vector<std::string> CheckLevels(host::Engine& engine, const std::filesystem::path& folder);

}  // namespace headless
