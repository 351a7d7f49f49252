/*
 * Writes and reads values bit by bit, highest bit first. Signed values are folded into unsigned
 * ones, which become gamma codes built on Bits, so reads must repeat the order and kinds of the
 * writes. Flush has to follow the last write, or up to seven bits stay behind.
 */
#include "platform/replay/BitStream.h"

namespace Platform {

void BitWriter::Bits(std::uint32_t v, int count) {
  for (int i = count - 1; i >= 0; --i) {
    _acc = (_acc << 1) | ((v >> i) & 1u);
    if (++_pending == 8) {
      _out->push_back(static_cast<std::uint8_t>(_acc));
      _acc = 0;
      _pending = 0;
    }
  }
}

void BitWriter::Unsigned(std::uint32_t v) {
  // Gamma code of v + 1: as many zeros as it has bits after the leading one, then it.
  const std::uint64_t n = static_cast<std::uint64_t>(v) + 1;
  // For v = 4, n is 5 (binary 101) and len is 2, giving 00 1 01. The largest v needs len 32, hence
  // the 64-bit n.
  int len = 0;
  while ((n >> (len + 1)) != 0) ++len;
  Bits(0, len);
  Bit(true);
  if (len > 0) Bits(static_cast<std::uint32_t>(n & ((std::uint64_t{1} << len) - 1)), len);
}

void BitWriter::Signed(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Folds -3 to 5 and 3 to 6.
  Unsigned((u << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u));
}

void BitWriter::Flush() {
  if (_pending > 0) Bits(0, 8 - _pending);
}

std::uint32_t BitReader::Bits(int count) {
  if (_failed) return 0;
  if (_bit + static_cast<std::size_t>(count) > _size * 8) {
    _failed = true;
    return 0;
  }
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i, ++_bit) v = (v << 1) | ((_data[_bit / 8] >> (7 - _bit % 8)) & 1u);
  return v;
}

std::uint32_t BitReader::Unsigned() {
  int len = 0;
  while (!_failed && !Bit()) {
    if (++len > 32) _failed = true;  // no value the writer makes is this long
  }
  if (_failed) return 0;
  const std::uint64_t n = (std::uint64_t{1} << len) | Bits(len);
  if (_failed) return 0;
  return static_cast<std::uint32_t>(n - 1);
}

std::int32_t BitReader::Signed() {
  const std::uint32_t u = Unsigned();
  return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1u)));
}

}  // namespace Platform
