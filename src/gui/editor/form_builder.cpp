#include "gui/editor/form_builder.h"

namespace karvista::gui {

DBLineEdit* FormBuilder::Line(const QString& table, const QString& field, QWidget* parent) {
  auto* w = new DBLineEdit(parent);
  w->setObjectName(field);
  w->Bind(sources_.Source(table), field);
  return w;
}

DBCheckBox* FormBuilder::Check(const QString& table, const QString& field, const QString& text,
                               QWidget* parent) {
  auto* w = new DBCheckBox(text, parent);
  w->setObjectName(field);
  w->Bind(sources_.Source(table), field);
  return w;
}

DBComboBox* FormBuilder::Combo(const QString& table, const QString& field, const QStringList& items,
                               QWidget* parent) {
  auto* w = new DBComboBox(items, parent);
  w->setObjectName(field);
  w->Bind(sources_.Source(table), field);
  return w;
}

DBNumberEdit* FormBuilder::Number(const QString& table, const QString& field, QWidget* parent) {
  auto* w = new DBNumberEdit(parent);
  w->setObjectName(field);
  w->Bind(sources_.Source(table), field);
  return w;
}

DBMemo* FormBuilder::Memo(const QString& table, const QString& field, QWidget* parent) {
  auto* w = new DBMemo(parent);
  w->setObjectName(field);
  w->Bind(sources_.Source(table), field);
  return w;
}

DBRichEdit* FormBuilder::Rich(const QString& table, const QString& field, QWidget* parent) {
  auto* w = new DBRichEdit(parent);
  w->setObjectName(field);
  w->Bind(sources_.Source(table), field);
  return w;
}

QGroupBox* FormBuilder::Group(const QString& title, QGridLayout** grid, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* g = new QGridLayout(box);
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(6);
  g->setContentsMargins(10, 8, 10, 10);
  *grid = g;
  return box;
}

QLabel* FormBuilder::AddRow(QGridLayout* grid, int row, int col, const QString& label,
                            QWidget* control, int span) {
  auto* l = new QLabel(label);
  l->setBuddy(control);
  // Messages about the field and screen readers name it by its caption.
  if (control->accessibleName().isEmpty()) control->setAccessibleName(label);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(l, row, col * 2);
  grid->addWidget(control, row, col * 2 + 1, 1, span * 2 - 1);
  grid->setColumnStretch(col * 2 + 1, 1);
  return l;
}

}  // namespace karvista::gui
