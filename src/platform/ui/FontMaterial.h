#pragma once
#include "platform/core/Math.h"

namespace Platform {

// Shared look of a text face beyond its colour: an outline drawn around the
// glyphs. Texts hold a pointer to a shared instance (themes swap it).
struct FontMaterial {
  Color outlineColor = Colors::black;
  float outlineWidth = 0.f;  // reference units; 0 draws no outline
};

}  // namespace Platform
