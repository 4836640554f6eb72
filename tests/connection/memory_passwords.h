#pragma once

#include <QMap>
#include <QString>

#include "publish/password_store.h"

namespace karvista::testing {

// The keyring as a map; `available` false stands for a desktop without one.
class MemoryPasswords : public publish::PasswordStore {
 public:
  Lookup Find(const QString& server, const QString& user, QString* password) override {
    if (!available) return Lookup::kUnavailable;
    const auto it = stored.find(server + QLatin1Char('|') + user);
    if (it == stored.end()) return Lookup::kNotFound;
    *password = *it;
    return Lookup::kFound;
  }
  bool Store(const QString& server, const QString& user, const QString& password) override {
    if (!available) return false;
    stored[server + QLatin1Char('|') + user] = password;
    return true;
  }
  void Forget(const QString& server, const QString& user) override {
    stored.remove(server + QLatin1Char('|') + user);
  }
  QMap<QString, QString> stored;
  bool available = true;
};

}  // namespace karvista::testing
