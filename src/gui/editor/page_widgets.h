#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "gui/editor/form_builder.h"
#include "gui/toolkit/record_grid.h"

class QPushButton;

namespace karvista::gui {

// One tab page of the editor. It knows its page number, its record grids (the main list
// and, on the info-box and service tabs, the second one) and its rich-text editors.
class EditorPageWidget : public QWidget {
  Q_OBJECT
 public:
  EditorPageWidget(int page_number, QWidget* parent = nullptr);
  int page_number() const { return page_number_; }
  const QList<RecordGrid*>& grids() const { return grids_; }
  // Called after the record of a bound table changed in a way the page shows itself.
  virtual void Refresh() {}

 protected:
  int page_number_;
  QList<RecordGrid*> grids_;
};

// How a field is edited.
enum class FieldKind { kLine, kCheck, kCombo, kNumber, kMemo, kRich };

struct FieldEntry {
  QString table;  // table object ("TableAllgemein"); empty: the page's record table
  QString field;
  QString label;
  FieldKind kind = FieldKind::kLine;
  QStringList items;  // pick list
};

// A page of one list table in the common form: the page's own settings on top (heading and
// the like), below them the record grid with the controls of the current record.
struct ListPageLayout {
  int page_number = 0;
  QString table;  // empty: a page without records
  QStringList card_fields;
  QString grid_title;
  QList<FieldEntry> extras;
  QList<FieldEntry> fields;
};

class ListPageWidget : public EditorPageWidget {
  Q_OBJECT
 public:
  ListPageWidget(const ListPageLayout& layout, FormBuilder& builder, QWidget* parent = nullptr);
  // Buttons a caller adds below the record controls ("Google-Maps-Assistent", "Passwörter").
  void AddButton(QPushButton* button);

 private:
  QWidget* BuildFields(const QList<FieldEntry>& fields, const QString& default_table,
                       FormBuilder& builder, bool stretch_rich);
  QWidget* buttons_ = nullptr;
};

// The layout of each common page (0, 1, 2, 3, 4, 6..15, 21, 22, 23, 34, 37, 38..41).
ListPageLayout CommonPageLayout(int page_number);
bool IsCommonPage(int page_number);

// "Grundeinstellungen": opening hours, the telephone block, header and window title.
class GeneralSettingsPage : public EditorPageWidget {
  Q_OBJECT
 public:
  GeneralSettingsPage(FormBuilder& builder, QWidget* parent = nullptr);
};

// "Service": the left and the right column, each a record list of its own.
class ServicePage : public EditorPageWidget {
  Q_OBJECT
 public:
  ServicePage(FormBuilder& builder, QWidget* parent = nullptr);
};

// "Impressum": the legal form decides which of the lines Z2..Z6 are shown and their labels.
class ImprintPage : public EditorPageWidget {
  Q_OBJECT
 public:
  ImprintPage(FormBuilder& builder, QWidget* parent = nullptr);
  void Refresh() override;
  // The lines as the legal form shows them (tests and the screenshot).
  QList<QLabel*> line_labels() const { return labels_; }
  QList<DBLineEdit*> line_edits() const { return edits_; }

 private:
  void ApplyLegalForm(const QString& form, bool user_choice);

  QPointer<DataSource> general_;
  QList<QLabel*> labels_;
  QList<DBLineEdit*> edits_;
};

}  // namespace karvista::gui
