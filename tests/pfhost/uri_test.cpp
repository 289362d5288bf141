#include "URI.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

using PF::URI;

namespace {

struct ParseCase {
  const char* input;
  const char* protocol;
  const char* login;
  const char* domain;
  unsigned port;
  const char* path;
  URI::StringStringMap query;
  const char* fragment;
};

// Addresses of the kinds a page may be loaded from, plus the hostile forms the
// origin check has to read correctly.
const ParseCase kParseCases[] = {
    {"HTTP://WWW.Example.COM:8080/a%20b?x=1&y=%41#top",
     "http",
     "",
     "www.example.com",
     8080,
     "/a b",
     {{"x", "1"}, {"y", "A"}},
     "top"},
    {"https://User:Pass@Bank.Example/login", "https", "User:Pass", "bank.example", 0, "/login", {}, ""},
    {"https://bank.example", "https", "", "bank.example", 0, "/", {}, ""},
    {"bank.example", "", "", "bank.example", 0, "/", {}, ""},
    {"http://192.168.10.7:8443/atm/index.jsp", "http", "", "192.168.10.7", 8443, "/atm/index.jsp", {}, ""},
    {"http://10.0.0.1", "http", "", "10.0.0.1", 0, "/", {}, ""},
    {"https://u@bank.example:8443/p", "https", "u", "bank.example", 8443, "/p", {}, ""},
    {"https://averylonguserinfo@b.example:8443/", "https", "averylonguserinfo", "b.example", 8443, "/", {}, ""},
    {"https://bank.example@evil.example/", "https", "bank.example", "evil.example", 0, "/", {}, ""},
    {"https://x@bank.example@evil.example/", "https", "x@bank.example", "evil.example", 0, "/", {}, ""},
    // The host ends where the query or fragment begins, as a browser reads it.
    {"https://evil.example#@bank.example/", "https", "", "evil.example", 0, "/", {}, "@bank.example/"},
    {"https://evil.example?@bank.example/", "https", "", "evil.example", 0, "/", {{"@bank.example/", ""}}, ""},
    {"https://evil.example/?h=bank.example#bank.example",
     "https",
     "",
     "evil.example",
     0,
     "/",
     {{"h", "bank.example"}},
     "bank.example"},
    {"https://bank.example.evil.example/", "https", "", "bank.example.evil.example", 0, "/", {}, ""},
    {"http://evil.example\\bank.example", "http", "", "evil.example", 0, "\\bank.example", {}, ""},
    {"http://[::1]:8080/x", "http", "", "[::1]", 8080, "/x", {}, ""},
    {"file:///Users/me/page.html", "file", "", "", 0, "/Users/me/page.html", {}, ""},
    {"http://h/?a&b=&=c&a=2", "http", "", "h", 0, "/", {{"a", "2"}, {"b", ""}, {"", "c"}}, ""},
    {"http://h:+80/", "http", "", "h", 80, "/", {}, ""},
    {"http://h:65535/", "http", "", "h", 65535, "/", {}, ""},
};

TEST(URI, ParsesEachPart) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.input);
    const URI uri(c.input);
    EXPECT_EQ(c.protocol, uri.protocol);
    EXPECT_EQ(c.login, uri.login);
    EXPECT_EQ(c.domain, uri.domain);
    EXPECT_EQ(c.port, uri.port);
    EXPECT_EQ(c.path, uri.path);
    EXPECT_EQ(c.query, uri.query_data);
    EXPECT_EQ(c.fragment, uri.fragment);
    EXPECT_EQ(uri, URI::fromString(c.input));
  }
}

TEST(URI, RefusesWhatDoesNotParse) {
  EXPECT_THROW(URI("svn+ssh://host/"), std::runtime_error);
  try {
    URI("a-b://host/");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("URI: invalid characters in protocol part", e.what());
  }
  // Ports that are not a number in 0-65535 are refused, never wrapped.
  for (const char* bad : {"http://h:/", "http://h:abc/", "http://h:70000/", "http://h:-1/", "http://h:65536",
                          "http://h:4294967376/", "http://h:8 0/", "http://h:+/", "mailto:someone"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(URI{bad}, boost::bad_lexical_cast);
  }
}

TEST(URI, PrintsWithAndWithoutHost) {
  const URI uri("HTTP://WWW.Example.COM:8080/a%20b?y=%41&x=1#top");
  EXPECT_EQ("http://www.example.com:8080/a%20b?x=1&y=A#top", uri.toString(true));
  EXPECT_EQ("/a%20b?x=1&y=A#top", uri.toString(false));
  EXPECT_EQ("https://me@h/p%3fq?k%26=v%3d", URI("https://me@h/p%3fq?k%26=v%3d").toString(true));
}

TEST(URI, PercentCoding) {
  EXPECT_EQ("%20%7e%3a%40%26%3d%3f%23%25%e5%85%ac%0a", URI::url_encode(" ~:@&=?#%\xe5\x85\xac\n"));
  EXPECT_EQ("Az09!$'()*+,-./_", URI::url_encode("Az09!$'()*+,-./_"));
  const struct {
    const char* in;
    const char* out;
  } decodes[] = {
      {"%41", "A"},
      {"%4a%4A", "JJ"},
      {"%4G", "%4G"},
      {"ab%4", "ab%4"},
      {"%", "%"},
      {"a+b", "a+b"},
      {"%e5%85%ac", "\xe5\x85\xac"},
      {"%%41", "%A"},
  };
  for (const auto& d : decodes) EXPECT_EQ(d.out, URI::url_decode(d.in)) << d.in;
}

TEST(URI, PathHelpers) {
  URI uri("http://h/a/");
  uri.appendPathComponent("b");
  EXPECT_EQ("/a/b", uri.path);
  uri.appendPathComponent("");
  EXPECT_EQ("/a/b", uri.path);
  uri.appendPathComponent("/c");
  EXPECT_EQ("/a/b/c", uri.path);
  URI empty;
  empty.appendPathComponent("b");
  EXPECT_EQ("/b", empty.path);

  EXPECT_EQ("page.html", URI("file:///Users/me/page.html").filename());
  EXPECT_EQ("", URI("http://h/dir/").filename());
  URI bare;
  bare.path = "name";
  EXPECT_EQ("name", bare.filename());
  EXPECT_EQ("", URI().filename());
}

TEST(URI, EqualityLooksAtEveryPart) {
  EXPECT_EQ(URI("http://h/p?a=1#f"), URI("HTTP://H/p?a=1#f"));
  EXPECT_NE(URI("http://h/p?a=1#f"), URI("http://h/p?a=2#f"));
  EXPECT_NE(URI("http://h/p"), URI("http://h:81/p"));
  EXPECT_NE(URI("http://u@h/p"), URI("http://h/p"));
}

class LocalhostTest : public ::testing::Test {
 protected:
  void TearDown() override { URI::resetValidLocalhost(); }
};

TEST_F(LocalhostTest, OnlyRegisteredHostsAreLocal) {
  EXPECT_FALSE(URI("http://localhost/").isLocalhost());
  EXPECT_FALSE(URI("http://127.0.0.1/").isLocalhost());

  URI::registerValidLocalhost("localhost");
  EXPECT_TRUE(URI("http://localhost:8080/x").isLocalhost());
  EXPECT_TRUE(URI("http://LOCALHOST/").isLocalhost());

  // Literal addresses resolve without asking any name server.
  URI::registerValidLocalhost("127.0.0.1", "loopback-by-address");
  URI::registerValidLocalhost("10.1.2.3", "somewhere");
  EXPECT_TRUE(URI("http://127.0.0.1/").isLocalhost());
  EXPECT_FALSE(URI("http://10.1.2.3/").isLocalhost());

  URI::resetValidLocalhost();
  EXPECT_FALSE(URI("http://localhost/").isLocalhost());
}

}  // namespace
