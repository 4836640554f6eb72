#pragma once

#include <QString>

#include "base/interaction.h"

namespace karvista::store {
class SiteDataModule;
}

namespace karvista::sample {

// The sample dealership "Autohaus Sonnental": the first branch of a fresh data directory,
// filled with German sample content (start page, vehicles of every group with pictures,
// team, service, warranties, links, a free page with a download, info boxes, opening hours,
// imprint), so that the program shows a complete site at its first start.
inline const QString kDemoBranchIdentifier = QStringLiteral("10001SONNENTAL001");
inline const QString kDemoBranchName = QStringLiteral("Autohaus Sonnental");

// The logins of the sample's protected page (tests log in with them).
struct DemoLogin {
  const char* login;
  const char* password;
  const char* info;
};
inline constexpr DemoLogin kDemoLogins[] = {
    {"partner", "Sonnental2024", "Partnerbetriebe"},
    {"werkstatt", "OelFilter2024", "Werkstattteam"},
};

// Refuses a data directory that already holds branches; creates the template table set,
// the settings file Qel.dat with the first branch, and the branch's content.
void CreateDemoDealership(const QString& program_directory, base::Interaction& interaction);

// The content alone, into the open tables of a data module (its branch should be empty).
void FillDemoContent(store::SiteDataModule& data);

}  // namespace karvista::sample
