#pragma once
// A static "instance" slot for a controller that registers itself: it reads
// as empty once the object is removed, and also when it belongs to another
// world than the current one (tests make many worlds in one process).
#include "engine/ObjectRef.h"
#include "engine/World.h"

namespace engine {

template <class T>
class InstanceSlot {
 public:
  T* get() const {
    World* w = World::Current();
    if (!w || w->serial() != serial_ || ref_.object.world != w) return nullptr;
    return ref_.get();
  }
  void set(T* t) {
    if (t) {
      ref_ = Ref<T>(t->objectRef(), t);
      serial_ = t->world().serial();
    } else {
      ref_ = {};
      serial_ = 0;
    }
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Ref<T> ref_;
  uint64_t serial_ = 0;
};

}  // namespace engine
