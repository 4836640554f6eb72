// Exposés of the sample dealership written as PDF files, one after the other in one process
// as a dealer prints them from the preview: vehicle sheets portrait and landscape and free
// pages portrait and landscape in turn, over every vehicle group and free page that has a
// record. Prints the wall time of all of them, the median of each kind and the peak memory.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; time whole runs
// from outside as well (/usr/bin/time -v) and quote medians of several.
//
//   karvista-expose-bench [COUNT=100]

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "documents/expose_rules.h"
#include "documents/expose_sheet.h"
#include "sample/demo_site.h"
#include "store/record_set.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"

namespace {

long PeakMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
  using namespace karvista;

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  base::ScriptedInteraction interaction;
  sample::CreateDemoDealership(dir.path() + QStringLiteral("/"), interaction);
  base::SetProgramDirectory(dir.path() + QStringLiteral("/"));
  base::IniFile ini(dir.filePath(QStringLiteral("Qel.dat")));
  store::SiteDataModule::Options options;
  options.interaction = &interaction;
  store::SiteDataModule data(ini, options);
  const documents::DealerValues dealer = documents::ReadDealerValues(data);

  // Every record of the vehicle groups and of the free pages, read once as the windows do.
  struct Source {
    documents::ExposeGroup group;
    documents::VehicleValues values;
  };
  std::vector<Source> vehicles;
  std::vector<documents::FreePageValues> pages;
  for (const store::VehicleGroup& g : store::VehicleGroups()) {
    store::RecordSet& table = data.Table(g.table);
    for (int r = 1; r <= table.RecordCount(); ++r) {
      table.SetRecNo(r);
      vehicles.push_back(
          {documents::ExposeGroup(g.page_number), documents::ReadVehicleValues(table)});
    }
  }
  for (const store::SitePage& page : store::SitePages()) {
    if (page.kind != store::PageKind::kFree || page.table.isEmpty()) continue;
    store::RecordSet& table = data.Table(page.table);
    for (int r = 1; r <= table.RecordCount(); ++r) {
      table.SetRecNo(r);
      pages.push_back(documents::ReadFreePageValues(table));
    }
  }
  if (vehicles.empty() || pages.empty()) {
    std::fprintf(stderr, "Die Beispielfirma hat keine Fahrzeuge oder freien Seiten.\n");
    return 1;
  }

  const char* kinds[] = {"Fahrzeug hoch", "Fahrzeug quer", "Freie Seite hoch", "Freie Seite quer"};
  std::map<int, std::vector<double>> times;
  qint64 bytes = 0;
  QElapsedTimer all;
  all.start();
  for (int i = 0; i < count; ++i) {
    const int kind = i % 4;
    QElapsedTimer one;
    one.start();
    std::unique_ptr<documents::Sheet> sheet;
    if (kind < 2) {
      const Source& s = vehicles[size_t(i / 4) % vehicles.size()];
      documents::ExposeOptions o;
      o.landscape = kind == 1;
      o.large_price = (i / 4) % 2 == 0;
      sheet = documents::BuildVehicleSheet(s.group, s.values, dealer, o);
    } else {
      documents::FreeExposeOptions o;
      o.landscape = kind == 3;
      sheet = documents::BuildFreePageSheet(pages[size_t(i / 4) % pages.size()], dealer, o);
    }
    const QString file = dir.filePath(QStringLiteral("expose%1.pdf").arg(i));
    documents::WriteSheetPdf(*sheet, file);
    times[kind].push_back(one.nsecsElapsed() / 1e6);
    bytes += QFileInfo(file).size();
  }
  const double total = all.nsecsElapsed() / 1e9;
  std::printf("%d Exposés als PDF: %.2f s (%.1f ms je Exposé), %.1f MB PDF\n", count, total,
              total * 1000 / count, bytes / 1e6);
  for (const auto& [kind, ms] : times)
    std::printf("  %-17s %3zu x, Median %.1f ms\n", kinds[kind], ms.size(), Median(ms));
  std::printf("Speicher höchstens %ld MB\n", PeakMegabytes());
  return 0;
}
