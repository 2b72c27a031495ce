/*
 * Switches a scene between named pages by showing and hiding the panels gathered under the
 * manager's object and its UImodules. Start gathers them and shows the default page at once; a
 * page change, a lookup by name or HideAll that comes earlier gathers them itself. A change
 * updates the current and previous names, applies visibility to the panels, then records the page
 * and calls the hook. Records and hook live in the current GameSession, so UIManager instances
 * share them.
 */
#include "foundation/UIManager.h"

#include <algorithm>

#include "foundation/AudioWidgets.h"
#include "foundation/GameSession.h"
#include "foundation/SaveKeys.h"
#include "foundation/ServiceStandIns.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/ComponentRegistry.h"

namespace GameTool {

namespace {
// The pages shown and the page hook, a part of the engine's session.
struct PagesPart {
  std::vector<PageRecord> records;
  std::function<void(const std::string&)> onShowPage;
};
std::vector<PageRecord>& Records() { return GameSession::Current().Part<PagesPart>().records; }
bool Contains(const std::vector<engine::Ref<UIPanel>>& list, const UIPanel* p) {
  return std::any_of(list.begin(), list.end(), [p](const engine::Ref<UIPanel>& r) { return r.get() == p; });
}
}  // namespace

const std::vector<PageRecord>& UIManager::PageRecords() { return Records(); }
std::function<void(const std::string&)>& UIManager::onShowPage() { return GameSession::Current().Part<PagesPart>().onShowPage; }
void UIManager::ClearRecords() { Records().clear(); }

void UIManager::Visit(engine::FieldVisitor& v) {
  v.Field("UImodules", UImodules);
  v.Records("pages", pages);
  v.Field("currentPage", currentPage);
  v.Field("previousPage", previousPage);
  v.Field("url", url);
}

// Rebuilds the list from scratch; the Contains test keeps a panel reached twice, such as through a
// module that lies under this object, from being listed twice.
void UIManager::CollectPanels() {
  collected_ = true;
  panels.clear();
  auto add = [this](engine::Object* root) {
    if (!root) return;
    for (UIPanel* p : root->GetComponentsInChildren<UIPanel>(true))
      if (!Contains(panels, p)) panels.emplace_back(p);
  };
  add(object());
  for (auto& m : UImodules) add(m.get());
}

void UIManager::Start() {
  CollectPanels();
  if (Page* p = GetDefaultPage()) ShowPage(*p, true);
}

Page* UIManager::GetDefaultPage() {
  for (auto& p : pages)
    if (p.default_page) return &p;
  return nullptr;
}

void UIManager::ShowPage(const std::string& page_name, bool immediate) {
  for (auto& p : pages)
    if (p.name == page_name) {
      ShowPage(p, immediate);
      return;
    }
}

void UIManager::ShowPage(Page& page, bool immediate) {
  // Asking for the current page does nothing: previousPage stays, and neither a record nor a hook
  // call follows.
  if (page.name == currentPage) return;
  if (!collected_) CollectPanels();
  previousPage = currentPage;
  currentPage = page.name;
  // Copy: showing a panel may wake components that change the lists.
  Page shown = page;
  auto list = panels;
  for (auto& r : list) {
    UIPanel* p = r.get();
    if (!p) continue;
    // The page's own list wins over ignoring_panels, and `freez` only holds off hiding, so a
    // frozen panel can still be shown.
    if (Contains(shown.panels, p)) p->SetVisible(true, immediate);
    else if (!Contains(shown.ignoring_panels, p) && !p->freez) p->SetVisible(false, immediate);
  }
  double t = engine::Engine::HasCurrent() ? engine::Engine::Current().time().unscaledTime : 0.0;
  auto& records = Records();
  // At 10000 entries the oldest 1000 go, leaving 9001 after the push; cutting in blocks avoids
  // shifting the vector on every page change.
  if (records.size() >= 10000) records.erase(records.begin(), records.begin() + 1000);  // bounded over a long session
  records.push_back({shown.name, t});
  if (auto& hook = onShowPage()) hook(shown.name);
}

void UIManager::ShowDefaultPage() {
  if (Page* p = GetDefaultPage()) ShowPage(*p, false);
}

void UIManager::ShowPreviousPage() {
  PlaySound("button");
  // After going from A to B and back the two names have swapped, so a second call returns to B.
  // The argument refers to previousPage itself, which the switch overwrites; the lookup returns
  // right after and does not read it again.
  ShowPage(previousPage, false);
}

UIPanel* UIManager::FindPanel(const std::string& panel_name) {
  if (!collected_) CollectPanels();
  for (auto& r : panels)
    if (r && r->object()->name() == panel_name) return r.get();
  return nullptr;
}

void UIManager::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
  if (UIPanel* p = FindPanel(panel_name)) p->SetVisible(visible, immediate);
}

void UIManager::FreezPanel(const std::string& panel_name, bool value) {
  if (UIPanel* p = FindPanel(panel_name)) p->freez = value;
}

void UIManager::HideAll() {
  if (!collected_) CollectPanels();
  auto list = panels;
  for (auto& r : list)
    if (r) r->SetVisible(false, false);
}

bool UIManager::isRate() { return engine::KeyValueStore::GetInt(SaveKeys::RateUs, 0) == 1; }
void UIManager::SetIsRate(bool v) { engine::KeyValueStore::SetInt(SaveKeys::RateUs, v ? 1 : 0); }

void UIManager::OpenStore() {
  if (url.empty()) {
    engine::Log::Warning("Unable to open URL, invalid OS");
    return;
  }
  SetIsRate(true);
  FoundationServices::OpenUrl(url);
}

}  // namespace GameTool

TWINROLL_COMPONENT(GameTool::UIManager);
