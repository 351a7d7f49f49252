/*
 * Passes the game object of an entering collider to Hit's subscribers, and starts or stops sensing
 * by switching its own game object on or off.
 */
#include "dashers/DetectionTrigger.h"

#include "platform/physics/Collider.h"

namespace Dashers {

void DetectionTrigger::StartDetection() { gameObject().SetActive(true); }
void DetectionTrigger::StopDetection() { gameObject().SetActive(false); }

void DetectionTrigger::OnTriggerEnter(Platform::Collider& other) { Hit.Fire(&other.gameObject()); }

}  // namespace Dashers
