// The player's test scene with an end section built in code: a TileChilds holder whose tiles
// carry a gate, a multiplier and a requirement label, a sprite and end posts, built inactive and
// activated at once the way a level copy is created.
#pragma once

#include <string>
#include <vector>

#include "game/player/player_fixture.h"
#include "game/player/throw_item.h"
#include "game/track/bonus_tile.h"
#include "game/track/end_system_post.h"
#include "game/track/tile_childs.h"
#include "host/core/pools.h"
#include "host/physics/box_collider.h"
#include "host/render/sprite_renderer.h"
#include "host/render/text3d.h"
#include "scene/despawn_to_pool.h"

namespace track_test {

class EndSectionTest : public player_test::PlayerTest {
  protected:
    // A holder with `tiles` tiles (each with `postsPerTile` end posts) under an inactive root;
    // call Activate() to create it.
    TileChilds* Holder(int tiles, int postsPerTile = 0) {
        holderObject = Make("EndSystem");
        holderObject->SetActive(false);
        TileChilds* holder = holderObject->AddComponent<TileChilds>();
        for (int k = 0; k < tiles; ++k)
            AddTile(postsPerTile);
        return holder;
    }
    void Activate() { holderObject->SetActive(true); }

    host::SceneObject* AddTile(int postCount) {
        host::SceneObject* tile = Make("Tile", holderObject);
        tile->SetTag("Bonus");
        auto* volume = tile->AddComponent<host::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {6, 3, 0.5f};
        volume->center = {0, 1, 0};
        BonusTile* bonus = tile->AddComponent<BonusTile>();
        bonus->_Gate = &Make("Gate", tile)->node();
        bonus->_MultiplierText = Make("Multiplier", tile)->AddComponent<host::Text3D>();
        bonus->_Text = Make("Requirement", tile)->AddComponent<host::Text3D>();
        Make("Floor", tile)->AddComponent<host::SpriteRenderer>();
        for (int p = 0; p < postCount; ++p)
            AddPost(*tile, p == 0 ? -3.2f : 3.2f);
        return tile;
    }
    EndSystemPost* AddPost(host::SceneObject& parent, float x) {
        host::SceneObject* o = Make("Post", &parent);
        o->SetTag("EndSystemPost");
        o->node().SetLocalPosition({x, 0, 2});
        o->AddComponent<host::BoxCollider>()->isTrigger = true;
        EndSystemPost* post = o->AddComponent<EndSystemPost>();
        post->_WinningAmountTxt = Make("Money", o)->AddComponent<host::Text3D>();
        post->_LikesTxt = Make("Likes", o)->AddComponent<host::Text3D>();
        post->_GettingHitScale = 1.2f;
        return post;
    }

    host::SceneObject& TileObject(int k) const {
        return holderObject->node().GetChild(k)->object();
    }
    BonusTile& Tile(int k) const { return *TileObject(k).GetComponent<BonusTile>(); }
    EndSystemPost& Post(int tile, int p = 0) const { return *Tile(tile).Posts().at(p).get(); }
    static std::string Text(const host::Ref<host::Text3D>& label) {
        return label ? label.get()->text : "<no label>";
    }

    // A thrown like carrying `value`, spawned from the pool "3DPool".
    ThrowItem* Thrown(int value) {
        if (likeTemplate == nullptr) {
            likeTemplate = engine.templates().CreateObject("Like");
            likeTemplate->SetTag("ThrowItem");
            likeTemplate->AddComponent<ThrowItem>();
            likeTemplate->AddComponent<host::BoxCollider>()->isTrigger = true;
            likeTemplate->AddComponent<DespawnToPool>()->_PoolName = "3DPool";
        }
        host::SceneObject* copy = host::Pools::Current().Spawn("3DPool", *likeTemplate);
        ThrowItem* item = copy->GetComponent<ThrowItem>();
        item->_Value = value;
        return item;
    }
    void Hit(EndSystemPost& post, ThrowItem& item) {
        post.OnTriggerEnter(*item.gameObject().GetComponent<host::BoxCollider>());
    }

    host::SceneObject* holderObject = nullptr;
    host::SceneObject* likeTemplate = nullptr;
};

}  // namespace track_test
