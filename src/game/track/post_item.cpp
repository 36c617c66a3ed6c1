/*
 * Runs a post from set-up through hits to going viral. Each thrown like changes _LikeNumber, may
 * pay money, then refreshes the pulse, the labels and the meter from that number. The meter flips
 * isViral once and starts the stamp routine, which runs over several frames beside the hit pulse.
 * The two routines share defScale: the pulse returns to it, and the stamp routine replaces it at
 * the end. Start has to record the rest scales before a pulse or meter update uses them.
 */
#include "game/track/post_item.h"

#include <algorithm>
#include <string>

#include "audio/sound_manager.h"
#include "game/common/haptic_types.h"
#include "game/flow/game_controller.h"
#include "game/player/throw_item.h"
#include "game/track/limb_animation.h"
#include "game/track/mover.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/trace.h"
#include "host/render/material.h"
#include "host/tween/tweens.h"
#include "scene/destroy_by_time.h"
#include "ui/name_generator.h"
#include "util/abbrevation_utility.h"
#include "util/math.h"

namespace {

// How long the stamp rests on the post between its two moves.
constexpr float kStampRestTime = 0.4f;
// How long the viral burst lives.
constexpr float kBurstLifetime = 1.5f;

// An unset label is skipped, so a post can go without some of its texts.
void SetText(const host::Ref<host::Text3D>& label, std::string text) {
    if (host::Text3D* t = label.get()) t->text = std::move(text);
}

void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
    if (host::SceneObject* o = object.get()) o->SetActive(shown);
}

std::string Abbreviated(int number) {
    return util::AbbrevationUtility::AbbreviateNumber(static_cast<float>(number));
}

}  // namespace

void PostItem::Start() {
    // Both rest scales are read before a pulse can run; read in the middle of one, they would make
    // the enlarged size permanent.
    defScale = transform().localScale();
    if (const host::Node* like = _LikeParent.get()) defLikeScale = like->localScale();
    if (_PostContent) SetNewTexture();

    const GameController* controller = GameController::Instance.get();
    NameGenerator* names = controller != nullptr ? controller->_NameGenerator.get() : nullptr;
    if (names != nullptr) {
        // The slot index is the object's instance number: small, and distinct among live objects.
        SetText(_NameTxt, names->GetRandomName(static_cast<float>(gameObject().handle().index)));
    }

    SetNumber();
    // The authored scale is read before the first meter update, because UpdateViralMeter changes
    // only y and writes the whole vector back. Without this, x and z would not be the authored
    // ones.
    if (const host::Node* fill = _ViralMeterFill.get()) viralMeterScale = fill->localScale();
    UpdateViralMeter();

    LimbAnimation* limbs = _LimbScript.get();
    if (limbs != nullptr) {
        if (useLimbs && isRunningPost) limbs->PlayRunAnim();
        limbs->gameObject().SetActive(useLimbs);
    }

    if (controller == nullptr) return;
    _ViralReqCount = controller->GetCurrentViralReq();
    _GettingHitScale = controller->_PostGettingHitScale;
}

void PostItem::Update() {
    // A post with legs leaves here with isRunningPost still true, which OnTriggerEnter relies on
    // to restart the run. Only a sliding post goes on, and it keeps checking each frame until the
    // state is Gameplay.
    if (useLimbs || !isRunningPost) return;
    const GameController* controller = GameController::Instance.get();
    if (controller == nullptr || controller->_State != GameState::Gameplay) return;
    // Cleared before the mover is looked up, so the search happens once even if the post has no
    // Mover.
    isRunningPost = false;
    _Mover = gameObject().GetComponent<Mover>();
    if (Mover* mover = _Mover.get()) mover->SetEnabled(true);
}

void PostItem::OnTriggerEnter(host::Collider& other) {
    ThrowItem* like = ThrownLike(other);
    if (like == nullptr) return;

    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayVibration(HapticTypes::LightImpact);
    }
    // A post pushed past the int range stays at its end.
    _LikeNumber = util::SaturatingAdd(_LikeNumber, like->_Value);
    // Zero counts as unpaid although it is shown as positive: a post at -3 hit by a like worth 3
    // reaches 0 and pays nothing, and the next like worth 1 pays.
    if (_LikeNumber >= 1) {
        if (GameController* controller = GameController::Instance.get()) {
            host::Trace::Current().Emit(
                "postpaid",
                {{"object", gameObject().name()}, {"number", _LikeNumber}, {"viral", isViral}});
            const host::Node* at = _MoneyAnimPos.get();
            controller->ShowMoneyAnim(at != nullptr ? at->position() : transform().position(),
                                      isViral);
        }
    } else if (host::Trace::Current().IsListening()) {  // one a throw: fields only for a listener
        host::Trace::Current().Emit(
            "postunpaid",
            {{"object", gameObject().name()}, {"number", _LikeNumber}, {"by", "throw"}});
    }
    // The like's value has been added by now; once back in the pool, the object may be reused and
    // should not be read again.
    ReturnToPool(*like);
    StartHitPulse();
    SetNumber();
    // Runs after the payment above, so the hit that fills the meter still pays the normal rate and
    // the viral rate starts with the next one.
    UpdateViralMeter();
    if (useLimbs && isRunningPost) {
        if (LimbAnimation* limbs = _LimbScript.get()) limbs->PlayRunAnim();
    }
}

void PostItem::OnDisable() {
    DestroyStamp();
}

void PostItem::OnDestroy() {
    DestroyStamp();
}

void PostItem::SetNewTexture() {
    if (!_PostContent) return;
    const int width = _PostContent->width;
    const int height = _PostContent->height;
    textureResolution = {static_cast<float>(width), static_cast<float>(height)};
    host::MeshRenderer* surface = _PostContentMesh.get();
    if (surface == nullptr) return;
    if (host::Material* material = surface->material()) material->mainTexture = _PostContent;
    // A height of zero would make the division below meaningless. The picture is already on the
    // material by then, so only the resizing is skipped.
    if (height <= 0) {
        host::Log::Warning("PostItem " + gameObject().name() + ": picture '" + _PostContent->name +
                           "' has no height; the surface keeps its size");
        return;
    }
    host::Node& node = surface->transform();
    // A picture of 200 x 100 gives an aspect of 2, so with _MaxZScale 0.12 the surface becomes
    // 0.24 wide in x and 0.12 in z. The casts keep the fraction that integer division would drop.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    node.SetLocalScale({_MaxZScale * aspect, node.localScale().y, _MaxZScale});
}

void PostItem::SetNumber() {
    const bool negative = IsNegative();
    SetShown(_PositiveLikeImg, !negative);
    SetShown(_NegativeLikeImg, negative);
    SetText(_LikePositiveCount, negative ? std::string() : Abbreviated(_LikeNumber));
    SetText(_LikeNegativeCount, negative ? Abbreviated(_LikeNumber) : std::string());
}

void PostItem::UpdateViralMeter() {
    if (isViral || _ViralReqCount == 0) return;
    // 30 likes of a required 40 fill the meter to 0.75. With a positive requirement, a negative
    // number stays at 0 and a surplus stays at 1.
    const float f = std::clamp(static_cast<float>(_LikeNumber) / static_cast<float>(_ViralReqCount),
                               0.0f, 1.0f);
    viralMeterScale.y = f;
    if (host::Node* fill = _ViralMeterFill.get()) fill->SetLocalScale(viralMeterScale);
    if (f < 1) return;
    // Set before the routine starts, so that later hits return at the top of this method and
    // cannot start a second stamp.
    isViral = true;
    host::Trace::Current().Emit("viral", {{"object", gameObject().name()}});
    StartRoutine(StampViralTexture());
}

host::Routine PostItem::StampViralTexture() {
    const GameController* controller = GameController::Instance.get();
    // Without a controller both values are 0: no stamp is made, but the steps after the waits
    // still run.
    const float moveTime = controller != nullptr ? controller->_StampMoveTime : 0;
    const float moveDist = controller != nullptr ? controller->_StampMoveDist : 0;
    host::Scene& scene = gameObject().scene();
    const host::Node* target = _ViralTexture.get();
    // The position is read once, so the stamp travels to a fixed world point and does not follow a
    // post that moves meanwhile.
    const util::Vec3 p = target != nullptr ? target->position() : transform().position();
    const util::Vec3 away{p.x, p.y, p.z - moveDist};

    const host::Node* stampTemplate = controller != nullptr ? controller->_Stamp.get() : nullptr;
    if (stampTemplate != nullptr) {
        host::SceneObject* copy = scene.Instantiate(stampTemplate->object());
        stamp = &copy->node();
        copy->SetActive(true);
        copy->node().SetPosition(away);
        host::Tweens& tweens = host::Tweens::Current();
        host::Sequence press = tweens.MakeSequence();
        press.Append(tweens.Move(copy->node(), p, moveTime).SetEase(host::Ease::InCirc));
        // A move to the place where the stamp already is serves as the rest between the two real
        // moves.
        press.Append(tweens.Move(copy->node(), p, kStampRestTime).SetEase(host::Ease::InCirc));
        press.Append(tweens.Move(copy->node(), away, moveTime).SetEase(host::Ease::InCirc));
        // Ties the sequence to the stamp's node, so that the Kill in DestroyStamp can find it by
        // that node.
        press.SetTarget(copy->node());
        // The callback holds a Ref instead of a raw pointer, since the stamp may be gone by the
        // time the sequence completes.
        const host::Ref<host::SceneObject> pressed = copy;
        press.OnComplete([pressed] {
            if (host::SceneObject* o = pressed.get()) o->scene().Destroy(*o);
        });
    }

    // The waits mirror the sequence's timing. With a move time of 0.5 s the stamp lands at 0.5 s,
    // when the picture appears, and has left at 0.5 + 0.5 + 0.4 = 1.4 s, when the burst starts.
    co_await host::Seconds(moveTime);
    if (host::Node* viralTexture = _ViralTexture.get()) viralTexture->object().SetActive(true);
    for (const host::Ref<host::SceneObject>& particles : _ViralParticles)
        SetShown(particles, true);
    if (host::Node* fill = _ViralMeterFill.get(); fill != nullptr && fill->parent() != nullptr) {
        fill->parent()->object().SetActive(false);
    }

    co_await host::Seconds(moveTime + kStampRestTime);
    // This changes only the rest scale, not the node. The post takes the new size when a pulse
    // next reads defScale, either at its start or for its shrink.
    defScale = {_ViralScale, _ViralScale, _ViralScale};
    // Looked up again because the controller may have changed or gone during the waits.
    controller = GameController::Instance.get();
    const host::SceneObject* burstTemplate =
        controller != nullptr ? controller->_FinisParticles.get() : nullptr;
    if (burstTemplate == nullptr) co_return;
    host::SceneObject* burst = scene.Instantiate(*burstTemplate);
    const host::MeshRenderer* surface = _PostContentMesh.get();
    burst->node().SetPosition(surface != nullptr ? surface->transform().position()
                                                 : transform().position());
    burst->node().SetLocalScale({2, 2, 2});
    burst->SetActive(true);
    // The routine ends here without keeping a reference to the burst, so its lifetime is handed to
    // a component on the burst itself.
    burst->AddComponent<DestroyByTime>()->Initialize(kBurstLifetime);
}

host::Routine PostItem::AnimateGettingHit() {
    const float h = gettingHitTime;
    host::Tweens& tweens = host::Tweens::Current();
    host::Node& post = transform();
    // Tweens left from a replaced pulse would fight the new ones over the scale, so they are
    // killed and the post restarts from its rest size.
    tweens.Kill(post);
    post.SetLocalScale(defScale);
    tweens.Scale(post, defScale * _GettingHitScale, h * 0.5f).SetEase(host::Ease::Linear);
    host::Node* like = _LikeParent.get();
    if (like != nullptr) {
        // The pulse this one replaces may still be shrinking the counter.
        tweens.Kill(*like);
        like->SetLocalScale(defLikeScale);
        tweens.Scale(*like, defLikeScale * _GettingHitScale, h * 0.25f).SetEase(host::Ease::Linear);
    }
    // With a pulse of 0.25 s the counter peaks at 0.0625 s and is back at 0.125 s, just as the
    // post peaks; the post is back at 0.25 s.
    co_await host::Seconds(h * 0.25f);
    // Fetched again after the wait, as the counter's node may no longer exist.
    if (like = _LikeParent.get(); like != nullptr) {
        tweens.Scale(*like, defLikeScale, h * 0.25f).SetEase(host::Ease::Linear);
    }
    co_await host::Seconds(h * 0.25f);
    tweens.Scale(post, defScale, h * 0.5f).SetEase(host::Ease::Linear);
}

void PostItem::DestroyStamp() {
    host::Node* node = stamp.get();
    if (node == nullptr) return;
    // Cleared first, so a second call, such as OnDestroy following OnDisable, finds nothing to do.
    // The tweens are then killed before the node they move is destroyed.
    stamp.reset();
    host::Tweens::Current().Kill(*node);
    node->object().scene().Destroy(node->object());
}

void PostItem::Describe(host::TypeBuilder<PostItem>& t) {
    t.Field("_ViralMeterFill", &PostItem::_ViralMeterFill);
    t.Field("_ViralReqCount", &PostItem::_ViralReqCount);
    t.Field("_ViralScale", &PostItem::_ViralScale);
    t.Field("viralMeterScale", &PostItem::viralMeterScale);
    t.Field("_ViralTexture", &PostItem::_ViralTexture);
    t.Field("isViral", &PostItem::isViral);
    t.Field("_ViralParticles", &PostItem::_ViralParticles);
    t.Field("_NameTxt", &PostItem::_NameTxt);
    t.Field("_LikeParent", &PostItem::_LikeParent);
    t.Field("_LikePositiveCount", &PostItem::_LikePositiveCount);
    t.Field("_LikeNegativeCount", &PostItem::_LikeNegativeCount);
    t.Field("_PostContent", &PostItem::_PostContent);
    t.Field("_PostContentMesh", &PostItem::_PostContentMesh);
    t.Field("_PositiveLikeImg", &PostItem::_PositiveLikeImg);
    t.Field("_NegativeLikeImg", &PostItem::_NegativeLikeImg);
    t.Field("_LikeNumber", &PostItem::_LikeNumber);
    t.Field("_MoneyAnimPos", &PostItem::_MoneyAnimPos);
    t.Field("useLimbs", &PostItem::useLimbs);
    t.Field("isRunningPost", &PostItem::isRunningPost);
    t.Field("_LimbScript", &PostItem::_LimbScript);
    t.Field("_MaxZScale", &PostItem::_MaxZScale);
    t.Field("textureResolution", &PostItem::textureResolution);
    DescribePulse(t);
    t.Field("defLikeScale", &PostItem::defLikeScale);
    t.Field("stamp", &PostItem::stamp);
    t.Field("_Mover", &PostItem::_Mover);
    t.Operation("SetNewTexture", &PostItem::SetNewTexture);
    t.Operation("SetNumber", &PostItem::SetNumber);
    t.Operation("UpdateViralMeter", &PostItem::UpdateViralMeter);
}
