// libFuzzer target over the profile file reader: any input must either map to
// a record or be refused with a format error, and an accepted record must
// write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "profile/PlayerDataFormatter.h"
#include "profile/nrbf/NrbfError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Profile::PlayerDataFormatter f;
  try {
    Profile::PlayerData d = f.Deserialize(std::span<const std::uint8_t>(data, size));
    if (!(f.Deserialize(f.Serialize(d)) == d)) std::abort();
  } catch (const Profile::Nrbf::NrbfError&) {
  }
  return 0;
}
