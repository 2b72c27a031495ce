/*
 * Builds the object trees of code-made pages, where each builder creates an object, adds its
 * RectTransform and then what it draws or reacts with. Page makes the canvas, Box and Label create
 * a child in their parent's scene, and MakeButton turns a Box into a Button with a Label inside.
 */
#include "services/UiBuild.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace services::ui {

using namespace engine;

Object* Page(Engine& e, const std::string& name, int sortingOrder) {
  Object* o = e.scenes().persistentScene().CreateObject(name);
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = {1920, 1080};
  return o;
}

Object* Box(Object* parent, const std::string& name, Vec2 size, Vec2 pos, Color colour) {
  Object* o = parent->scene()->CreateObject(name, &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  // One side at zero or below is enough to stretch, so {300, 0} fills the parent too; `pos` is
  // then unused.
  if (size.x <= 0 || size.y <= 0) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->sizeDelta = {0, 0};
  } else {
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
  }
  auto* img = o->AddComponent<Image>();
  img->color = colour;
  return o;
}

Text* Label(Object* parent, const std::string& name, const std::string& text, float fontSize, Vec2 size, Vec2 pos,
            Color colour) {
  Object* o = parent->scene()->CreateObject(name, &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = colour;
  t->outline = true;
  return t;
}

Button* MakeButton(Object* parent, const std::string& name, const std::string& text, Vec2 size, Vec2 pos, Color colour,
                   std::function<void()> onClick) {
  Object* o = Box(parent, name, size, pos, colour);
  auto* b = o->AddComponent<Button>();
  // An empty function adds no listener.
  if (onClick) b->AddListener(std::move(onClick));
  // The text is half as tall as the button: height 80 gives font size 40.
  Label(o, "Label", text, size.y * 0.5f, size, {0, 0});
  return b;
}

}  // namespace services::ui
