/*
 * Keeps the list of owners that hold a pooled path, compared by address alone, and hands the path
 * back to PathFinder when the last of them lets go.
 */
#include "platform/nav/Path.h"

#include <algorithm>
#include <stdexcept>

#include "platform/nav/PathFinder.h"

namespace Platform {

Path::Path() {
  vectorPath.reserve(32);
  _claims.reserve(4);
}

void Path::Claim(const void* owner) {
  if (!owner) throw std::logic_error("Path:: Claim needs an owner");
  if (_state != State::Answered) throw std::logic_error("Path:: Claim of a path that is not answered or was recycled");
  if (std::find(_claims.begin(), _claims.end(), owner) != _claims.end())
    throw std::logic_error("Path:: Claim twice by the same owner");
  _claims.push_back(owner);
}

void Path::Release(const void* owner) {
  auto it = std::find(_claims.begin(), _claims.end(), owner);
  if (_state != State::Answered || it == _claims.end())
    throw std::logic_error("Path:: Release by an owner that holds no claim");
  _claims.erase(it);
  // During the callback Process still uses the path and recycles it afterwards if no claim is
  // left; recycling here as well would list it as free twice.
  if (_claims.empty() && !_inCallback) PathFinder::Recycle(*this);
}

}  // namespace Platform
