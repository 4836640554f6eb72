#include "publish/publish_checks.h"

namespace karvista::publish {

QStringList SampleContactAddresses() {
  return {QStringLiteral("max.mustermann@autohaus-muster.de"),
          QStringLiteral("info@autohaus-muster.de")};
}

PublishCheckResult CheckBeforePublishing(const QString& contact_mail, const QString& privacy_text) {
  PublishCheckResult result;
  if (SampleContactAddresses().contains(contact_mail.trimmed(), Qt::CaseInsensitive)) {
    result.check = PublishCheck::kSampleContactAddress;
    result.message =
        QStringLiteral("Bitte geben Sie auf der Karteikarte Kontakt eine gültige Mailadresse ein.");
    return result;
  }
  // The text is stored as RTF, where the umlaut stands as \'c4.
  if (privacy_text.contains(QStringLiteral("MUSTERDATENSCHUTZERKLÄRUNG")) ||
      privacy_text.contains(QStringLiteral("MUSTERDATENSCHUTZERKL\\'c4RUNG"),
                            Qt::CaseInsensitive)) {
    result.check = PublishCheck::kSamplePrivacyText;
    result.message = QStringLiteral(
        "Nachdem Sie den Text der Datenschutzerklärung an Ihre Bedürfnisse und die geltende "
        "Rechtslage angepasst haben, entfernen Sie bitte das Wort \"Musterdatenschutzerklärung\" "
        "aus dem Text. Erst dann kann Ihr Internetauftritt gesendet werden.");
  }
  return result;
}

}  // namespace karvista::publish
