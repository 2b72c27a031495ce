// The gameplay test level (gameplay/GameplayFixture.h) with the outcome screens' helpers:
// a page object to attach a screen to, button objects, and the toasts and pages asked for.
#pragma once
#include <algorithm>
#include <string>

#include "gameplay/GameplayFixture.h"
#include "platform/ui/Selectable.h"

namespace outcome_test {

class OutcomeTest : public gameplay_test::GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    API::Instance()->rewardAnswer = true;
    API::Instance()->rewardRequests.clear();
  }
  /// An inactive object of the active scene (a page, until it is shown).
  engine::Object* Page(const std::string& name) {
    engine::Object* o = e->scenes().activeScene()->CreateObject(name);
    o->SetActive(false);
    return o;
  }
  engine::Button* MakeButton(const std::string& name, engine::Object* parent = nullptr) {
    engine::Object* o = e->scenes().activeScene()->CreateObject(name, parent ? &parent->transform() : nullptr);
    return o->AddComponent<engine::Button>();
  }
  const std::vector<std::string>& Toasts() { return gameplay::Journal::Current().toasts; }
  bool Toasted(const std::string& t) { return std::count(Toasts().begin(), Toasts().end(), t) > 0; }
  const std::vector<std::string>& Loads() { return gameplay::Journal::Current().sceneLoads; }
  std::string LastLoad() { return Loads().empty() ? "" : Loads().back(); }
  /// Kills a character through the shared pool and lets the death sequence run.
  void Kill(TypePlayer t) {
    hm->HurtPlayer(10, t);
    Run(0.6);
  }
};

}  // namespace outcome_test
