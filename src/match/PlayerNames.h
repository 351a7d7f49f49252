#pragma once
#include <string>
#include <vector>

namespace Data::Matchmaking {

// The bots' names. Roll draws without repeats until every name was used
// once, then starts a new cycle. An empty list gives "Bot" (with one warning).
class PlayerNames {
 public:
  static constexpr const char* FallbackName = "Bot";

  PlayerNames() = default;
  explicit PlayerNames(std::vector<std::string> names, std::string name = "PlayerNames")
      : _name(std::move(name)), _names(std::move(names)) {}

  // Reads { "names": ["...", ...] }. Damaged files, entries that are not
  // text and empty names are logged and left out.
  static PlayerNames LoadFromFile(const std::string& path);

  const std::string& name() const { return _name; }
  const std::vector<std::string>& Names() const { return _names; }
  std::string Roll();

 private:
  std::string _name = "PlayerNames";
  std::vector<std::string> _names;
  std::vector<std::string> _rndList;
  bool _warnedEmpty = false;
};

}  // namespace Data::Matchmaking
