/*
 * Moves pictures between encoded bytes and plain RGBA memory, and resamples them. LoadPicture
 * reads a file and hands its bytes to DecodePicture, which lets SDL_image decode them and
 * FromSurface check and copy the result. EncodePng goes the other way: it wraps the pixels in a
 * surface and saves through a custom SDL stream that appends to a string. Failures return false
 * and fill the error text if the caller gave one.
 */
#include "platform/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Takes ownership of `loaded` and frees it on every path. `out` is written only once all checks
// have passed, so a failure leaves it as it was.
bool FromSurface(SDL_Surface* loaded, const std::string& what, Picture& out, std::string* error) {
  if (!loaded) {
    SetError(error, what + ": not a picture (" + IMG_GetError() + ")");
    return false;
  }
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxPictureSide || loaded->h > kMaxPictureSide) {
    SetError(error, what + ": " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
                        " pixels is outside 1.." + std::to_string(kMaxPictureSide) + " a side");
    SDL_FreeSurface(loaded);
    return false;
  }
  // RGBA32 means red, green, blue, alpha in byte order on any machine, which is the layout of
  // Picture::rgba.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    SetError(error, what + ": cannot convert its pixels (" + SDL_GetError() + ")");
    return false;
  }
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  // Copied row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * s->w * 4], static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

// An SDL stream that appends what is written to a string.
struct StringSink {
  std::string* bytes;
};

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t n) {
  auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
  sink->bytes->append(static_cast<const char*>(data), size * n);
  // SDL expects the number of items written, not the number of bytes.
  return n;
}
Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->bytes->size()); }
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only "where am I" is asked of a write stream.
  return offset == 0 && whence != RW_SEEK_SET ? SinkSize(rw) : -1;
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SinkClose(SDL_RWops* rw) {
  // Frees only the stream itself; the sink and its string belong to EncodePng.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

Color Picture::At(int x, int y) const {
  if (empty() || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Color::Rgb(p[0], p[1], p[2], p[3]);
}

void Picture::Set(int x, int y, Color c) {
  if (empty() || x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  // Rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); };
  p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
}

bool LoadPicture(const std::string& path, Picture& out, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    SetError(error, path + ": no such file");
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  return DecodePicture(ss.str(), path, out, error);
}

bool DecodePicture(const std::string& bytes, const std::string& what, Picture& out, std::string* error) {
  if (bytes.empty()) {
    SetError(error, what + ": empty file");
    return false;
  }
  // The stream reads straight from `bytes` without a copy, so the string must outlive the
  // decoding. The 1 passed to IMG_Load_RW makes it close the stream, even on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return FromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, what, out, error);
}

Picture ScaleBilinear(const Picture& src, int width, int height) {
  Picture out;
  if (src.empty() || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  const float sx = static_cast<float>(src.width) / width, sy = static_cast<float>(src.height) / height;
  auto texel = [&](int x, int y, int ch) {
    x = std::clamp(x, 0, src.width - 1);
    y = std::clamp(y, 0, src.height - 1);
    return static_cast<float>(src.rgba[(static_cast<size_t>(y) * src.width + x) * 4 + ch]);
  };
  for (int y = 0; y < height; ++y) {
    // Shifting by half a pixel lines up the centres. Going from 4 rows to 2, row 0 lands on 0.5,
    // an equal mix of source rows 0 and 1. Going from 2 to 4 it lands on -0.25: floor gives row -1
    // with weight 0.75, and texel clamps both rows to row 0.
    float fy = (y + 0.5f) * sy - 0.5f;
    int y0 = static_cast<int>(std::floor(fy));
    float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      float fx = (x + 0.5f) * sx - 0.5f;
      int x0 = static_cast<int>(std::floor(fx));
      float tx = fx - x0;
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int ch = 0; ch < 4; ++ch) {
        float top = Lerp(texel(x0, y0, ch), texel(x0 + 1, y0, ch), tx);
        float bottom = Lerp(texel(x0, y0 + 1, ch), texel(x0 + 1, y0 + 1, ch), tx);
        p[ch] = static_cast<uint8_t>(std::clamp(std::lround(Lerp(top, bottom, ty)), 0L, 255L));
      }
    }
  }
  return out;
}

bool EncodePng(const Picture& p, std::string& bytes, std::string* error) {
  bytes.clear();
  if (p.empty()) {
    SetError(error, "no picture to write");
    return false;
  }
  // The surface borrows the pixels, so `p` must stay unchanged until it is freed. The const_cast
  // is there because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                                      p.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    SetError(error, std::string("cannot wrap the pixels: ") + SDL_GetError());
    return false;
  }
  StringSink sink{&bytes};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    SetError(error, "out of memory");
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  // The 1 hands the stream over to be closed, which runs SinkClose; freeing `rw` here too would be
  // a double free.
  const bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
  SDL_FreeSurface(s);
  if (!ok || bytes.empty()) {
    SetError(error, std::string("PNG encoder failed: ") + IMG_GetError());
    // Drops partial output, so a failed call leaves `bytes` empty.
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace engine
