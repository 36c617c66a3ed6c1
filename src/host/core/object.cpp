/*
 * Gives each object a slot in one shared table and turns handles back into pointers. The
 * constructor takes a free or new slot, the destructor empties it and raises its generation, and
 * Resolve accepts a handle only while the generations match.
 */
#include "host/core/object.h"

#include <cassert>
#include <vector>

namespace host {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used
    std::vector<uint32_t> freeList;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[handle_.index];
    assert(s.object == this);
    s.object = nullptr;
    // If slot 5 had generation 1, its next owner gets 2, so an old handle {5, 1} reads as nullptr
    // instead of reaching the new object.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.freeList.push_back(handle_.index);
}

Object* Object::Resolve(Handle h) {
    const HandleTable& t = Table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace host
