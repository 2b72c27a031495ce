// The render module: once a frame it finds the main camera, runs the visibility pass
// (OnBecameVisible / OnBecameInvisible), asks every active and enabled Renderable to
// draw, sorts the commands (world pass, then screen pass; each by sorting layer, order,
// z far-to-near, submission) and hands them to the backend.
//
//   auto& rm = engine.Module<RenderModule>();           // null backend by default
//   rm.SetBackend(SdlBackend::Create(options));          // a real window
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderable.h"

namespace engine {

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Engine& e);
  ~RenderModule() override;
  int order() const override { return 1000; }

  void Render() override;
  void ComponentDestroyed(Component* c) override;

  /// Replaces the backend (a null backend when `b` is null).
  void SetBackend(std::unique_ptr<RenderBackend> b);
  RenderBackend& backend() { return *backend_; }
  template <class B>
  B* backendAs() { return dynamic_cast<B*>(backend_.get()); }

  /// The camera of the current frame (see Camera::main()).
  Camera* MainCamera();
  /// Redraws the last frame and writes it as a PNG (false on the null backend).
  bool SaveScreenshot(const std::string& path);

  /// This frame's commands in drawing order (valid until the next frame).
  const std::vector<const DrawCmd*>& sortedCommands() const { return sorted_; }
  const DrawList& drawList() const { return list_; }
  const RenderView& lastView() const { return view_; }
  /// Renderables known to the module (active or not).
  const std::vector<Renderable*>& renderables();

  /// False skips drawing (the visibility pass still runs).
  bool drawing = true;
  /// Draws the current scene once without showing it, so its sprites and texts are
  /// rasterised and uploaded before its first frame (run after every scene load).
  void Prepare();
  /// Screen commands added to every frame after the renderables' (a readout over the game;
  /// give them a sorting layer above the UI's).
  std::vector<DrawCmd> overlay;

  /// Timing of the last frame in milliseconds (for benchmarks and the frame overlay).
  struct Stats {
    double gatherMs = 0;   // visibility and Draw calls
    double sortMs = 0;
    double backendMs = 0;  // DrawFrame + Present
    int renderables = 0;
    int commands = 0;
    double prepareMs = 0;  // the last Prepare (at a scene load)
  };
  const Stats& stats() const { return stats_; }

 private:
  void Refresh();
  Camera* MakeView(Rect& viewRect);
  int Gather();
  void Sort();
  void VisibilityPass(const Rect* view);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Renderable*> renderables_;
  std::vector<Camera*> cameras_;
  size_t seenComponents_ = static_cast<size_t>(-1);
  const Component* seenLast_ = nullptr;
  bool dirty_ = true;
  DrawList list_;
  std::vector<const DrawCmd*> sorted_;
  RenderView view_;
  Stats stats_;
};

}  // namespace engine
