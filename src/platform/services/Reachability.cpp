/*
 * Decides whether the device is online by trying sources in order: the environment variable, an
 * override, a recent cached answer, then the system itself. The system step asks NetworkManager
 * over D-Bus and reads the kernel's routing tables only when that gives no answer. The override,
 * the cached answer and its time share one state behind one mutex.
 */
#include "platform/services/Reachability.h"

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

#include "platform/data/DataDir.h"

namespace engine::services {

namespace {
struct State {
  std::mutex m;
  std::optional<bool> override;
  std::optional<bool> cached;
  std::chrono::steady_clock::time_point checkedAt;
};
State& S() {
  static State s;
  return s;
}

// NetworkManager's "State" property: 70 connected globally, 60 site, 50 local only.
std::optional<bool> AskNetworkManager() {
  // nullopt means no usable answer (no bus, no reply, or an unexpected type), which differs from
  // false, a definite offline. The method call waits at most 300 ms for its reply.
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &err);
  if (!bus) {
    if (err) g_error_free(err);
    return std::nullopt;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.freedesktop.NetworkManager", "State"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 300,
      nullptr, &err);
  std::optional<bool> out;
  if (reply) {
    GVariant* inner = nullptr;
    g_variant_get(reply, "(v)", &inner);
    // 60 and 70 count as online; 50, local only, does not.
    if (inner && g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) out = g_variant_get_uint32(inner) >= 60;
    if (inner) g_variant_unref(inner);
    g_variant_unref(reply);
  }
  if (err) g_error_free(err);
  g_object_unref(bus);
  return out;
}

bool AskSystem() {
  if (auto nm = AskNetworkManager()) return *nm;
  std::string v4, v6;
  ReadFileLimited("/proc/net/route", v4, 1 << 20);
  ReadFileLimited("/proc/net/ipv6_route", v6, 1 << 20);
  return Reachability::HasDefaultRoute(v4, v6);
}
}  // namespace

bool Reachability::HasDefaultRoute(const std::string& ipv4Table, const std::string& ipv6Table) {
  std::istringstream a(ipv4Table);
  std::string line;
  std::getline(a, line);  // header
  while (std::getline(a, line)) {
    std::istringstream f(line);
    std::string iface, dest, gateway, flags;
    if (f >> iface >> dest >> gateway >> flags && dest == "00000000" && iface != "lo") return true;
  }
  // The IPv6 table has no header line, so its first row is already a route.
  std::istringstream b(ipv6Table);
  while (std::getline(b, line)) {
    std::istringstream f(line);
    std::string dest, plen;
    if (!(f >> dest >> plen)) continue;
    std::string last;
    for (std::string w; f >> w;) last = w;
    // A default route is the all-zero address with prefix length 00; the device name is the last
    // column.
    if (dest == std::string(32, '0') && plen == "00" && last != "lo") return true;
  }
  return false;
}

bool Reachability::IsOnline() {
  const char* off = std::getenv("TWINROLL_OFFLINE");
  if (off && std::strcmp(off, "1") == 0) return false;
  State& s = S();
  std::lock_guard lock(s.m);
  if (s.override) return *s.override;
  auto now = std::chrono::steady_clock::now();
  if (!s.cached || now - s.checkedAt > std::chrono::seconds(1)) {
    // The lock stays held during the query, so other callers wait until it has finished.
    s.cached = AskSystem();
    s.checkedAt = now;
  }
  return *s.cached;
}

void Reachability::SetOverride(std::optional<bool> online) {
  std::lock_guard lock(S().m);
  S().override = online;
  // Without this, an answer cached before the override could still be returned just after the
  // override is lifted.
  S().cached.reset();
}

}  // namespace engine::services
