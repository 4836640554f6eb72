#pragma once

#include <QString>
#include <vector>

#include "base/progress.h"
#include "generator/generation_context.h"
#include "publish/account.h"
#include "publish/publish_checks.h"
#include "publish/publish_hooks.h"

namespace karvista::generator {
class PictureScaler;
}
namespace karvista::store {
class SiteDataModule;
}

namespace karvista::publish {

// The editor's part in a generation run where the data module is all there is (the
// command-line tool): pending edits are posted, empty records swept, and the data module's
// generating flag and display follow the run.
class DataModuleGenerationHost : public generator::GenerationHost {
 public:
  explicit DataModuleGenerationHost(store::SiteDataModule& data) : data_(data) {}
  int PostPendingEdits() override;
  void SweepEmptyRecords() override;
  void SuspendDisplay() override;
  void ResumeDisplay() override;
  void BeginRun() override;
  void EndRun() override;

 private:
  store::SiteDataModule& data_;
};

// The generation run of a publication: the whole site of the data module's current branch
// in its publishing form (PreviewMode cleared), written into SiteDirectory by the generator.
class GeneratorSiteGeneration : public SiteGeneration {
 public:
  // host: the editor's part in the run; scaler may be null (pictures then stay unscaled).
  GeneratorSiteGeneration(store::SiteDataModule& data, generator::GenerationHost& host,
                          base::Progress& progress, generator::PictureScaler* scaler);

  // Deletes the files that generation runs wrote into SiteDirectory, nothing else.
  void ClearSiteDirectory() override;
  // The kept files lie in temp/veroeffentlicht-<customer number>/ of the ProgramDirectory.
  void PutSiteAside() override;
  void TakeSiteBack() override;
  void GenerateSite(const QString& start_page) override;
  bool AddressChangedSinceGenerated() const override;
  void KeepPicturesAcross(const std::function<void()>& change) override;
  // The files the last run wrote, relative to SiteDirectory.
  const QStringList& written_files() const { return written_; }

 private:
  store::SiteDataModule& data_;
  generator::GenerationHost& host_;
  base::Progress& progress_;
  generator::PictureScaler* scaler_;
  QStringList written_;
  QString generated_address_;  // the site's address in the pages of the last run
};

// The tables of the data module's current branch as publishing and restoring see them.
// Everything is read through read-only queries, so no cursor of the editor moves.
class DataModuleSiteTables : public SiteTables {
 public:
  explicit DataModuleSiteTables(store::SiteDataModule& data) : data_(data) {}

  std::vector<PictureTable> PictureTables() override;
  std::vector<FileRow> FileRows() override;
  void ClearAllDirty() override;
  void KeepDirty(const std::vector<RowRef>& rows) override;
  void CloseAllTables() override;
  void OpenAllTables() override;
  QString BranchDirectory() override;

 private:
  store::SiteDataModule& data_;
};

// The current branch as SetBranch left it in the data module.
BranchIdentity BranchIdentityOf(const store::SiteDataModule& data);

// The usage report's view of this workstation and dealer: the machine's values, `Email` of
// kontakt.adt and `N1L` of allgemein.adt.
ReportEnvironment ReportEnvironmentOf(store::SiteDataModule& data);

// The checks of "Senden" on the data module's contact address and privacy text.
PublishCheckResult CheckBeforePublishing(store::SiteDataModule& data);

}  // namespace karvista::publish
