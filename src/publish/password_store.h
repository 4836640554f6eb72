#pragma once

#include <QString>
#include <optional>

namespace karvista::publish {

// The password of a dealer's own FTP account lives in the desktop's keyring, never in a file.
class PasswordStore {
 public:
  enum class Lookup { kFound, kNotFound, kUnavailable };
  virtual ~PasswordStore() = default;
  virtual Lookup Find(const QString& server, const QString& user, QString* password) = 0;
  // False when no keyring took it.
  virtual bool Store(const QString& server, const QString& user, const QString& password) = 0;
  // Drops a password the server refused, so that it is asked for again.
  virtual void Forget(const QString& server, const QString& user) = 0;
};

// The Secret Service (GNOME Keyring, KWallet) through libsecret.
class KeyringPasswordStore : public PasswordStore {
 public:
  Lookup Find(const QString& server, const QString& user, QString* password) override;
  bool Store(const QString& server, const QString& user, const QString& password) override;
  void Forget(const QString& server, const QString& user) override;
};

}  // namespace karvista::publish
