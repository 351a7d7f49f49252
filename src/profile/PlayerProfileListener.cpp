/*
 * Forwards focus and pause calls unchanged to PlayerProfile, whose static handlers decide whether
 * to save.
 */
#include "profile/PlayerProfileListener.h"

#include "profile/PlayerProfile.h"

namespace Profile {

void PlayerProfileListener::OnApplicationFocus(bool hasFocus) { PlayerProfile::OnApplicationFocus(hasFocus); }
void PlayerProfileListener::OnApplicationPause(bool paused) { PlayerProfile::OnApplicationPause(paused); }

}  // namespace Profile
