#include "editor/campaigns.h"

#include <QSet>
#include <QUrl>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/progress.h"
#include "publish/http_client.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/schema.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::editor {
namespace {

const QString kCaption = QStringLiteral("QMX-Web Aktionen");
const QString kName = QStringLiteral("Name");
const QString kAktiv = QStringLiteral("Aktiv");

const char* KindElement(CampaignKind kind) {
  return kind == CampaignKind::kWebPage ? "webseiten" : "infoboxen";
}

QString Attribute(const pugi::xml_node& node, const char* name) {
  return QString::fromUtf8(node.attribute(name).value());
}

// A reply of the service as a document: bounded in size and without a document type
// declaration, so no DTD is read and no entity defined by the sender is ever expanded.
void ParseReply(const QByteArray& xml, pugi::xml_document& doc) {
  if (xml.size() > kMaxCampaignReply)
    throw Error(QStringLiteral("Sie ist größer als %1 KB.").arg(kMaxCampaignReply / 1024));
  const pugi::xml_parse_result parsed =
      doc.load_buffer(xml.constData(), size_t(xml.size()),
                      pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!parsed)
    throw Error(QStringLiteral("Sie ist kein gültiges XML (%1 an Stelle %2).")
                    .arg(QString::fromUtf8(parsed.description()))
                    .arg(parsed.offset));
  for (const pugi::xml_node& child : doc.children())
    if (child.type() == pugi::node_doctype)
      throw Error(QStringLiteral("Sie enthält eine Dokumenttyp-Deklaration."));
}

void RequireDealer(const pugi::xml_node& root, const QString& dealer) {
  const QString answered = Attribute(root, "haendler");
  if (answered != dealer)
    throw Error(QStringLiteral("Sie gilt für den Händler „%1“ statt „%2“.").arg(answered, dealer));
}

Campaign ReadCampaign(const pugi::xml_node& node, CampaignKind kind) {
  const QString where = CampaignHeading(kind);
  bool ok = false;
  const qint64 id = Attribute(node, "id").trimmed().toLongLong(&ok);
  if (!ok || id <= 0)
    throw Error(QStringLiteral("Eine Aktion unter „%1“ hat keine gültige ID („%2“).")
                    .arg(where, Attribute(node, "id")));
  const QString name = Attribute(node, "name").trimmed();
  if (name.isEmpty())
    throw Error(QStringLiteral("Die Aktion %1 unter „%2“ hat keinen Namen.").arg(id).arg(where));
  if (name.size() > kMaxCampaignName)
    throw Error(QStringLiteral("Der Name der Aktion %1 unter „%2“ ist länger als %3 Zeichen.")
                    .arg(id)
                    .arg(where)
                    .arg(kMaxCampaignName));
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control)
      throw Error(QStringLiteral("Der Name der Aktion %1 unter „%2“ enthält Steuerzeichen.")
                      .arg(id)
                      .arg(where));
  const QString aktiv = Attribute(node, "aktiv").trimmed();
  if (aktiv != QStringLiteral("0") && aktiv != QStringLiteral("1"))
    throw Error(QStringLiteral("Die Aktion %1 unter „%2“ hat keinen gültigen Schalter „aktiv“.")
                    .arg(id)
                    .arg(where));
  return {id, name, aktiv == QStringLiteral("1")};
}

publish::HttpProxy ProxyOf(const base::IniFile& settings) {
  publish::HttpProxy proxy;
  proxy.use = settings.ReadBool(QStringLiteral("Optionen"), QStringLiteral("Proxy"), false);
  proxy.host = settings.ReadString(QStringLiteral("Optionen"), QStringLiteral("PIP1"), QString());
  proxy.port = settings.ReadString(QStringLiteral("Optionen"), QStringLiteral("PPort"), QString());
  return proxy;
}

QString ServiceAddress(const base::IniFile& settings) {
  return settings.ReadString(QStringLiteral("Dienst"), QStringLiteral("AktionenURL"), QString())
      .trimmed();
}

// The address and the dealer of a transfer; throws with the message to show.
struct Target {
  QString address;
  QString dealer;
};

Target TargetOf(store::SiteDataModule& data) {
  Target t{ServiceAddress(data.settings()), data.CurrentBranchIdentifier().trimmed()};
  if (t.address.isEmpty())
    throw Error(QStringLiteral(
        "Es ist kein Aktionsdienst eingestellt (AktionenURL im Abschnitt Dienst). Bitte wenden "
        "Sie sich an den Kundendienst."));
  const QUrl url(t.address);
  if (!url.isValid() ||
      (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
    throw Error(QStringLiteral("Die Adresse des Aktionsdienstes „%1“ ist keine gültige "
                               "http- oder https-Adresse. Bitte prüfen Sie die Einstellung "
                               "AktionenURL im Abschnitt Dienst.")
                    .arg(t.address));
  }
  if (t.dealer.isEmpty())
    throw Error(
        QStringLiteral("Für diese Filiale ist keine Händlerkennung eingetragen. Bitte "
                       "registrieren Sie die Filiale zuerst."));
  return t;
}

// An HTTP reply the service did not answer as agreed; throws with the message to show.
void RequireReply(const publish::HttpReply& reply, const Target& target) {
  const QString& dealer = target.dealer;
  if (!reply.reached)
    throw Error(QStringLiteral("Der Aktionsdienst unter %1 ist nicht erreichbar. Bitte prüfen Sie "
                               "die Internetverbindung und versuchen Sie es später noch einmal.")
                    .arg(target.address));
  if (reply.status == 404)
    throw Error(QStringLiteral("Der Aktionsdienst kennt den Händler „%1“ nicht. Bitte wenden Sie "
                               "sich an den Kundendienst.")
                    .arg(dealer));
  if (!reply.ok())
    throw Error(QStringLiteral("Der Aktionsdienst hat mit dem Fehler %1 %2 geantwortet. Bitte "
                               "versuchen Sie es später noch einmal.")
                    .arg(reply.status)
                    .arg(reply.reason.trimmed()));
}

QString BadAnswer(const QString& reason) {
  return QStringLiteral("Die Antwort des Aktionsdienstes ist unbrauchbar: ") + reason;
}

CampaignLists ParseCampaignListOrThrow(const QByteArray& xml, const QString& dealer) {
  pugi::xml_document doc;
  ParseReply(xml, doc);
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "aktionen")
    throw Error(QStringLiteral("Sie ist keine Liste von Aktionen."));
  RequireDealer(root, dealer);
  CampaignLists lists;
  for (CampaignKind kind : kCampaignKinds) {
    const pugi::xml_node group = root.child(KindElement(kind));
    if (!group) throw Error(QStringLiteral("Die Liste „%1“ fehlt.").arg(CampaignHeading(kind)));
    QSet<qint64> ids;
    for (const pugi::xml_node& node : group.children("aktion")) {
      Campaign c = ReadCampaign(node, kind);
      if (ids.contains(c.id))
        throw Error(QStringLiteral("Die ID %1 steht unter „%2“ zweimal.")
                        .arg(c.id)
                        .arg(CampaignHeading(kind)));
      ids.insert(c.id);
      lists.Of(kind).push_back(std::move(c));
    }
  }
  return lists;
}

}  // namespace

QString CampaignTable(CampaignKind kind) {
  return kind == CampaignKind::kWebPage ? QStringLiteral("ac") : QStringLiteral("ar");
}

QString CampaignObject(CampaignKind kind) {
  const store::TableDef* def = store::FindTableDef(CampaignTable(kind));
  return def ? def->object_name : QString();
}

QString CampaignHeading(CampaignKind kind) {
  return kind == CampaignKind::kWebPage ? QStringLiteral("Webseiten") : QStringLiteral("Infoboxen");
}

CampaignLists ReadCampaigns(store::Connection& connection) {
  CampaignLists lists;
  for (CampaignKind kind : kCampaignKinds) {
    const QString table = CampaignTable(kind);
    if (!connection.TableExists(table)) continue;
    for (const store::Row& row :
         connection.Query(QStringLiteral("SELECT ID, Name, Aktiv FROM %1 ORDER BY ID").arg(table)))
      lists.Of(kind).push_back({row.Int(store::fields::kId), row.String(kName), row.Bool(kAktiv)});
  }
  return lists;
}

void ReplaceCampaigns(store::Connection& connection, const CampaignLists& lists) {
  QStringList tables;
  for (CampaignKind kind : kCampaignKinds) {
    const QString table = CampaignTable(kind);
    if (!connection.TableExists(table))
      throw Error(
          QStringLiteral("Die Tabelle %1.adt fehlt in diesem Datenverzeichnis.").arg(table));
    tables << table;
  }
  connection.Begin(tables);
  try {
    for (CampaignKind kind : kCampaignKinds) {
      const QString table = CampaignTable(kind);
      connection.Execute(QStringLiteral("DELETE FROM %1").arg(table));
      for (const Campaign& c : lists.Of(kind))
        connection.Execute(
            QStringLiteral("INSERT INTO %1 (ID, Name, Aktiv) VALUES (:id, :name, :aktiv)")
                .arg(table),
            {{QStringLiteral("id"), c.id},
             {QStringLiteral("name"), c.name},
             {QStringLiteral("aktiv"), c.active}});
    }
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    throw;
  }
}

bool OpenCampaignTables(store::SiteDataModule& data) {
  if (!data.IsConnected()) return false;
  bool opened = false;
  for (CampaignKind kind : kCampaignKinds) {
    store::RecordSet* set = data.FindTable(CampaignObject(kind));
    if (set && !set->IsOpen() && data.connection().TableExists(CampaignTable(kind))) {
      set->Open();
      opened = true;
    }
  }
  return opened;
}

void PostCampaignEdits(store::SiteDataModule& data) {
  for (CampaignKind kind : kCampaignKinds) {
    store::RecordSet* set = data.FindTable(CampaignObject(kind));
    if (set && set->IsOpen() && set->state() != store::RecordSet::State::kBrowse) set->Post();
  }
}

CampaignLists ParseCampaignList(const QByteArray& xml, const QString& dealer) {
  try {
    return ParseCampaignListOrThrow(xml, dealer);
  } catch (const Error& e) {
    throw Error(BadAnswer(e.message()));
  }
}

QByteArray SwitchReport(const QString& dealer, const CampaignLists& lists) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("schalter");
  root.append_attribute("haendler") = dealer.toUtf8().constData();
  for (CampaignKind kind : kCampaignKinds) {
    pugi::xml_node group = root.append_child(KindElement(kind));
    for (const Campaign& c : lists.Of(kind)) {
      pugi::xml_node n = group.append_child("aktion");
      n.append_attribute("id") = static_cast<long long>(c.id);
      n.append_attribute("name") = c.name.toUtf8().constData();
      n.append_attribute("aktiv") = c.active ? "1" : "0";
    }
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

void CheckSwitchAnswer(const QByteArray& xml, const QString& dealer, int sent) {
  pugi::xml_document doc;
  pugi::xml_node root;
  try {
    ParseReply(xml, doc);
    root = doc.document_element();
    if (std::string_view(root.name()) != "ergebnis")
      throw Error(QStringLiteral("Sie ist keine Bestätigung der Schalter."));
    RequireDealer(root, dealer);
  } catch (const Error& e) {
    throw Error(BadAnswer(e.message()));
  }
  QStringList refused;
  for (const pugi::xml_node& n : root.children("abgelehnt"))
    refused << QStringLiteral("„%1“ (ID %2)").arg(Attribute(n, "name"), Attribute(n, "id"));
  if (!refused.isEmpty())
    throw Error(QStringLiteral("Der Aktionsdienst kennt diese Aktionen nicht (mehr): %1. Bitte "
                               "laden Sie die Aktionen neu und senden Sie die Schalter noch "
                               "einmal.")
                    .arg(refused.join(QStringLiteral(", "))));
  bool ok = false;
  const int taken = Attribute(root, "angenommen").toInt(&ok);
  if (!ok || taken != sent)
    throw Error(BadAnswer(QStringLiteral("Sie bestätigt %1 von %2 Schaltern.")
                              .arg(ok ? QString::number(taken) : QStringLiteral("keinen"))
                              .arg(sent)));
}

bool GetZLAData(store::SiteDataModule& data, base::Interaction& interaction,
                base::Progress& progress) {
  try {
    const Target target = TargetOf(data);
    progress.SetStatus(QStringLiteral("QMX-Aktionen holen"));
    progress.ProcessEvents();
    const publish::HttpClient http(ProxyOf(data.settings()));
    const publish::HttpReply reply = http.Get(
        target.address + (target.address.contains(QLatin1Char('?')) ? '&' : '?') +
        QStringLiteral("haendler=") + QString::fromLatin1(QUrl::toPercentEncoding(target.dealer)));
    RequireReply(reply, target);
    CampaignLists lists;
    try {
      lists = ParseCampaignList(reply.body, target.dealer);
    } catch (const Error& e) {
      throw Error(e.message() + QStringLiteral(" Die bisherigen Aktionen bleiben unverändert."));
    }
    // The lists are taken whole; a switch not sent before loading is the service's again.
    for (CampaignKind kind : kCampaignKinds) {
      store::RecordSet* set = data.FindTable(CampaignObject(kind));
      if (set && set->IsOpen() && set->state() != store::RecordSet::State::kBrowse) set->Cancel();
    }
    try {
      ReplaceCampaigns(data.connection(), lists);
    } catch (const Error& e) {
      for (CampaignKind kind : kCampaignKinds)
        if (store::RecordSet* set = data.FindTable(CampaignObject(kind)); set && set->IsOpen())
          set->Refresh();
      throw Error(QStringLiteral("Die Aktionen konnten nicht gespeichert werden: %1 Die bisherigen "
                                 "Aktionen bleiben unverändert.")
                      .arg(e.message()));
    }
    OpenCampaignTables(data);
    for (CampaignKind kind : kCampaignKinds)
      if (store::RecordSet* set = data.FindTable(CampaignObject(kind)); set && set->IsOpen()) {
        set->Refresh();
        set->First();
      }
    progress.SetStatus(QStringLiteral("%1 Aktionen für Webseiten und %2 für Infoboxen geladen")
                           .arg(lists.web_pages.size())
                           .arg(lists.info_boxes.size()));
    return true;
  } catch (const Error& e) {
    interaction.ShowError(kCaption, e.message());
    return false;
  }
}

bool SendeZLADaten(store::SiteDataModule& data, base::Interaction& interaction,
                   base::Progress& progress) {
  try {
    const Target target = TargetOf(data);
    PostCampaignEdits(data);
    const CampaignLists lists = ReadCampaigns(data.connection());
    const int sent = int(lists.web_pages.size() + lists.info_boxes.size());
    progress.SetStatus(QStringLiteral("QMX-Aktionen senden"));
    progress.ProcessEvents();
    const publish::HttpClient http(ProxyOf(data.settings()));
    const publish::HttpReply reply = http.Post(target.address, SwitchReport(target.dealer, lists),
                                               QByteArrayLiteral("application/xml; charset=utf-8"));
    RequireReply(reply, target);
    CheckSwitchAnswer(reply.body, target.dealer, sent);
    progress.SetStatus(QStringLiteral("%1 Schalter gesendet").arg(sent));
    return true;
  } catch (const Error& e) {
    interaction.ShowError(kCaption, e.message());
    return false;
  }
}

bool LoadCampaignsAtStart(const base::IniFile& settings) {
  return settings.ReadBool(QStringLiteral("Verbindung"), QStringLiteral("AutoCheckAtStart"),
                           true) &&
         !ServiceAddress(settings).isEmpty();
}

}  // namespace karvista::editor
