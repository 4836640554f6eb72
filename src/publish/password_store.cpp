#include "publish/password_store.h"

#include <libsecret/secret.h>

namespace karvista::publish {
namespace {

const SecretSchema* FtpSchema() {
  static const SecretSchema schema = {"de.karvista.FtpAccount",
                                      SECRET_SCHEMA_NONE,
                                      {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SecretSchemaAttributeType(0)}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

}  // namespace

PasswordStore::Lookup KeyringPasswordStore::Find(const QString& server, const QString& user,
                                                 QString* password) {
  GError* error = nullptr;
  const QByteArray s = server.toUtf8(), u = user.toUtf8();
  gchar* found = secret_password_lookup_sync(FtpSchema(), nullptr, &error, "server", s.constData(),
                                             "user", u.constData(), nullptr);
  if (error) {
    g_error_free(error);
    return Lookup::kUnavailable;
  }
  if (!found) return Lookup::kNotFound;
  *password = QString::fromUtf8(found);
  secret_password_free(found);
  return Lookup::kFound;
}

bool KeyringPasswordStore::Store(const QString& server, const QString& user,
                                 const QString& password) {
  GError* error = nullptr;
  const QByteArray s = server.toUtf8(), u = user.toUtf8(), p = password.toUtf8();
  const QByteArray label = QStringLiteral("Karvista FTP %1@%2").arg(user, server).toUtf8();
  const gboolean ok = secret_password_store_sync(
      FtpSchema(), SECRET_COLLECTION_DEFAULT, label.constData(), p.constData(), nullptr, &error,
      "server", s.constData(), "user", u.constData(), nullptr);
  if (error) {
    g_error_free(error);
    return false;
  }
  return ok;
}

void KeyringPasswordStore::Forget(const QString& server, const QString& user) {
  GError* error = nullptr;
  const QByteArray s = server.toUtf8(), u = user.toUtf8();
  secret_password_clear_sync(FtpSchema(), nullptr, &error, "server", s.constData(), "user",
                             u.constData(), nullptr);
  if (error) g_error_free(error);
}

}  // namespace karvista::publish
