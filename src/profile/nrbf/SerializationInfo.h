#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Profile::Nrbf {

// Named single-precision values a surrogate writes for an object and reads
// back; kept in the order they were added (the order of the members in the
// stream).
class SerializationInfo {
 public:
  void AddValue(std::string name, float value) { _values.emplace_back(std::move(name), value); }
  // Throws NrbfError when the name is missing.
  float GetSingle(std::string_view name) const;
  const std::vector<std::pair<std::string, float>>& Values() const { return _values; }

 private:
  std::vector<std::pair<std::string, float>> _values;
};

enum class StreamingContextStates : unsigned {
  CrossProcess = 0x01,
  CrossMachine = 0x02,
  File = 0x04,
  Persistence = 0x08,
  Remoting = 0x10,
  Other = 0x20,
  Clone = 0x40,
  CrossAppDomain = 0x80,
  All = 0xFF,
};

// Writes and rebuilds objects of a type the formatter cannot lay out itself.
class ISerializationSurrogate {
 public:
  virtual ~ISerializationSurrogate() = default;
};

// Surrogates by stream type name and streaming context.
class SurrogateSelector {
 public:
  void AddSurrogate(std::string typeName, StreamingContextStates context, const ISerializationSurrogate* surrogate);
  // The surrogate registered for the type under a context that covers `context`, or null.
  const ISerializationSurrogate* GetSurrogate(std::string_view typeName, StreamingContextStates context) const;

 private:
  struct Entry {
    std::string typeName;
    StreamingContextStates context;
    const ISerializationSurrogate* surrogate;
  };
  std::vector<Entry> _entries;
};

}  // namespace Profile::Nrbf
