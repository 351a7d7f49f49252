#pragma once
#include <cstdint>
#include <initializer_list>

namespace Platform {

// A set of layers (0 to 31) as bits. Converts to and from the plain int
// masks that the queries take.
struct LayerMask {
  int value = 0;

  static constexpr int Everything = -1;
  static constexpr int Nothing = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: masks are ints
  constexpr operator int() const { return value; }

  // The bit of one layer; out-of-range layers give no bit.
  static constexpr int Bit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(std::uint32_t{1} << layer) : 0;
  }
  // The mask holding the given layers.
  static constexpr int GetMask(std::initializer_list<int> layers) {
    std::uint32_t bits = 0;
    for (int layer : layers) bits |= static_cast<std::uint32_t>(Bit(layer));
    return static_cast<int>(bits);
  }
  static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
  constexpr bool Contains(int layer) const { return Contains(value, layer); }
  // The lowest layer in the mask, or -1 when it is empty.
  static constexpr int FirstLayer(int mask) {
    for (int i = 0; i < 32; ++i)
      if (Contains(mask, i)) return i;
    return -1;
  }
};

}  // namespace Platform
