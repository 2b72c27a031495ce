/*
 * Drives two skeleton characters that share one skin id and one animation name. The arrows move
 * curentIndex through listIdSkin, save the skin if it is unlocked, then redraw through ShowSkin; a
 * watched advert saves the skin and posts TrialSkin, which comes back in through ShowSkinWhenTry.
 * Animations and skins are applied by sequences that first wait until both skeletons are valid.
 * playToken_ ties those animation requests together: a newer PlayAnim makes waiting requests and
 * old loop handlers stale.
 */
#include "meta/home/HomeSkin.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "outcome/VictoryPanel.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

namespace {
// The listener holds a Ref instead of a raw pointer, so a click after the showcase is destroyed
// does nothing. An unset object, or one without a Button, is skipped.
void Bind(const Ref<Object>& o, HomeSkin* self, void (HomeSkin::*m)()) {
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) return;
  Ref<Component> ref(self);
  b->AddListener([ref, m] {
    if (auto* me = static_cast<HomeSkin*>(ref.get())) (me->*m)();
  });
}
void Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
}  // namespace

void HomeSkin::Visit(FieldVisitor& v) {
  v.Field("skeletonAnimationRed", skeletonAnimationRed);
  v.Field("skeletonAnimationBlue", skeletonAnimationBlue);
  v.Field("trySkinBtn", trySkinBtn);
  v.Field("getSkinBtn", getSkinBtn);
  v.Field("nextSkinBtn", nextSkinBtn);
  v.Field("preSkinBtn", preSkinBtn);
  v.Field("animNamesFailed", animNamesFailed);
  v.Field("animNamesVic", animNamesVic);
  v.Field("listIdSkin", listIdSkin);
  v.Field("curentSkin", curentSkin);
  v.Field("curentIndex", curentIndex);
  v.Field("isHaveInListIdSkin", isHaveInListIdSkin);
  v.Field("repeateLimit", repeateLimit);
}

void HomeSkin::Awake() {
  Bind(nextSkinBtn, this, &HomeSkin::NextSkin);
  Bind(preSkinBtn, this, &HomeSkin::PreSkin);
  Bind(trySkinBtn, this, &HomeSkin::TrySkin);
  Bind(getSkinBtn, this, &HomeSkin::GetSkin);
  // FindInList writes slot 0 unconditionally, so the list must hold at least one id.
  if (listIdSkin.empty()) listIdSkin.push_back(1);
  GameData* gd = GameData::I();
  // Read before the trial is undone below, so the showcase still displays the tried skin while the
  // saved choice goes back to the owned one.
  curentSkin = gd ? gd->SkinSelectedID() : 1;
  ShowSkin();
  FindInList();
  // A trial ends when the showcase is next created: the owned skin is worn again.
  if (gd && gd->LastSelectedSkin() != kNoTrial) {
    gd->SetSkinSelectedID(gd->LastSelectedSkin());
    gd->SetLastSelectedSkin(kNoTrial);
  }
}

// Slot 0 is reserved for the worn skin. If the worn id also stands at a later index, curentIndex
// points there and isHaveInListIdSkin tells the arrows to pass over slot 0, which would show the
// same skin twice. With the default list, worn skin 5 is found at index 4 and slot 0 becomes 5.
void HomeSkin::FindInList() {
  GameData* gd = GameData::I();
  const int worn = gd ? gd->SkinSelectedID() : 1;
  isHaveInListIdSkin = false;
  for (size_t i = 1; i < listIdSkin.size(); ++i)
    if (listIdSkin[i] == worn) {
      isHaveInListIdSkin = true;
      curentIndex = static_cast<int>(i);
      break;
    }
  listIdSkin[0] = worn;
}

void HomeSkin::OnEnable() {
  EventDispatcher::RegisterListener(EventID::TrialSkin, GameTool::EventCallback(this, &HomeSkin::ShowSkinWhenTry));
  if (VictoryPanel::isLose() && !animNamesFailed.empty()) PlayAnim(animNamesFailed[0], true);
  else PlayAnim(RandomVic(3), true);
}

void HomeSkin::OnDisable() {
  EventDispatcher::RemoveListener(EventID::TrialSkin, GameTool::EventCallback(this, &HomeSkin::ShowSkinWhenTry));
}

// Picks among the first firstN names, capped by the list's length. With the default four names, 3
// leaves out "win2" and 4 lets it in.
std::string HomeSkin::RandomVic(int firstN) const {
  if (animNamesVic.empty()) return "laugh";
  const int n = std::min<int>(firstN, static_cast<int>(animNamesVic.size()));
  return animNamesVic[Random::Range(0, n)];
}

void HomeSkin::PlayAnim(const std::string& name, bool loop) {
  // Raised before the new sequence starts, so a request still waiting for the skeletons finds its
  // token outdated and gives up.
  ++playToken_;
  StartSequence(PlayLater(name, loop));
}

// The name is taken by value because the sequence outlives the call; a reference to the caller's
// temporary would dangle after the wait.
Sequence HomeSkin::PlayLater(std::string name, bool loop) {
  const int token = playToken_;
  co_await Until([this] {
    return skeletonAnimationRed && skeletonAnimationBlue && skeletonAnimationRed->valid() && skeletonAnimationBlue->valid();
  });
  if (token != playToken_) co_return;  // a later request won
  SkeletonAnimation* red = skeletonAnimationRed.get();
  SkeletonAnimation* blue = skeletonAnimationBlue.get();
  // Both rigs must know the animation, otherwise both fall back together. currenAnim then stores
  // the name really played, which OnLoopDone compares.
  if (!red->HasAnimation(name) || !blue->HasAnimation(name)) name = "laugh";
  auto entry = red->SetAnimation(0, name, loop);
  blue->SetAnimation(0, name, loop);
  red->timeScale = 1;
  blue->timeScale = 1;
  currenAnim = name;
  repeatedAnimation = 0;
  if (entry) {
    Ref<Component> ref(this);
    // The token check keeps a replaced animation's handler from counting its loops towards the new
    // one.
    entry->Complete += [ref, token](TrackEntry&) {
      auto* me = static_cast<HomeSkin*>(ref.get());
      if (me && token == me->playToken_) me->OnLoopDone();
    };
  }
}

// Alternates cheerful and idle loops. "laugh" with a limit of 2 gives way to "idle_home" after its
// second loop; idle then runs for a newly drawn limit before another cheerful name is picked with
// the limit back at 2. "sad" ignores the limit and gets five loops. PlayLater zeroes the count
// when the next animation starts.
void HomeSkin::OnLoopDone() {
  ++repeatedAnimation;
  auto toIdle = [this] {
    PlayAnim("idle_home", true);
    repeateLimit = Random::Range(2, 4);
  };
  if (currenAnim == "idle_home") {
    if (repeatedAnimation >= repeateLimit) {
      PlayAnim(RandomVic(4), true);
      repeateLimit = 2;
    }
  } else if (currenAnim == "sad") {
    if (repeatedAnimation >= 5) toIdle();
  } else if (repeatedAnimation >= repeateLimit) {
    toIdle();
  }
}

void HomeSkin::Wear(int id) {
  if (GameData* gd = GameData::I()) gd->SetSkinSelectedID(id);
}

void HomeSkin::ShowSkin() {
  GameData* gd = GameData::I();
  const bool locked = gd ? !gd->CheckSkinUnlock(curentSkin) : false;
  const bool worn = gd ? gd->SkinSelectedID() == curentSkin : true;
  // A skin on trial is locked yet worn, so it gets no try button. Without game data the skin
  // counts as unlocked and worn, which hides the button too.
  Show(trySkinBtn, locked && !worn);
  Show(getSkinBtn, false);
  PlayAnim(RandomVic(3), true);
  StartSequence(SkinLater(curentSkin));
}

Sequence HomeSkin::SkinLater(int id) {
  co_await Until([this] {
    return skeletonAnimationRed && skeletonAnimationBlue && skeletonAnimationRed->valid() && skeletonAnimationBlue->valid();
  });
  // Skin names are a letter plus the id: 7 gives "R7" and "B7".
  const std::string ids = std::to_string(id);
  if (!skeletonAnimationRed->SetSkin("R" + ids) || !skeletonAnimationBlue->SetSkin("B" + ids))
    Log::Warning("HomeSkin: the characters have no skin " + ids);
  // Changing the skin alone can leave the old attachments in their slots; the setup pose brings in
  // those of the new skin.
  skeletonAnimationRed->SetToSetupPose();
  skeletonAnimationBlue->SetToSetupPose();
}

void HomeSkin::NextSkin() {
  gameplay::PlaySound("button");
  ++curentIndex;
  // Past the end, wraps to the first usable slot: with 18 entries, index 17 goes to 1 if slot 0 is
  // a duplicate, else to 0.
  if (curentIndex >= static_cast<int>(listIdSkin.size())) curentIndex = isHaveInListIdSkin ? 1 : 0;
  curentSkin = listIdSkin[curentIndex];
  // A locked skin is displayed without being saved, so the worn skin stays as it was.
  if (GameData* gd = GameData::I(); gd && gd->CheckSkinUnlock(curentSkin)) Wear(curentSkin);
  Log::Debug("Next Skin:" + std::to_string(curentSkin));
  ShowSkin();
}

void HomeSkin::PreSkin() {
  gameplay::PlaySound("button");
  const int last = static_cast<int>(listIdSkin.size()) - 1;
  const int before = curentIndex;
  --curentIndex;
  // The mirror of NextSkin's wrap: with slot 0 a duplicate, stepping back from 1 goes to the last
  // entry instead of 0.
  if (isHaveInListIdSkin ? (before == 1 || curentIndex < 0) : curentIndex < 0) curentIndex = last;
  curentSkin = listIdSkin[curentIndex];
  if (GameData* gd = GameData::I(); gd && gd->CheckSkinUnlock(curentSkin)) Wear(curentSkin);
  Log::Debug("Pre Skin:" + std::to_string(curentSkin));
  ShowSkin();
}

void HomeSkin::TrySkin() {
  gameplay::PlaySound("button");
  Ref<Component> ref(this);
  API::Instance()->ShowReward(
      [ref](bool watched) {
        auto* me = static_cast<HomeSkin*>(ref.get());
        GameData* gd = GameData::I();
        if (!watched || !me || !gd) return;
        gameplay::Toast("Start Trial Skin");
        // A second trial first gives the owned skin back, so it is never lost.
        if (gd->LastSelectedSkin() != kNoTrial) gd->SetSkinSelectedID(gd->LastSelectedSkin());
        // With skin 2 owned, trying 5 stores 2 here and wears 5. Trying 7 next first puts 2 back,
        // so 2 is stored again and not the borrowed 5.
        gd->SetLastSelectedSkin(gd->SkinSelectedID());
        gd->SetSkinSelectedID(me->curentSkin);
        EventDispatcher::PostEvent(EventID::TrialSkin, me);
      },
      RewardPlaceID::TrySkinHome);
}

void HomeSkin::GetSkin() {
  gameplay::PlaySound("button");
  Ref<Component> ref(this);
  API::Instance()->ShowReward(
      [ref](bool watched) {
        auto* me = static_cast<HomeSkin*>(ref.get());
        GameData* gd = GameData::I();
        if (!watched || !me || !gd) return;
        gameplay::Toast("Unlock Skin");
        gd->UnlockSkin(me->curentSkin);
        gd->SetSkinSelectedID(me->curentSkin);
        // Posted after the save, because ShowSkinWhenTry reads the worn skin from the game data.
        EventDispatcher::PostEvent(EventID::TrialSkin, me);
      },
      RewardPlaceID::GetSkinHome);
}

void HomeSkin::ShowSkinWhenTry() {
  GameData* gd = GameData::I();
  curentSkin = gd ? gd->SkinSelectedID() : 1;
  FindInList();
  ShowSkin();
}

void HomeSkin::BackAnim(bool isVic) {
  PlayAnim("idle_home", true);
  StartSequence(BackAnimRun(isVic));
}

// Takes no token of its own, so after the wait it replaces whatever animation was requested
// meanwhile.
Sequence HomeSkin::BackAnimRun(bool isVic) {
  co_await Wait(2);
  if (isVic || animNamesFailed.empty()) PlayAnim(RandomVic(4), true);
  else PlayAnim(animNamesFailed[0], true);
}

TWINROLL_COMPONENT(HomeSkin);
