/*
 * Runs the moves of a tower's movers in one frame loop and, from the fixed step, sends the swaying
 * ones off their rest positions when the body's velocity changes. Each list keeps movers and legs
 * index for index, and while a mover is listed its leg pointer aims into that vector, so whatever
 * shifts or reallocates the legs must aim the pointers again. Adding copies the leg in and stops
 * the mover's own update; handing back does the reverse. The frame loop relies on the count of
 * moving legs, the pass stamp and the edit counter to survive changes made by arrivals.
 */
#include "dashers/tower/TowerBendController.h"

#include <algorithm>
#include <utility>

#include "dashers/tower/TileLocalMover.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Dashers::Tower {

using Platform::Vector3;

// Movers that outlive the tower keep their moves as their own.
TowerBendController::~TowerBendController() { HandBackAll(); }

void TowerBendController::ResetToInitialState() {
  _lastSpeed = Vector3(0.f);
  // Makes the next sample pass the delay check at any time above zero.
  _lastUpdateTime = -_updateDelay;
  HandBackAll();
}

// Goes from the back, so no erase has to shift later entries.
void TowerBendController::HandBackAll() {
  while (!_sway.movers.empty()) HandBack(_sway, _sway.movers.size() - 1);
  while (!_tiles.movers.empty()) HandBack(_tiles, _tiles.movers.size() - 1);
}

void TowerBendController::ReserveMovers(std::size_t count) {
  // Tiles flying onto a full tower move here too until they are released.
  for (auto [list, room] : {std::pair{&_sway, count}, std::pair{&_tiles, 2 * count}}) {
    list->movers.reserve(room);
    list->legs.reserve(room);
    // Reserving may have moved the legs, which leaves the movers' old pointers dangling.
    for (TileLocalMover::Leg& leg : list->legs) leg.mover->_leg = &leg;
  }
}

void TowerBendController::AddMover(TileLocalMover* mover) { Add(_sway, mover, true); }
void TowerBendController::RemoveMover(TileLocalMover* mover) { Remove(_sway, mover); }
void TowerBendController::AddTileMover(TileLocalMover* mover) { Add(_tiles, mover, false); }
void TowerBendController::RemoveTileMover(TileLocalMover* mover) { Remove(_tiles, mover); }

void TowerBendController::Add(List& list, TileLocalMover* mover, bool sways) {
  if (!mover) return;
  if (TowerBendController* owner = mover->_owner) {
    // Adding a mover again to the list it is in keeps its place, which decides how strongly it
    // sways.
    if (owner == this && mover->_sways == sways) return;
    // Puts the current leg back into the mover before it is copied below, and may restart its own
    // update, so the stop has to come after this.
    owner->Remove(mover->_sways ? owner->_sway : owner->_tiles, mover);
  }
  // Its own update stops; the loop goes on with the move where it is.
  if (mover->IsMoving()) UpdateSys::UpdateSystemExt::StopUpdate(mover);
  const TileLocalMover::Leg* before = list.legs.data();
  list.legs.push_back(*mover->_leg);
  // A stamp from another controller could equal this one's pass and make the loop skip the leg.
  list.legs.back().pass = 0;
  if (list.legs.back().moving) ++list.moving;
  list.movers.push_back(mover);
  mover->_owner = this;
  mover->_sways = sways;
  ++_edits;
  if (list.legs.data() != before)
    for (TileLocalMover::Leg& leg : list.legs) leg.mover->_leg = &leg;
  else
    mover->_leg = &list.legs.back();
}

void TowerBendController::Remove(List& list, TileLocalMover* mover) {
  auto it = std::find(list.movers.begin(), list.movers.end(), mover);
  if (it != list.movers.end()) HandBack(list, static_cast<std::size_t>(it - list.movers.begin()));
}

void TowerBendController::HandBack(List& list, std::size_t index) {
  TileLocalMover* mover = list.movers[index];
  // Must precede Erase, which destroys the list's copy of the leg.
  mover->_ownLeg = list.legs[index];
  Erase(list, index);
  if (mover->IsMoving()) UpdateSys::UpdateSystemExt::StartUpdate(mover);
}

void TowerBendController::Forget(TileLocalMover& mover) {
  List& list = mover._sways ? _sway : _tiles;
  auto it = std::find(list.movers.begin(), list.movers.end(), &mover);
  if (it != list.movers.end()) Erase(list, static_cast<std::size_t>(it - list.movers.begin()));
}

void TowerBendController::Erase(List& list, std::size_t index) {
  TileLocalMover* mover = list.movers[index];
  mover->_leg = &mover->_ownLeg;
  mover->_owner = nullptr;
  // Read before the leg is erased; a count left too high or too low would break the loop's early
  // exit.
  if (list.legs[index].moving) --list.moving;
  list.movers.erase(list.movers.begin() + static_cast<std::ptrdiff_t>(index));
  list.legs.erase(list.legs.begin() + static_cast<std::ptrdiff_t>(index));
  ++_edits;
  // Later legs moved down one slot: erasing index 2 of 5 aims the new entries 2 and 3 again.
  for (std::size_t i = index; i < list.legs.size(); ++i) list.legs[i].mover->_leg = &list.legs[i];
}

void TowerBendController::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void TowerBendController::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

namespace {
constexpr std::size_t kLegsAhead = 4;
template <class T>
void PrefetchObject(const T* object) {
  const char* p = reinterpret_cast<const char*>(object);
  // Asks for the object in 64-byte strides, for writing; a 160-byte object takes requests at 0, 64
  // and 128.
  for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(p + at, 1);
}
}  // namespace

void TowerBendController::OnSystemUpdate(float deltaTime) {
  const float now = Platform::Time::time();
  // Advances once for both lists, before either is stepped, so a leg's stamp tells whether this
  // frame has already moved it.
  ++_pass;
  Step(_tiles, now, deltaTime);
  Step(_sway, now, deltaTime);
}

void TowerBendController::Step(List& list, float now, float deltaTime) {
  std::vector<TileLocalMover::Leg>& legs = list.legs;
  for (std::size_t i = 0; list.moving > 0 && i < legs.size(); ++i) {
    // The models' transforms lie apart in memory: ask for those a few legs
    // ahead while this one is worked out.
    if (i + kLegsAhead < legs.size() && legs[i + kLegsAhead].moving) PrefetchObject(legs[i + kLegsAhead].target);
    TileLocalMover::Leg& leg = legs[i];
    if (!leg.moving || leg.pass == _pass) continue;
    leg.pass = _pass;
    if (!TileLocalMover::Step(leg, now, deltaTime)) continue;
    // With no follow-up the leg is retired here, flag and count together; otherwise Arrive takes
    // over.
    if (!leg.followUp) {
      leg.moving = false;
      --list.moving;
      continue;
    }
    // Arrive may add or remove movers and so invalidate the leg reference, which is not used after
    // the call.
    const std::uint32_t edits = _edits;
    leg.mover->Arrive();
    // Movers came or went: look again from the start; what this pass stepped
    // is not stepped again.
    if (_edits != edits) i = static_cast<std::size_t>(-1);
  }
}

void TowerBendController::FixedUpdate() {
  if (!enabled() || !_rigidbody) return;
  Sample(_rigidbody->velocity(), Platform::Time::time());
}

void TowerBendController::Sample(const Vector3& velocity, float now) {
  // With a delay of 0.2, a sample taken at 1.0 blocks others until the time passes 1.2. A rejected
  // call leaves the last velocity alone, so the next accepted one covers the whole change.
  if (!(now > _lastUpdateTime + _updateDelay)) return;
  _lastUpdateTime = now;
  Vector3 offset =
      (velocity - _lastSpeed) * _magnitudeMultiplierToTiles.Evaluate(static_cast<float>(_sway.movers.size()));
  float length = glm::length(offset);
  _lastSpeed = velocity;
  const auto& movers = _sway.movers;
  for (std::size_t i = 0; i < movers.size(); ++i) {
    if (i + kLegsAhead < movers.size()) {
      PrefetchObject(movers[i + kLegsAhead]);
      PrefetchObject(_sway.legs[i + kLegsAhead].target);
    }
    TileLocalMover* mover = movers[i];
    // Aims from the rest position, so sways do not add up; an unchanged velocity gives a zero
    // offset and sends the models back to rest.
    mover->MoveTo(mover->OriginalPos + offset, _tilesMoveTime);
    // The first mover gets the full offset and each later one a shorter one: at a fading of 0.15,
    // a length of 0.4 becomes 0.34, then 0.289.
    length *= 1.f - _magnitudeFadingToBottom;
    offset = Platform::ClampMagnitude(offset, length);
  }
}

}  // namespace Dashers::Tower
