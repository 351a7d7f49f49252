#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Seeker;

// The answer to one path request. Paths are pooled by the PathFinder: after
// the callback a path nobody claimed goes back to the pool, and a claimed
// one goes back when its last owner releases it, so an owner that needs the
// points afterwards copies them.
class Path {
 public:
  // Corner points of the straight path on the ground, start and end included.
  std::vector<Vector3> vectorPath;
  // No start polygon near the start, no end polygon (and no partial path
  // towards it), or a failed query.
  bool error = false;
  const char* errorLog = "";
  // The request as it was made.
  Vector3 startPoint{0.f};
  Vector3 endPoint{0.f};
  // The search stopped short of the end polygon (the end lies where the
  // start cannot reach); the path ends at the nearest reachable point.
  bool partial = false;

  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;

  // Keeps the path out of the pool until the same owner releases it.
  // Claiming twice with one owner, releasing without a claim, or claiming a
  // path that is not (or no longer) answered throws std::logic_error.
  void Claim(const void* owner);
  void Release(const void* owner);
  int ClaimCount() const { return static_cast<int>(_claims.size()); }

 private:
  friend class PathFinder;
  Path();

  enum class State { Free, Queued, Searching, Answered };
  State _state = State::Free;
  bool _cancelled = false;
  bool _inCallback = false;  // the path finder holds it until the callback returns
  int _requestFrame = 0;
  Seeker* _seeker = nullptr;
  std::vector<const void*> _claims;
};

}  // namespace Platform
