// Picture recipes: the text sources of the credits pictures, one drawing command
// a line. The format is described in docs/pictures.md.
#pragma once
#include <string>

#include "canvas.h"

namespace orvel::pictures {

// Draws the recipe `text` (named `name` in messages). Throws std::runtime_error
// "NAME:LINE: reason" for a line it cannot draw.
Canvas RenderRecipe(const std::string& text, const std::string& name);

}  // namespace orvel::pictures
