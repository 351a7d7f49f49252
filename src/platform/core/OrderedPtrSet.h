#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// A set of pointers that iterates in insertion order (so decisions never depend
// on pointer values) with constant-time insert, remove and lookup. Removal
// leaves a hole that Compact() closes, keeping the order. Once its capacity is
// reached it allocates nothing.
template <class T>
class OrderedPtrSet {
 public:
  OrderedPtrSet() { Rehash(16); }

  // Room for `n` members without growing (holes count until compacted).
  void Reserve(std::size_t n) {
    _items.reserve(n);
    if ((n + _tombstones) * 10 > _table.size() * 7) Rehash(n * 2);
  }

  bool Contains(const T* p) const { return p && FindSlot(p) != kNone; }
  std::size_t size() const { return _count; }
  bool empty() const { return _count == 0; }

  bool Insert(T* p) {
    if (!p || Contains(p)) return false;
    if ((_count + _tombstones + 1) * 10 > _table.size() * 7)
      Rehash(_count * 2 + 16 > _table.size() ? _table.size() * 2 : _table.size());
    _items.push_back(p);
    Place(p, static_cast<std::uint32_t>(_items.size() - 1));
    ++_count;
    return true;
  }

  bool Remove(const T* p) {
    if (!p) return false;
    std::size_t slot = FindSlot(p);
    if (slot == kNone) return false;
    _items[_table[slot].index] = nullptr;
    _table[slot].key = Tombstone();
    ++_tombstones;
    --_count;
    ++_holes;
    return true;
  }

  void Clear() {
    if (_used.empty()) return;  // nothing placed since the table was blank
    _items.clear();
    // A few members in a large reserved table (the update buffers, cleared
    // every frame): blank only the slots written since the table was blank.
    if (_used.size() * 4 < _table.size()) {
      for (std::uint32_t slot : _used) _table[slot] = Entry{};
    } else {
      for (auto& e : _table) e = Entry{};
    }
    _used.clear();
    _count = _tombstones = _holes = 0;
  }

  // Closes the holes left by removals, keeping insertion order. Only the
  // members that move are looked up again; the table keeps its tombstones
  // until an insertion finds it crowded.
  void Compact() {
    if (_holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _items.size(); ++r) {
      T* p = _items[r];
      if (!p) continue;
      if (w != r) {
        _items[w] = p;
        _table[FindSlot(p)].index = static_cast<std::uint32_t>(w);
      }
      ++w;
    }
    _items.resize(w);
    _holes = 0;
  }
  // Holes left by removals since the last compaction.
  std::size_t holes() const { return _holes; }

  // Raw items including holes (nullptr); index-based walks stay valid while
  // removals happen.
  const std::vector<T*>& items() const { return _items; }

  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (T* p = _items[i]) f(p);
  }

 private:
  struct Entry {
    const void* key = nullptr;
    std::uint32_t index = 0;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static const void* Tombstone() { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(1)); }
  static std::size_t Hash(const void* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0xed5ad4bbu;
    v ^= v >> 11;
    return static_cast<std::size_t>(v);
  }

  std::size_t FindSlot(const void* p) const {
    std::size_t mask = _table.size() - 1;
    for (std::size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      const Entry& e = _table[i];
      if (e.key == nullptr) return kNone;
      if (e.key == p) return i;
    }
  }

  void Place(const void* p, std::uint32_t index) {
    std::size_t mask = _table.size() - 1;
    for (std::size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      if (_table[i].key == nullptr || _table[i].key == Tombstone()) {
        if (_table[i].key == Tombstone())
          --_tombstones;  // a slot written since the table was blank: listed already
        else
          _used.push_back(static_cast<std::uint32_t>(i));
        _table[i] = Entry{p, index};
        return;
      }
    }
  }

  void Rehash(std::size_t capacity) {
    std::size_t cap = 16;
    while (cap < capacity) cap <<= 1;
    _spare.assign(cap, Entry{});
    _table.swap(_spare);
    // Same-size rehashes (clearing tombstones) then reuse the spare buffer
    // instead of allocating; the list of written slots never outgrows the table.
    _spare.reserve(cap);
    _used.clear();
    _used.reserve(cap);
    _tombstones = 0;
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (_items[i]) Place(_items[i], static_cast<std::uint32_t>(i));
  }

  std::vector<T*> _items;
  std::vector<Entry> _table, _spare;
  std::vector<std::uint32_t> _used;  // slots written since the table was last blank
  std::size_t _count = 0, _tombstones = 0, _holes = 0;
};

}  // namespace Platform
