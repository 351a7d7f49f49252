/*
 * Passes each trigger, flag, crown and material change first to the real figure and then to its
 * copies through ForEachFake, which does nothing without a _realLeader. Pose copying is separate:
 * it runs in the late update, which is registered from OnEnable until OnDisable.
 */
#include "dashers/tower/Leader.h"

#include "closed_space/FakeLeader.h"
#include "closed_space/RealLeader.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

namespace Dashers::Tower {

using ClosedSpace::FakeLeader;

namespace {
// Null entries and copies of another type are skipped, so f always gets a valid FakeLeader.
template <class F>
void ForEachFake(ClosedSpace::RealLeader* real, F&& f) {
  if (!real) return;
  for (auto* fake : real->Fakes())
    if (auto* leader = fake ? Platform::GameObject::Cast<FakeLeader>(*fake) : nullptr) f(*leader);
}
}  // namespace

void Leader::Awake() {
  // Position and Transform dereference this pointer untested, so it must be set before they are
  // called.
  if (!_transform) _transform = &transform();
}

void Leader::OnEnable() { UpdateSys::UpdateSystemExt::StartLateUpdate(this); }
void Leader::OnDisable() { UpdateSys::UpdateSystemExt::StopLateUpdate(this); }

void Leader::OnSystemLateUpdate(float) {
  if (!_model) return;
  ForEachFake(_realLeader, [this](FakeLeader& f) { f.MirrorModel(*_model); });
}

bool Leader::IsVisible() const { return _renderer && _renderer->isVisible(); }
Platform::Vector3 Leader::Position() const { return _transform->position(); }
Platform::Transform& Leader::Transform() const { return *_transform; }

void Leader::SetTrigger(const char* name) {
  if (_animator) _animator->SetTrigger(name);
  ForEachFake(_realLeader, [name](FakeLeader& f) {
    if (auto* a = f.Animator()) a->SetTrigger(name);
  });
}

void Leader::SetBool(const char* name, bool value) {
  if (_animator) _animator->SetBool(name, value);
  ForEachFake(_realLeader, [name, value](FakeLeader& f) {
    if (auto* a = f.Animator()) a->SetBool(name, value);
  });
}

// Victory is a bool that holds until it is cleared, unlike the Jump and Throw triggers, so a
// reused figure needs this reset.
void Leader::ResetToInitialState() { SetBool("Victory", false); }
void Leader::Jump() { SetTrigger("Jump"); }
void Leader::Victory() { SetBool("Victory", true); }
void Leader::Throw() { SetTrigger("Throw"); }

void Leader::ToggleCrown(bool active) {
  if (_crown) _crown->SetActive(active);
  ForEachFake(_realLeader, [active](FakeLeader& f) { f.ToggleCrown(active); });
}

void Leader::SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block) {
  if (_renderer) _renderer->SetPropertyBlock(block);
  ForEachFake(_realLeader, [&block](FakeLeader& f) { f.SetMaterialPropertyBlock(block); });
}

// Squared distances order the same way as real ones and need no root: a copy at distance 3 beats
// the figure at 4, since 9 < 16. A tie, or no usable copy, gives the real figure.
Data::Contracts::IVisible& Leader::GetNearestAvatarFor(const Platform::Vector3& pos) {
  if (!_realLeader) return *this;
  auto* fake = dynamic_cast<FakeLeader*>(_realLeader->GetNearestFakeFor(pos));
  if (!fake) return *this;
  Platform::Vector3 df = fake->Position() - pos;
  Platform::Vector3 dr = Position() - pos;
  return glm::dot(df, df) < glm::dot(dr, dr) ? static_cast<Data::Contracts::IVisible&>(*fake) : *this;
}

}  // namespace Dashers::Tower
