/*
 * Tests the cross-origin whitelist twice: on its own, as a table of origins, protocols and hosts,
 * and through a page whose fetches to another origin depend on it. The whitelist is one object
 * shared by the process, so the tests clear it before adding entries and again when done with
 * them.
 */
#include <string>

#include <gtest/gtest.h>

#include "libcef/network/cross_origin_whitelist.h"
#include "network/intercepted_page.h"
#include "network/recording_handler.h"
#include "network/test_server.h"

namespace {

using cef_internal::CrossOriginWhitelist;

TEST(CrossOriginWhitelistTest, EntriesMatchTheirOriginProtocolAndHosts) {
  CrossOriginWhitelist& whitelist = CrossOriginWhitelist::Get();
  whitelist.Clear();
  EXPECT_FALSE(whitelist.Add("not a url", "https", "example.com", false));
  EXPECT_FALSE(whitelist.Add("https://exam.example", "", "example.com", false));
  // The path and the upper-case protocol do not matter: the lookups below match with the bare
  // origin and "https".
  ASSERT_TRUE(whitelist.Add("https://exam.example:8443/page", "HTTPS", "api.example.com", true));
  // An empty host together with the subdomain flag covers any host of the protocol.
  ASSERT_TRUE(whitelist.Add("https://exam.example:8443", "http", "", true));

  // Subdomains match at a dot only, so badapi.example.com is not covered by api.example.com, nor
  // is its parent example.com. The port is part of the origin: without 8443 the first entry does
  // not apply.
  const struct {
    const char* origin;
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://exam.example:8443", "https://api.example.com/x", true},
      {"https://exam.example:8443", "https://eu.api.example.com/x", true},
      {"https://exam.example:8443", "https://badapi.example.com/x", false},
      {"https://exam.example:8443", "https://example.com/x", false},
      {"https://exam.example:8443", "http://anything.test/x", true},
      {"https://exam.example", "https://api.example.com/x", false},
      {"", "https://api.example.com/x", false},
  };
  for (const auto& test_case : cases)
    EXPECT_EQ(whitelist.Allows(test_case.origin, test_case.url), test_case.allowed)
        << test_case.origin << " -> " << test_case.url;

  EXPECT_TRUE(whitelist.Remove("https://exam.example:8443", "https", "api.example.com", true));
  // The entry is already gone, which a second removal reports.
  EXPECT_FALSE(whitelist.Remove("https://exam.example:8443", "https", "api.example.com", true));
  EXPECT_FALSE(whitelist.Allows("https://exam.example:8443", "https://api.example.com/x"));
  whitelist.Clear();
  EXPECT_FALSE(whitelist.Allows("https://exam.example:8443", "http://anything.test/x"));
}

TEST(CrossOriginWhitelistTest, ListedOriginsReadResponsesThatAllowNoOneElse) {
  TestServer server;
  server.Serve("/page", "<html><body>page</body></html>");
  server.Serve("/data", "cross data", "text/plain");
  // Answers the preflight, but without CORS headers, so by itself it grants nothing.
  server.server().Options(
      "/data", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  server.Start();
  // The same server under another host name is another origin that sends no CORS headers.
  const std::string data = server.origin("localhost") + "/data";
  const std::string simple = "fetch('" + data + "').then(r => r.text(), e => 'refused')";
  // A custom header makes the browser send an OPTIONS preflight first, which the whitelist has to
  // satisfy as well.
  const std::string preflighted = "fetch('" + data +
                                  "', {headers: {'X-Exam': '1'}}).then(r => r.text(), "
                                  "e => 'refused')";
  CrossOriginWhitelist::Get().Clear();
  InterceptedPage page(new RecordingHandler());
  ASSERT_TRUE(page.ok());
  page.Load(server.origin() + "/page");

  EXPECT_EQ(page.Eval(simple).asString(), "refused");
  ASSERT_TRUE(CrossOriginWhitelist::Get().Add(server.origin(), "http", "localhost", false));
  // The entry takes effect without reloading the page.
  EXPECT_EQ(page.Eval(simple).asString(), "cross data");
  EXPECT_EQ(page.Eval(preflighted).asString(), "cross data");
  CrossOriginWhitelist::Get().Clear();
  // Clearing works at once too, although the same preflight has just succeeded.
  EXPECT_EQ(page.Eval(preflighted).asString(), "refused");
}

}  // namespace
