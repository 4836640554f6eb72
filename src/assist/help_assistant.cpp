#include "assist/help_assistant.h"

#include <algorithm>

#include "base/paths.h"

namespace karvista::assist {
namespace {

HelpTopic MakeTopic(const QString& caption, const QString& prefix, QSize size,
                    const QStringList& texts) {
  HelpTopic topic{caption, prefix, size, {}};
  for (int i = 0; i < texts.size(); ++i) {
    const int n = i + 1;
    topic.steps.append({QStringLiteral("Schritt %1").arg(n), texts.at(i),
                        prefix + QString::number(n) + QStringLiteral(".jpg")});
  }
  return topic;
}

HelpTopic AdministratorRightsTopic() {
  return MakeTopic(
      QStringLiteral("Assistent-Ungenügende Rechte"), QStringLiteral("QVAdmin"), QSize(),
      {QStringLiteral(
           "Suchen Sie auf Ihrem Desktop das Symbol von Karvista. Klicken Sie mit der rechten "
           "Maustaste darauf und wählen Sie im Kontextmenü den Eintrag „Eigenschaften“."),
       QStringLiteral("Im Fenster „Eigenschaften von Karvista“ wählen Sie oben die Registerkarte "
                      "„Kompatibilität“. Setzen Sie unter „Berechtigungsstufe“ das Häkchen bei "
                      "„Programm als Administrator ausführen“."),
       QStringLiteral(
           "Bestätigen Sie die Einstellung mit „OK“. Schließen Sie diesen Assistenten dann "
           "mit „Fertig“ und starten Sie Karvista wieder über das Symbol auf dem Desktop. Das "
           "Programm läuft von nun an mit Administratorrechten.")});
}

HelpTopic GoogleMapsTopic() {
  return MakeTopic(
      QStringLiteral("Google-Maps-Assistent"), QStringLiteral("QMXGoogle"), QSize(950, 800),
      {QStringLiteral(
           "Öffnen Sie in Ihrem Browser die Seite von Google Maps. Geben Sie oben in das "
           "Suchfeld die Anschrift Ihres Autohauses ein, zum Beispiel „Musterstraße 1, 12345 "
           "Musterstadt“, und drücken Sie die Eingabetaste. Die Karte zeigt nun Ihren Betrieb "
           "mit einer Markierung."),
       QStringLiteral(
           "Klicken Sie auf „Teilen“ und im folgenden Fenster auf „Karte einbetten“. Wählen Sie "
           "dort „Eingebettete Karte anpassen und Vorschau anzeigen“. Es öffnet sich ein Fenster "
           "mit einer Vorschau der Karte, so wie sie später auf Ihrer Seite erscheint."),
       QStringLiteral(
           "Wählen Sie bei der Kartengröße „Benutzerdefiniert“ und tragen Sie als Breite 440 "
           "und als Höhe 440 ein. Verschieben Sie die Karte in der Vorschau mit gedrückter "
           "Maustaste und zoomen Sie mit dem Mausrad, bis Ihr Betrieb und die Zufahrt gut zu "
           "sehen sind."),
       QStringLiteral(
           "Markieren Sie den Code im Feld unter der Vorschau vollständig und kopieren Sie ihn "
           "mit Strg+C. Schließen Sie den Assistenten mit „Fertig“ und fügen Sie den Code in "
           "Karvista auf der Seite „Anfahrtsskizze“ mit Strg+V ein.")});
}

}  // namespace

HelpTopic HelpAssistantTopic(int topic) {
  if (topic == static_cast<int>(HelpTopicId::kGoogleMaps)) return GoogleMapsTopic();
  return AdministratorRightsTopic();
}

HelpTopic HelpAssistantTopic(HelpTopicId topic) {
  return HelpAssistantTopic(static_cast<int>(topic));
}

QString HelpPictureDirectory() { return base::ShareDirectory() + QStringLiteral("help/"); }

HelpAssistantNavigation::HelpAssistantNavigation(HelpTopic topic) : topic_(std::move(topic)) {}

QString HelpAssistantNavigation::current_picture_path() const {
  return HelpPictureDirectory() + current().picture_file;
}

void HelpAssistantNavigation::Move(int delta) {
  step_ = std::clamp(step_ + delta, 1, std::max(1, step_count()));
}

}  // namespace karvista::assist
