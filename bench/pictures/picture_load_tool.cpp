// Loads picture files into the "+Bilder" list of one used car the way the window does
// (LadeBilder: one size question for all, pixel work on a few threads, one record per
// picture), on a new branch in DATA_DIR, and prints the time of the load itself:
//   karvista-picture-load-bench DATA_DIR scale|keep FILE...
// "scale" answers the size question with "Ja, für alle übernehmen", "keep" with "Nein".
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "pictures/picture_list.h"
#include "pictures/picture_operations.h"
#include "store/branch_registry.h"
#include "store/record_set.h"
#include "store/site_data_module.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR scale|keep FILE...\n", argv[0]);
    return 2;
  }
  namespace kv = karvista;
  const QString dir = QDir(args[1]).absolutePath() + QLatin1Char('/');
  QDir().mkpath(dir);
  kv::base::SetProgramDirectory(dir);
  try {
    kv::base::IniFile settings(dir + QStringLiteral("Qel.dat"));
    kv::base::ScriptedInteraction ui;
    kv::store::CreateFirstBranch(settings, dir, QStringLiteral("10001HAUPTSITZ001"),
                                 QStringLiteral("Hauptsitz"), ui);
    kv::store::SiteDataModule::Options o;
    o.program_directory = dir;
    o.interaction = &ui;
    kv::store::SiteDataModule data(settings, o);
    kv::store::RecordSet& car = data.Table(QStringLiteral("TableGeb"));
    car.Append();
    car.SetValue(QStringLiteral("Hersteller"), QStringLiteral("Opel"));
    car.Post();
    kv::pictures::PictureList list(data, 1);
    kv::pictures::PictureServices services;
    services.interaction = &ui;
    services.program_directory = dir;
    kv::pictures::PictureOperations operations(services);
    ui.Queue(args[2] == QLatin1String("scale") ? 0 : 1);
    kv::base::NullProgress progress;
    QElapsedTimer timer;
    timer.start();
    const int stored = operations.LadeBilder(list.pictures(), args.mid(3), 800, 0, progress);
    const qint64 ms = timer.elapsed();
    std::printf("%d pictures stored in %lld ms\n", stored, static_cast<long long>(ms));
    for (const QString& t : ui.texts()) std::fprintf(stderr, "%s\n", qPrintable(t));
    return stored == args.size() - 3 ? 0 : 1;
  } catch (const kv::Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
}
