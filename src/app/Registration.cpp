#include "app/Registration.h"

namespace app {

void RegisterAll() {}

}  // namespace app
