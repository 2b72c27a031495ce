/*
 * Runs the level map: level buttons, the flag and scroll position, the choice between two maps,
 * and small level labels and tools. Most of it is derived from the highest unlocked level u, with
 * u + 1 as the next level open to play. A click on a level button passes Playable, saves that
 * level as current, and then hands over to the victory panel if the scene has one, or else to the
 * outcome loader. The chosen map is kept in the game session, not in the page.
 */
#include "meta/home/LevelMap.h"

#include <cstdlib>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "foundation/GameSession.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "outcome/OutcomeFlow.h"
#include "outcome/VictoryPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using namespace engine;
using LevelType = LevelProgressData::LevelType;

namespace {
// Storage behind SelectPage::map(): 0 means no map chosen, 1 and 2 are the maps.
struct MapSession {
  int map = 0;
};
// Gives -1 without game data, so the u + 1 tests then admit nothing above level 0.
int Unlocked() {
  GameData* gd = GameData::I();
  return gd ? gd->LevelUnlocked() : -1;
}
// The listener keeps a Ref and checks it on each click, so a button that outlives its target does
// nothing. Missing objects or buttons are skipped.
template <class T>
void Bind(const Ref<Object>& o, T* self, void (T::*m)()) {
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) return;
  Ref<Component> ref(self);
  b->AddListener([ref, m] {
    if (auto* me = static_cast<T*>(ref.get())) (me->*m)();
  });
}
void Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
}  // namespace

// ============================================================================ level button
void ItemSelectLevelController::Visit(FieldVisitor& v) {
  v.Field("level", level);
  v.Enum("levelType", levelType);
  v.Field("frameImage", frameImage);
  v.Field("iconLock", iconLock);
  v.Field("levelText", levelText);
  v.Field("levelSkippedNotifObj", levelSkippedNotifObj);
  v.Field("frameGraySprite", frameGraySprite);
  v.Field("frameGreenSprite", frameGreenSprite);
  v.Field("frameBlueSprite", frameBlueSprite);
}

// Looks in the scene if the singleton does not exist yet. A missing configuration or level entry
// counts as Coin, which leaves the level playable, since Playable refuses Bonus alone.
LevelType ItemSelectLevelController::TypeOf(int level) {
  GameConfiguration* gc = GameConfiguration::Exists() ? GameConfiguration::Instance()
                          : Engine::HasCurrent() ? Engine::Current().FindObjectOfType<GameConfiguration>() : nullptr;
  if (!gc) return LevelType::Coin;
  const LevelProgressData::LevelProgress* e = gc->levelSceneData.Level(level);
  return e ? e->levelType : LevelType::Coin;
}

void ItemSelectLevelController::Start() {
  // Guards against a second listener, which would make one click run twice.
  if (!bound_) {
    bound_ = true;
    if (Button* b = GetComponent<Button>()) {
      Ref<Component> ref(this);
      b->AddListener([ref] {
        if (auto* me = static_cast<ItemSelectLevelController*>(ref.get())) me->Click();
      });
    }
  }
  SetUp();
}

// Repeated on enabling, so progress made while the map was hidden shows up.
void ItemSelectLevelController::OnEnable() { SetUp(); }

// Frame, number and lock come from comparing the level with u. For u = 19, level 20 gets the blue
// frame and level 30 the gray one, while level 25 starts gray but ends green because it is not a
// multiple of ten. A bonus level up to u + 1 shows the lock in place of its number; one further
// ahead still shows its number.
void ItemSelectLevelController::SetUp() {
  const int u = Unlocked();
  const int L = level;
  levelType = TypeOf(L);
  const bool bonus = levelType == LevelType::Bonus;
  bool number = true, lock = false;
  if (L > u + 1) {
    frame_ = Frame::Gray;
  } else if (L == u + 1) {
    frame_ = Frame::Blue;
    if (bonus) number = false, lock = true;
  } else {
    frame_ = bonus ? Frame::Gray : Frame::Green;
    if (bonus) number = false, lock = true;
  }
  // The gray and blue frames stay only on every tenth level; the others show green.
  if (L % 10 != 0) frame_ = Frame::Green;
  if (Text* t = levelText.get()) {
    t->text = std::to_string(L);
    t->object()->SetActive(number);
  }
  Show(iconLock, lock);
  if (Image* img = frameImage.get())
    img->sprite = frame_ == Frame::Gray ? frameGraySprite : frame_ == Frame::Blue ? frameBlueSprite : frameGreenSprite;
}

// With u = 4, level 5 can be played and level 6 cannot. The type is looked up afresh, so the
// answer does not depend on SetUp having run.
bool ItemSelectLevelController::Playable() const {
  return level <= Unlocked() + 1 && TypeOf(level) != LevelType::Bonus;
}

void ItemSelectLevelController::Click() {
  if (!Playable()) return;
  gameplay::PlaySound("button");
  gameplay::ShowDefaultPage();
  // Button L plays level L: the saved next level becomes L.
  if (GameData* gd = GameData::I()) gd->SetCurrentLevel(level);
  // PlayButtonClick is given no level number, so the level has to be saved before this call.
  if (auto* vp = engine().FindObjectOfType<VictoryPanel>()) vp->PlayButtonClick(false);
  else outcome::LoadLevelOrComingSoon(level);
}

// ============================================================================ map position
void MapLevelSelecting::Visit(FieldVisitor& v) {
  v.Field("flag", flag);
  v.Field("maxLevel", maxLevel);
  v.Field("PanelParent", PanelParent);
  v.Field("MyContent", MyContent);
}

// The content's x for unlocked level u: fixed at both ends of a map, and in between 100 units
// further left per level. On the first map u = 15 gives 1700 - 1500 = 200; on the second u = 45
// gives 4521 - 4500 = 21.
float MapLevelSelecting::ContentX(int u, bool firstMap) {
  if (firstMap) {
    if (u <= 10) return 781;
    if (u <= 22) return 1700.f - 100.f * u;
    return -781;
  }
  if (u <= 40) return 806;
  if (u <= 51) return 4521.f - 100.f * u;
  return -806;
}

void MapLevelSelecting::Start() { Place(Unlocked()); }

void MapLevelSelecting::Place(int u) {
  const bool first = maxLevel == 30;
  // Hidden up front and shown again only once a matching child is found, so no stale flag remains
  // when the level lies outside this map.
  Show(flag, false);
  if (u <= maxLevel && PanelParent) {
    // Converts the level to a child index under PanelParent. On the first map level 5 is child 7;
    // on the second, level 35 is also child 7, as its count restarts after 30. The second map
    // shows no flag while u is below 30.
    const int index = (!first && u > 30) ? u - 28 : u + 2;
    Transform& parent = PanelParent->transform();
    if (index >= 0 && index < static_cast<int>(parent.childCount()) && !(!first && u < 30)) {
      auto* child = parent.GetChild(index)->object()->GetComponent<RectTransform>();
      auto* frt = flag ? flag->GetComponent<RectTransform>() : nullptr;
      if (child && frt) {
        Vec2 p = child->anchoredPosition();
        frt->SetAnchoredPosition({p.x, p.y + 50});
        Show(flag, true);
        Log::Debug("MapLevelSelecting: flag x " + std::to_string(p.x));
      }
    }
  }
  // Scrolls sideways even if no flag was placed, and keeps the content's own height.
  if (RectTransform* c = MyContent.get()) {
    Vec2 p = c->anchoredPosition();
    c->SetAnchoredPosition({ContentX(u, first), p.y});
  }
}

// ============================================================================ map choice
int& SelectPage::map() { return GameSession::Current().Part<MapSession>().map; }

void SelectPage::Visit(FieldVisitor& v) {
  v.Field("choice", choice);
  v.Field("map1", map1);
  v.Field("map2", map2);
  v.Field("map1Btn", map1Btn);
  v.Field("map2Btn", map2Btn);
  v.Field("exitBtn1", exitBtn1);
  v.Field("exitBtn2", exitBtn2);
}

void SelectPage::Awake() {
  Bind(map1Btn, this, &SelectPage::Map1Click);
  Bind(map2Btn, this, &SelectPage::Map2Click);
  Bind(exitBtn1, this, &SelectPage::ExitClick);
  Bind(exitBtn2, this, &SelectPage::ExitClick);
}

// The value belongs to the session, so a new page clears what an earlier one may have left.
void SelectPage::Start() { map() = 0; }

void SelectPage::OnEnable() {
  // The page always opens on the map choice.
  Show(choice, true);
  Show(map1, false);
  Show(map2, false);
}

void SelectPage::Map1Click() {
  gameplay::PlaySound("button");
  map() = 1;
  Show(choice, false);
  Show(map2, false);
  Show(map1, true);
}

void SelectPage::Map2Click() {
  gameplay::PlaySound("button");
  map() = 2;
  Show(choice, false);
  Show(map1, false);
  Show(map2, true);
}

// Both exit buttons lead here: back to the map choice, with the page itself still open.
void SelectPage::ExitClick() {
  gameplay::PlaySound("button");
  map() = 0;
  Show(choice, true);
  Show(map1, false);
  Show(map2, false);
}

// ============================================================================ labels
void SelectLevel::Visit(FieldVisitor& v) {
  v.Field("levelIndex", levelIndex);
  v.Field("text", text);
  v.Field("lockObj", lockObj);
}
void SelectLevel::Init(int index) {
  levelIndex = index;
  if (Text* t = text.get()) t->text = std::to_string(index);
}
void SelectLevel::OnEnable() {
  // The same limit as Playable: with u = 4, index 5 is open and 6 is locked.
  Show(lockObj, Unlocked() + 1 < levelIndex);
  LevelManager::getLevel() = levelIndex;
}
void SelectLevel::Click() { gameplay::PlaySound("Click"); }

void AlphaLevel::Visit(FieldVisitor& v) { v.Field("newalpha", newalpha); }
// Replaces the whole colour, so any tint set on the sprite or graphic turns white.
void AlphaLevel::Start() {
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->color = Color{1, 1, 1, newalpha};
  else if (auto* g = GetComponent<Graphic>()) g->color = Color{1, 1, 1, newalpha};
}

// Skips six characters and takes one or two more: "Level 7" gives "7" and "Level 12" gives "12". A
// name shorter than seven characters gives an empty string.
std::string TexLevel::NumberOf(const std::string& name) {
  if (name.size() < 7) return "";
  return name.substr(6, name.size() == 7 ? 1 : 2);
}
void TexLevel::OnEnable() {
  Text* t = GetComponent<Text>();
  Scene* s = engine().scenes().activeScene();
  if (t && s) t->text = "LEVEL " + NumberOf(s->name());
}

void LevelLabel::Start() {
  GameData* gd = GameData::I();
  if (Text* t = GetComponent<Text>()) t->text = "Level " + std::to_string(gd ? gd->CurrentLevel() : 0);
}

void ChangeLevel::Visit(FieldVisitor& v) { v.Field("inputField", inputField); }
void ChangeLevel::Change() {
  GameData* gd = GameData::I();
  if (!gd) return;
  // atoi turns text that does not begin with a number into 0, and values outside 0 to 299 become 0
  // as well, so "abc", -3 and 300 all save level 0.
  int n = inputField ? std::atoi(inputField->text.c_str()) : 0;
  if (n < 0 || n > 299) n = 0;
  gd->SetCurrentLevel(n);
}
void ChangeLevel::CongCoin() {
  GameData* gd = GameData::I();
  if (!gd) return;
  gd->SetCoin(gd->Coin() + 10000);
  // Sent after the new total is stored, so listeners that read the coins see the added 10000.
  GameTool::EventDispatcher::PostEvent(GameTool::EventID::UpdateData, this);
}

TWINROLL_COMPONENT(ItemSelectLevelController);
TWINROLL_COMPONENT(MapLevelSelecting);
TWINROLL_COMPONENT(SelectPage);
TWINROLL_COMPONENT(SelectLevel);
TWINROLL_COMPONENT(AlphaLevel);
TWINROLL_COMPONENT(TexLevel);
TWINROLL_COMPONENT(LevelLabel);
TWINROLL_COMPONENT(ChangeLevel);
