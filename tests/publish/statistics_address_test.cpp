#include "publish/statistics_address.h"

#include <gtest/gtest.h>

#include "publish/account.h"

namespace karvista::publish {
namespace {

UploadAccount AccountWith(const QString& url, const QString& user, const QString& password) {
  UploadAccount account;
  account.stat_url = url;
  account.stat_user = user;
  account.stat_password = password;
  return account;
}

TEST(StatisticsStart, CarriesTheLoginBesideTheAddressNeverInIt) {
  QString error;
  const auto start =
      StatisticsStartOf(AccountWith(QStringLiteral("stats.hoster.example/webalizer/"),
                                    QStringLiteral("kd10001"), QStringLiteral("p@ss:wort")),
                        &error);
  ASSERT_TRUE(start) << error.toStdString();
  EXPECT_EQ(start->address.toString(), QStringLiteral("http://stats.hoster.example/webalizer/"));
  EXPECT_EQ(start->user, QStringLiteral("kd10001"));
  EXPECT_EQ(start->password, QStringLiteral("p@ss:wort"));
  EXPECT_FALSE(start->address.toString().contains(QStringLiteral("p@ss")));
}

TEST(StatisticsStart, WithoutUserTheAddressCarriesNoLogin) {
  const auto start = StatisticsStartOf(
      AccountWith(QStringLiteral("stats.hoster.example/s/"), QString(), {}), nullptr);
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->user.isEmpty());
  EXPECT_EQ(start->address.userInfo(), QString());
}

TEST(StatisticsStart, WithoutStatisticsAddressNothingStartsAndTheDealerIsTold) {
  for (const QString& url :
       {QString(), QStringLiteral("   "), QStringLiteral("ftp://x.example/")}) {
    QString error;
    EXPECT_FALSE(
        StatisticsStartOf(AccountWith(url, QStringLiteral("u"), QStringLiteral("p")), &error))
        << url.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("keine Statistik angezeigt werden")))
        << error.toStdString();
  }
}

TEST(StatisticsStart, TheAddressListNeverShowsALogin) {
  EXPECT_EQ(ShownStatisticsAddress(QUrl(QStringLiteral("http://kd:geheim@s.example/w/u.html"))),
            QStringLiteral("http://s.example/w/u.html"));
}

// The confinement as a table: the start address, a target, and whether the browser goes there.
TEST(StatisticsConfinement, KeepsTheBrowserOnTheStatistics) {
  const struct {
    const char* start;
    const char* target;
    bool allowed;
  } kCases[] = {
      {"http://stats.example/webalizer/", "http://stats.example/webalizer/", true},
      {"http://stats.example/webalizer/", "http://stats.example/webalizer/usage_202405.html", true},
      {"http://stats.example/webalizer/", "http://STATS.example/webalizer/index.html", true},
      {"http://stats.example/webalizer/", "https://stats.example/webalizer/", true},
      {"http://stats.example/webalizer/", "http://kd:pw@stats.example/webalizer/", true},
      {"http://stats.example/webalizer/", "http://stats.example/webalizer/#top", true},
      {"http://stats.example/webalizer", "http://stats.example/webalizer", true},
      {"http://stats.example/webalizer", "http://stats.example/webalizer/usage.html", true},
      {"http://stats.example/webalizer/index.html", "http://stats.example/webalizer/u.html", true},
      {"http://stats.example:8080/w/", "http://stats.example:8080/w/u.html", true},
      // The old rule let through every address that merely contained the start's text.
      {"http://stats.example/webalizer/", "http://other.example/?x=stats.example/webalizer/",
       false},
      {"http://stats.example/webalizer/", "http://stats.example.evil.example/webalizer/", false},
      {"http://stats.example/webalizer/", "http://stats.example@evil.example/webalizer/", false},
      {"http://stats.example/webalizer/", "http://stats.example/kunden/", false},
      {"http://stats.example/webalizer/", "http://stats.example/webalizer2/", false},
      {"http://stats.example/webalizer/", "http://stats.example/webalizer/../kunden/", false},
      {"http://stats.example/webalizer/", "http://stats.example:81/webalizer/", false},
      {"http://stats.example:8080/w/", "http://stats.example/w/", false},
      {"http://stats.example/webalizer", "http://stats.example/webalizerx", false},
      {"http://stats.example/webalizer/", "ftp://stats.example/webalizer/", false},
      {"http://stats.example/webalizer/", "file:///etc/passwd", false},
      {"http://stats.example/webalizer/", "javascript:alert(1)", false},
      {"http://stats.example/webalizer/", "about:blank", false},
      {"http://localhost:80/", "http://127.0.0.1/", false},
  };
  for (const auto& c : kCases) {
    const StatisticsConfinement confinement{QUrl(QString::fromLatin1(c.start))};
    EXPECT_EQ(confinement.Allows(QUrl(QString::fromLatin1(c.target))), c.allowed)
        << c.start << " -> " << c.target;
  }
}

TEST(StatisticsConfinement, AnEmptyStartConfinesToNothing) {
  const StatisticsConfinement confinement{QUrl()};
  EXPECT_FALSE(confinement.Allows(QUrl(QStringLiteral("http://other.example/"))));
  EXPECT_FALSE(confinement.Allows(QUrl(QStringLiteral("http://other.example/?x="))));
}

TEST(StatisticsPage, IsRecognisedByTheProgramsName) {
  EXPECT_TRUE(IsStatisticsPage(QStringLiteral("Usage Statistics\nGenerated by The Webalizer")));
  EXPECT_FALSE(IsStatisticsPage(QStringLiteral("401 Unauthorized")));
  EXPECT_FALSE(IsStatisticsPage(QString()));
}

}  // namespace
}  // namespace karvista::publish
