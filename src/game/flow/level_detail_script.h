// Sits on the root of every level template: names the level, points at its finish line, places
// the end section there, and hands the level's posts their pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/render/texture.h"

class LevelDetailScript : public host::Component {
  public:
    // ---- tuning ----
    // Give the posts random pictures before the level's first frame, even on a first play (a
    // repeat of the template always gets them, from the level manager).
    bool _RandomizeContent = false;
    // The pictures posts may show.
    std::vector<std::shared_ptr<host::Texture>> _Contents;
    // The level's name, used when the level manager renames its templates.
    std::string _Name;

    // ---- references ----
    // The end section (a template) copied to the finish line at creation.
    host::Ref<host::SceneObject> _EndSystem;
    // The finish line; its z is the track length the progress bar measures.
    host::Ref<host::Node> _FinishLine;

    // Places a copy of _EndSystem as a child of the level at (finish x, 0, finish z). Without a
    // finish line it logs "Set Finish Line so, EndSystem can be used" and places nothing.
    void Awake() override;
    // SetRandomContent() when _RandomizeContent is set.
    void Start() override;

    // Hands every PostItem under the level, in hierarchy order, a picture drawn at random from
    // _Contents among those not yet used in the current cycle, so no picture repeats until all
    // have been shown once. An empty _Contents hands out nothing.
    void SetRandomContent();
    // Pictures handed out in the current cycle (empty once every picture was used).
    const std::vector<std::shared_ptr<host::Texture>>& PicturesUsed() const {
        return randomContentUsed;
    }

    static void Describe(host::TypeBuilder<LevelDetailScript>& t);

  private:
    // ---- state (registered) ----
    // Pictures already handed out in the current cycle; emptied when every picture was used.
    std::vector<std::shared_ptr<host::Texture>> randomContentUsed;
};
