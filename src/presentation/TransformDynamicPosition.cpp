/*
 * Places an object on the bent world at its parent's position plus an offset, once on enabling and
 * again on each system update until disabled. Awake has to supply the object's own transform and,
 * if unset, the bend controller, because Place does nothing while either or the parent is missing.
 */
#include "presentation/TransformDynamicPosition.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Presentation {

void TransformDynamicPosition::Awake() {
  _transform = &transform();
  if (_bendController) return;
  // Found by its tag when the template did not name it.
  std::vector<Platform::WorldBendController*> found;
  gameObject().scene().FindObjectsOfType(found);
  for (auto* c : found)
    if (c->gameObject().CompareTag(Platform::WorldBendController::Tag)) {
      _bendController = c;
      // The first tagged controller wins; with none, the pointer stays null.
      break;
    }
}

void TransformDynamicPosition::OnEnable() {
  Place();
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void TransformDynamicPosition::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void TransformDynamicPosition::OnSystemUpdate(float) { Place(); }

void TransformDynamicPosition::Place() {
  if (!_bendController || !_parent || !_transform) return;
  // The offset is added as it is, so turning the parent does not swing the object around it.
  const Platform::Vector3 p = _parent->position() + _offset;
  _transform->SetPosition(_bendController->TransformPosition(p));
  if (_recalculateRotation)
    _transform->SetRotation(_bendController->TransformRotation(p, _parent->forward(), _parent->right()));
}

}  // namespace Presentation
