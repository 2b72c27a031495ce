// Small builders for the full-screen service pages made by code (loading indicator, the
// house advert, the more-games promotion, the no-internet panel): a top canvas, boxes,
// labels and buttons laid out in the 1920x1080 reference frame.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

namespace services::ui {

/// A screen-space canvas object in the persistent scene (kept across scene loads).
engine::Object* Page(engine::Engine& e, const std::string& name, int sortingOrder);
/// A filled rectangle: `size` in reference pixels, `pos` from the parent's centre;
/// size 0 stretches over the parent.
engine::Object* Box(engine::Object* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos, engine::Color colour);
/// A text label inside `parent`.
engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, float fontSize,
                    engine::Vec2 size, engine::Vec2 pos, engine::Color colour = engine::Color::White());
/// A button with a label; `onClick` runs on each click.
engine::Button* MakeButton(engine::Object* parent, const std::string& name, const std::string& text, engine::Vec2 size,
                           engine::Vec2 pos, engine::Color colour, std::function<void()> onClick);

}  // namespace services::ui
