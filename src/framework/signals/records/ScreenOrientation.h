/*
 * Four screen orientations numbered from 1, so zero matches none.
 */
#pragma once

namespace Data {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

}  // namespace Data
