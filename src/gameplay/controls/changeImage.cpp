/*
 * Fires the animator trigger that matches the selected character, with a swap sound. Start makes
 * the first UpdateImage call, which sets the picture silently; later calls play the sound.
 */
#include "gameplay/controls/changeImage.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void changeImage::Visit(FieldVisitor& v) {
  v.Field("manimator", manimator);
  v.Field("EffectStar", EffectStar);
}

changeImage* changeImage::Find() {
  if (Exists()) return Instance();
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<changeImage>();
}

void changeImage::Start() {
  if (!manimator) manimator.Reset(GetComponent<FrameAnimator>());
  UpdateImage();
}

void changeImage::UpdateImage() {
  if (gameStarted)
    gameplay::PlaySound("SwapBtn");
  // Set before the checks below, so the first call counts even without a level manager or
  // animator.
  gameStarted = true;
  LevelManager* lm = LevelManager::Find();
  if (!lm || !manimator) return;
  if (lm->typePlayerSelect == TypePlayer::Blue)
    manimator->SetTrigger("swapblu");
  else if (lm->typePlayerSelect == TypePlayer::Red)
    manimator->SetTrigger("swapred");
}

TWINROLL_COMPONENT(changeImage);
