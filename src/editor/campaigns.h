#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace karvista::base {
class IniFile;
class Interaction;
class Progress;
}  // namespace karvista::base

namespace karvista::store {
class Connection;
class SiteDataModule;
}  // namespace karvista::store

// The campaigns of the partner network ("QMX-Web Aktionen"): the network supplies ready-made
// campaigns for web pages (ac.adt) and for info boxes (ar.adt); the dealer only switches each
// one on or off. The lists come from the network's campaign service and the switches go back
// to it.
//
// The campaign service speaks HTTP with small XML documents, all UTF-8. Its address is the
// setting "AktionenURL" of section "Dienst" (for example http://aktionen.example/aktionen).
//
// Loading: GET <AktionenURL>?haendler=<dealer identifier> answers 200 with
//
//   <aktionen haendler="10001HAUPTSITZ001">
//     <webseiten><aktion id="3" name="Frühjahrs-Check" aktiv="1"/>...</webseiten>
//     <infoboxen><aktion id="7" name="Reifenwechsel" aktiv="0"/>...</infoboxen>
//   </aktionen>
//
// `id` is a positive integer, unique within its kind; `name` is 1..100 characters; `aktiv` is
// "1" or "0". An unknown dealer is answered with 404.
//
// Sending: POST <AktionenURL> with Content-Type application/xml and
//
//   <schalter haendler="10001HAUPTSITZ001">
//     <webseiten><aktion id="3" name="Frühjahrs-Check" aktiv="0"/>...</webseiten>
//     <infoboxen>...</infoboxen>
//   </schalter>
//
// Each switch names its campaign by kind, ID and name together, so a list that was reordered
// or renumbered on either side can never switch the wrong campaign. The service answers 200
// with
//
//   <ergebnis haendler="10001HAUPTSITZ001" angenommen="5">
//     <abgelehnt art="webseiten" id="9" name="Alt"/>   (a campaign it does not know)
//   </ergebnis>
//
// and the client accepts only an answer for its own dealer that took every switch it sent.
//
// Every reply is limited to kMaxCampaignReply bytes and must not carry a document type
// declaration: no DTD is read and no entity is expanded.

namespace karvista::editor {

enum class CampaignKind { kWebPage, kInfoBox };

struct Campaign {
  qint64 id = 0;
  QString name;
  bool active = false;
  bool operator==(const Campaign&) const = default;
};

struct CampaignLists {
  std::vector<Campaign> web_pages;   // ac.adt, "Webseiten"
  std::vector<Campaign> info_boxes;  // ar.adt, "Infoboxen"
  std::vector<Campaign>& Of(CampaignKind kind) {
    return kind == CampaignKind::kWebPage ? web_pages : info_boxes;
  }
  const std::vector<Campaign>& Of(CampaignKind kind) const {
    return kind == CampaignKind::kWebPage ? web_pages : info_boxes;
  }
  bool operator==(const CampaignLists&) const = default;
};

inline constexpr CampaignKind kCampaignKinds[] = {CampaignKind::kWebPage, CampaignKind::kInfoBox};
inline constexpr qsizetype kMaxCampaignReply = 1024 * 1024;
inline constexpr int kMaxCampaignName = 100;

QString CampaignTable(CampaignKind kind);    // "ac", "ar"
QString CampaignObject(CampaignKind kind);   // "TableAC", "TableAR"
QString CampaignHeading(CampaignKind kind);  // "Webseiten", "Infoboxen"

// The tables of a branch directory, in ID order. Throws Error when they cannot be read.
CampaignLists ReadCampaigns(store::Connection& connection);
// Replaces both tables in one transaction: on any failure both stay as they were.
void ReplaceCampaigns(store::Connection& connection, const CampaignLists& lists);

// The campaign tables are not opened with the branch; the tab opens them when it needs them
// (after a branch switch they are closed again). Quietly leaves a table closed whose file is
// missing. True when it opened one.
bool OpenCampaignTables(store::SiteDataModule& data);
// Posts a switch still being edited in either table, so that it is what is saved and sent.
void PostCampaignEdits(store::SiteDataModule& data);

// The protocol documents; the parsers throw Error with the German reason.
CampaignLists ParseCampaignList(const QByteArray& xml, const QString& dealer);
QByteArray SwitchReport(const QString& dealer, const CampaignLists& lists);
// Checks the service's answer to SwitchReport; `sent` is the number of switches reported.
void CheckSwitchAnswer(const QByteArray& xml, const QString& dealer, int sent);

// Loads the campaigns of the current branch's dealer from the service into ac.adt and ar.adt
// (the service's lists replace the local ones, switches included). Every failure has been
// shown through the interaction when it returns false, and then both tables are unchanged.
bool GetZLAData(store::SiteDataModule& data, base::Interaction& interaction,
                base::Progress& progress);
// Reports the `Aktiv` switches of ac.adt and ar.adt to the service.
bool SendeZLADaten(store::SiteDataModule& data, base::Interaction& interaction,
                   base::Progress& progress);

// "Beim Start automatisch Aktionen laden" (`AutoCheckAtStart` of section "Verbindung", on by
// default) and a campaign service set: only then does the program load at start, so that a
// dealer outside the partner network is not greeted by a message at every start.
bool LoadCampaignsAtStart(const base::IniFile& settings);

}  // namespace karvista::editor
