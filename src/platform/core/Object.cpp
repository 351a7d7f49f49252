#include "platform/core/Object.h"

namespace Platform {
namespace {
int g_nextInstanceId = 0;
}

// The token is made with the object (not on first use) so that weak handles
// taken during play allocate nothing.
Object::Object() : _token(std::make_shared<LifeToken>()), _instanceId(++g_nextInstanceId) {}

Object::~Object() { MarkDead(); }

const std::shared_ptr<LifeToken>& Object::Token() {
  if (!_token) _token = std::make_shared<LifeToken>();
  return _token;
}

void Object::MarkDead() {
  _destroyRequested = true;
  if (_token) _token->alive = false;
}

}  // namespace Platform
