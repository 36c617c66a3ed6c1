/*
 * Keeps a scene's objects in a flat owning vector beside an ordered list of root nodes, and takes
 * their components through Awake, OnEnable, Start, the per-frame calls, OnDisable and OnDestroy.
 * Activation changes run through RefreshActive, which hands components to Activate and Deactivate;
 * these queue a first Start or move the component in and out of the dispatch lists.
 * RunPendingStarts works off that queue, and Dispatch walks the lists. Copies are built suspended
 * and switched on by Resume once their fields are set. Destroy only queues a request, which
 * FlushDestroyed later carries out.
 */
#include "host/core/scene.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/time.h"

namespace host {
namespace {

// One sequence for every scene, so a scene made where another was freed never repeats a version.
uint64_t NextStructureVersion() {
    // Incremented before it is returned, so the first version is 1 and 0 is never given out.
    static uint64_t next = 0;
    return ++next;
}

// Parents come before their children and siblings keep their order. The pointers are raw, so the
// result holds only until the subtree changes.
void CollectPreOrder(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Node* c : o.node().children())
        CollectPreOrder(c->object(), out);
}

}  // namespace

// structureVersion_ is declared before contentsVersion_, so it is already set when the second one
// copies it.
Scene::Scene(Engine& engine, bool live)
    : engine_(engine),
      live_(live),
      structureVersion_(NextStructureVersion()),
      contentsVersion_(structureVersion_) {}

// Both versions become equal here, while ObjectMoved leaves the contents version behind. With both
// at 7, a move gives structure 8 and contents 7; a component added next gives 9 for both.
void Scene::StructureChanged(SceneObject& where) {
    Stamp(where);
    contentsVersion_ = structureVersion_;
}

// Stamp must come first, because movedAt_ takes the version it has just drawn.
void Scene::ObjectMoved(SceneObject& object) {
    Stamp(object);
    object.movedAt_ = structureVersion_;
}

// Marks the whole chain up to the root, so a walk from the top can skip a subtree whose changedAt_
// has not moved.
void Scene::Stamp(SceneObject& where) {
    structureVersion_ = NextStructureVersion();
    for (Node* n = &where.node_; n != nullptr; n = n->parent())
        n->object().changedAt_ = structureVersion_;
}

Scene::~Scene() {
    // A live scene going away with its engine ends its objects as a scene load does: OnDisable
    // and OnDestroy run, so listeners of static events leave them before the objects are freed.
    if (live_) Unload(true);
    // What is left (templates, which never ran) is freed without callbacks.
    for (Node* r : std::vector<Node*>(roots_)) {
        std::vector<SceneObject*> subtree;
        CollectPreOrder(r->object(), subtree);
        for (SceneObject* o : subtree) {
            for (auto& c : o->components_)
                RemoveFromLists(*c);
        }
    }
    // Release takes the root out of roots_, which is what ends this loop.
    while (!roots_.empty())
        Release(roots_.back()->object()).reset();
}

// The object enters the scene as a root even when it has a parent, and SetParent then places it.
// sceneIndex_ is read before the push, so it names the slot the object lands in: with 4 objects
// present, the new one gets 4.
SceneObject* Scene::CreateObject(std::string name, Node* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = owned.get();
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    roots_.push_back(&raw->node_);
    StructureChanged(*raw);
    if (parent != nullptr) {
        raw->node_.SetParent(parent, false);
    } else {
        RefreshActive(*raw);
    }
    return raw;
}

// suspended_ is set before anything can refresh activation, so components attached from here on
// get no Awake until Resume. That is also why a root needs no RefreshActive call here.
SceneObject* Scene::CreateSuspended(std::string name, Node* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = owned.get();
    raw->suspended_ = true;
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    roots_.push_back(&raw->node_);
    StructureChanged(*raw);
    if (parent != nullptr) raw->node_.SetParent(parent, false);
    return raw;
}

// Clears the flag of this one object only; a descendant with its own suspended_ flag stays
// inactive.
void Scene::Resume(SceneObject& root) {
    root.suspended_ = false;
    RefreshActive(root);
}

// --- activation ---------------------------------------------------------------------------

void Scene::RefreshActive(SceneObject& root) {
    // First settle every flag of the subtree, then call back in hierarchy order; a callback that
    // changes activation again re-enters here, so each call checks the flag as it stands.
    std::vector<SceneObject*> changed;
    // Looking one level up is enough, since the parent's flag already takes in its own ancestors.
    const Node* parent = root.node_.parent();
    const bool parentActive = parent == nullptr || parent->object().activeInHierarchy_;
    auto settle = [&](auto& self, SceneObject& o, bool above) -> void {
        // In a template scene live_ is false, so this is false for every object. A suspended
        // object passes false down, which keeps its whole subtree inactive.
        const bool want = live_ && above && o.activeSelf_ && !o.suspended_;
        if (want != o.activeInHierarchy_) {
            o.activeInHierarchy_ = want;
            changed.push_back(&o);
        }
        // Children are visited even when this object's flag stayed the same, but only objects that
        // did change are called back.
        for (Node* c : o.node_.children())
            self(self, c->object(), want);
    };
    settle(settle, root, parentActive);

    // Held as Refs because a callback may free an object that comes later in the list.
    std::vector<Ref<SceneObject>> refs(changed.begin(), changed.end());
    for (const Ref<SceneObject>& ref : refs) {
        SceneObject* o = ref.get();
        if (o == nullptr) continue;
        if (o->activeInHierarchy_) {
            // Goes by index and rereads the size, because Awake or OnEnable may attach components
            // and reallocate the vector. The loop ends early once a callback switches the object
            // off.
            for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
                Component& c = *o->components_[i];
                if (!c.awoken_) {
                    // Set before the call, so a nested refresh started from Awake does not awaken
                    // the component a second time.
                    c.awoken_ = true;
                    c.Awake();
                }
                // Awake may have disabled the component or its object, or a nested refresh may
                // have activated it already; enabledState_ prevents a second OnEnable.
                if (o->activeInHierarchy_ && c.enabled_ && !c.enabledState_) Activate(c);
            }
        } else {
            for (size_t i = 0; i < o->components_.size() && !o->activeInHierarchy_; ++i) {
                Component& c = *o->components_[i];
                // Routines stop for every component of an object that goes inactive, disabled ones
                // included. Disabling a single component does not stop its routines.
                engine_.routines().StopAllOf(c);
                if (c.enabledState_) Deactivate(c);
            }
        }
    }
}

// The version changes even on an inactive object, whose Awake is then left to RefreshActive.
// Copied components arrive with type_ already set and skip the registry lookup.
void Scene::OnComponentAttached(Component& c) {
    StructureChanged(*c.owner_);
    if (c.type_ == nullptr) {
        c.type_ = Registry::Global().Find(typeid(c));
    }
    SceneObject& o = *c.owner_;
    if (!o.activeInHierarchy_) return;
    c.awoken_ = true;
    c.Awake();
    if (o.activeInHierarchy_ && c.enabled_ && !c.enabledState_) Activate(c);
}

// enabled_ is what was asked for and enabledState_ is what the component has been told through
// OnEnable and OnDisable. On an inactive object the two may differ until RefreshActive settles
// them.
void Scene::OnComponentEnabledChanged(Component& c) {
    SceneObject& o = *c.owner_;
    if (!o.activeInHierarchy_) return;
    if (c.enabled_ && !c.enabledState_) {
        // A component can still be asleep here, for example when the Awake of an earlier component
        // enables a later one of the same object.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.enabledState_ && o.activeInHierarchy_) Activate(c);
    } else if (!c.enabled_ && c.enabledState_) {
        Deactivate(c);
    }
}

// A component that has not started goes to the start queue instead of the lists, so Start comes
// before its first Update. enabledState_ is set before OnEnable, so a component that disables
// itself in there is deactivated properly.
void Scene::Activate(Component& c) {
    c.enabledState_ = true;
    if (c.started_) {
        AddToLists(c);
    } else if (c.pendingStartIndex_ < 0) {
        c.pendingStartIndex_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
    c.OnEnable();
}

// Leaving the lists also cancels a queued Start; the next Activate queues it again.
void Scene::Deactivate(Component& c) {
    c.enabledState_ = false;
    RemoveFromLists(c);
    c.OnDisable();
}

// --- per-frame dispatch -----------------------------------------------------------------------

void Scene::AddToLists(Component& c) {
    // k is the DispatchList value and also the bit in the mask: a mask of 5 means Update and
    // LateUpdate. A slot already held is kept, so adding twice has no effect.
    for (int k = 0; k < 3; ++k) {
        if ((c.dispatchMask_ & (1 << k)) == 0 || c.listIndex_[k] >= 0) continue;
        c.listIndex_[k] = static_cast<int>(lists_[k].items.size());
        lists_[k].items.push_back(&c);
    }
}

void Scene::RemoveFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.listIndex_[k] < 0) continue;
        // The slot is emptied rather than erased, because a Dispatch further up the stack may be
        // walking this list by index.
        lists_[k].items[c.listIndex_[k]] = nullptr;
        lists_[k].holes = true;
        c.listIndex_[k] = -1;
        Compact(k);
    }
    if (c.pendingStartIndex_ >= 0) {
        // The hole stays in the queue until RunPendingStarts drops it, so the other queued indexes
        // remain right.
        pendingStart_[c.pendingStartIndex_] = nullptr;
        c.pendingStartIndex_ = -1;
    }
}

// Closes the holes in order and renumbers the components: [A, null, B] becomes [A, B], and B's
// index goes from 2 to 1. While a walk is on it does nothing, and Dispatch calls it again at the
// end.
void Scene::Compact(int k) {
    List& list = lists_[k];
    if (list.walking > 0 || !list.holes) return;
    size_t out = 0;
    for (Component* c : list.items) {
        if (c == nullptr) continue;
        c->listIndex_[k] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

void Scene::RunPendingStarts() {
    // The count is fixed up front, so a component queued by some Start waits for the next call.
    const size_t n = pendingStart_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (c == nullptr) continue;
        pendingStart_[i] = nullptr;
        c->pendingStartIndex_ = -1;
        if (!c->enabledState_ || c->started_) continue;
        // Set before Start, so a component that disables and enables itself in there goes straight
        // to the lists instead of being queued again.
        c->started_ = true;
        c->Start();
        if (c->enabledState_) AddToLists(*c);
    }
    // Entries queued during the loop move to the front and need new indexes: with n = 3 and five
    // entries, slots 3 and 4 become 0 and 1.
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<long>(n));
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        if (pendingStart_[i]) pendingStart_[i]->pendingStartIndex_ = static_cast<int>(i);
    }
}

void Scene::Dispatch(DispatchList which) {
    const int k = static_cast<int>(which);
    List& list = lists_[k];
    // A counter rather than a flag, so that with nested walks of one list only the outermost lets
    // Compact move the items.
    ++list.walking;
    // Components enabled during the walk are appended and first called next frame.
    const size_t n = list.items.size();
    switch (which) {
        case DispatchList::Update:
            for (size_t i = 0; i < n; ++i) {
                // The slot is read anew at each step, since an earlier callback may have emptied
                // it.
                if (Component* c = list.items[i]) c->Update();
            }
            break;
        case DispatchList::FixedUpdate:
            for (size_t i = 0; i < n; ++i) {
                if (Component* c = list.items[i]) c->FixedUpdate();
            }
            break;
        case DispatchList::LateUpdate:
            for (size_t i = 0; i < n; ++i) {
                if (Component* c = list.items[i]) c->LateUpdate();
            }
            break;
    }
    --list.walking;
    Compact(k);
}

// --- copies -----------------------------------------------------------------------------------

void Scene::CopyInto(const SceneObject& src, SceneObject& dst, RefRemap& remap,
                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    // Written directly, without a refresh, because the copy's root is still suspended.
    dst.activeSelf_ = src.activeSelf_;
    dst.node_.SetLocalPosition(src.node_.localPosition());
    dst.node_.SetLocalRotation(src.node_.localRotation());
    dst.node_.SetLocalScale(src.node_.localScale());
    // Object and node are both entered, so a reference to either one can be redirected to the
    // copy.
    remap[&src] = &dst;
    remap[&src.node_] = &dst.node_;
    for (const auto& c : src.components_) {
        const TypeInfo* type = c->type_;
        if (type == nullptr || !type->factory) {
            Log::Error("Instantiate: a component of '" + src.name_ +
                       "' has no registered type and is not copied");
            continue;
        }
        std::unique_ptr<Component> copy = type->factory();
        copy->type_ = type;
        copy->dispatchMask_ = type->dispatchMask;
        copy->enabled_ = c->enabled_;
        Component* raw = dst.AttachComponent(std::move(copy), nullptr);
        remap[c.get()] = raw;
        // Only components with a registered type get here, so CopySuspended can read type_ from
        // each pair without a check.
        pairs.emplace_back(c.get(), raw);
    }
    for (const Node* child : src.node_.children()) {
        const SceneObject& sc = child->object();
        SceneObject* dc = CreateSuspended(sc.name_, &dst.node_);
        dc->suspended_ = false;  // the copy's root keeps the whole copy inactive while building
        CopyInto(sc, *dc, remap, pairs);
    }
}

// The copy stays inactive until the caller passes the returned root to Resume.
SceneObject* Scene::CopySuspended(const SceneObject& original, Node* parent) {
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject* root = CreateSuspended(original.name_, parent);
    CopyInto(original, *root, remap, pairs);
    // Fields last: a reference may point at any object of the copy.
    for (const auto& [from, to] : pairs) {
        for (const FieldInfo& f : from->type_->fields)
            f.copy(*to, *from, remap);
    }
    return root;
}

SceneObject* Scene::Instantiate(const SceneObject& original, Node* parent) {
    SceneObject* root = CopySuspended(original, parent);
    // Set before Resume, so the copy's Awake and OnEnable can already rely on it.
    root->copiedFrom_ = const_cast<SceneObject*>(&original);
    Resume(*root);
    return root;
}

SceneObject* Scene::Instantiate(const SceneObject& original, util::Vec3 position,
                                util::Quat rotation, Node* parent) {
    SceneObject* root = CopySuspended(original, parent);
    root->copiedFrom_ = const_cast<SceneObject*>(&original);
    // Placed after parenting and before Resume, so the first callbacks see the final pose.
    root->node_.SetPosition(position);
    root->node_.SetRotation(rotation);
    Resume(*root);
    return root;
}

// --- destruction ------------------------------------------------------------------------------

void Scene::Destroy(SceneObject& object, float delay) {
    // The request has to wait in the queue of the scene that owns the object.
    if (object.scene_ != this) {
        object.scene_->Destroy(object, delay);
        return;
    }
    // At game time 10 a delay of 2.5 gives 12.5, and a negative delay counts as 0. Only a request
    // without delay marks the object at once; a delayed one is marked when DestroyNow runs.
    const double due = engine_.clock().time() + std::max(0.0f, delay);
    if (delay <= 0) object.destroyRequested_ = true;
    pendingDestroy_.push_back({&object, {}, due});
}

void Scene::Destroy(Component& component) {
    component.destroyRequested_ = true;
    pendingDestroy_.push_back({{}, &component, engine_.clock().time()});
}

void Scene::FlushDestroyed(double gameTime) {
    if (pendingDestroy_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (PendingDestroy& p : pendingDestroy_) {
        (IsDue(gameTime, p.due) ? due : later).push_back(p);
    }
    // The queue is replaced before any callback runs, so a Destroy called from OnDestroy waits for
    // the next flush.
    pendingDestroy_ = std::move(later);
    // An object queued twice, or freed along with its parent, leaves an empty Ref here and is
    // passed over.
    for (const PendingDestroy& p : due) {
        if (Component* c = p.component.get()) DestroyComponentNow(*c);
        if (SceneObject* o = p.object.get()) DestroyNow(*o);
    }
}

void Scene::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
}

void Scene::DestroyComponentNow(Component& c) {
    StructureChanged(*c.owner_);
    engine_.routines().StopAllOf(c);
    if (c.enabledState_) Deactivate(c);
    // A component that never had Awake gets no OnDestroy either.
    if (c.awoken_) c.OnDestroy();
    // Repeated because OnDestroy may have enabled the component again and so put it back in a
    // list.
    RemoveFromLists(c);
    auto& list = c.owner_->components_;
    // This frees c, so nothing may use it afterwards.
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Scene::DestroyNow(SceneObject& object) {
    Ref<SceneObject> alive(&object);
    object.destroyRequested_ = true;
    if (object.activeInHierarchy_) {
        // Suspending the object makes RefreshActive switch off the whole subtree, so each
        // OnDisable comes before the first OnDestroy.
        object.suspended_ = true;
        RefreshActive(object);
    }
    // An OnDisable callback may already have destroyed the object.
    if (!alive) return;
    // Collected only now, since the callbacks above may have changed the subtree.
    std::vector<SceneObject*> subtree;
    CollectPreOrder(object, subtree);
    std::vector<Ref<Component>> awoken;
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            engine_.routines().StopAllOf(*c);
            RemoveFromLists(*c);
            if (c->awoken_) awoken.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& c : awoken) {
        if (Component* p = c.get()) p->OnDestroy();
    }
    if (alive) Release(object).reset();
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    // Done while the parent link still stands, so that the ancestors are stamped too.
    StructureChanged(object);
    // Children first, so that no node outlives the parent it points at.
    while (!object.node_.children().empty()) {
        Release(object.node_.children().back()->object()).reset();
    }
    if (object.node_.parent() == nullptr) {
        // Searched from the back: teardown releases the last roots first.
        const auto it = std::find(roots_.rbegin(), roots_.rend(), &object.node_);
        // A reverse iterator's base lies one past its element, so the next one's base is the
        // element itself.
        if (it != roots_.rend()) roots_.erase(std::next(it).base());
    } else {
        object.node_.Detach();
    }
    // Read only after the children are gone, because their release may have moved this object to
    // another slot. The last object then fills the gap: with five objects, releasing slot 1 moves
    // slot 4 there.
    const size_t index = object.sceneIndex_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
    return owned;
}

void Scene::DontDestroyOnLoad(SceneObject& object) {
    // The mark goes on the root because Unload looks at roots only.
    object.node_.root()->object().persistent_ = true;
}

void Scene::Unload(bool includePersistent) {
    // Refs, because a callback of one destroyed object may destroy another root.
    std::vector<Ref<SceneObject>> roots;
    roots.reserve(roots_.size());
    for (Node* r : roots_)
        roots.emplace_back(&r->object());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        SceneObject* o = it->get();
        if (o == nullptr || (!includePersistent && o->persistent_)) continue;
        DestroyNow(*o);
    }
    // Drops requests whose target is gone; delayed ones for surviving objects stay queued.
    pendingDestroy_.erase(
        std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                       [](const PendingDestroy& p) { return !p.object && !p.component; }),
        pendingDestroy_.end());
}

void Scene::AdoptAll(Scene& from) {
    std::vector<SceneObject*> adopted;
    for (Node* r : from.roots_)
        adopted.push_back(&r->object());
    // Only the owning pointers move, so the objects keep their addresses and the root pointers
    // noted above stay valid.
    for (auto& owned : from.objects_) {
        owned->scene_ = this;
        owned->sceneIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    from.objects_.clear();
    for (SceneObject* o : adopted) {
        roots_.push_back(&o->node_);
        StructureChanged(*o);
    }
    from.roots_.clear();
    // The emptied scene gets a new version too, so results kept from walking it are no longer
    // taken as current.
    from.structureVersion_ = NextStructureVersion();
    from.contentsVersion_ = from.structureVersion_;
    // Activation waits until every object is in place, so an Awake can find any of the adopted
    // objects.
    for (SceneObject* o : adopted) {
        if (Ref<SceneObject>(o)) RefreshActive(*o);
    }
}

void Scene::CallApplicationQuit() {
    // Gathered before the first call, so callbacks may change the hierarchy. Disabled components
    // of active objects are called as well.
    std::vector<Ref<Component>> all;
    VisitHierarchy(false, [&](SceneObject& o) {
        for (auto& c : o.components_)
            all.emplace_back(c.get());
        return true;
    });
    for (const Ref<Component>& c : all) {
        if (Component* p = c.get()) p->OnApplicationQuit();
    }
}

SceneObject* Scene::Find(std::string_view name, bool includeInactive) {
    SceneObject* found = nullptr;
    VisitHierarchy(includeInactive, [&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

}  // namespace host
