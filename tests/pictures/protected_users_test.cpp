#include "pictures/protected_users.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <memory>

#include "picture_fixture.h"
#include "store/connection.h"

namespace karvista::pictures {
namespace {

bool Verifies(const QString& password, const QString& hash) {
  auto data = std::make_unique<crypt_data>();
  const QByteArray h = hash.toLatin1();
  const char* out =
      crypt_rn(password.toUtf8().constData(), h.constData(), data.get(), sizeof(crypt_data));
  return out && h == out;
}

TEST(PasswordRuleTest, OnlyLettersAndDigitsAndNeverEmpty) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"Sonne2024", true}, {"abcXYZ019", true},  {"", false},      {"Straße", false},
               {"a-b", false},      {"mit blank", false}, {"tab\t", false}, {"Ölwechsel", false}};
  for (const auto& c : cases)
    EXPECT_EQ(PasswordProblem(QString::fromUtf8(c.text)).isEmpty(), c.ok) << c.text;
  EXPECT_EQ(PasswordProblem(QStringLiteral("ß")), PasswordRuleMessage());
  EXPECT_EQ(PasswordRuleMessage(),
            QString::fromUtf8("Das Passwort darf keine Sonderzeichen enthalten!\r\nBitte verwenden "
                              "Sie für das Passwort nur a..z, A..Z, 0..9"));
}

TEST(LoginRuleTest, ColonsAndLineBreaksAreRefused) {
  const struct {
    const char* login;
    bool ok;
  } cases[] = {{"partner", true}, {"Müller-Öl ß", true}, {"a:b", false},
               {"a\nb", false},   {"a\rb", false},       {"  ", false}};
  for (const auto& c : cases)
    EXPECT_EQ(LoginProblem(QString::fromUtf8(c.login)).isEmpty(), c.ok) << c.login;
}

TEST(PasswordHashTest, HashesAreBcryptAndVerify) {
  const QString hash = HashPassword(QStringLiteral("Sonne24"));
  EXPECT_TRUE(IsPasswordHash(hash)) << hash.toStdString();
  EXPECT_TRUE(hash.startsWith(QStringLiteral("$2y$10$")));
  EXPECT_TRUE(Verifies(QStringLiteral("Sonne24"), hash));
  EXPECT_FALSE(Verifies(QStringLiteral("sonne24"), hash));
  EXPECT_NE(HashPassword(QStringLiteral("Sonne24")), hash);  // a salt of its own each time
  EXPECT_FALSE(IsPasswordHash(QStringLiteral("Sonne24")));
}

class ProtectedUsersTest : public testing::PictureTest {
 protected:
  // The table holds only the hash of a password, never the typed text.
  bool Holds(const ProtectedUsers&, const char* login, const QString& password) {
    const QString stored = StoredPassword(login);
    return stored != password && Verifies(password, stored);
  }
  QString StoredPassword(const char* login) {
    return dm_->connection()
        .Query(QStringLiteral("SELECT Passwort FROM tops1key WHERE Login = :l"),
               {{QStringLiteral("l"), QString::fromLatin1(login)}})
        .front()
        .String(QStringLiteral("Passwort"));
  }
  QStringList Logins(const ProtectedUsers& users) {
    QStringList out;
    for (const auto& e : users.Entries()) out << e.login;
    return out;
  }
};

TEST_F(ProtectedUsersTest, PasswordsAreTypedTwiceAndTheLoginChecksHold) {
  ProtectedUsers users(*dm_, ui_);
  ASSERT_TRUE(users.Add(QStringLiteral("partner"), QStringLiteral("Sonne24"),
                        QStringLiteral("Sonne24"), QStringLiteral("Autohaus Partner GmbH")));
  EXPECT_TRUE(Holds(users, "partner", QStringLiteral("Sonne24")));
  ASSERT_EQ(users.Entries().size(), 1u);
  EXPECT_EQ(users.Entries().front().info, QStringLiteral("Autohaus Partner GmbH"));
  // Info takes any text, the password rule does not apply to it.
  ASSERT_TRUE(users.SetInfo(QStringLiteral("Händler-Zugang ß:1")));
  EXPECT_EQ(users.Entries().front().info, QStringLiteral("Händler-Zugang ß:1"));

  // Refusals: each with its message, nothing stored.
  EXPECT_FALSE(users.Add(QStringLiteral("a:b"), QStringLiteral("x1"), QStringLiteral("x1")));
  EXPECT_FALSE(users.Add(QStringLiteral("werkstatt"), QStringLiteral("Öl-Filter"),
                         QStringLiteral("Öl-Filter")));
  EXPECT_EQ(ui_.texts().last(), PasswordRuleMessage());
  EXPECT_FALSE(users.Add(QStringLiteral("werkstatt"), QString(), QString()));
  EXPECT_FALSE(
      users.Add(QStringLiteral("werkstatt"), QStringLiteral("abc1"), QStringLiteral("abc2")));
  EXPECT_EQ(Logins(users), QStringList{"partner"});
  EXPECT_EQ(ui_.shown().size(), 4);

  // A new password typed twice through the dialogs replaces the hash.
  ui_.Queue(std::optional<QString>(QStringLiteral("Neu2025")));
  ui_.Queue(std::optional<QString>(QStringLiteral("Neu2025")));
  ASSERT_TRUE(users.AskPassword());
  EXPECT_TRUE(Holds(users, "partner", QStringLiteral("Neu2025")));
  // A pasted text with a special character never gets as far as the second question.
  ui_.Queue(std::optional<QString>(QStringLiteral("Neu 2025")));
  EXPECT_FALSE(users.AskPassword());
  EXPECT_EQ(ui_.texts().last(), PasswordRuleMessage());
  EXPECT_TRUE(Holds(users, "partner", QStringLiteral("Neu2025")));
  EXPECT_FALSE(users.SetLogin(QStringLiteral("zwei\nzeilen")));
  EXPECT_EQ(Logins(users), QStringList{"partner"});
}

TEST_F(ProtectedUsersTest, ClearPasswordsAreHashedAndUpDownExchangeUsers) {
  // An older table keeps its passwords in clear.
  for (const char* login : {"anna", "bert", "carl"})
    dm_->connection().Execute(
        QStringLiteral("INSERT INTO tops1key (Login, Passwort) VALUES (:l, :p)"),
        {{QStringLiteral("l"), QString::fromLatin1(login)},
         {QStringLiteral("p"), QString::fromLatin1(login) + QStringLiteral("99")}});
  T("TableTopSec1Key").Refresh();
  ProtectedUsers users(*dm_, ui_);
  EXPECT_EQ(users.HashClearPasswords(), 3);
  EXPECT_EQ(users.HashClearPasswords(), 0);
  EXPECT_TRUE(Holds(users, "bert", QStringLiteral("bert99")));

  users.users().First();
  EXPECT_FALSE(users.CanMoveUp());
  ASSERT_TRUE(users.MoveDown());
  ASSERT_TRUE(users.MoveDown());
  EXPECT_FALSE(users.CanMoveDown());
  EXPECT_EQ(Logins(users), (QStringList{"bert", "carl", "anna"}));
  EXPECT_EQ(users.users().AsString(QStringLiteral("Login")), "anna");
  // The password went with its user.
  EXPECT_TRUE(Holds(users, "anna", QStringLiteral("anna99")));
  ASSERT_TRUE(users.Remove());
  EXPECT_EQ(Logins(users), (QStringList{"bert", "carl"}));
}

}  // namespace
}  // namespace karvista::pictures
