/*
 * Sets up home-scene visuals: a backdrop chosen by level, a timed loading fill, and preview values
 * written into the victory panel's shared state.
 */
#include "meta/home/HomeArt.h"

#include <algorithm>

#include "outcome/OutcomeFlow.h"
#include "outcome/VictoryPanel.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

using namespace engine;

void HomeBackground::Start() {
  if (listBG.empty()) return;
  // An index past the list falls back to its last picture: 5 with three pictures gives 2.
  const size_t i = std::min<size_t>(VictoryPanel::BackgroundIndex(outcome::CurrentLevel()), listBG.size() - 1);
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = listBG[i];
  else if (auto* img = GetComponent<Image>()) img->sprite = listBG[i];
}

void LoadingBar::Update() {
  t_ += engine().time().unscaledDeltaTime;
  // A duration of zero or less shows a full bar, avoiding the division.
  if (auto* img = GetComponent<Image>()) img->fillAmount = duration > 0 ? std::clamp(t_ / duration, 0.f, 1.f) : 1.f;
}

void ResultPreview::Awake() {
  VictoryPanel::isHome() = isHome;
  VictoryPanel::isLose() = isLose;
  VictoryPanel::coinCollectOfLevel() = coinCollectOfLevel;
}

TWINROLL_COMPONENT(HomeBackground);
TWINROLL_COMPONENT(ResultPreview);
TWINROLL_COMPONENT(LoadingBar);
