// Puts the service layer behind the foundation's service slots (FoundationServices):
// adverts and reachability, the more-games promotion, the no-internet panel, the
// tracking prompt, analytics and the URL opener.
#pragma once

namespace services {
void InstallFoundationServices();
}
