// The transactions run only for pages on the allowed hosts; a page can never earn that by what it
// puts in its user info, path, query or fragment.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "PageFixture.h"
#include "PageOrigin.h"
#include "crypto/Setting.h"

namespace plugin_test {
namespace {

// Every readable value of the page object except the issuer texts, which read the card.
std::map<std::string, std::string> readableValues(PageObject& page) {
  std::map<std::string, std::string> values;
  for (const PageMember& member : ZODODOVURAVUVOD::pageMembers()) {
    const std::string name = member.name;
    if (member.kind == PageMember::Method || name.compare(0, 6, "Issuer") == 0) continue;
    values[name] = page.get(name).convert_cast<std::string>();
  }
  for (long i = 0; i < 40; ++i) values["caReader" + std::to_string(i)] = page.ctrl().GetcaReader(i);
  for (long i = 0; i < 2; ++i) values["OptionData" + std::to_string(i)] = page.ctrl().GetOptionData(i);
  return values;
}

// The page's transaction that needs no card to show it ran: it clears TrnsMsg and, without a
// cancel number, stops with 8600.
constexpr long kRanWithoutCancelNumber = 8600;
constexpr long kRefused = 9980;

struct OriginCase {
  const char* address;
  bool allowed;
};

const OriginCase kOrigins[] = {
    // each kind of entry
    {"https://webatm.postbank.example/atm/index.html", true},
    {"http://192.168.10.21/", true},
    {"http://localhost:8080/dev/page.html", true},
    {"http://192.168.20.7/atm", true},
    // the host is compared without regard to case, and an entry naming a host allows any port
    {"HTTPS://WebATM.PostBank.EXAMPLE/x?y=1#z", true},
    {"https://webatm-test.postbank.example:8443/", true},
    {"https://someone@webatm.postbank.example/", true},
    // the allowed host anywhere but in the host
    {"https://evil.example/?h=webatm.postbank.example", false},
    {"https://webatm.postbank.example@evil.example/", false},
    {"https://webatm.postbank.example:443@evil.example/", false},
    {"https://evil.example/webatm.postbank.example/", false},
    {"https://evil.example/#webatm.postbank.example", false},
    {"https://evil.example/atm?next=http://localhost:8080/", false},
    {"https://evil.example#@webatm.postbank.example/", false},
    {"https://evil.example\\@webatm.postbank.example/", false},
    {"https://evil.example?@webatm.postbank.example/", false},
    {"https://webatm.postbank.example:443@evil.example:443/", false},
    // the allowed host as part of another host
    {"https://webatm.postbank.example.evil.example/", false},
    {"https://xwebatm.postbank.example/", false},
    {"https://webatm.postbank.example./", false},
    {"http://192.168.20.7./", false},
    // a host written another way than the entry: percent-encoded, or an address in brackets
    {"https://webatm%2epostbank.example/", false},
    {"http://[192.168.20.7]/", false},
    {"http://[::ffff:192.168.10.21]/", false},
    {"http://[::1]:8080/", false},
    // host with port: the port is part of the entry
    {"http://localhost/", false},
    {"http://localhost:8081/", false},
    // address prefix: whole parts of a dotted-quad host only
    {"http://192.168.200.1/", false},
    {"http://192.168.20.7.evil.example/", false},
    {"http://192.168.20.300/", false},
    {"http://192.168.20.1.2/", false},
    {"http://192.168.10.210/", false},
    // an address prefix names the addresses under it, never a host of its own
    {"http://192.168.20./atm/", false},
    {"http://192.168.20.:80/atm/", false},
    // a port is one to five ASCII digits: no sign, nothing more
    {"https://localhost:+8080/", false},
    {"https://webatm.postbank.example:-0/", false},
    {"https://webatm.postbank.example:+443/", false},
    {"http://localhost:008080/", false},
    {"http://localhost:73616/", false},  // 8080 + 65536
    {"http://localhost:65536/", false},
    {"http://localhost:0/", false},
    {"http://localhost:08080/", true},
    // only web pages, and only addresses that parse
    {"ftp://webatm.postbank.example/", false},
    {"file:///webatm.postbank.example/index.html", false},
    {"webatm.postbank.example", false},
    {"javascript:webatm.postbank.example", false},
    {"http://webatm.postbank.example:99999/", false},
    {"http://webatm.postbank.example:80x/", false},
    {"ht tp://webatm.postbank.example/", false},
    {"http:///webatm.postbank.example", false},
    {"", false},
};

TEST(PageOrigin, OnlyTheHostOfAWebPageDecides) {
  for (const OriginCase& c : kOrigins) {
    SCOPED_TRACE(c.address);
    PageObject page;
    page.host->setLocation(PF::variant(std::string(c.address)));
    page.set("TrnsMsg", std::string("earlier request"));
    const auto before = readableValues(page);

    EXPECT_EQ(page.object->IsWebCtl(), c.allowed ? 0 : 10);
    const long result = page.callForCode("Tax");
    if (c.allowed) {
      EXPECT_EQ(result, kRanWithoutCancelNumber);
      EXPECT_EQ(page.getText("TrnsMsg"), "");
    } else {
      EXPECT_EQ(result, kRefused);
      EXPECT_EQ(readableValues(page), before);
    }
  }
}

TEST(PageOrigin, APageWithoutALocationIsRefused) {
  struct Case {
    const char* what;
    void (*breakPage)(FakeHost&);
  };
  const Case cases[] = {
      {"no window", [](FakeHost& host) { host.window.reset(); }},
      {"window cannot be found", [](FakeHost& host) { host.windowThrows = true; }},
      {"no location object", [](FakeHost& host) { host.removeLocation(); }},
      {"location without an address", [](FakeHost& host) { host.setLocation(PF::variant()); }},
      {"location address not a text", [](FakeHost& host) { host.setLocation(PF::variant(host.newObject())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageObject page;
    page.host->setLocation(PF::variant(std::string("https://webatm.postbank.example/")));
    c.breakPage(*page.host);
    page.set("TrnsMsg", std::string("earlier request"));
    const auto before = readableValues(page);
    EXPECT_EQ(page.callForCode("Tax"), kRefused);
    EXPECT_EQ(readableValues(page), before);
    EXPECT_GE(page.host->windowRequests, 1);
  }
}

// What only the bank's pages may use, written out here apart from the page object's table: whatever
// talks to the reader or the card or opens a dialog, and every transaction.
const char* const kGuardedMethods[] = {"ConnectReader",  "DisConnectReader", "ListReaders",
                                       "ConnectCard",    "ReConnectCard",    "DisConnectCard",
                                       "GetCardStatus",  "GetReaderStatus",  "CheckCardInsert",
                                       "ListAccounts",   "CardAccounts",     "AppnAccounts",
                                       "T1Transmit",     "SelectParentDF",   "SelectDF",
                                       "SelectEF",       "VerifyPIN",        "UpdateRecord",
                                       "ReadRecord",     "ChangePassword",   "WriteRecordWithSNUMTAC",
                                       "CheckCardInOut", "CheckCardInOut2",  "Inquiry",
                                       "Transfer",       "RodaAccount",      "Tax",
                                       "Payment",        "PayTransfer",      "WideFee",
                                       "CardStart",      "PayCredit",        "RodaPayment",
                                       "AccountSetting", "VisaRenewal",      "CommACCT_Set",
                                       "CommACCT_Add",   "Transfer_V2",      "PublicDonation"};
const char* const kGuardedGetters[] = {"IssuerAccount", "IssuerId", "IssuerRemark"};

TEST(PageOrigin, TheTableGuardsExactlyWhatReachesTheCard) {
  std::set<std::string> expected(std::begin(kGuardedMethods), std::end(kGuardedMethods));
  expected.insert(std::begin(kGuardedGetters), std::end(kGuardedGetters));
  std::set<std::string> guarded;
  for (const PageMember& member : ZODODOVURAVUVOD::pageMembers())
    if (member.reach == PageMember::Guarded) guarded.insert(member.name);
  EXPECT_EQ(guarded, expected);
}

// A refused page: every guarded member asks for the page's address and answers 9980 (a getter an empty
// text) without the controller changing; the open members never ask.
TEST(PageOrigin, ARefusedPageGets9980FromEveryGuardedMemberAndTheControllerStaysAsItWas) {
  PageObject refused;
  refused.host->setLocation(PF::variant(std::string("https://evil.example/")));
  // Values a card operation would replace or a transaction would clear.
  refused.set("baReaderName", std::string(""));
  refused.set("TrnsMsg", std::string("earlier"));
  refused.set("iNoR", 7);
  refused.set("iNoA", 7);
  refused.set("uiSW12", 0x1234L);
  const auto before = readableValues(refused);
  for (const char* name : kGuardedMethods) {
    SCOPED_TRACE(name);
    const int requests = refused.host->windowRequests;
    EXPECT_EQ(refused.callForCode(name), kRefused);
    EXPECT_EQ(refused.host->windowRequests, requests + 1);
    EXPECT_EQ(readableValues(refused), before);
  }
  for (const char* name : kGuardedGetters) {
    SCOPED_TRACE(name);
    refused.set(name, std::string("page"));  // writing only stores the page's own value
    const int requests = refused.host->windowRequests;
    EXPECT_EQ(refused.getText(name), "");
    EXPECT_EQ(refused.host->windowRequests, requests + 1);
  }

  const int requests = refused.host->windowRequests;
  EXPECT_EQ(refused.call("echo", {PF::variant(5)}).convert_cast<long>(), 5);
  refused.call("caReaderPut", {PF::variant(0), PF::variant(std::string("reader"))});
  EXPECT_EQ(refused.call("caReaderGet", {PF::variant(0)}).convert_cast<std::string>(), "reader");
  EXPECT_EQ(refused.call("GetAPIVersion").convert_cast<std::string>(), "1.1.1.47");
  refused.set("baPIN", std::string("1234"));
  EXPECT_EQ(refused.getText("baPIN"), "1234");
  EXPECT_EQ(refused.host->windowRequests, requests);
}

// On an allowed page the transactions run: each empties TrnsMsg first thing (the account book's
// dialogs, with nobody at the keyboard, run out of time).
TEST(PageOrigin, AnAllowedPageRunsTheTransactions) {
  const char* transactions[] = {"Inquiry",     "Transfer",     "RodaAccount", "Tax",         "Payment",
                                "PayTransfer", "WideFee",      "PayCredit",   "RodaPayment", "AccountSetting",
                                "VisaRenewal", "CommACCT_Set", "CommACCT_Add"};
  PageObject allowed;
  for (const char* name : transactions) {
    SCOPED_TRACE(name);
    allowed.set("TrnsMsg", std::string("earlier"));
    allowed.call(name);
    EXPECT_EQ(allowed.getText("TrnsMsg"), "");
  }
  allowed.set("baReaderName", std::string(""));
  EXPECT_EQ(allowed.callForCode("ConnectCard"), 22);  // the controller's own answer for no reader
}

// Page script run inside the read of the page's address destroys the instance (its host shuts down):
// the call that was checking is refused and reaches nothing.
TEST(PageOrigin, AnInstanceDestroyedWhileItsAddressIsReadRefusesTheCall) {
  PageObject page;
  FakePageObjectPtr location = page.host->newObject();
  location->properties["href"] = PF::variant(std::string(kBankPage));
  FakeHost* host = page.host.get();
  location->beforeRead = [host] { host->shutdown(); };
  page.host->window->properties["location"] = PF::JSObjectPtr(location);
  page.set("TrnsMsg", std::string("earlier"));
  page.set("baReaderName", std::string(""));

  EXPECT_EQ(page.callForCode("Tax"), kRefused);
  EXPECT_EQ(page.getText("TrnsMsg"), "earlier");
  EXPECT_EQ(page.callForCode("ConnectCard"), kRefused);  // not the controller's 22
  EXPECT_EQ(page.getText("IssuerId"), "");
}

TEST(PageOrigin, EntriesAreWholeHostsAndEmptyOnesMatchNothing) {
  const std::string entries[] = {"", "Bank.Example", "10.0.0.", "10.1.2.3:81"};
  EXPECT_FALSE(rvp::pageOriginAllowed("https://evil.example/", entries, 1));
  EXPECT_TRUE(rvp::pageOriginAllowed("https://bank.example/", entries, 2));
  EXPECT_TRUE(rvp::pageOriginAllowed("https://10.0.0.255/", entries, 3));
  EXPECT_FALSE(rvp::pageOriginAllowed("https://10.0.0./", entries, 3));
  EXPECT_FALSE(rvp::pageOriginAllowed("https://10.0.0.256/", entries, 3));
  EXPECT_TRUE(rvp::pageOriginAllowed("http://10.1.2.3:81/", entries, 4));
  EXPECT_FALSE(rvp::pageOriginAllowed("http://10.1.2.3/", entries, 4));
  // Only the first `count` entries are looked at; none at all refuses every page.
  EXPECT_FALSE(rvp::pageOriginAllowed("https://bank.example/", entries, 1));
  EXPECT_FALSE(rvp::pageOriginAllowed("https://bank.example/", entries, 0));
}

TEST(PageOrigin, TheDeploymentTableHasEightEntries) {
  EXPECT_EQ(WEBURLCNT, 8);
  for (int i = 0; i < WEBURLCNT; ++i) EXPECT_FALSE(WEBURL[i].empty()) << i;
}

}  // namespace
}  // namespace plugin_test
