/*
 * Looks up the profile's current theme on enabling and shares its ground material; a theme changed
 * meanwhile shows only at the next OnEnable.
 */
#include "looks/GroundThemeSetter.h"

#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/render/MeshRenderer.h"
#include "profile/PlayerProfile.h"

namespace Themes {

void GroundThemeSetter::OnEnable() {
  if (!_themeList || !_renderer) return;
  if (const Data::ThemeData* theme = _themeList->GetById(Profile::PlayerProfile::CurrentThemeId()))
    _renderer->SetSharedMaterial(theme->GroundMaterial());
}

}  // namespace Themes
