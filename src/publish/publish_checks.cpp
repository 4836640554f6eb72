#include "publish/publish_checks.h"

#include "publish/mail_config.h"
#include "store/template_set.h"

namespace karvista::publish {

PublishCheckResult CheckBeforePublishing(const QString& contact_mail, const QString& privacy_text) {
  PublishCheckResult result;
  // The addresses come from the template set itself, so the check always knows the ones a
  // fresh data directory starts with.
  // An empty or malformed address is as useless as a sample one: the contact forms of the
  // site would reach nobody, and the mail script's configuration could not name it.
  const QString mail = contact_mail.trimmed();
  if (!IsPlainMailAddress(mail) ||
      store::SampleContactAddresses().contains(mail, Qt::CaseInsensitive)) {
    result.check = PublishCheck::kSampleContactAddress;
    result.message =
        QStringLiteral("Bitte geben Sie auf der Karteikarte Kontakt eine gültige Mailadresse ein.");
    return result;
  }
  const QString marker = QString::fromUtf8(store::kSamplePrivacyMarker);
  // The text is stored as RTF, where the umlaut stands as \'c4.
  QString rtf_marker = marker;
  rtf_marker.replace(QStringLiteral("Ä"), QStringLiteral("\\'c4"));
  if (privacy_text.contains(marker) || privacy_text.contains(rtf_marker, Qt::CaseInsensitive)) {
    result.check = PublishCheck::kSamplePrivacyText;
    result.message = QStringLiteral(
        "Nachdem Sie den Text der Datenschutzerklärung an Ihre Bedürfnisse und die geltende "
        "Rechtslage angepasst haben, entfernen Sie bitte das Wort \"Musterdatenschutzerklärung\" "
        "aus dem Text. Erst dann kann Ihr Internetauftritt gesendet werden.");
  }
  return result;
}

}  // namespace karvista::publish
