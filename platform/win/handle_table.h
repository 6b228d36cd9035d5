// A table of owned objects addressed by 32-bit handles: the slot index in the
// low half, the slot's generation in the high half. Freeing a slot bumps its
// generation, so a handle kept after its object is gone no longer matches and
// is detected instead of reaching a new occupant. Index and generation both
// start at 1, so no handle is ever below 0x00010001 (the special window
// handles 1 to 4 stay free).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tavro::win {

template <class T>
class HandleTable {
 public:
  static constexpr std::uint32_t kMaxSlots = 0xFFFF;

  // Takes ownership; returns 0 when the table is full.
  std::uint32_t insert(std::unique_ptr<T> item) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return 0;
      slots_.emplace_back();
      index = static_cast<std::uint32_t>(slots_.size());  // 1-based
    }
    Slot& slot = slots_[index - 1];
    slot.item = std::move(item);
    return (static_cast<std::uint32_t>(slot.generation) << 16) | index;
  }

  T* find(std::uint32_t handle) const {
    std::uint32_t index = handle & 0xFFFF;
    std::uint32_t generation = handle >> 16;
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& slot = slots_[index - 1];
    if (slot.generation != generation) return nullptr;
    return slot.item.get();
  }

  // Releases the object; the handle is stale from now on.
  std::unique_ptr<T> remove(std::uint32_t handle) {
    if (!find(handle)) return nullptr;
    std::uint32_t index = handle & 0xFFFF;
    Slot& slot = slots_[index - 1];
    std::unique_ptr<T> item = std::move(slot.item);
    slot.generation = slot.generation == 0xFFFF ? 1 : slot.generation + 1;
    free_.push_back(index);
    return item;
  }

  template <class F>
  void forEach(F&& f) const {
    for (const Slot& slot : slots_)
      if (slot.item) f(*slot.item);
  }

  std::size_t size() const { return slots_.size() - free_.size(); }

  // Empties the table; generations carry on, so old handles stay stale.
  void clear() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].item) remove((static_cast<std::uint32_t>(slots_[i].generation) << 16) | (i + 1));
    }
  }

 private:
  struct Slot {
    std::uint16_t generation = 1;
    std::unique_ptr<T> item;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace tavro::win
