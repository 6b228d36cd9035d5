// Objects behind PM handles. A handle is a table index plus a generation
// (and a tag for the kind of object), so a stale or foreign handle is
// detected instead of dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pm/types.h"

namespace tavro::gpi {

template <class T>
class HandleTable {
 public:
  explicit HandleTable(std::uint32_t tag) : tag_(tag & 0xF) {}

  // Reuses the last freed slot before growing the table. Returns 0 when the table is full, in
  // which case the object is destroyed.
  LHANDLE add(std::unique_ptr<T> object) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return 0;
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // Runs 1, 2 and so on up to 4095, then 1 again (4095 % 4095 + 1), so a handle from the slot's
    // previous use does not match.
    s.generation = static_cast<std::uint16_t>(s.generation % kMaxGeneration + 1);
    s.object = std::move(object);
    return handleOf(index);
  }

  T* find(LHANDLE h) const {
    const Slot* s = slot(h);
    return s ? s->object.get() : nullptr;
  }

  std::unique_ptr<T> take(LHANDLE h) {
    Slot* s = const_cast<Slot*>(slot(h));
    if (!s) return nullptr;
    // The handle carries index + 1, so 1 is taken off to get the slot. The move below empties
    // object, which is what marks the slot as free.
    free_.push_back((h & 0xFFFF) - 1);
    return std::move(s->object);
  }

  // Releases every object; their handles stay stale, as after take.
  void clear() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].object) {
        slots_[i].object.reset();
        free_.push_back(static_cast<std::uint32_t>(i));
      }
  }

  // f must not add to this table: growing slots_ would break the loop.
  template <class F>
  void forEach(F&& f) {
    for (Slot& s : slots_)
      if (s.object) f(*s.object);
  }

  template <class F>
  void forEachHandle(F&& f) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].object) f(handleOf(i), *slots_[i].object);
  }

 private:
  static constexpr std::size_t kMaxSlots = 0xFFFF;
  static constexpr std::uint16_t kMaxGeneration = 0xFFF;
  struct Slot {
    std::unique_ptr<T> object;
    std::uint16_t generation = 0;
  };

  LHANDLE handleOf(std::size_t index) const {
    // Tag 7, slot 0 and the first generation give 0x70010001. The index is stored plus one, so no
    // handle has a low word of 0.
    return (tag_ << 28) | (std::uint32_t{slots_[index].generation} << 16) | static_cast<std::uint32_t>(index + 1);
  }

  const Slot* slot(LHANDLE h) const {
    if ((h >> 28) != tag_) return nullptr;
    std::uint32_t index = h & 0xFFFF;
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& s = slots_[index - 1];
    if (!s.object || s.generation != ((h >> 16) & 0xFFF)) return nullptr;
    return &s;
  }

  std::uint32_t tag_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace tavro::gpi
