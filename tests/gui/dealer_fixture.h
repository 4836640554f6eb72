#pragma once

// The main window with the data module of one branch and the page editor in it, on Qt's
// offscreen platform: the tests type and click as a dealer does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "gui/app/main_window.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/vehicle_page.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

// Failure messages show German texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace karvista::gui {

class DealerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.path());
    dir_.Write("Qel.dat", "[Allgemein]\nVersionTip=3090\n");
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    store::CreateFirstBranch(lifecycle_->settings(), dir_.path(), "10001HAUPTSITZ001", "Hauptsitz",
                             interaction_);
    store::SiteDataModule::Options o;
    o.program_directory = dir_.path();
    o.interaction = &interaction_;
    dm_ = std::make_unique<store::SiteDataModule>(lifecycle_->settings(), o);
    hooks_ = std::make_unique<app::SiteDataModuleHooks>(*dm_);
    window_->SetDataModule(hooks_.get());
  }
  void TearDown() override {
    editor_.reset();
    window_->SetDataModule(nullptr);
    hooks_.reset();
    dm_.reset();
    window_.reset();
  }

  void Open(QSize size = QSize(1280, 900)) {
    editor_ = std::make_unique<PageEditor>(*window_, *dm_, interaction_);
    window_->resize(size);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QApplication::processEvents();
  }
  store::RecordSet& T(const char* name) { return dm_->Table(QString::fromLatin1(name)); }
  void Add(const char* table, const QVariantMap& values) {
    store::RecordSet& s = T(table);
    s.Append();
    for (auto it = values.begin(); it != values.end(); ++it) s.SetValue(it.key(), it.value());
    ASSERT_TRUE(s.Post());
  }
  QVariant Stored(const QString& sql) {
    const store::Rows rows = dm_->connection().Query(sql);
    return rows.empty() ? QVariant() : rows.front().At(0);
  }
  int Count(const char* table) {
    return Stored(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
  }
  QAction* Cmd(Command id) { return window_->command(id); }
  template <class W>
  W* On(int page, const char* name) {
    return editor_->page(page)->findChild<W*>(QString::fromLatin1(name));
  }
  // Key presses for each character, also for those beyond ASCII ("€", "ä").
  static void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
      if (c.unicode() < 128) {
        QTest::keyClicks(widget, QString(c));
      } else {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  // Types into a field as a dealer does: click, select what is there, type, Enter.
  void TypeInto(QWidget* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    TypeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }
  // Presses a key on the window as the keyboard does: to the widget that has the focus.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window_.get(), Qt::Key(key), modifiers);
    QApplication::processEvents();
  }

  karvista::testing::TempDir dir_;
  base::ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<app::SiteDataModuleHooks> hooks_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<store::SiteDataModule> dm_;
  std::unique_ptr<PageEditor> editor_;
};

}  // namespace karvista::gui
