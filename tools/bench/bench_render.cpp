// Frames per second of a busy scene (about 200 sprites and shapes, world and screen
// text, particles, a beam) in a real SDL window, with the time split between the
// frame's update (everything before drawing) and drawing (renderables, sort, backend).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench_render [frames] [--software] [--png out.png]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

using namespace engine;

namespace {

// Bobs and spins its object like pickups and props do.
class Wobble : public Component {
 public:
  // phase offsets the angle fed to cos and sin, so it is in radians; speed scales game time, and
  // spin is the rotation added per second of game time.
  float phase = 0, speed = 1, spin = 0;
  // Centre of the wobble, read once in Start. The object must already stand at its place by then,
  // because Update overwrites the position from this value.
  Vec2 home;
  void Start() override { home = transform().position().xy(); }
  // The position is recomputed from home each time, so it can't drift: it stays within 0.3 of home
  // in x and 0.4 in y. The factor 1.3 makes the path close only after 10 turns of x and 13 of y.
  // Rotation, in contrast, accumulates step by step.
  void Update() override {
    float t = static_cast<float>(engine().time().time) * speed + phase;
    transform().SetPosition(home + Vec2{std::cos(t) * 0.3f, std::sin(t * 1.3f) * 0.4f});
    transform().Rotate(spin * engine().time().deltaTime);
  }
};

// A screen-space HUD: a score and a few labels.
class Hud : public Renderable {
 public:
  // Counts Update calls, including those of the unmeasured frames that main runs first.
  int frame = 0;
  void Update() override { ++frame; }
  void Draw(DrawList& out) override {
    int ui = SortingLayers::IndexOf("UI");
    // Integer division changes this string once per 30 updates (frame 59 gives 1251, frame 60
    // gives 1252), while the other two labels stay constant.
    out.Text(Space::Screen, ui, 0, "Coins " + std::to_string(1250 + frame / 30), {120, 40}, 34, Color::Rgb(255, 220, 60));
    out.Text(Space::Screen, ui, 0, "Level 12", {640, 40}, 40, Color::White());
    out.Text(Space::Screen, ui, 0, "Hearts 3", {1160, 40}, 34, Color::Rgb(255, 90, 100));
    out.Sprite(Space::Screen, ui, 0, "heart", Affine::TRS({1060, 40}, 0, {1, 1}), {44, 40}, Color::White());
  }
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  bool software = false;
  std::string png;
  std::string skip;  // --skip sprites,shapes,text,particles: leave parts out to see what they cost
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--software")) software = true;
    else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) png = argv[++i];
    else if (!std::strcmp(argv[i], "--skip") && i + 1 < argc) skip = argv[++i];
    else frames = std::max(1, std::atoi(argv[i]));
  }
  Log::SetEchoLevel(static_cast<int>(LogLevel::Warning));
  Engine engine;
  // The builder adds nothing and reports success, so the scene starts empty and main fills it
  // below.
  engine.scenes().RegisterBuilder("Bench", [](Scene&, const BuildEntry&, std::string&) { return true; });
  engine.scenes().LoadScene("Bench");
  SdlOptions opt;
  // With vsync on, a frame would wait for the display and the timings would show its refresh rate,
  // not the work done.
  opt.vsync = false;
  opt.software = software;
  opt.title = "Twin Roll render benchmark";
  std::string err;
  auto backend = SdlBackend::Create(opt, &err);
  if (!backend) {
    std::fprintf(stderr, "no window: %s\n", err.c_str());
    return 1;
  }
  // Taken before the move below empties the unique_ptr; the report at the end still needs the
  // SDL-specific calls.
  SdlBackend* sdl = backend.get();
  auto& rm = engine.Module<RenderModule>();
  rm.SetBackend(std::move(backend));
  // A fixed seed repeats the same layout from run to run. Leaving a part out with --skip also
  // shifts the random values that the parts after it receive.
  Random::Seed(7);

  Scene& s = *engine.scenes().activeScene();
  Object* camObj = s.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 7;
  cam->backgroundColor = Color::Rgb(70, 130, 200);

  auto* sky = s.CreateObject("Sky")->AddComponent<ShapeRenderer>();
  sky->size = {40, 16};
  sky->gradient = true;
  sky->fillColor = Color::Rgb(60, 120, 210);
  sky->fillColorBottom = Color::Rgb(170, 220, 250);
  sky->outlineWidth = 0;
  sky->sortingLayerName = "Background";
  auto* ground = s.CreateObject("Ground")->AddComponent<ShapeRenderer>();
  ground->shape = ShapeType::Polygon;
  // The top edge dips to -5 at x = 4 between higher neighbours, so the outline is concave.
  ground->points = {{-14, -8}, {14, -8}, {14, -4}, {8, -3.5f}, {4, -5}, {-2, -4.5f}, {-8, -3}, {-14, -4}};
  ground->gradient = true;
  ground->fillColor = Color::Rgb(110, 200, 80);
  ground->fillColorBottom = Color::Rgb(110, 70, 40);
  ground->sortingLayerName = "Ground";

  const char* sprites[] = {"coin", "star", "heart", "circle", "square"};
  // A plain substring test, so the separator in the list doesn't matter. An empty list contains no
  // part name, and everything is built.
  auto has = [&](const char* part) { return skip.find(part) == std::string::npos; };
  for (int i = 0; i < (has("sprites") ? 100 : 0); ++i) {
    Object* o = s.CreateObject("Sprite" + std::to_string(i));
    o->transform().SetPosition(Vec2{Random::Range(-12.f, 12.f), Random::Range(-3.f, 6.f)});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = sprites[i % 5];
    float k = Random::Range(0.5f, 1.1f);
    sr->size = {k, k};
    sr->sortingLayerName = "Objects";
    auto* w = o->AddComponent<Wobble>();
    w->phase = Random::Range(0.f, 6.f);
    // Every third sprite spins, 34 of the 100; the others draw no random number here.
    w->spin = (i % 3 == 0) ? Random::Range(-90.f, 90.f) : 0;
  }
  for (int i = 0; i < (has("shapes") ? 100 : 0); ++i) {
    Object* o = s.CreateObject("Shape" + std::to_string(i));
    o->transform().SetPosition(Vec2{Random::Range(-12.f, 12.f), Random::Range(-3.f, 6.f)});
    auto* sh = o->AddComponent<ShapeRenderer>();
    sh->shape = i % 3 == 0 ? ShapeType::Circle : i % 3 == 1 ? ShapeType::RoundedBox : ShapeType::Box;
    // Radius and size are both set whatever the shape, so each object uses up the same number of
    // random values.
    sh->radius = Random::Range(0.2f, 0.5f);
    sh->size = {Random::Range(0.4f, 1.2f), Random::Range(0.4f, 1.0f)};
    sh->fillColor = Color(Random::Value(), Random::Value(), Random::Value());
    auto* w = o->AddComponent<Wobble>();
    w->phase = Random::Range(0.f, 6.f);
    w->spin = 40;
  }
  for (int i = 0; i < (has("text") ? 10 : 0); ++i) {
    Object* o = s.CreateObject("Label" + std::to_string(i));
    o->transform().SetPosition(Vec2{-10.f + 2.2f * static_cast<float>(i), 5.5f});
    auto* t = o->AddComponent<TextRenderer>();
    // Ten different strings, "+50" to "+500", so no two labels share their text.
    t->text = "+" + std::to_string(50 * (i + 1));
    t->fontSize = 0.6f;
    t->bold = true;
    t->color = Color::Rgb(255, 230, 80);
    t->outlineWidth = 0.05f;
    t->sortingLayerName = "Foreground";
  }
  for (int i = 0; i < (has("particles") ? 3 : 0); ++i) {
    Object* o = s.CreateObject("Particles" + std::to_string(i));
    o->transform().SetPosition(Vec2{-8.f + 8.f * static_cast<float>(i), -2});
    auto* ps = o->AddComponent<ParticleSystem>();
    // At 100 a second and lives of about one second, each emitter levels off near 100 live
    // particles.
    ps->rateOverTime = 100;
    ps->startLifetime = {0.8f, 1.2f};
    ps->startSpeed = {2, 4};
    ps->startSize = {0.1f, 0.25f};
    ps->startColor = Color::Rgb(255, 200, 60);
    ps->startColor2 = Color::Rgb(255, 90, 40);
    ps->gravityModifier = 0.3f;
    ps->shapeType = ParticleShape::Cone;
    ps->sortingLayerName = "FrontParticles";
  }
  // The beam, HUD, sky and ground are built regardless of --skip, so they form the base cost of
  // every run.
  auto* beam = s.CreateObject("Beam")->AddComponent<LineRenderer>();
  beam->SetPositions(std::vector<Vec2>{{-12, 0}, {-4, 2}, {2, -1}, {12, 1}});
  beam->SetWidth(0.15f);
  beam->startColor = Color::Rgb(255, 60, 60);
  beam->endColor = Color::Rgb(255, 200, 200);
  s.CreateObject("HUD")->AddComponent<Hud>();

  using Clock = std::chrono::steady_clock;
  // Game time advances by the same amount however long a frame really takes, so a slow machine
  // animates the same frames as a fast one.
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 30; ++i) engine.Frame(dt);  // warm the caches
  double total = 0, drawMs = 0, gatherMs = 0, backendMs = 0;
  int commands = 0;
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    engine.Frame(dt);
    total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // These figures are read after each Frame and summed here, outside the timed span. Sorting is
    // counted with gathering, so drawMs equals gatherMs plus backendMs.
    const auto& st = rm.stats();
    gatherMs += st.gatherMs + st.sortMs;
    backendMs += st.backendMs;
    drawMs += st.gatherMs + st.sortMs + st.backendMs;
    // Overwritten each time: the report shows the last frame's count, not an average.
    commands = st.commands;
  }
  // Saved after the loop, so writing the image adds nothing to the measured times.
  if (!png.empty()) rm.SaveScreenshot(png);
  double n = frames;
  std::printf("renderer          %s (%dx%d)\n", sdl->rendererName().c_str(), sdl->width(), sdl->height());
  std::printf("frames            %d, %d draw commands per frame\n", frames, commands);
  // total is in milliseconds: 600 frames in 1200 ms give 500 fps and 2 ms a frame.
  std::printf("fps               %.1f\n", 1000.0 * n / total);
  std::printf("frame ms          %.3f\n", total / n);
  // Update time is not measured directly; it is whatever part of Frame the drawing figures don't
  // account for.
  std::printf("update ms         %.3f\n", (total - drawMs) / n);
  std::printf("draw ms           %.3f (renderables+sort %.3f, backend %.3f)\n", drawMs / n, gatherMs / n,
              backendMs / n);
  auto cs = sdl->cacheStats();
  std::printf("caches            %d sprite textures, %d text textures, %lld rasterisations\n", cs.spriteTextures,
              cs.textTextures, static_cast<long long>(cs.rasterisations));
  return 0;
}
