/*
 * Switches the shared preload flag from two Hub signals. Awake turns it on first, because its
 * default is false, and ties both subscriptions to the game object, as their handlers capture
 * this.
 */
#include "framework/pooling/PoolingGameLogic.h"

#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"

namespace Pooling {

void PoolingGameLogic::Awake() {
  PoolingExt::SetShouldPreloadOverTime(true);
  Data::Hub::RequestLobbyTransition.Subscribe([this] { TogglePreloading(true); }).AddTo(gameObject());
  Data::Hub::GameStarted.Subscribe([this] { TogglePreloading(false); }).AddTo(gameObject());
}

void PoolingGameLogic::TogglePreloading(bool value) { PoolingExt::SetShouldPreloadOverTime(value); }

}  // namespace Pooling
