/*
 * Switches the canvas on at GameStarted and off at RequestLobbyTransition; a win or a game over
 * alone leaves it drawn.
 */
#include "ui/MatchOverlay.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace UI {

void MatchOverlay::Awake() {
  // Hidden until the first match starts.
  if (_canvas) _canvas->SetEnabled(false);
  Data::Hub::GameStarted
      .Subscribe([this] {
        if (_canvas) _canvas->SetEnabled(true);
      })
      .AddTo(gameObject());
  Data::Hub::RequestLobbyTransition
      .Subscribe([this] {
        if (_canvas) _canvas->SetEnabled(false);
      })
      .AddTo(gameObject());
}

}  // namespace UI
