#include "store/upgrade_steps.h"

#include <QStringList>

namespace karvista::store {

namespace {

// Each step names the tables of its own release, not the catalogue's: a step must do for an
// old table set exactly what it did when its release came out, whatever tables come later.
const QStringList kLayoutTables{QStringLiteral("lay"), QStringLiteral("presets")};

// The labels and switches match the menu of the template table set, so that an upgraded
// branch shows the same new entries as a new one.
MenuEntry FreePageEntry(int page, int nr) {
  return {QStringLiteral("Topangebote %1").arg(page),
          QStringLiteral("Topangebote"),
          false,
          nr,
          4,
          true,
          false};
}

void Step305(UpgradeOperations& op) {
  op.EnsureMenuEntry(FreePageEntry(13, 40));
  op.EnsureMenuEntry(FreePageEntry(14, 41));
  // The picture table of the accident cars was a Paradox table before.
  op.DeleteFiles({QStringLiteral("wuf.db"), QStringLiteral("wuf.mb"), QStringLiteral("wuf.px"),
                  QStringLiteral("wuf.xg0"), QStringLiteral("wuf.yg0")});
}

void Step3051(UpgradeOperations& op) {
  op.RenameTableFiles({{QStringLiteral("top"), QStringLiteral("top1")},
                       {QStringLiteral("topn"), QStringLiteral("top5")},
                       {QStringLiteral("wtopn"), QStringLiteral("wtop5")},
                       {QStringLiteral("topg"), QStringLiteral("top6")},
                       {QStringLiteral("wtopg"), QStringLiteral("wtop6")}});
}

void Step306(UpgradeOperations& op) {
  op.DistributeTable(QStringLiteral("ac"));
  op.DistributeTable(QStringLiteral("ar"));
  op.ReindexAllTables();
  for (int i = 11; i <= 14; ++i) {
    const QString org = QStringLiteral("Link %1").arg(i);
    op.EnsureMenuEntry({org, org, false, 44 + i - 11, 3, false, false});
  }
  for (const QString& t : kLayoutTables) {
    op.AddColumn(t, QStringLiteral("BildBGG"), QStringLiteral("blob"));
    if (t == QStringLiteral("presets"))
      op.AddColumn(t, QStringLiteral("Bild-PfadBGG"), QStringLiteral("CHAR(255)"),
                   QStringLiteral("''"));
    else
      op.AddColumn(t, QStringLiteral("Bild-PfadBGG"), QStringLiteral("CHAR(255)"));
    op.AddColumn(t, QStringLiteral("BGGL"), QStringLiteral("CHAR(25)"),
                 QStringLiteral("'wiederholen'"));
    op.AddColumn(t, QStringLiteral("BGGV"), QStringLiteral("CHAR(10)"),
                 QStringLiteral("'Zentriert'"));
    op.AddColumn(t, QStringLiteral("BGGH"), QStringLiteral("CHAR(10)"),
                 QStringLiteral("'Zentriert'"));
    for (const char* flag : {"reheader", "remenu", "remenubuttons", "reinfobox", "reinfoboxheader",
                             "refooter", "reimages", "reinfoimages"})
      op.AddColumn(t, QLatin1String(flag), QStringLiteral("logical"), QStringLiteral("false"));
  }
  op.RunSqlEverywhere(
      QStringLiteral("UPDATE \"allgemein\" SET \"MP\" = true WHERE \"MFilm\" = true"));
  op.RunSqlEverywhere(
      QStringLiteral("UPDATE \"allgemein\" SET \"MP\" = true WHERE \"MRadio\" = true"));
  op.AlterColumn(QStringLiteral("allgemein"), QStringLiteral("MP"),
                 QStringLiteral("MPlakatFilmRadio"), QStringLiteral("logical"));
  op.DropColumn(QStringLiteral("allgemein"), QStringLiteral("MFilm"));
  op.DropColumn(QStringLiteral("allgemein"), QStringLiteral("MRadio"));
  op.RunSqlEverywhere(QStringLiteral(
      "UPDATE \"menu\" SET \"Org\" = 'Anfahrtsskizze' WHERE \"Org\" = 'Anfahrtskizze'"));
  op.DistributeTable(QStringLiteral("termin"));
}

void Step307(UpgradeOperations& op) {
  // The whole site is uploaded again after this release.
  QStringList tables{QStringLiteral("lay"),   QStringLiteral("anfahrt"), QStringLiteral("home"),
                     QStringLiteral("whome"), QStringLiteral("uh"),      QStringLiteral("team"),
                     QStringLiteral("serl"),  QStringLiteral("tl"),      QStringLiteral("tr"),
                     QStringLiteral("link"),  QStringLiteral("neu"),     QStringLiteral("tz"),
                     QStringLiteral("nz"),    QStringLiteral("uf"),      QStringLiteral("jahr"),
                     QStringLiteral("geb"),   QStringLiteral("top5"),    QStringLiteral("top6")};
  for (int i = 1; i <= 14; ++i)
    if (i != 5 && i != 6) tables << QStringLiteral("top%1").arg(i);
  tables << QStringLiteral("tops1");
  for (const char* t : {"wneu", "wtz", "wnz", "wuf", "wjahr", "wgeb"}) tables << QLatin1String(t);
  for (int i = 1; i <= 14; ++i) tables << QStringLiteral("wtop%1").arg(i);
  tables << QStringLiteral("wtops1") << QStringLiteral("bg1") << QStringLiteral("wbg1");
  for (const QString& t : tables)
    op.SetFieldInTables(t, QStringLiteral("dirty"), QStringLiteral("TRUE"));
  op.EnsureMenuEntry(
      {QStringLiteral("Hauptmenu 6"), QStringLiteral("Rechtliches"), true, 53, 0, false, false});
  op.RunSqlEverywhere(
      QStringLiteral("UPDATE \"menu\" SET \"typ\" = 1 WHERE \"nr\" = 37 OR \"nr\" = 36 OR "
                     "\"nr\" = 23"));
}

void Step308(UpgradeOperations& op) {
  op.RunSqlEverywhere(
      QStringLiteral("update \"allgemein\" set \"ds\" =replace(\"ds\",:old,:paragraph)"),
      {{QStringLiteral("old"), QStringLiteral("Wir verwenden keine Cookies.")},
       {QStringLiteral("paragraph"), CookieParagraph()}});
  QStringList text_tables{QStringLiteral("home"),     QStringLiteral("tl"),  QStringLiteral("tr"),
                          QStringLiteral("garantie"), QStringLiteral("uh"),  QStringLiteral("uhh"),
                          QStringLiteral("team"),     QStringLiteral("serl")};
  for (int i = 1; i <= 14; ++i) text_tables << QStringLiteral("top%1").arg(i);
  text_tables << QStringLiteral("bg1") << QStringLiteral("tops1");
  for (const QString& t : text_tables) op.ConvertRichTextFonts(t, QStringLiteral("Text"));
  for (const char* t : {"neu", "geb", "jahr", "tz", "nz", "uf"})
    op.ConvertRichTextFonts(QLatin1String(t), QStringLiteral("Beschreibung"));
  op.ConvertRichTextFonts(QStringLiteral("link"), QStringLiteral("text"));
  for (const QString& t : kLayoutTables) {
    const QString integer = QStringLiteral("integer");
    const QString colour = QStringLiteral("CHAR(7)");
    op.AddColumnFrom(t, integer, QStringLiteral("RandMenuLinksDicke"),
                     QStringLiteral("RandMenuObenDicke"));
    op.AddColumnFrom(t, integer, QStringLiteral("RandMenuRechtsDicke"),
                     QStringLiteral("RandMenuObenDicke"));
    op.AddColumnFrom(t, colour, QStringLiteral("RandMenuLinksFarbe"),
                     QStringLiteral("RandMenuObenFarbe"));
    op.AddColumnFrom(t, colour, QStringLiteral("RandMenuRechtsFarbe"),
                     QStringLiteral("RandMenuObenFarbe"));
    for (const char* side : {"Oben", "Unten", "Links", "Rechts"})
      op.AddColumnFrom(t, QStringLiteral("Integer"),
                       QStringLiteral("RandMenu%1Dicke2").arg(QLatin1String(side)),
                       QStringLiteral("RandUntermenuDicke"));
    for (const char* side : {"Oben", "Unten", "Links", "Rechts"})
      op.AddColumnFrom(t, colour, QStringLiteral("RandMenu%1Farbe2").arg(QLatin1String(side)),
                       QStringLiteral("RandUntermenuFarbe"));
  }
  for (const QString& t : kLayoutTables) {
    op.DropColumn(t, QStringLiteral("RandUntermenuDicke"));
    op.DropColumn(t, QStringLiteral("RandUntermenuFarbe"));
  }
  op.SetFieldInTables(QStringLiteral("home"), QStringLiteral("Bl"), QStringLiteral("'Mitte'"));
  op.AlterColumn(QStringLiteral("home"), QStringLiteral("Bl"), QStringLiteral("Bl"),
                 QStringLiteral("CHAR(6)"));
}

void Step309(UpgradeOperations& op) {
  // The users of the protected page keep only the bcrypt hash of their password: the table set
  // travels to the web space as the backup, and a clear password must not travel with it.
  op.AlterColumn(QStringLiteral("tops1key"), QStringLiteral("Passwort"), QStringLiteral("Passwort"),
                 QStringLiteral("CHAR(100)"));
  op.AddColumn(QStringLiteral("tops1key"), QStringLiteral("Info"), QStringLiteral("CHAR(255)"));
  op.HashClearPasswords(QStringLiteral("tops1key"), QStringLiteral("Passwort"));
}

UpgradeStep MakeStep(const char* release, int maximum,
                     std::function<void(UpgradeOperations&)> run) {
  const QString r = QLatin1String(release);
  return {r, QStringLiteral("Updates auf V%1 werden verarbeitet").arg(r), maximum, std::move(run)};
}

}  // namespace

const std::vector<UpgradeStep>& UpgradeSteps() {
  static const std::vector<UpgradeStep> steps{
      MakeStep("3.05", 3, &Step305),  MakeStep("3.051", 1, &Step3051),
      MakeStep("3.06", 41, &Step306), MakeStep("3.07", 54, &Step307),
      MakeStep("3.08", 61, &Step308), MakeStep("3.09", 3, &Step309)};
  return steps;
}

QString CookieParagraph() {
  return QStringLiteral(
             "In Cookies werden während einer Onlinesitzung Textinformationen gesammelt und in "
             "einer speziellen Datei im ASCII-Format (cookie.txt) auf der Festplatte des "
             "Benutzers abgelegt.") +
         QStringLiteral(
             " Wohin der Cookie beim Anwender gespeichert wird, kontrolliert der WWW-Browser des "
             "Anwenders. Cookies sind Informationen, die bei dem nächsten Onlinebesuch an den "
             "Server zurückgesandt werden.") +
         QStringLiteral(
             " Sie können jeweils nur von dem Server, der sie vorher auch abgelegt hat, gelesen "
             "werden.") +
         QStringLiteral("\r\n") +
         QStringLiteral(
             "Wir setzen Cookies nur ein um zwischen Desktop- und mobilen Endgeräten zu "
             "unterscheiden. Die Informationen werden keinem Dritten zur Verfügung gestellt, da "
             "Cookies nur für die o.g. Zwecke verwendet werden.") +
         QStringLiteral("\r\n") +
         QStringLiteral(
             "Die meisten Browser sind so eingestellt, dass sie Cookies automatisch akzeptieren. "
             "Diese Funktion kann jedoch jederzeit im Browser deaktiviert werden. Sie können "
             "Ihren Browser so einstellen, dass er Sie benachrichtigt, sobald Cookies gesendet "
             "werden.");
}

}  // namespace karvista::store
