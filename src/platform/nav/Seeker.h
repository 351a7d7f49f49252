#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class Path;

// Per-agent path requester. A request is answered through the callback in a
// later frame; a new request replaces the pending one, whose callback then
// never comes. Disabling or destroying the seeker drops its pending request.
class Seeker : public Behaviour {
 public:
  DASHERS_COMPONENT(Seeker, Behaviour)
  using PathCallback = std::function<void(Path&)>;

  ~Seeker() override;

  // The callback for every request (components install theirs once, when created).
  void SetPathCallback(PathCallback callback) { _pathCallback = std::move(callback); }
  void StartPath(const Vector3& from, const Vector3& to);
  // This request only is answered to `callback` instead of the installed one.
  void StartPath(const Vector3& from, const Vector3& to, PathCallback callback);
  void CancelCurrentPathRequest();
  // No request is pending.
  bool IsDone() const { return _pending == nullptr; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PathFinder;
  void Answer(Path& path);

  PathCallback _pathCallback;
  PathCallback _requestCallback;
  bool _useRequestCallback = false;
  Path* _pending = nullptr;
  std::uint64_t _pendingGeneration = 0;
};

}  // namespace Platform
