/*
 * Runs one attempt at a level as plain state plus two coroutines. A death enters at Rewin, which
 * starts DeathSequence; that either spends a heart and calls RespawnPlayer or shows RewinPage.
 * RespawnPlayer goes on through ReviveEff to ReviveSequence, which hands the controls back once
 * neither character is dead. SetupLevel::isRevive, isShowRevive and the two per-character revive
 * flags keep overlapping deaths from repeating these steps. Values needed after a scene load live
 * in the session, from which Awake takes the starting score.
 */
#include "gameplay/level/LevelManager.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "foundation/SaveKeys.h"
#include "gameplay/pickups/CoinMath.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/SetupLevel.h"
#include "gameplay/controls/changeImage.h"
#include "platform/core/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/Prefabs.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
int CurrentLevelNumber() {
  GameData* gd = GameData::I();
  return gd ? gd->CurrentLevel() : 0;
}
void Show(const Ref<Image>& img, bool on) {
  if (Image* i = img.get()) i->object()->SetActive(on);
}
void ShowObj(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
// Returns null when the prefab name is empty or no scene is active, so callers must test the
// result before using it. Only x and y of the position are used.
Object* Spawn(const std::string& prefab, Vec3 pos, float rotation) {
  if (prefab.empty() || !Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  Scene* scene = e.scenes().activeScene();
  if (!scene) return nullptr;
  Object* o = Prefabs::Instantiate(e, prefab, *scene, nullptr, pos.xy());
  if (o) o->transform().SetRotation(rotation);
  return o;
}
}  // namespace

void LevelManager::Visit(FieldVisitor& v) {
  v.Field("cameratarget", cameratarget);
  v.Field("followCamera", followCamera);
  v.Field("playerRed", playerRed);
  v.Field("playerBlue", playerBlue);
  v.Field("deathParticleRed", deathParticleRed);
  v.Field("deathParticleBlue", deathParticleBlue);
  v.Field("revivePlayerEff", revivePlayerEff);
  v.Field("keyInUI", keyInUI);
  v.Field("keyRedUI", keyRedUI);
  v.Field("keyBlueUI", keyBlueUI);
  v.Field("keyFullUI", keyFullUI);
  v.Field("keyRedInUI", keyRedInUI);
  v.Field("keyBlueInUI", keyBlueInUI);
  v.Field("controlUIGameplayObject", controlUIGameplayObject);
}

// The scene search covers callers that run before this component has registered itself, such as
// another component's Awake.
LevelManager* LevelManager::Find() {
  if (Exists()) return Instance();
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<LevelManager>();
}

void LevelManager::Awake() {
  if (!CheckInstance()) return;
  if (GameData* gd = GameData::I()) {
    // The start event is sent only when a level is reached for the first time. With level 4
    // unlocked and level 5 current, 5 is stored and "Lv_Start5" is sent; replaying level 5 skips
    // both.
    if (gd->LevelUnlocked() < gd->CurrentLevel()) {
      gd->SetLevelUnlocked(gd->CurrentLevel());
      TrackingManager::Instance()->TrackEvent("Lv_Start" + std::to_string(gd->CurrentLevel()));
    }
  }
  typePlayerSelect = TypePlayer::Blue;
  engine().time().timeScale = 1;
  isCollectRedHeart = isCollectBlueHeart = false;
  if (GameData* gd = GameData::I()) gd->UnlockSkin(0);
  // DeathSequence stores the score in coinReward when it spends a heart, so a later load begins
  // with those coins.
  score = coinReward();
  if (FollowCamera* cam = followCamera.get()) {
    cameraTarget.TargetTransform = cameratarget;
    // The list is emptied first so that the camera follows cameratarget alone.
    cam->targets.clear();
    if (Object* t = cameratarget.get()) cam->AddTarget(&t->transform());
  }
  SelectKey(0);
}

void LevelManager::SwitchPlayer() {
  if (FollowCamera* cam = followCamera.get()) cam->SetSmoothness(0.15f);
  PlayerController* red = GetPlayerRed();
  PlayerController* blue = GetPlayerBlue();
  // Any selection other than Red switches to Red, so the value Other also ends in a valid choice.
  if (typePlayerSelect != TypePlayer::Red) {
    typePlayerSelect = TypePlayer::Red;
    if (red) red->OnControl();
    if (blue) blue->OnNotControl();
  } else {
    typePlayerSelect = TypePlayer::Blue;
    if (red) red->OnNotControl();
    if (blue) blue->OnControl();
  }
  // The picture and the event come last, when the selection and both controllers have already
  // changed.
  UpdateSwapImage();
  GameTool::EventDispatcher::PostEvent(GameTool::EventID::SwapPlayer, this);
}

void LevelManager::UpdateSwapImage() {
  if (changeImage* img = changeImage::Find()) img->UpdateImage();
}

void LevelManager::SetSmoothnessCamera() {
  if (FollowCamera* cam = followCamera.get()) cam->SetSmoothness(0);
}

PlayerController* LevelManager::GetPlayerRed() const { return playerRed.get(); }
PlayerController* LevelManager::GetPlayerBlue() const { return playerBlue.get(); }
PlayerController* LevelManager::GetPlayer(TypePlayer t) const {
  if (t == TypePlayer::Red) return playerRed.get();
  if (t == TypePlayer::Blue) return playerBlue.get();
  return nullptr;
}

void LevelManager::SelectKey(int state) {
  switch (state) {
    case 0:
      Show(keyRedUI, false);
      Show(keyBlueUI, false);
      Show(keyFullUI, false);
      ShowObj(keyRedInUI, false);
      ShowObj(keyBlueInUI, false);
      break;
    case 1:
      Show(keyRedUI, false);
      Show(keyBlueUI, true);
      Show(keyFullUI, false);
      ShowObj(keyBlueInUI, true);
      break;
    case 2:
      Show(keyRedUI, true);
      Show(keyBlueUI, false);
      Show(keyFullUI, false);
      ShowObj(keyRedInUI, true);
      ShowObj(keyBlueInUI, false);
      break;
    case 3:
      Show(keyRedUI, true);
      Show(keyBlueUI, true);
      ShowObj(keyRedInUI, true);
      ShowObj(keyBlueInUI, true);
      if (Image* full = keyFullUI.get()) {
        full->object()->SetActive(true);
        // The fade starts from the image's current alpha, so it is set to 0 first; otherwise an
        // opaque image would show no fade-in.
        full->color.a = 0;
        Ref<Image> ref(full);
        TweenAlpha(
            Ref<Object>(full->object()), [ref] { return ref ? ref->color : Color::Clear(); },
            [ref](Color c) {
              if (ref) ref->color = c;
            },
            1.f, 0.5f);
      }
      break;
    default:
      break;
  }
}

// Moves the icon for half a second, shrinking it to half size along the way if isScale is set.
// onCompleted may be empty.
void LevelManager::MoveKeyToCage(bool keyRed, Vec2 position, std::function<void()> onCompleted, bool isScale) {
  Object* icon = keyRed ? keyRedInUI.get() : keyBlueInUI.get();
  if (!icon) {
    Log::Warning(std::string("LevelManager: no ") + (keyRed ? "keyRedInUI" : "keyBlueInUI") +
                 " icon to fly to the cage; finishing at once");
    // The caller's follow-up must run even without an icon, or whatever waits for the key to
    // arrive would stay blocked.
    if (onCompleted) onCompleted();
    return;
  }
  if (isScale) DOScale(icon->transform(), 0.5f, 0.5f);
  Ref<Object> ref(icon);
  DOMove(icon->transform(), Vec3(position.x, position.y, 0), 0.5f).OnComplete([ref, onCompleted] {
    if (onCompleted) onCompleted();
    // The callback has just run and may have destroyed the icon, so it is looked up again. The
    // icon's parent is hidden, not the icon alone.
    if (Object* o = ref.get())
      if (Transform* p = o->transform().parent()) p->object()->SetActive(false);
  });
}

void LevelManager::AddPoints(int NumberOfCoins) {
  // The product is formed in 64 bits, because a large coin count times 50 could overflow an int
  // before the sum is clamped. Three coins add 150.
  score = gameplay::ClampedSum(score, int64_t{NumberOfCoins} * kPointsPerCoin);
}

void LevelManager::SetActiveControlUIGameplay(bool value) {
  if (Object* pad = controlUIGameplayObject.get()) pad->SetActive(value);
  // A control held down while the pad disappears gets no release of its own, so virtual input is
  // let go here.
  if (!value) engine().Module<Input>().ReleaseVirtualInput();
}

void LevelManager::SetForwardFocus(bool on) {
  // The hook is empty until the camera controller fills it, and calling an empty std::function
  // throws. The direct switch on the component serves as the fallback.
  if (CameraHooks::SetForwardFocus()) {
    CameraHooks::SetForwardFocus()(on);
    return;
  }
  if (FollowCamera* cam = followCamera.get())
    if (auto* focus = cam->GetComponent<ForwardFocus>()) focus->SetEnabled(on);
}

void LevelManager::Rewin(TypePlayer typePlayer) {
  if (PlayerController* p = GetPlayer(typePlayer)) {
    // LevelPageButton reads this mark later to decide which characters to respawn.
    p->isCheckDead = true;
    p->SetActiveDead();
  } else {
    Log::Warning(std::string("LevelManager: no character ") + TypePlayerName(typePlayer) + " in the level data");
  }
  // While the revive page is pending, a further death only marks the character and starts no
  // second sequence.
  if (!isShowRevive) StartSequence(DeathSequence(typePlayer));
}

Sequence LevelManager::DeathSequence(TypePlayer typePlayer) {
  // Only the first of several overlapping deaths resets the zoom and takes the controls away. The
  // flag stays set until ReviveSequence finds both characters alive.
  if (!SetupLevel::isRevive()) {
    // Both hooks are tested for being set before the call, and the zoom is reset only if the
    // player has used it.
    if (CameraHooks::isFirstClickCamZoom() && CameraHooks::isFirstClickCamZoom()() && CameraHooks::ButtonZoomSetCameraSize())
      CameraHooks::ButtonZoomSetCameraSize()(false);
    SetForwardFocus(false);
    SetActiveControlUIGameplay(false);
    SetupLevel::isRevive() = true;
  }
  if (PlayerController* p = GetPlayer(typePlayer)) {
    Spawn(typePlayer == TypePlayer::Red ? deathParticleRed : deathParticleBlue, p->transform().position(),
          p->transform().rotation());
    p->SetActiveDead();
  }
  gameplay::PlaySound("splat");
  co_await Wait(0.5);
  gameplay::PlaySound("deadSfx");
  GameData* gd = GameData::I();
  int hearts = gd ? gd->Heart() : 0;
  // A count of 2 or more also proves that gd is not null. With 3 hearts, 2 remain and the
  // character returns at once; with 1 heart, none is spent and the branches below decide.
  if (hearts >= 2) {
    coinReward() = score;
    int left = hearts - 1;
    if (left <= 1) left = 1;
    gd->SetHeart(left);
    RespawnPlayer(typePlayer);
    // Posted after the heart count is stored, so listeners that read it see the new value.
    GameTool::EventDispatcher::PostEvent(GameTool::EventID::UpdateData, this);
  } else if (gameplay::ActiveBuildIndex() == kFirstLevelBuildIndex) {
    // The first level respawns without taking a heart.
    RespawnPlayer(typePlayer);
  } else {
    // Set before the page opens so that Rewin starts no further death sequence behind it.
    isShowRevive = true;
    gameplay::ShowPage("RewinPage");
  }
}

// Restores normal time and the shared health before announcing the revival. The character itself
// is brought back by the sequence that ReviveEff starts.
void LevelManager::RespawnPlayer(TypePlayer typePlayer) {
  engine().time().timeScale = 1;
  if (HealthManager* hm = HealthManager::Find()) hm->ResetHealth();
  gameplay::ShowDefaultPage();
  GameTool::EventDispatcher::PostEvent(GameTool::EventID::RevivePlayer, this);
  ReviveEff(typePlayer);
}

void LevelManager::ReviveEff(TypePlayer typePlayer) {
  bool& flag = typePlayer == TypePlayer::Red ? isReviveRed : isReviveBlue;
  // The reference above falls back to the blue flag for any other type, so this check must stay
  // ahead of the write.
  if (typePlayer != TypePlayer::Red && typePlayer != TypePlayer::Blue) return;
  // A second request for the same character is dropped until ReviveSequence clears the flags.
  if (flag) return;
  flag = true;
  StartSequence(ReviveSequence(typePlayer));
}

Sequence LevelManager::ReviveSequence(TypePlayer typePlayer) {
  if (PlayerController* p = GetPlayer(typePlayer)) p->Dead();
  // The isDead flags are read one frame after Dead() was called, not in the same step.
  co_await NextFrame();
  if (Object* fx = Spawn(revivePlayerEff, Vec3{0, 0, 0}, 0)) Object::Destroy(fx, 0.5f);
  PlayerController* red = GetPlayerRed();
  PlayerController* blue = GetPlayerBlue();
  bool anyDead = (red && red->isDead) || (blue && blue->isDead);
  // While either character is still dead, the controls stay off and the revive flags stay raised.
  // The sequence that finds both alive restores everything together.
  if (!anyDead) {
    SetupLevel::isRevive() = false;
    if (HealthManager* hm = HealthManager::Find()) {
      hm->SetActiveControllerUI(true);
      hm->isPlaying = true;
    }
    SetForwardFocus(true);
    SetActiveControlUIGameplay(true);
    isReviveRed = isReviveBlue = false;
    UpdateSwapImage();
  }
  // Cleared even if the other character is still dead, so that Rewin can start a death sequence
  // again.
  isShowRevive = false;
}

// Order matters here: the event must carry the level just won, while the choice of the next screen
// uses the advanced number.
void LevelManager::Completed() {
  isGameFailed = false;
  VictoryPanelValues::isHome() = false;
  VictoryPanelValues::isLose() = false;
  VictoryPanelValues::coinCollectOfLevel() = score;
  GameData* gd = GameData::I();
  // Wins are counted only until the player has rated, or when there is no GameData to ask.
  if (!gd || !gd->Rated()) KeyValueStore::SetInt(SaveKeys::WinCount, gameplay::ClampedSum(KeyValueStore::GetInt(SaveKeys::WinCount, 0), 1));
  TrackingManager::Instance()->TrackEvent("Lv_Com" + std::to_string(CurrentLevelNumber()));
  if (gd) gd->SetCurrentLevel(gameplay::ClampedSum(gd->CurrentLevel(), 1));
  // Reads the number after the increment. With mergeLevel at 5, winning level 3 gives 4 and loads
  // gameplay directly, while winning level 4 gives 5 and shows the victory page.
  if (CurrentLevelNumber() < FirebaseRemote::Instance()->gameRemote.mergeLevel)
    gameplay::LoadSceneGamePlay();
  else
    gameplay::ShowPage("VictoryPage");
}

void LevelManager::GameOver() {
  isGameFailed = true;
  VictoryPanelValues::isHome() = false;
  VictoryPanelValues::isLose() = true;
  // A level that is given up passes no coins to the victory panel, whatever the score was.
  VictoryPanelValues::coinCollectOfLevel() = 0;
  API::Instance()->HideBanner();
  isShowRevive = false;
  gameplay::LoadSceneByName("Home");
}

TWINROLL_COMPONENT(LevelManager);
