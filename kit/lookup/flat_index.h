// A table from 64-bit keys to 32-bit numbers in one array, probed slot after slot (and a table of
// values through one, FlatTable): a lookup,
// which for most points of a text misses, costs one cache line where a table of linked nodes
// costs several, and the lookup of a long text is mostly such lookups.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kit {

class FlatIndex {
public:
  // The number under the key, or nothing.
  const std::uint32_t* find(std::uint64_t key) const {
    if (slots_.empty())
      return nullptr;
    for (std::size_t i = slot_of(key);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.key == key + 1)
        return &slot.value;
      if (slot.key == 0)
        return nullptr;
    }
  }

  // The number under the key, once `value` is put there if the key had none; whether it was.
  // Every key but the largest, whose plus one would mark an empty slot: the lookup's keys are
  // far smaller.
  std::pair<std::uint32_t, bool> try_emplace(std::uint64_t key, std::uint32_t value) {
    assert(key + 1 != 0);
    // At most half full, so that a miss ends within a few slots.
    if (2 * (size_ + 1) > slots_.size())
      grow();
    for (std::size_t i = slot_of(key);; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.key == key + 1)
        return {slot.value, false};
      if (slot.key == 0) {
        slot = {key + 1, value};
        ++size_;
        return {value, true};
      }
    }
  }

private:
  // A key is stored plus one, so that 0 marks an empty slot.
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t value = 0;
  };

  std::size_t slot_of(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t capacity = old.empty() ? 16 : 2 * old.size();
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1)
      --shift_;
    size_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != 0)
        try_emplace(slot.key - 1, slot.value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
};

// Values by 64-bit key, side by side in the order their keys came, found through a FlatIndex.
template <class Value> class FlatTable {
public:
  // The key's value, or nothing.
  const Value* find(std::uint64_t key) const {
    const std::uint32_t* place = places_.find(key);
    return place == nullptr ? nullptr : &values_[*place];
  }
  // The key's value, a new one where the key had none.
  Value& entry(std::uint64_t key) {
    auto [place, added] = places_.try_emplace(key, static_cast<std::uint32_t>(values_.size()));
    if (added)
      values_.emplace_back();
    return values_[place];
  }

private:
  FlatIndex places_;
  std::vector<Value> values_;
};

} // namespace kit
