/*
 * Starting values, in effect until other code writes these statics.
 */
#include "platform/core/Screen.h"

namespace engine {
int Screen::width = 1280;
int Screen::height = 720;
float Screen::dpi = 96.f;
}  // namespace engine
