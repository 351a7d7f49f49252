/*
 * Keeps at most one request pending for each seeker: starting, disabling or destroying cancels the
 * old one first, and Answer hands the finished path to one callback.
 */
#include "platform/nav/Seeker.h"

#include "platform/nav/Path.h"
#include "platform/nav/PathFinder.h"

namespace Platform {

Seeker::~Seeker() { CancelCurrentPathRequest(); }

void Seeker::StartPath(const Vector3& from, const Vector3& to) {
  CancelCurrentPathRequest();
  _useRequestCallback = false;
  _pending = PathFinder::Request(*this, from, to);
  _pendingGeneration = PathFinder::Generation();
}

void Seeker::StartPath(const Vector3& from, const Vector3& to, PathCallback callback) {
  StartPath(from, to);
  // Set after the inner StartPath, which clears the flag; the answer comes in a later frame, so it
  // can't arrive before this callback.
  _requestCallback = std::move(callback);
  _useRequestCallback = true;
}

void Seeker::CancelCurrentPathRequest() {
  if (!_pending) return;
  PathFinder::Cancel(_pending, _pendingGeneration);
  _pending = nullptr;
}

void Seeker::OnDisable() { CancelCurrentPathRequest(); }
void Seeker::OnDestroy() { CancelCurrentPathRequest(); }

void Seeker::Answer(Path& path) {
  // Cleared before the callback runs, so a StartPath inside it doesn't cancel the path being
  // delivered.
  _pending = nullptr;
  if (_useRequestCallback) {
    _useRequestCallback = false;
    // Moved out, so the callback may start the next request of this seeker.
    PathCallback once = std::move(_requestCallback);
    _requestCallback = nullptr;
    if (once) once(path);
  } else if (_pathCallback) {
    _pathCallback(path);
  }
}

}  // namespace Platform
