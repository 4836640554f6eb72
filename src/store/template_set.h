#pragma once

#include <QString>
#include <QStringList>

namespace karvista::store {

// Creates every missing table of the site schema in dir and fills the new ones with the
// program's starting content: the one record of each single table (sample texts, sample
// contact address, a sample privacy statement), the menu, the "Modern Normal" layout and
// the built-in colour presets. List tables start empty. Existing tables are left alone.
// Returns the names of the tables it created.
QStringList CreateTemplateTableSet(const QString& dir);

// The two sample contact addresses of the template set; publishing refuses them.
QStringList SampleContactAddresses();

// The word whose presence marks the privacy text as the unchanged sample.
inline const char kSamplePrivacyMarker[] = "MUSTERDATENSCHUTZERKLÄRUNG";

}  // namespace karvista::store
