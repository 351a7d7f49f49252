#pragma once
// Bits packed most significant first, with Elias gamma codes for the small
// numbers a replay is made of (a repeat costs one bit, a small step a few).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : _out(&out) {}
  // The low `count` bits of v (count 0 to 32).
  void Bits(std::uint32_t v, int count);
  void Bit(bool b) { Bits(b ? 1u : 0u, 1); }
  // Any unsigned value: small ones are short (0 takes one bit, 1 and 2 three).
  void Unsigned(std::uint32_t v);
  // Zigzag: 0, -1, 1, -2... take 1, 3, 3, 5... bits.
  void Signed(std::int32_t v);
  // Pads the last byte with zeros.
  void Flush();
  std::size_t bitCount() const { return _out->size() * 8 + static_cast<std::size_t>(_pending); }
  // The bits not yet in a whole byte, padded, onto the end of `copy`.
  void AppendPending(std::vector<std::uint8_t>& copy) const {
    if (_pending > 0) copy.push_back(static_cast<std::uint8_t>(_acc << (8 - _pending)));
  }

 private:
  std::vector<std::uint8_t>* _out;
  std::uint32_t _acc = 0;
  int _pending = 0;  // bits in _acc, fewer than 8
};

// Reads what BitWriter wrote. Past the end, or on a code longer than any the
// writer makes, it fails (and stays failed, returning zeros): the bytes may
// come from a damaged file.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  std::uint32_t Bits(int count);
  bool Bit() { return Bits(1) != 0; }
  std::uint32_t Unsigned();
  std::int32_t Signed();
  bool failed() const { return _failed; }
  bool atEnd() const { return _bit >= _size * 8; }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _bit = 0;
  bool _failed = false;
};

}  // namespace Platform
