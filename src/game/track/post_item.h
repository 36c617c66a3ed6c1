// A social post on the track: a picture, an author name, a like counter with a thumbs-up or
// thumbs-down image and a viral meter. Thrown likes raise (or lower) its like number and pay money
// while it stays above zero; a full meter stamps the post viral, and later hits pay the viral rate.
// The runner that runs into it takes its like number (player_contacts.cpp).
#pragma once

#include <memory>
#include <vector>

#include "game/track/throw_target.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/core/scene_object.h"
#include "host/render/mesh_renderer.h"
#include "host/render/text3d.h"
#include "host/render/texture.h"
#include "util/math.h"

class LimbAnimation;
class Mover;

// Trace: `postpaid` {name, number, viral} for every paid hit, `viral` {name} when the meter fills.
//
// The pulse fields gettingHitTime, _GettingHitScale, _MinHitInterval, lastHitTime, defScale and
// animIE come from ThrowTarget; here defScale is the post's rest scale (set before the first frame,
// replaced by _ViralScale once viral) and _GettingHitScale is replaced before the first frame by
// the game controller's _PostGettingHitScale.
class PostItem : public ThrowTarget {
  public:
    // ---- tuning ----
    // Likes needed to go viral; 0 means never. Replaced before the first frame by the game-wide
    // requirement, after the meter has been drawn once with the value of the scene data.
    int _ViralReqCount = 0;
    // Uniform rest scale of the post once it went viral (1 keeps its size if scene data is silent).
    float _ViralScale = 1;
    int _LikeNumber = 0;         // likes the runner gains (or loses, below 0) when it runs into it
    bool useLimbs = false;       // runs on animated legs
    bool isRunningPost = false;  // moves towards the runner
    float _MaxZScale = 0.12f;    // depth and base size of the picture surface

    // ---- references ----
    // The meter's fill bar: its local scale y is the fill fraction 0..1; its parent is the meter.
    host::Ref<host::Node> _ViralMeterFill;
    host::Ref<host::Node> _ViralTexture;  // the viral picture, hidden until the post is viral
    std::vector<host::Ref<host::SceneObject>> _ViralParticles;  // switched on when viral
    host::Ref<host::Text3D> _NameTxt;                           // the author name
    host::Ref<host::Node> _LikeParent;                          // like counter, pulsed on a hit
    host::Ref<host::Text3D> _LikePositiveCount;  // the count when the number is zero or more
    host::Ref<host::Text3D> _LikeNegativeCount;  // the count (with its minus) when below zero
    // The picture the post shows from its first frame on; the level may hand out random ones.
    std::shared_ptr<host::Texture> _PostContent;
    host::Ref<host::MeshRenderer> _PostContentMesh;  // the surface that shows the picture
    host::Ref<host::SceneObject> _PositiveLikeImg;   // thumbs-up
    host::Ref<host::SceneObject> _NegativeLikeImg;   // thumbs-down
    host::Ref<host::Node> _MoneyAnimPos;   // where money labels appear (the post itself if unset)
    host::Ref<LimbAnimation> _LimbScript;  // the legs; their object is shown only with useLimbs

    // Set-up, in this order: rest scales, picture, author name (seeded with the object's
    // instance number), counter, meter, legs, the game-wide requirement and the pulse scale.
    void Start() override;
    // A sliding post (running, no legs) enables its Mover in the first frame of Gameplay; once.
    void Update() override;
    // A thrown like: LightImpact haptic, number += value, payment when the number is 1 or more
    // (at the viral rate only if the post was viral before this hit), the like back to its pool,
    // pulse, counter, meter, and the legs run again. Anything else is ignored.
    void OnTriggerEnter(host::Collider& other) override;
    // Taking the post (or losing it) destroys its stamp at once; its routines stop with it, so
    // no burst follows.
    void OnDisable() override;
    void OnDestroy() override;

    // Puts _PostContent on the surface's own material and sizes the surface to the picture's
    // aspect ratio: (_MaxZScale x width / height, y as is, _MaxZScale).
    void SetNewTexture();
    // Shows the abbreviated number on the positive or the negative label, with its thumb.
    void SetNumber();
    // Fills the meter to _LikeNumber / _ViralReqCount (clamped to 0..1) and, when full, makes the
    // post viral and starts the stamp. Nothing once viral or with a requirement of 0.
    void UpdateViralMeter();
    // The stamp: a copy of the controller's _Stamp comes from _StampMoveDist in front of the
    // viral picture, rests on it 0.4 s and goes back (InCirc, _StampMoveTime each way) and is
    // destroyed; when it lands the viral picture and particles show and the meter hides; once it
    // has left the post rests at _ViralScale and a copy of _FinisParticles bursts for 1.5 s.
    host::Routine StampViralTexture();
    bool IsNegative() const { return _LikeNumber < 0; }

    static void Describe(host::TypeBuilder<PostItem>& t);

  protected:
    // The post's pulse in two parts: the post grows for half the pulse and shrinks back over
    // the other half, while the like counter grows and shrinks in the pulse's first half.
    host::Routine AnimateGettingHit() override;

  public:
    // ---- reading the state ----
    // Went viral; happens at most once and stays.
    bool IsViral() const { return isViral; }
    // The viral stamp while it exists.
    const host::Ref<host::Node>& Stamp() const { return stamp; }
    // Width and height of _PostContent in pixels, and the like counter's rest scale, taken at
    // set-up.
    util::Vec2 TextureResolution() const { return textureResolution; }
    util::Vec3 LikeRestScale() const { return defLikeScale; }
    // The post's mover, found when it starts sliding.
    const host::Ref<Mover>& SlidingMover() const { return _Mover; }

  private:
    void DestroyStamp();

    // ---- state (registered) ----
    util::Vec3 viralMeterScale;    // the fill bar's scale: x, z as authored, y the fill
    bool isViral = false;          // went viral; happens at most once and stays
    util::Vec2 textureResolution;  // width and height of _PostContent in pixels
    util::Vec3 defLikeScale;       // the like counter's rest scale
    host::Ref<host::Node> stamp;   // the viral stamp while it exists
    host::Ref<Mover> _Mover;       // the post's mover, found when it starts sliding
};
