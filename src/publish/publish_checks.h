#pragma once

#include <QString>
#include <QStringList>

namespace karvista::publish {

enum class PublishCheck { kOk, kSampleContactAddress, kSamplePrivacyText };

struct PublishCheckResult {
  PublishCheck check = PublishCheck::kOk;
  QString message;  // the text to show; empty when kOk
};

// The checks of "Senden" before the connection window opens: the contact address (mail field
// of the contact tab) against the sample addresses of the template table set, and the privacy
// text (ds of allgemein.adt, plain text or RTF) against its sample marker. The window switches
// to the contact or privacy tab when the check fails.
PublishCheckResult CheckBeforePublishing(const QString& contact_mail, const QString& privacy_text);

}  // namespace karvista::publish
