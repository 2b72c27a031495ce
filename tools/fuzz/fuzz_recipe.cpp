// Sound recipes: the recipe file parser.
#include <cstdint>

#include "platform/audio/SoundRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::RecipeBook book;
  std::string error;
  engine::ParseRecipeBook(std::string(reinterpret_cast<const char*>(data), size), book, error);
  return 0;
}
