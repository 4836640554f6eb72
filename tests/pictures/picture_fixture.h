#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "documents/pdf_page_renderer.h"
#include "imaging/picture_info.h"
#include "pictures/picture_operations.h"
#include "store/branch_registry.h"
#include "store/record_set.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::pictures::testing {

inline QString Fixture(const QString& name) {
  return QStringLiteral(TEST_DATA_DIR "/pictures/") + name;
}

inline QByteArray FixtureBytes(const QString& name) {
  QFile f(Fixture(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A wait window that only counts how many are open, so a test sees one left behind.
class CountedWait : public base::NullProgress {
 public:
  CountedWait(int& open, QStringList& texts, const QString& text) : open_(open) {
    ++open_;
    texts << text;
  }
  ~CountedWait() override { --open_; }

 private:
  int& open_;
};

// A branch on disk with its data module, and the picture operations on it, answering
// through a scripted Interaction. PDF pages are rendered by the real renderer; the page
// selector is `pick_page`.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.path());
    settings_ = std::make_unique<base::IniFile>(dir_.File(QStringLiteral("Qel.dat")));
    store::CreateFirstBranch(*settings_, dir_.path(), QStringLiteral("10001HAUPTSITZ001"),
                             QStringLiteral("Hauptsitz"), ui_);
    store::SiteDataModule::Options o;
    o.program_directory = dir_.path();
    o.interaction = &ui_;
    dm_ = std::make_unique<store::SiteDataModule>(*settings_, o);
    PictureServices s;
    s.interaction = &ui_;
    s.settings = settings_.get();
    s.program_directory = dir_.path();
    s.wait_window = [this](const QString& text) -> std::unique_ptr<base::Progress> {
      return std::make_unique<CountedWait>(open_waits_, wait_texts_, text);
    };
    s.pdf_loader = [this](const QString& file, const QSize& least) {
      const documents::PdfPageResult r = documents::LadePDF(
          file, temp(), ui_,
          [this](documents::PdfDocument& d) {
            ++picker_calls_;
            return pick_page(d);
          },
          least,
          [this](const QString& text) -> std::unique_ptr<base::Progress> {
            return std::make_unique<CountedWait>(open_waits_, wait_texts_, text);
          });
      return RenderedPdfPage{r.page, r.file};
    };
    s.clipboard = [this] { return clipboard; };
    ops_ = std::make_unique<PictureOperations>(std::move(s));
  }
  void TearDown() override { dm_.reset(); }

  QString temp() const { return dir_.path() + QStringLiteral("temp/"); }
  store::RecordSet& T(const char* name) { return dm_->Table(QString::fromLatin1(name)); }
  // A used car, current, with or without a picture of its own.
  store::RecordSet& Car(const QByteArray& picture = {}, const QString& path = {}) {
    store::RecordSet& s = T("TableGeb");
    s.Append();
    s.SetValue(QStringLiteral("Hersteller"), QStringLiteral("Opel"));
    if (!picture.isEmpty()) {
      s.SetBytes(QStringLiteral("Bild"), picture);
      s.SetValue(QStringLiteral("Bild-Pfad"), path);
      const imaging::PictureInfo info = imaging::ReadPictureInfo(picture);
      s.SetValue(QStringLiteral("Breite"), info.width);
      s.SetValue(QStringLiteral("Hoehe"), info.height);
    }
    EXPECT_TRUE(s.Post());
    return s;
  }
  imaging::PictureInfo Stored(store::RecordSet& s, const char* field = "Bild") {
    return imaging::ReadPictureInfo(s.AsBytes(QString::fromLatin1(field)));
  }

  karvista::testing::TempDir dir_;
  base::ScriptedInteraction ui_;
  std::unique_ptr<base::IniFile> settings_;
  std::unique_ptr<store::SiteDataModule> dm_;
  std::unique_ptr<PictureOperations> ops_;
  imaging::Image clipboard;
  std::function<int(documents::PdfDocument&)> pick_page = [](documents::PdfDocument&) { return 0; };
  int picker_calls_ = 0;
  int open_waits_ = 0;
  QStringList wait_texts_;
};

}  // namespace karvista::pictures::testing
