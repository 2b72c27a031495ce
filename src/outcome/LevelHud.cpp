/*
 * Connects the level's interface to its controller by looking it up when needed, so a missing
 * LevelManager just leaves the texts unchanged. The pause button asks PauseKey::CanPause first,
 * the same test the escape key uses. Score and hint are polled every frame, without events.
 */
#include "outcome/LevelHud.h"

#include "gameplay/level/LevelManager.h"
#include "outcome/PauseGame.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

using namespace engine;

void PauseButton::Awake() {
  if (auto* b = GetComponent<Button>())
    b->AddListener([] {
      if (PauseGame* p = PauseGame::Find(); p && PauseKey::CanPause()) p->PauseTheGame();
    });
}

void ScoreCounter::Visit(FieldVisitor& v) { v.Field("text", text); }

void ScoreCounter::Update() {
  LevelManager* lm = LevelManager::Find();
  if (Text* t = text.get(); t && lm) t->text = std::to_string(lm->score);
}

void GoalHint::Visit(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("keysText", keysText);
  v.Field("doorText", doorText);
}

std::string GoalHint::Compose(bool red, bool blue) const {
  if (red && blue) return doorText;
  if (red) return "Red has its key - now the blue key";
  if (blue) return "Blue has its key - now the red key";
  return keysText;
}

void GoalHint::Update() {
  LevelManager* lm = LevelManager::Find();
  Text* t = text.get();
  if (!lm || !t) return;
  // Red counts 1 and blue 2, giving 0 to 3. Since state_ starts at -1, even 0 is a change and the
  // first text gets written.
  int state = (lm->isCollectRedHeart ? 1 : 0) + (lm->isCollectBlueHeart ? 2 : 0);
  if (state == state_) return;
  state_ = state;
  t->text = Compose(lm->isCollectRedHeart, lm->isCollectBlueHeart);
  // The early return above lets this run only on entering state 3, so the endless pulse is not
  // started again every frame.
  if (state == 3) {
    t->color = Color{1.f, 0.85f, 0.29f, 1};
    DOScale(transform(), 1.08f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
  }
}

TWINROLL_COMPONENT(PauseButton);
TWINROLL_COMPONENT(ScoreCounter);
TWINROLL_COMPONENT(GoalHint);
