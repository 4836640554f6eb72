// Speed of the table engine: opening a whole table set, walking a large table, appending.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "store/connection.h"
#include "store/record_set.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/template_set.h"

namespace karvista::store {
namespace {

void OpenAllTables(benchmark::State& state) {
  QTemporaryDir dir;
  CreateTemplateTableSet(dir.path());
  for (auto _ : state) {
    Connection c(dir.path());
    c.Connect();
    std::vector<std::unique_ptr<RecordSet>> tables;
    for (const TableDef& def : SiteTables()) {
      auto t = std::make_unique<RecordSet>(c, def.name);
      if (def.kind == TableKind::kDetail) t->SetIndexName(QStringLiteral("MIDKey"));
      t->Open();
      tables.push_back(std::move(t));
    }
    benchmark::DoNotOptimize(tables.size());
  }
  state.counters["tables"] = static_cast<double>(SiteTables().size());
}
BENCHMARK(OpenAllTables)->Unit(benchmark::kMillisecond);

// neu.adt with n vehicles, each with a 20 kB picture that walking must not read.
std::unique_ptr<QTemporaryDir> VehicleTable(int n) {
  auto dir = std::make_unique<QTemporaryDir>();
  {
    Database db;
    db.CreateTable(dir->filePath(QStringLiteral("neu.adt")), *FindTableDef(QStringLiteral("neu")));
  }
  Connection c(dir->path());
  c.Connect();
  c.Begin({QStringLiteral("neu")});
  const QByteArray picture(20000, 'p');
  for (int i = 0; i < n; ++i)
    c.Execute(QStringLiteral(
                  "INSERT INTO neu (Bezeichnung, KM, Bild, dirty) VALUES (:b, :km, :bild, false)"),
              {{QStringLiteral("b"), QStringLiteral("Fahrzeug %1").arg(i)},
               {QStringLiteral("km"), i},
               {QStringLiteral("bild"), picture}});
  c.Commit();
  return dir;
}

void Walk10000Records(benchmark::State& state) {
  const auto dir = VehicleTable(10000);
  Connection c(dir->path());
  c.Connect();
  RecordSet t(c, QStringLiteral("neu"));
  t.Open();
  for (auto _ : state) {
    qint64 sum = 0;
    for (t.First(); !t.Eof(); t.Next())
      sum += t.AsInteger(QStringLiteral("KM")) + t.AsString(QStringLiteral("Bezeichnung")).size();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Walk10000Records)->Unit(benchmark::kMillisecond);

void Append1000InOneTransaction(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const auto dir = VehicleTable(0);
    Connection c(dir->path());
    c.Connect();
    state.ResumeTiming();
    c.Begin({QStringLiteral("neu")});
    for (int i = 0; i < 1000; ++i)
      c.Execute(
          QStringLiteral("INSERT INTO neu (Bezeichnung, KM, dirty) VALUES (:b, :km, true)"),
          {{QStringLiteral("b"), QStringLiteral("Fahrzeug %1").arg(i)}, {QStringLiteral("km"), i}});
    c.Commit();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Append1000InOneTransaction)->Unit(benchmark::kMillisecond);

// Each post is its own commit, as in the editor.
void Append1000Singly(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const auto dir = VehicleTable(0);
    Connection c(dir->path());
    c.Connect();
    RecordSet t(c, QStringLiteral("neu"));
    t.Open();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      t.Append();
      t.SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Fahrzeug %1").arg(i));
      t.SetValue(QStringLiteral("KM"), i);
      t.Post();
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Append1000Singly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvista::store

BENCHMARK_MAIN();
