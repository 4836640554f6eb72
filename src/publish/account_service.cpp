#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QSysInfo>
#include <pugixml.hpp>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "base/progress.h"
#include "generator/generation_context.h"
#include "publish/account.h"
#include "publish/http_client.h"
#include "publish/password_store.h"
#include "store/schema.h"

namespace karvista::publish {
namespace {

const QString kCaption = QStringLiteral("Karvista");

HttpProxy ProxyOf(const base::IniFile& settings) {
  HttpProxy proxy;
  proxy.use = settings.ReadBool(QStringLiteral("Optionen"), QStringLiteral("Proxy"), false);
  proxy.host = settings.ReadString(QStringLiteral("Optionen"), QStringLiteral("PIP1"), QString());
  proxy.port = settings.ReadString(QStringLiteral("Optionen"), QStringLiteral("PPort"), QString());
  return proxy;
}

QString Text(const pugi::xml_node& root, const char* name) {
  return QString::fromUtf8(root.child(name).text().get());
}

// The branch values that SetBranch reads, for branch "Letzte Filiale".
void StoreBranchValues(base::IniFile& settings, const UploadAccount& account) {
  const QString section = QStringLiteral("Allgemein");
  const int i = settings.ReadInteger(section, QStringLiteral("Letzte Filiale"), 1);
  const QString n = QString::number(i);
  settings.WriteString(section, QStringLiteral("url") + n, account.url);
  if (account.own_account) return;
  settings.WriteString(section, QStringLiteral("Karte") + n, account.map);
  settings.WriteString(section, QStringLiteral("Kopfname") + n, account.head_name);
  settings.WriteBool(section, QStringLiteral("Generator") + n,
                     account.generator == QStringLiteral("1"));
  settings.WriteBool(section, QStringLiteral("Ping") + n, account.ping == QStringLiteral("1"));
}

}  // namespace

QString SiteAddressOf(const base::IniFile& settings, const QString& branch_url) {
  const QString own = generator::SiteAddress(branch_url);
  if (!own.isEmpty()) return own;
  return generator::SiteAddress(
      settings.ReadString(QStringLiteral("Konto"), QStringLiteral("URL"), QString()));
}

namespace {

// Returns false when the user cancelled the password question.
bool TakeOwnAccount(AccountRequest& request, UploadAccount* account) {
  const base::IniFile& s = request.settings;
  const QString section = QStringLiteral("Konto");
  account->own_account = true;
  account->kdnr = request.branch.identifier;
  account->ftp_server = s.ReadString(section, QStringLiteral("FTPServer"), QString());
  account->ftp_directory = s.ReadString(section, QStringLiteral("FTPVz"), QString());
  account->ftp_user = s.ReadString(section, QStringLiteral("FTPUser"), QString());
  account->url = s.ReadString(section, QStringLiteral("URL"), QString());
  PasswordStore::Lookup lookup = PasswordStore::Lookup::kUnavailable;
  if (request.passwords) {
    lookup =
        request.passwords->Find(account->ftp_server, account->ftp_user, &account->ftp_password);
  }
  if (lookup == PasswordStore::Lookup::kFound) {
    account->password_kept = true;
    return true;
  }
  const std::optional<QString> typed = request.interaction.InputText(
      kCaption,
      QStringLiteral("Bitte geben Sie das FTP-Passwort des Benutzers %1 auf %2 ein:")
          .arg(account->ftp_user, account->ftp_server),
      QString(), true);
  if (!typed) return false;
  account->ftp_password = *typed;
  // A keyring that answers keeps the password for the next time, once it logged in (see
  // SitePublisher::Connect); without one it is asked for again, since it must never land in a
  // file.
  account->password_typed = lookup == PasswordStore::Lookup::kNotFound;
  return true;
}

bool AskService(AccountRequest& request, const QString& konto_url, const HttpClient& http,
                UploadAccount* account) {
  const QByteArray form =
      HttpClient::FormEncode({{QStringLiteral("kdnr"), request.branch.identifier}});
  const HttpReply reply = http.PostForm(konto_url, form);
  if (!reply.reached) {
    request.interaction.ShowError(
        kCaption,
        QStringLiteral("Es konnte keine Verbindung zum Server hergestellt werden. Error1"));
    return false;
  }
  if (!reply.ok()) {
    request.interaction.ShowError(kCaption,
                                  QStringLiteral("%1 %2").arg(reply.status).arg(reply.reason));
    return false;
  }
  request.progress.SetStatus(QStringLiteral("Überprüfe Daten"));
  pugi::xml_document doc;
  // Plain parse: no DOCTYPE, so no entity of the reply can reach outside.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(reply.body.constData(), size_t(reply.body.size()),
                      pugi::parse_default & ~pugi::parse_doctype);
  if (!parsed) {
    request.interaction.ShowError(kCaption,
                                  QStringLiteral("Protokollfehler MRN-Protokoll dat-Stream: ") +
                                      QString::fromUtf8(parsed.description()));
    return false;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root.child("Kdnr")) {
    request.interaction.ShowError(
        kCaption, QStringLiteral("Der Kontodienst kennt die Kundennummer %1 nicht. Bitte wenden "
                                 "Sie sich an den Kundendienst.")
                      .arg(request.branch.identifier));
    return false;
  }
  account->own_account = false;
  account->kdnr = Text(root, "Kdnr");
  account->url = Text(root, "URL");
  account->ftp_server = Text(root, "FTPServer");
  account->ftp_directory = Text(root, "FTPVz");
  account->ftp_user = Text(root, "FTPUser");
  account->ftp_password = Text(root, "FTPPW");
  account->stat_url = Text(root, "StatURL");
  account->stat_user = Text(root, "StatUser");
  account->stat_password = Text(root, "StatPW");
  account->map = Text(root, "MG-Karte");
  account->head_name = Text(root, "AFKopfname");
  account->generator = Text(root, "Generator");
  account->ping = Text(root, "Ping");
  return true;
}

void FetchLinkFile(AccountRequest& request, const QString& link_url, const HttpClient& http) {
  const HttpReply reply = http.Get(link_url);
  QString error = reply.error;
  if (reply.reached && !reply.ok())
    error = QStringLiteral("%1 %2").arg(reply.status).arg(reply.reason);
  if (error.isEmpty()) {
    // Written whole or not at all: the page frame reads this file at every generation.
    QSaveFile file(base::ProgramDirectory() + QStringLiteral("ablink.dat"));
    if (file.open(QIODevice::WriteOnly) && file.write(reply.body) == reply.body.size() &&
        file.commit()) {
      return;
    }
    error = file.errorString();
  }
  request.interaction.ShowError(
      kCaption, QStringLiteral("Protokollfehler MRN-Protokoll Linkstream: ") + error);
}

void SendUsageReport(AccountRequest& request, const QString& report_url, const QString& reason,
                     const HttpClient& http) {
  const ReportEnvironment& env = request.environment;
  QList<QPair<QString, QString>> fields{
      {QStringLiteral("kdnr"), request.branch.identifier},
      {QStringLiteral("version"), QString::number(store::kSchemaVersion)},
      {QStringLiteral("grund"), reason},
      {QStringLiteral("kg"), QStringLiteral("7")},
      {QStringLiteral("os"), env.os_name},
      {QStringLiteral("screen"), QString::number(env.screen_width)},
      {QStringLiteral("width"), QString::number(env.screen_height)}};
  if (reason == QStringLiteral("Senden")) {
    fields.append({QStringLiteral("mail"), env.contact_mail});
    fields.append({QStringLiteral("name"), env.owner_name});
  }
  // Percent-encoding turns every blank into "%20", as the service expects.
  const HttpReply reply = http.PostForm(report_url, HttpClient::FormEncode(fields));
  if (reply.ok()) return;
  const QString error =
      reply.reached ? QStringLiteral("%1 %2").arg(reply.status).arg(reply.reason) : reply.error;
  request.interaction.ShowError(kCaption, QStringLiteral("Protokollfehler MRN-Protokol:") + error);
}

}  // namespace

ReportEnvironment ReportEnvironment::OfThisMachine() {
  ReportEnvironment env;
  env.os_name = QSysInfo::prettyProductName();
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      env.screen_width = screen->size().width();
      env.screen_height = screen->size().height();
    }
  }
  return env;
}

bool FetchAccountData(AccountRequest& request, const QString& reason, UploadAccount* account) {
  base::IniFile& settings = request.settings;
  const QString dienst = QStringLiteral("Dienst");
  const QString konto_url = settings.ReadString(dienst, QStringLiteral("KontoURL"), QString());
  const QString link_url = settings.ReadString(dienst, QStringLiteral("LinkURL"), QString());
  const QString report_url = settings.ReadString(dienst, QStringLiteral("BerichtURL"), QString());
  const bool own =
      !settings.ReadString(QStringLiteral("Konto"), QStringLiteral("FTPServer"), QString())
           .isEmpty();
  *account = UploadAccount();
  request.progress.SetStatus(QStringLiteral("Baue Verbindung auf..."));
  const HttpClient http(ProxyOf(settings));
  if (own) {
    if (!TakeOwnAccount(request, account)) return false;
  } else {
    if (konto_url.isEmpty()) {
      request.interaction.ShowError(
          kCaption,
          QStringLiteral("Es ist kein Kontodienst eingestellt (KontoURL im Abschnitt Dienst) und "
                         "kein eigenes FTP-Konto (Abschnitt Konto). Ohne Zugangsdaten kann "
                         "nichts übertragen werden."));
      return false;
    }
    if (!AskService(request, konto_url, http, account)) return false;
  }
  StoreBranchValues(settings, *account);
  if (!link_url.isEmpty()) FetchLinkFile(request, link_url, http);
  if (!reason.isEmpty() && !report_url.isEmpty()) {
    SendUsageReport(request, report_url, reason, http);
  }
  return true;
}

}  // namespace karvista::publish
