// A scene built in code with what a level of the game puts in view, for timing the renderer
// before (and independently of) the game's own meshes: a 300-unit track with edges, a gate
// (two posts and two labels), a like item (a hand-sized sphere and two digit-sized cylinders)
// or a post (a board, a picture, a name label) every 10 units, trees on both sides, a runner
// tagged "Player" with a looping particle trail, a camera following the runner and a light with
// fog. About twenty mesh and texture pairs.
#pragma once

namespace host {
class Engine;
class SceneObject;
}  // namespace host

namespace render_bench {

// Builds the scene into the engine's running scene; returns the runner.
host::SceneObject* BuildReferenceScene(host::Engine& engine);
// Puts the runner and the camera where they are `seconds` into the run.
void MoveAlong(host::Engine& engine, host::SceneObject& runner, double seconds);

}  // namespace render_bench
