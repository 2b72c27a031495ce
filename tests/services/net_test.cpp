// The HTTP client against a real server on the loopback address, the address checks and
// the URL opener.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/net/UrlOpener.h"

using namespace engine::net;

namespace {

// Fetches without an engine and returns only when the request has ended. The size cap and the time
// limit are parameters so that a test can reach either one with a small body and a short wait.
HttpResponse Get(const std::string& url, size_t cap = kDefaultMaxBytes, double timeout = 5) {
  HttpRequest r;
  r.url = url;
  r.maxBytes = cap;
  r.timeoutSeconds = timeout;
  return Fetch(r);
}

TEST(Url, AddressesAreTakenApartOrRefused) {
  // Accepted addresses come back normalised: the host in lower case, IPv6 without its brackets,
  // and port 0 when none was given. The refused ones hold a user name, a space, a port above 65535
  // or with letters in it, no scheme, no host, or a line break.
  struct Case {
    const char* text;
    bool ok;
    const char* scheme;
    const char* host;
    int port;
  } cases[] = {
      {"https://Example.org/a?b=1", true, "https", "example.org", 0},
      {"http://127.0.0.1:8080/x", true, "http", "127.0.0.1", 8080},
      {"http://[::1]:99/", true, "http", "::1", 99},
      {"https://user:pw@example.org/", false, "", "", 0},
      {"https://exa mple.org/", false, "", "", 0},
      {"https://example.org:99999/", false, "", "", 0},
      {"https://example.org:12a/", false, "", "", 0},
      {"noscheme.org", false, "", "", 0},
      {"https:///nohost", false, "", "", 0},
      {"https://example.org/\n", false, "", "", 0},
  };
  for (const auto& c : cases) {
    Url u;
    std::string err;
    EXPECT_EQ(ParseUrl(c.text, u, &err), c.ok) << c.text << " " << err;
    // The scheme, host and port of a refused row are only fillers and are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(u.scheme, c.scheme);
    EXPECT_EQ(u.host, c.host);
    EXPECT_EQ(u.port, c.port);
  }
  Url tooLong;
  EXPECT_FALSE(ParseUrl(std::string(kMaxUrlLength + 1, 'a'), tooLong));
}

TEST(Url, PlainHttpOnlyOnLoopbackAndLogTextIsTrimmed) {
  Url u;
  // Parsing and fetching are separate decisions: this address is well formed, yet plain HTTP to an
  // outside host may not be fetched.
  ASSERT_TRUE(ParseUrl("http://example.org/", u));
  EXPECT_FALSE(IsFetchable(u));
  // The whole 127.x.x.x range counts as loopback, not just 127.0.0.1.
  ASSERT_TRUE(ParseUrl("http://127.8.0.1/", u));
  EXPECT_TRUE(IsFetchable(u));
  ASSERT_TRUE(ParseUrl("ftp://127.0.0.1/", u));
  EXPECT_FALSE(IsFetchable(u));
  // A test for the prefix "127." would accept this name, which belongs to an ordinary outside
  // host.
  EXPECT_FALSE(IsLoopbackHost("127.0.0.1.evil.org"));
  // Each control character becomes one question mark, so a log entry stays on one line. Text over
  // the limit is cut to that length and then gets three dots, which makes 8 characters for a limit
  // of 5.
  EXPECT_EQ(TrimForLog("a\nb\x1b", 10), "a?b?");
  EXPECT_EQ(TrimForLog(std::string(300, 'x'), 5), "xxxxx...");
}

class HttpTest : public ServicesTest {};

TEST_F(HttpTest, AnswersAndFailuresOfARealServer) {
  server.Set("/ok", {200, "hello"});
  server.Set("/err", {500, "secret stack trace"});
  // The last value delays the answer by that many seconds.
  server.Set("/slow", {200, "late", {}, 2.0});
  server.Set("/big", {200, std::string(5000, 'b')});
  server.Set("/hop", {302, "", {{"Location", server.Url("/ok")}}});
  server.Set("/toHttps", {302, "", {{"Location", "https://127.0.0.1:1/ok"}}});
  server.Set("/toFar", {302, "", {{"Location", "http://example.org/ok"}}});
  server.Set("/loop", {302, "", {{"Location", server.Url("/loop")}}});

  HttpResponse ok = Get(server.Url("/ok"));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hello");

  HttpResponse err = Get(server.Url("/err"));
  EXPECT_FALSE(err.ok);
  EXPECT_EQ(err.error, HttpError::Status);
  EXPECT_EQ(err.status, 500);
  EXPECT_TRUE(err.body.empty()) << "an error page never reaches the caller";

  auto start = std::chrono::steady_clock::now();
  HttpResponse slow = Get(server.Url("/slow"), kDefaultMaxBytes, 0.3);
  EXPECT_EQ(slow.error, HttpError::Timeout);
  // The server needs 2 s to answer, so finishing in under 1.5 s shows that the client gave up by
  // itself.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.5);

  HttpResponse big = Get(server.Url("/big"), 1000);
  EXPECT_EQ(big.error, HttpError::TooLarge);
  // The part that was received before the cap of 1000 bytes is thrown away, so a caller cannot
  // mistake it for a whole answer.
  EXPECT_TRUE(big.body.empty());

  HttpResponse refused = Get("http://127.0.0.1:" + std::to_string(testsrv::LoopbackServer::RefusedPort()) + "/");
  EXPECT_EQ(refused.error, HttpError::Connect);

  HttpResponse hop = Get(server.Url("/hop"));
  EXPECT_TRUE(hop.ok);
  EXPECT_EQ(hop.body, "hello");
  EXPECT_EQ(hop.finalUrl, server.Url("/ok"));

  EXPECT_EQ(Get(server.Url("/toHttps")).error, HttpError::Redirect) << "no redirect to another scheme";
  EXPECT_EQ(Get(server.Url("/toFar")).error, HttpError::Redirect) << "no plain http off the loopback address";
  // Each hop is allowed when taken alone, so only a limit on the number of redirects can end this.
  EXPECT_EQ(Get(server.Url("/loop")).error, HttpError::Redirect);
  // Asked for directly, the address is refused as BadAddress; reached through a server's answer,
  // it was Redirect. The error tells who supplied the address.
  EXPECT_EQ(Get("http://example.org/").error, HttpError::BadAddress);
}

TEST_F(HttpTest, SimulatorAnswersArriveOnTheFrameAfterTheRequest) {
  server.Set("/slow", {200, "done", {}, 0.4});
  server.Set("/fast", {200, "fast"});
  MakeEngine();
  auto& http = e->Module<HttpClient>();
  std::vector<std::pair<std::string, int64_t>> got;
  // Each callback stores the frame number as well as the body, so both the order and the moment of
  // delivery can be checked.
  http.Send({.url = server.Url("/slow")}, [&](const HttpResponse& r) { got.push_back({r.body, e->time().frameCount}); });
  http.Send({.url = server.Url("/fast")}, [&](const HttpResponse& r) { got.push_back({r.body, e->time().frameCount}); });
  int64_t sentAt = e->time().frameCount;
  // The slow answer takes 0.4 s of real time. In deterministic mode the frame blocks until it is
  // there, and the fast answer, though finished earlier, is held back to keep the order of
  // sending.
  Step();
  ASSERT_EQ(got.size(), 2u) << "the frame waited for the slow answer";
  EXPECT_EQ(got[0].first, "done") << "answers come in send order";
  EXPECT_EQ(got[1].first, "fast");
  EXPECT_EQ(got[0].second, sentAt + 1);
  // A request sent inside a frame is answered on the next one, not the same.
  http.Send({.url = server.Url("/fast")}, [&](const HttpResponse& r) { got.push_back({r.body, e->time().frameCount}); });
  EXPECT_EQ(got.size(), 2u);
  Step();
  EXPECT_EQ(got.size(), 3u);
  // A cancelled request's callback never runs.
  uint64_t id = http.Send({.url = server.Url("/fast")}, [&](const HttpResponse&) { got.push_back({"x", 0}); });
  // The request is withdrawn before a frame could deliver its answer, and the two frames that
  // follow give it every chance to arrive by mistake.
  http.Cancel(id);
  Step(2);
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(HttpTest, OpenerRunsXdgOpenOnlyForHttpsAndStoreAddresses) {
  EXPECT_TRUE(UrlOpener::Open("https://example.org/page?a=1"));
  EXPECT_TRUE(UrlOpener::Open("market://details?id=io.twinroll.other"));
  EXPECT_TRUE(UrlOpener::Open("market://search?q=pub:TwinRollStudio"));
  for (const char* bad : {"http://example.org/", "file:///etc/passwd", "javascript:alert(1)", "market://details?id=a;rm -rf",
                          "https://example.org/$(reboot)\n", "--help", "market://other"})
    EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
  // Three entries for three accepted addresses: the refused ones never reached the launcher.
  ASSERT_EQ(opened.size(), 3u);
  // The address travels as a single element of an argument list, so no shell gets to interpret its
  // characters. Refusing "--help" keeps an address from being read as an option.
  EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "https://example.org/page?a=1"}));
  EXPECT_EQ(opened[1][1], "https://play.google.com/store/apps/details?id=io.twinroll.other");
  EXPECT_EQ(opened[2][1], "https://play.google.com/store/search?q=pub:TwinRollStudio");
}

}  // namespace
