#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "generator/memory_site_source.h"

namespace karvista::generator::testing {

// A real picture of the given size ("PNG", "JPG", "GIF"), the same bytes on every call
// with the same seed; other seeds give other pictures.
QByteArray TestPicture(int width, int height, const char* format = "PNG", int seed = 0);

// The menu of a site: every page of the program with its usual label; the pages in
// `active` are published (the always-written ones are shown anyway). with_groups puts four
// group headings (Typ 0) between the entries, for the layouts with submenus.
void AddStandardMenu(MemorySiteSource& source, const QList<int>& active, bool with_groups);

// The general settings, layout and contact record of a small dealership.
void AddDealerRecords(MemorySiteSource& source, const QString& layout);

// A small branch: dealer records, a logo, the home page with two entries (one with two
// further pictures), "Unser Haus", three team members, service, warranty, directions,
// links, one free page with a document, the protected page, a gallery, two teasers per
// column, keywords; three used cars with two pictures.
MemorySiteSource SmallBranch(const QString& layout = QStringLiteral("Modern Normal"));

// A large branch for the benchmark: every page active, `items` entries on every content
// page, `further` further pictures per home entry.
MemorySiteSource LargeBranch(int items, int further);

}  // namespace karvista::generator::testing
