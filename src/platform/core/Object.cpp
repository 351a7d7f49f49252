#include "platform/core/Object.h"

namespace Platform {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() : _instanceId(++g_nextInstanceId) {}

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
