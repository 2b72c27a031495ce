/*
 * Supplies addresses, ad unit ids and keys by name from one compiled-in table, each replaceable by
 * its own environment variable. Deployment does the lookup, and DescribeDeployment goes through it
 * too, so the report shows the values actually in force.
 */
#include "services/Deployment.h"

#include <cstdlib>

namespace services {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<DeploymentEntry>& DeploymentTable() {
  // Addresses are empty in this build: a run asks no server unless a deployment (or a
  // test) names one, so the game starts the same with or without a network.
  static const std::vector<DeploymentEntry> table = {
      {"remoteConfigUrl", "TWINROLL_REMOTE_CONFIG_URL", "", false},
      {"analyticsUrl", "TWINROLL_ANALYTICS_URL", "", false},
      {"timeUrl", "TWINROLL_TIME_URL", "", false},
      {"ads", "TWINROLL_ADS", "fill=1,load=1,fail=0,length=5", false},
      {"moreGamesButtonUrl", "TWINROLL_MOREGAMES_BUTTON_URL", "", false},
      {"adsSdkKey", "TWINROLL_ADS_SDK_KEY",
       "twinroll-house-ads-0000000000000000000000000000000000000000000000000000000000000", true},
      {"rewardVideoID", "TWINROLL_REWARD_UNIT", "a1b2c3d4e5f60718", false},
      {"bannerID", "TWINROLL_BANNER_UNIT", "", false},
      {"interstitialID", "TWINROLL_INTERSTITIAL_UNIT", "", false},
      {"appOpenUnitId", "TWINROLL_APP_OPEN_UNIT", "house/app-open-1", false},
      {"attributionDevKey", "TWINROLL_ATTRIBUTION_KEY", "twinroll-desktop-attribution", true},
      {"attributionAppId", "TWINROLL_ATTRIBUTION_APP", "io.twinroll.game", false},
      {"mediationNetwork", "TWINROLL_MEDIATION_NETWORK", "HouseAds", false},
      {"applicationId", "TWINROLL_APP_ID", "io.twinroll.game", false},
      {"storeLinkPrefix", "TWINROLL_STORE_PREFIX", "https://play.google.com/store/apps/details?id=", false},
      {"publisherName", "TWINROLL_PUBLISHER", "TwinRollStudio", false},
      {"gameTitle", "TWINROLL_GAME_TITLE", "Twin Roll", false},
  };
  return table;
}

std::string Deployment(const std::string& name) {
  for (const auto& e : DeploymentTable()) {
    if (name != e.name) continue;
    // The environment is read at each call, and a variable set to nothing still wins: an empty
    // TWINROLL_REWARD_UNIT gives an empty rewarded unit id, which switches rewarded adverts off.
    if (const char* v = std::getenv(e.environment)) return v;
    return e.builtIn;
  }
  return "";
}

std::string DescribeDeployment() {
  std::string out;
  for (const auto& e : DeploymentTable()) {
    std::string v = Deployment(e.name);
    // A secret shows only whether it has a value, so a missing key can be noticed without printing
    // it; other entries appear in full, such as "gameTitle=Twin Roll".
    out += std::string(e.name) + "=" + (e.secret ? (v.empty() ? "(empty)" : "(set)") : v) + "\n";
  }
  return out;
}

}  // namespace services
