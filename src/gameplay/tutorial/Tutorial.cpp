/*
 * Drives the level script and the separate hints from triggers, button presses and stored flags.
 * In the level script, TutorialCollect zones call the step methods of Tutorial, which swap one
 * hint object for the next, while the swap step arrives as an event. The door steps also depend on
 * two flags that the zones keep up to date as balls enter and leave. TutorialBlur remembers its
 * lessons in GameData, and the enemy and home hints use KeyValueStore.
 */
#include "gameplay/tutorial/Tutorial.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiClipPlayer.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

namespace {
void Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
/// The ball behind a collider tagged "Player", or null.
PlayerController* BallOf(Collider2D* c) {
  if (!c || !c->CompareTag("Player")) return nullptr;
  if (auto* p = c->object()->GetComponentInParent<PlayerController>()) return p;
  if (Rigidbody2D* rb = c->attachedRigidbody()) return rb->object()->GetComponent<PlayerController>();
  return nullptr;
}
// Connects a member function to the button on an object, and does nothing when the object or its
// Button is absent. The listener holds a Ref and checks it on each press, so a press after the
// component has gone is ignored. The cast is valid because the Ref was made from a T.
template <class T>
void Bind(const Ref<Object>& o, T* self, void (T::*m)()) {
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) return;
  Ref<Component> ref(self);
  b->AddListener([ref, m] {
    if (auto* me = static_cast<T*>(ref.get())) (me->*m)();
  });
}
}  // namespace

// ============================================================================ level script
void Tutorial::Visit(FieldVisitor& v) {
  v.Field("btnSwap", btnSwap);
  v.Field("btnSwapTutorialText", btnSwapTutorialText);
  v.Field("tutorialCollectBlueKey", tutorialCollectBlueKey);
  v.Field("tutorialCollectRedKey", tutorialCollectRedKey);
  v.Field("tutorialGoToTheDoor", tutorialGoToTheDoor);
  v.Field("tutorialSwapButton", tutorialSwapButton);
  v.Field("isShowtutorial", isShowtutorial);
  v.Field("isSwapbuttonPress", isSwapbuttonPress);
  v.Field("blueIntheoDoor", blueIntheoDoor);
  v.Field("redIntheDoor", redIntheDoor);
}

void Tutorial::Start() {
  if (!isShowtutorial) {
    object()->SetActive(false);
    return;
  }
  Show(btnSwap, false);
  Show(tutorialCollectBlueKey, true);
}

void Tutorial::OnEnable() {
  // Registered and removed with the same object and method, so the script hears swaps only while
  // enabled.
  EventDispatcher::RegisterListener(EventID::SwapPlayer, GameTool::EventCallback(this, &Tutorial::PressedSwapButton));
}
void Tutorial::OnDisable() {
  EventDispatcher::RemoveListener(EventID::SwapPlayer, GameTool::EventCallback(this, &Tutorial::PressedSwapButton));
}

void Tutorial::CollectedBlueKey() {
  Show(tutorialCollectBlueKey, false);
  Show(tutorialGoToTheDoor, true);
}

void Tutorial::BlueGotoTheDoor() {
  // Before the first swap, Blue's arrival replaces the door hint with the swap button and its
  // hint. After it, Blue may come back while Red waits inside, and then the door hint goes because
  // both are there.
  if (!isSwapbuttonPress) {
    Show(tutorialGoToTheDoor, false);
    Show(tutorialSwapButton, true);
    Show(btnSwap, true);
  } else if (blueIntheoDoor && redIntheDoor) {
    Show(tutorialGoToTheDoor, false);
  }
}

void Tutorial::PressedSwapButton() {
  // Later swaps raise the same event, so only the first one may advance the script; otherwise the
  // red key hint would come back after the key was taken.
  if (isSwapbuttonPress) return;
  isSwapbuttonPress = true;
  Show(tutorialSwapButton, false);
  Show(tutorialCollectRedKey, true);
  // The button stays hidden until Red reaches the door, which keeps the player on Red for this
  // step.
  Show(btnSwap, false);
}

void Tutorial::CollectedRedKey() {
  Show(tutorialCollectRedKey, false);
  Show(tutorialGoToTheDoor, true);
}

void Tutorial::RedGotoTheDoor() {
  Show(btnSwapTutorialText, false);
  Show(btnSwap, true);
  // If Blue has left the door zone by now, the hint stays until both balls are inside together.
  if (blueIntheoDoor && redIntheDoor) Show(tutorialGoToTheDoor, false);
}

void TutorialCollect::Visit(FieldVisitor& v) {
  v.Field("tutorial", tutorial);
  v.Enum("typeToturial", typeToturial);
}

void TutorialCollect::OnTriggerEnter2D(Collider2D* other) {
  PlayerController* ball = BallOf(other);
  Tutorial* t = tutorial.get();
  if (!ball || !t) return;
  const bool blue = ball->typePlayer == TypePlayer::Blue;
  const bool red = ball->typePlayer == TypePlayer::Red;
  switch (typeToturial) {
    case TypeToturial::CollectBlueKey:
      if (blue) t->CollectedBlueKey();
      break;
    case TypeToturial::CollectRedKey:
      if (red) t->CollectedRedKey();
      break;
    case TypeToturial::GoToTheDoor:
      if (blue) {
        // Set before the call, because the step method reads both door flags to decide whether the
        // hint can go.
        t->blueIntheoDoor = true;
        t->BlueGotoTheDoor();
      } else if (red) {
        t->redIntheDoor = true;
        t->RedGotoTheDoor();
      }
      break;
  }
}

// Leaving clears the flag, so two set flags mean both balls are at the door now, not that each has
// been there once. Key zones have nothing to undo.
void TutorialCollect::OnTriggerExit2D(Collider2D* other) {
  PlayerController* ball = BallOf(other);
  Tutorial* t = tutorial.get();
  if (!ball || !t || typeToturial != TypeToturial::GoToTheDoor) return;
  if (ball->typePlayer == TypePlayer::Blue) t->blueIntheoDoor = false;
  else if (ball->typePlayer == TypePlayer::Red) t->redIntheDoor = false;
}

// ============================================================================ speech bubble
void TutorialText::Visit(FieldVisitor& v) {
  v.Field("boxChat", boxChat);
  v.Field("btnZoom", btnZoom);
  v.Enum("typeTutorialText", typeTutorialText);
  v.Field("isShowBoxchat", isShowBoxchat);
}

void TutorialText::Start() {
  if (!isShowBoxchat) Show(boxChat, false);
  if (typeTutorialText == TypeTutorialText::Zoom) Show(btnZoom, false);
}

void TutorialText::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player") || !isShowBoxchat) return;
  // Used up on the first entry, so later entries show nothing. Leaving hides only the bubble; the
  // zoom button shown below stays.
  isShowBoxchat = false;
  Show(boxChat, true);
  if (typeTutorialText == TypeTutorialText::Zoom) Show(btnZoom, true);
}

void TutorialText::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag("Player")) Show(boxChat, false);
}

// ============================================================================ hand hint
void TutorialBlur::Visit(FieldVisitor& v) {
  v.Field("bgBlur", bgBlur);
  v.Field("tutHand", tutHand);
  v.Field("target", target);
  v.Field("tutName", tutName);
}

void TutorialBlur::Awake() {
  // The target gets a canvas of its own so it can be drawn above the dimming.
  if (Object* t = target.get(); t && !t->GetComponent<Canvas>()) t->AddComponent<Canvas>();
  // The highlighted target is itself the button to press, so pressing it also ends the dimming.
  Bind(target, this, &TutorialBlur::TurnOffBlur);
}

void TutorialBlur::ShowHand(const std::string& clip) {
  Object* h = tutHand.get();
  if (!h) return;
  h->SetActive(true);
  if (auto* p = h->GetComponent<UiClipPlayer>()) {
    // The replay callback is added only while the list is empty, so repeated calls do not stack
    // replays. It restarts whichever clip has just finished, so it serves both hand clips.
    if (p->onComplete.empty()) {
      Ref<UiClipPlayer> pr(p);
      p->onComplete.push_back([pr](const std::string& name) {
        if (UiClipPlayer* q = pr.get()) q->Play(name);  // the hand keeps pointing
      });
    }
    if (!p->Play(clip)) Log::Warning("TutorialBlur: the hand has no clip " + clip);
  }
}

void TutorialBlur::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  GameData* gd = GameData::I();
  if (!gd) return;
  // Each lesson has its own stored flag, so seeing the swap hint does not use up the zoom hint.
  // Any other tutName does nothing.
  if (tutName == "Swap" && !gd->IsTutSwap()) {
    ShowHand("HandClick");
    TurnOnBlur();
    gd->SetIsTutSwap(true);
  } else if (tutName == "Zoom" && !gd->IsTutDrag()) {
    ShowHand("HandDrag");
    TurnOnBlur();
    gd->SetIsTutDrag(true);
  }
}

void TutorialBlur::TurnOnBlur() {
  Show(bgBlur, true);
  if (Canvas* c = target ? target->GetComponent<Canvas>() : nullptr) {
    c->overrideSorting = true;
    c->sortingLayerName = "FrontParticles";
    c->sortingOrder = 30;
  }
  // Set even when there is no target canvas, so TurnOffBlur can still remove the dimming and the
  // hand.
  blurOn_ = true;
}

void TutorialBlur::TurnOffBlur() {
  // The listener stays on the target button, so ordinary presses also arrive here and must change
  // nothing.
  if (!blurOn_) return;
  Show(bgBlur, false);
  Show(tutHand, false);
  if (Canvas* c = target ? target->GetComponent<Canvas>() : nullptr) c->overrideSorting = false;
  blurOn_ = false;
}

// ============================================================================ enemy hint
void TutorialKillEnemy::Visit(FieldVisitor& v) { v.Field("ui", ui); }

void TutorialKillEnemy::OnBecameVisible() {
  // The key is shared by every object with this component, so the first enemy seen uses up the
  // hint for all of them.
  if (KeyValueStore::GetInt(kKey, 0) == 1) return;
  Show(ui, true);
  KeyValueStore::SetInt(kKey, 1);
}

// ============================================================================ home hints
void TutorialUI::Visit(FieldVisitor& v) {
  v.Field("hint", hint);
  v.Field("button", button);
}
void TutorialUI::Awake() { Bind(button, this, &TutorialUI::Dismiss); }
// The "tutorial" entry moves from 0 to 1 to 2: at 0 this hint shows, at 1 the second one, at 2
// neither.
void TutorialUI::Start() { Show(hint, KeyValueStore::GetInt(kKey, 0) == 0); }
void TutorialUI::Dismiss() {
  gameplay::PlaySound("button");
  KeyValueStore::SetInt(kKey, 1);
  Show(hint, false);
}

void MenuTutorial::Visit(FieldVisitor& v) {
  v.Field("hint", hint);
  v.Field("button", button);
}
void MenuTutorial::Awake() { Bind(button, this, &MenuTutorial::Dismiss); }
// Checked each frame because the entry can become 1 while this component is already running, when
// the first hint is dismissed. SetActive is called only when the state differs.
void MenuTutorial::Update() {
  const bool want = KeyValueStore::GetInt(TutorialUI::kKey, 0) == 1;
  if (Object* h = hint.get(); h && h->activeSelf() != want) h->SetActive(want);
}
void MenuTutorial::Dismiss() {
  gameplay::PlaySound("button");
  // Without this write, the next Update would still read 1 and show the hint again.
  KeyValueStore::SetInt(TutorialUI::kKey, 2);
  Show(hint, false);
}

TWINROLL_COMPONENT(Tutorial);
TWINROLL_COMPONENT(TutorialCollect);
TWINROLL_COMPONENT(TutorialText);
TWINROLL_COMPONENT(TutorialBlur);
TWINROLL_COMPONENT(TutorialKillEnemy);
TWINROLL_COMPONENT(TutorialUI);
TWINROLL_COMPONENT(MenuTutorial);
