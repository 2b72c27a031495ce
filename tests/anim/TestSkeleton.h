// A tiny skeleton built in memory for the runtime tests.
#pragma once
#include <memory>
#include <string>

#include "platform/anim/SkeletonData.h"

namespace animtest {

// Tests rely on the numbers in here. Bones a and b both hang from root, so moving a leaves the hat
// on b at x = 1. The hat slot names an attachment that the default skin lacks, so no hat appears
// until cap is worn. Red alone has an outline, which adds a second colour to its drawing. Walk
// takes bone a from x = 0 to 10 in 1 s, so at 0.2 s it is at 2.
inline const char* kTinySkeleton = R"({
  "bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root", "x": 1}],
  "slots": [{"name": "s1", "bone": "a", "attachment": "dot"}, {"name": "hat", "bone": "b", "attachment": "hat"}],
  "skins": {
    "default": {"s1": {"dot": [{"type": "circle", "r": 0.5, "fill": "#808080"}],
                       "alt": [{"type": "box", "w": 1, "h": 1, "fill": "#00ff00"}]}},
    "red": {"s1": {"dot": [{"type": "circle", "r": 0.5, "fill": "#ff0000", "outline": "#000000", "outlineWidth": 0.1}]}},
    "blue": {"s1": {"dot": [{"type": "circle", "r": 0.5, "fill": "#0000ff"}]}},
    "cap": {"hat": {"hat": [{"type": "star", "r": 0.3, "inner": 0.1, "fill": "#ffff00"}]}}
  },
  "animations": {
    "walk": {"duration": 1, "bones": {"a": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}},
             "events": [{"time": 0, "name": "start"}, {"time": 0.5, "name": "mid", "int": 7, "float": 1.5, "string": "s"}]},
    "wave": {"duration": 0.5, "bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "push": {"duration": 0.5, "bones": {"a": {"translate": [{"time": 0, "x": -5}, {"time": 0.5, "x": -5}]}}},
    "swap": {"duration": 1, "slots": {"s1": {"attachment": [{"time": 0, "name": "dot"}, {"time": 0.5, "name": "alt"}, {"time": 0.8, "name": null}],
                                             "color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.5, "color": "#ffffff00"}]}}},
    "steps": {"duration": 1, "bones": {"a": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}],
                                             "scale": [{"time": 0, "x": 1, "y": 1, "curve": "ease"}, {"time": 1, "x": 3, "y": 3}]}}}
  }
})";

// Parses the text anew on each call, so tests do not share one data object. Bad JSON throws with
// the parser's message before a test can use a null pointer.
inline std::shared_ptr<engine::SkeletonData> Tiny() {
  std::string err;
  auto d = engine::SkeletonData::FromJson(kTinySkeleton, "tiny", &err);
  if (!d) throw std::runtime_error(err);
  return d;
}

}  // namespace animtest
