#include "documents/equipment.h"

#include <QCollator>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace karvista::documents {

const QStringList& EquipmentCaptions() {
  static const QStringList captions = {
      QStringLiteral("ABS"),
      QStringLiteral("Allradantrieb"),
      QStringLiteral("Automatik"),
      QStringLiteral("Anhängerkupplung"),
      QStringLiteral("el. Fensterheber 2x"),
      QStringLiteral("el. Wegfahrsperre"),
      QStringLiteral("Klimaanlage"),
      QStringLiteral("Klimaautomatik"),
      QStringLiteral("Lederausstattung"),
      QStringLiteral("Leichtmetallfelgen"),
      QStringLiteral("Schiebedach"),
      QStringLiteral("Stabilitätskontrolle"),
      QStringLiteral("Zentralverriegelung"),
      QStringLiteral("Sitzheizung"),
      QStringLiteral("el. Sitze"),
      QStringLiteral("Radio"),
      QStringLiteral("Radio/MC"),
      QStringLiteral("Radio/CD"),
      QStringLiteral("CD-Wechsler"),
      QStringLiteral("Airbags vorne"),
      QStringLiteral("Xenonscheinwerfer"),
      QStringLiteral("Alarmanlage"),
      QStringLiteral("Traktionskontrolle"),
      QStringLiteral("2 Türen"),
      QStringLiteral("4 Türen"),
      QStringLiteral("5 Türen"),
      QStringLiteral("Dachträger"),
      QStringLiteral("Bordcomputer"),
      QStringLiteral("Park Distance Control"),
      QStringLiteral("Nebelscheinwerfer"),
      QStringLiteral("Tempomat"),
      QStringLiteral("Nichtraucher"),
      QStringLiteral("Garagenwagen"),
      QStringLiteral("Edelholzausstattung"),
      QStringLiteral("Diesel"),
      QStringLiteral("Autotelefon"),
      QStringLiteral("Scheckheftgepflegt"),
      QStringLiteral("Glassdach"),
      QStringLiteral("Servolenkung"),
      QStringLiteral("el. Fensterheber 4x"),
      QStringLiteral("1. Hand"),
      QStringLiteral("el. Schiebedach"),
      QStringLiteral("Colorverglasung"),
      QStringLiteral("el. Aussenspiegel 1x"),
      QStringLiteral("el. Aussenspiegel 2x"),
      QStringLiteral("Lederlenkrad"),
      QStringLiteral("Radiovorbereitung"),
      QStringLiteral("Wegfahrsperre"),
      QStringLiteral("Rückbank umklappbar"),
      QStringLiteral("Rückbank geteilt umklappbar"),
      QStringLiteral("Zentralverriegelung mit FB"),
      QStringLiteral("im Kundenauftrag"),
      QStringLiteral("Gebrauchtwagengarantie"),
      QStringLiteral("Navi, nachgerüstet"),
      QStringLiteral("Navi vom Hersteller"),
      QStringLiteral("Raucherausstattung"),
      QStringLiteral("Memoryfunktion für Sitze"),
      QStringLiteral("Memoryfunktion für Spiegel"),
      QStringLiteral("Airbags vorne Knie"),
      QStringLiteral("Airbags vorne Seite"),
      QStringLiteral("Airbags vorne Kopf"),
      QStringLiteral("Airbags hinten"),
      QStringLiteral("Airbags hinten Seite"),
      QStringLiteral("Airbags vorne weitere"),
      QStringLiteral("Airbags hinten weitere"),
      QStringLiteral("3 Türen"),
  };
  return captions;
}

namespace {

// One caption as an item of a line: at the line's start (with the comma after it) or after
// a comma (with that comma); the last item of a line may end the sentence ("Tempomat."),
// and the full stop stays when it leaves. "Navi, nachgerüstet" holds a comma itself, so the
// items are found by pattern rather than by splitting at commas.
QRegularExpression ItemPattern(const QString& caption) {
  const QString c = QRegularExpression::escape(caption);
  return QRegularExpression(QStringLiteral("(^[ \\t]*%1[ \\t]*(,[ \\t]*|\\.?(?=[ \\t]*$)))|([ "
                                           "\\t]*,[ \\t]*%1[ \\t]*(?=,|\\.?[ \\t]*$))")
                                .arg(c),
                            QRegularExpression::MultilineOption);
}

// What goes between the dealer's own text and the added items: a blank after a comma or
// a sentence's end ("Top gepflegt. ABS"), otherwise a comma, since the text then ends with
// an item of the list.
QString JoinAfter(const QString& trimmed_text) {
  static const QString kEndsWithoutComma = QStringLiteral(",.!?:;");
  return kEndsWithoutComma.contains(trimmed_text.back()) ? QStringLiteral(" ")
                                                         : QStringLiteral(", ");
}

}  // namespace

QStringList EquipmentInText(const QString& plain_text) {
  QString text = plain_text;
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  QStringList found;
  for (const QString& caption : EquipmentCaptions())
    if (ItemPattern(caption).match(text).hasMatch()) found << caption;
  return found;
}

QString EquipmentText(QStringList captions) {
  // Plain code-point order, as the list has always been sorted ("ABS" before "Airbags").
  std::sort(captions.begin(), captions.end());
  return captions.join(QStringLiteral(", "));
}

bool ApplyEquipment(QTextDocument& description, const QStringList& ticked_at_start,
                    const QStringList& ticked_now) {
  QStringList removed, added;
  for (const QString& c : ticked_at_start)
    if (!ticked_now.contains(c)) removed << c;
  for (const QString& c : ticked_now)
    if (!ticked_at_start.contains(c)) added << c;
  if (removed.isEmpty() && added.isEmpty()) return false;

  QTextCursor edit(&description);
  edit.beginEditBlock();
  for (const QString& caption : removed) {
    const QRegularExpression pattern = ItemPattern(caption);
    QTextCursor found = description.find(pattern);
    while (!found.isNull()) {
      found.removeSelectedText();
      found = description.find(pattern, found);
    }
  }
  if (!added.isEmpty()) {
    QTextCursor end(&description);
    end.movePosition(QTextCursor::End);
    const QString before = description.toPlainText();
    const QString trimmed = before.trimmed();
    // Trailing blanks and empty lines of the old text go, so the list joins the last item.
    int keep = int(before.size());
    while (keep > 0 && before.at(keep - 1).isSpace()) --keep;
    end.setPosition(keep, QTextCursor::KeepAnchor);
    end.removeSelectedText();
    QString text = EquipmentText(added);
    if (!trimmed.isEmpty()) text.prepend(JoinAfter(trimmed));
    end.insertText(text);
  }
  edit.endEditBlock();
  return true;
}

}  // namespace karvista::documents
