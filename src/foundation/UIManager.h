// The page switcher of a scene: shows one named page (a set of panels) at a time.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/UIPanel.h"
#include "platform/core/FieldVisitor.h"

namespace GameTool {

/// A page as set in the scene.
struct Page {
  std::string name;
  /// Panels shown by this page.
  std::vector<engine::Ref<UIPanel>> panels;
  /// Panels this page leaves as they are.
  std::vector<engine::Ref<UIPanel>> ignoring_panels;
  bool default_page = false;
  void Visit(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("panels", panels);
    v.Field("ignoring_panels", ignoring_panels);
    v.Field("default_page", default_page);
  }
};

/// One page change, for tests and the simulator's report.
struct PageRecord {
  std::string page;
  /// Real seconds since the engine started.
  double time = 0;
};

class UIManager : public AFramework::SceneSingleton<UIManager> {
 public:
  TR_COMPONENT(UIManager)

  /// Objects holding panels besides this one.
  std::vector<engine::Ref<engine::Object>> UImodules;
  std::vector<Page> pages;
  /// Every panel under the switcher and the modules (built on the first frame).
  std::vector<engine::Ref<UIPanel>> panels;
  std::string currentPage;
  std::string previousPage;
  /// Store address.
  std::string url;
  /// Called with the page name after every page change.
  static std::function<void(const std::string&)>& onShowPage();

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  void ShowPage(const std::string& page_name) { ShowPage(page_name, false); }
  void ShowPage(const std::string& page_name, bool immediate);
  void ShowPage(Page& page, bool immediate);
  void ShowDefaultPage();
  /// Plays "button" and goes back to the previous page.
  void ShowPreviousPage();
  Page* GetDefaultPage();
  const std::string& GetCurrentPage() const { return currentPage; }
  void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate);
  void FreezPanel(const std::string& panel_name, bool value);
  void HideAll();
  /// Opens `url` in the browser (a warning when it is empty).
  void OpenStore();
  /// Key-value entry "RateUs".
  static bool isRate();
  static void SetIsRate(bool v);

  /// Collects the panels (done on the first frame; safe to call again).
  void CollectPanels();
  UIPanel* FindPanel(const std::string& panel_name);

  /// Every page shown since the last ClearRecords, in order.
  static const std::vector<PageRecord>& PageRecords();
  static void ClearRecords();

 private:
  bool collected_ = false;
};

}  // namespace GameTool
