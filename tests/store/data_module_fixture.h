#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "store/branch_registry.h"
#include "store/site_data_module.h"
#include "store/template_set.h"
#include "support/temp_dir.h"

namespace karvista::store::testing {

// What the main window would show of the branches, recorded.
class RecordingBranchView : public BranchView {
 public:
  void SetBranchCaption(const QString& identifier, const QString& name) override {
    caption = BranchWindowCaption(identifier, name);
  }
  void CheckBranchMenuItem(const QString& name) override { checked = name; }
  void AddBranchMenuItem(const QString& name) override { menu << name; }
  void RebuildBranchMenu(const QStringList& names) override { menu = names; }
  void SetBranchMenuVisible(bool on) override { menu_visible = on; }
  void ReloadEditor() override { ++reloads; }

  QString caption;
  QString checked;
  QStringList menu;
  bool menu_visible = false;
  int reloads = 0;
};

inline const QString kFirstId = QStringLiteral("10001HAUPTSITZ001");
inline const QString kSecondId = QStringLiteral("10002NORDSTADT002");

// A data directory with the template set and one branch, and the data module on it.
class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = std::make_unique<base::IniFile>(dir_.File(QStringLiteral("Qel.dat")));
    CreateFirstBranch(*settings_, dir_.path(), kFirstId, QStringLiteral("Hauptsitz"), interaction_);
    view_.menu = BranchMenuNames(*settings_);
    Open();
  }

  void Open() {
    SiteDataModule::Options o;
    o.program_directory = dir_.path();
    o.interaction = &interaction_;
    o.view = &view_;
    o.site_cleaner = [this] { ++site_cleared_; };
    dm_ = std::make_unique<SiteDataModule>(*settings_, o);
  }

  RecordSet& T(const char* name) { return dm_->Table(QString::fromLatin1(name)); }

  // Appends a record with these values and posts it.
  void Add(const char* table, const QVariantMap& values) {
    RecordSet& s = T(table);
    s.Append();
    for (auto it = values.begin(); it != values.end(); ++it) s.SetValue(it.key(), it.value());
    ASSERT_TRUE(s.Post());
  }

  // Scalar of a query on the current branch.
  qint64 Count(const QString& sql) {
    return dm_->connection().Query(sql).front().At(0).toLongLong();
  }

  karvista::testing::TempDir dir_;
  std::unique_ptr<base::IniFile> settings_;
  base::ScriptedInteraction interaction_;
  RecordingBranchView view_;
  int site_cleared_ = 0;
  std::unique_ptr<SiteDataModule> dm_;
};

}  // namespace karvista::store::testing
