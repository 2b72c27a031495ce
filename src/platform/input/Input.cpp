/*
 * Turns raw input events into per-frame state that is queried by name. BeginFrame clears what
 * belonged to the last frame, then polls the source and passes each event to Apply, which updates
 * keys, pointers and pad state. Keys and buttons share one mechanism: SetHolder records which
 * sources hold a name and the frames of its last press and release, and the GetKey and GetButton
 * families read those. Axes are computed on demand from held keys, pad values and virtual axes.
 */
#include "platform/input/Input.h"

#include <cmath>

#include "platform/core/Screen.h"

namespace engine {
namespace {

struct KeyButton {
  const char* button;
  std::vector<const char*> keys;
};
// Keyboard keys behind each named button.
const std::vector<KeyButton>& KeyButtons() {
  static const std::vector<KeyButton> table = {
      {"Jump", {"up", "space", "w"}},
      {"Submit", {"return"}},
      {"Cancel", {"escape"}},
      {"Swap", {"tab"}},
  };
  return table;
}

// Gamepad buttons behind named buttons and keys.
struct PadButton {
  const char* pad;
  const char* button;  // null when it holds a key instead
  const char* key;
};
// One pad button may drive several targets ("a" gives Jump and Submit) and one target may have
// several pad buttons, so Apply scans the whole table instead of stopping at the first match.
const std::vector<PadButton>& PadButtons() {
  static const std::vector<PadButton> table = {
      {"a", "Jump", nullptr},
      {"a", "Submit", nullptr},
      {"b", "Cancel", nullptr},
      {"start", nullptr, "escape"},
      {"leftshoulder", "Swap", nullptr},
      {"rightshoulder", "Swap", nullptr},
  };
  return table;
}

}  // namespace

ScriptedInputSource& Input::UseScriptedSource() {
  auto s = std::make_shared<ScriptedInputSource>();
  // Taken before the move empties s. source_ then owns the object, so the reference dies when
  // another source is installed.
  ScriptedInputSource& ref = *s;
  source_ = std::move(s);
  return ref;
}

int64_t Input::Frame() const { return engine().time().frameCount; }

int64_t Input::EdgeFrame() const {
  // A change between two frames belongs to the coming frame.
  return engine().inFrame() ? Frame() : Frame() + 1;
}

void Input::BeginFrame() {
  // Pointers released last frame are gone; the others start the frame still.
  std::erase_if(pointers_, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
  // Has to follow the erase: resetting phases first would turn Ended into Stationary and keep
  // released pointers in the list.
  for (auto& p : pointers_) {
    p.phase = PointerPhase::Stationary;
    p.delta = {};
  }
  pointerEvents_.clear();
  applicationEvents_.clear();
  droppedFiles_.clear();
  if (!source_) return;
  scratch_.clear();
  source_->Poll(scratch_);
  for (const auto& e : scratch_) Apply(e);
}

// Skips Ended entries, since a pointer released and pressed again in one frame has two entries
// with the same id.
Pointer* Input::FindPointer(int id) {
  for (auto& p : pointers_)
    if (p.id == id && p.phase != PointerPhase::Ended) return &p;
  return nullptr;
}

const Pointer* Input::GetPointer(int id) const {
  const Pointer* found = nullptr;
  for (auto& p : pointers_)
    if (p.id == id) found = &p;  // the latest one (a re-press after an up in the same frame)
  return found;
}

int Input::touchCount() const {
  int n = 0;
  for (auto& p : pointers_)
    if (p.id != kMousePointerId && p.phase != PointerPhase::Ended) ++n;
  return n;
}

void Input::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::Key:
      KeyChanged(e.name, kKeyboard, e.down);
      break;
    case T::PointerDown: {
      if (e.pointerId == kMousePointerId) mousePos_ = e.position;
      if (Pointer* p = FindPointer(e.pointerId)) {  // a lost up: close the old press first
        p->phase = PointerPhase::Ended;
      }
      Pointer p;
      p.id = e.pointerId;
      p.position = p.pressPosition = e.position;
      p.phase = PointerPhase::Began;
      pointers_.push_back(p);
      pointerEvents_.push_back(e);
      break;
    }
    case T::PointerMove: {
      if (e.pointerId == kMousePointerId) mousePos_ = e.position;
      // A pointer pressed this frame stays Began even if it moves, so the press is not missed, and
      // several moves add up in delta. A move without a press is still forwarded below, which is
      // how mouse hover gets into the event list.
      if (Pointer* p = FindPointer(e.pointerId)) {
        p->delta += e.position - p->position;
        p->position = e.position;
        if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
      }
      pointerEvents_.push_back(e);
      break;
    }
    case T::PointerUp: {
      if (e.pointerId == kMousePointerId) mousePos_ = e.position;
      // An up for a pointer that is not down is dropped, event included. Otherwise the entry stays
      // as Ended until the next BeginFrame, so readers can see the release.
      if (Pointer* p = FindPointer(e.pointerId)) {
        p->delta += e.position - p->position;
        p->position = e.position;
        p->phase = PointerPhase::Ended;
        pointerEvents_.push_back(e);
      }
      break;
    }
    case T::GamepadAxis:
      padAxes_[e.name] = Clamp(e.value, -1.f, 1.f);
      break;
    case T::GamepadButton: {
      // Stored first because the held check below reads this map: with both shoulder buttons down,
      // letting go of one leaves Swap held.
      padButtons_[e.name] = e.down;
      for (const auto& pb : PadButtons()) {
        if (e.name != pb.pad) continue;
        if (pb.button) {
          // A button held by several pad buttons stays held while any of them is.
          bool any = false;
          for (const auto& other : PadButtons())
            if (other.button && std::string(other.button) == pb.button && padButtons_[other.pad]) any = true;
          SetHolder(buttons_, pb.button, kGamepad, any);
        } else {
          // Goes through KeyChanged, so Start holds "escape" and thereby presses Cancel as well.
          KeyChanged(pb.key, kGamepad, e.down);
        }
      }
      break;
    }
    case T::Resize:
      // A size with a zero or negative side is ignored, so Screen keeps its previous size.
      if (e.position.x > 0 && e.position.y > 0) {
        Screen::width = static_cast<int>(e.position.x);
        Screen::height = static_cast<int>(e.position.y);
      }
      break;
    case T::Quit:
      engine().Quit();
      break;
    case T::Application:
      applicationEvents_.push_back(e.name);
      break;
    case T::FileDropped:
      droppedFiles_.push_back(e.name);
      break;
  }
}

// Sets or clears one source's bit and stamps an edge only when the set of holders goes between
// empty and non-empty. Keyboard (1) plus virtual (4) gives 5; dropping the keyboard leaves 4, so
// no release is recorded. A press and release in one poll stamp the same frame, so the down query
// still sees a tap that the held query misses.
void Input::SetHolder(std::map<std::string, Held>& table, const std::string& name, unsigned bit, bool on) {
  Held& h = table[name];
  bool was = h.holders != 0;
  if (on) h.holders |= bit;
  else h.holders &= ~bit;
  bool now = h.holders != 0;
  if (!was && now) h.downFrame = EdgeFrame();
  if (was && !now) h.upFrame = EdgeFrame();
}

void Input::KeyChanged(const std::string& key, unsigned bit, bool down) {
  SetHolder(keys_, key, bit, down);
  RefreshKeyButtons();
}

void Input::RefreshKeyButtons() {
  for (const auto& kb : KeyButtons()) {
    // Counts keys held by any source, so with "up" and "w" both down Jump survives the release of
    // one.
    bool any = false;
    for (const char* k : kb.keys)
      if (GetKey(k)) any = true;
    SetHolder(buttons_, kb.button, kKeyboard, any);
  }
}

bool Input::GetKey(const std::string& name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.holders != 0;
}

bool Input::GetKeyDown(const std::string& name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.downFrame == Frame();
}

bool Input::GetKeyUp(const std::string& name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.upFrame == Frame();
}

bool Input::KeyHeldBy(const std::string& key, unsigned bit) const {
  auto it = keys_.find(key);
  return it != keys_.end() && (it->second.holders & bit);
}

float Input::KeyboardAxis(const std::string& name) const {
  // Asks for the keyboard bit alone, so a key held by the pad does not move an axis. min caps two
  // keys for one direction at 1, and opposite directions cancel to 0.
  auto k = [&](const char* key) { return KeyHeldBy(key, kKeyboard) ? 1.f : 0.f; };
  if (name == "Horizontal") return std::min(1.f, k("right") + k("d")) - std::min(1.f, k("left") + k("a"));
  if (name == "Vertical") return std::min(1.f, k("up") + k("w")) - std::min(1.f, k("down") + k("s"));
  return 0;
}

float Input::GamepadAxisValue(const std::string& name) const {
  auto pad = [&](const char* b) {
    auto it = padButtons_.find(b);
    return it != padButtons_.end() && it->second ? 1.f : 0.f;
  };
  auto stick = [&](const char* a) {
    auto it = padAxes_.find(a);
    float v = it == padAxes_.end() ? 0.f : it->second;
    return std::fabs(v) < deadZone ? 0.f : v;
  };
  if (name == "Horizontal") {
    // The d-pad wins over the stick. With neither or both sides pressed the difference is 0 and
    // the stick decides.
    float d = pad("dpright") - pad("dpleft");
    return d != 0 ? d : stick("leftx");
  }
  if (name == "Vertical") {
    float d = pad("dpup") - pad("dpdown");
    return d != 0 ? d : stick("lefty");
  }
  return 0;
}

float Input::GetAxisRaw(const std::string& name) const {
  float best = KeyboardAxis(name);
  float pad = GamepadAxisValue(name);
  if (std::fabs(pad) > std::fabs(best)) best = pad;
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end() && std::fabs(it->second) > std::fabs(best))
    best = it->second;
  return Clamp(best, -1.f, 1.f);
}

float Input::GetAxis(const std::string& name) {
  Smoothed& s = smoothed_[name];
  // Steps once per frame however many callers read it. At sensitivity 3 and a 1/60 s frame the
  // step is 0.05, so reaching 1 takes about 20 frames. On a reversal from 0.6 towards -1 the value
  // drops to 0 and then moves to -0.05 in the same call.
  if (s.frame != Frame()) {
    s.frame = Frame();
    float dt = engine().time().unscaledDeltaTime;
    float target = GetAxisRaw(name);
    if (target != 0 && s.value != 0 && (target > 0) != (s.value > 0)) s.value = 0;  // reversing snaps
    if (target != 0) s.value = MoveTowards(s.value, target, sensitivity * dt);
    else s.value = MoveTowards(s.value, 0.f, gravity * dt);
  }
  return s.value;
}

void Input::SetVirtualAxis(const std::string& name, float value) {
  if (value == 0) virtualAxes_.erase(name);
  else virtualAxes_[name] = Clamp(value, -1.f, 1.f);
}

bool Input::GetButton(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.holders != 0;
}

bool Input::GetButtonDown(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.downFrame == Frame();
}

bool Input::GetButtonUp(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.upFrame == Frame();
}

void Input::SetVirtualButton(const std::string& name, bool down) { SetHolder(buttons_, name, kVirtual, down); }

void Input::ReleaseVirtualInput() {
  virtualAxes_.clear();
  // SetHolder finds the existing entry and inserts nothing, so the loop's iterators stay valid. A
  // button that the keyboard or pad also holds remains held.
  for (auto& [name, h] : buttons_)
    if (h.holders & kVirtual) SetHolder(buttons_, name, kVirtual, false);
}

}  // namespace engine
