// Picture: plain RGBA pixels in memory, with the few operations the game does on photos:
// read a PNG or JPEG file, resample it bilinearly, and write it back as PNG bytes.
//
//   Picture p;
//   std::string err;
//   if (!LoadPicture(path, p, &err)) Log::Warning(err);
//   std::string png;
//   EncodePng(ScaleBilinear(p, 194, 194), png, &err);
//
// Nothing here needs a window or a renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Picture {
  int width = 0, height = 0;
  /// Four bytes per pixel (red, green, blue, alpha), rows from the top.
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4; }
  /// The pixel at (x, y) from the top-left (transparent black outside).
  Color At(int x, int y) const;
  void Set(int x, int y, Color c);
};

/// Largest side accepted when reading a picture (bigger files are refused, not decoded).
inline constexpr int kMaxPictureSide = 8192;

/// Reads a PNG or JPEG file. False, with `error` naming the file and the cause, when the
/// file is missing, not a picture, or larger than kMaxPictureSide on a side.
bool LoadPicture(const std::string& path, Picture& out, std::string* error = nullptr);
/// The same from bytes in memory; `what` names them in the error.
bool DecodePicture(const std::string& bytes, const std::string& what, Picture& out, std::string* error = nullptr);

/// Resamples to `width` x `height` with bilinear filtering: pixel centres map onto pixel
/// centres and samples beyond the edges take the edge pixels, so the corner pixels keep
/// their colours. An empty source or size gives an empty picture.
Picture ScaleBilinear(const Picture& src, int width, int height);

/// PNG bytes of `p`. False, with `error` set, for an empty picture or an encoder failure.
bool EncodePng(const Picture& p, std::string& bytes, std::string* error = nullptr);

}  // namespace engine
