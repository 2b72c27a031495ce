#include "services/FirebaseRemote.h"

namespace Pelmor::FirebaseService {

FirebaseRemote* FirebaseRemote::Instance() {
  static FirebaseRemote instance;
  return &instance;
}

}  // namespace Pelmor::FirebaseService
