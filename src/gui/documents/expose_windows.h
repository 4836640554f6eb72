#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QList>
#include <memory>

#include "documents/band_sheet.h"
#include "documents/expose_rules.h"

class QPrintPreviewWidget;
class QRadioButton;
class QTextDocument;

namespace karvista::base {
class Interaction;
}

namespace karvista::gui {

// "Exposeassistent" of a vehicle: the options, kept in the settings file on "OK".
class ExposeOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  ExposeOptionsDialog(const documents::ExposeOptions& options, const QString price_captions[3],
                      QWidget* parent = nullptr);
  documents::ExposeOptions options() const;

 private:
  void ApplyRules();
  QRadioButton* large_yes_;
  QRadioButton* large_no_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QRadioButton* logo_yes_;
  QRadioButton* logo_no_;
  QRadioButton* photo_yes_;
  QRadioButton* photo_no_;
  QCheckBox* prices_[3];
};

// "Exposeassistent" of a free page.
class FreeExposeOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FreeExposeOptionsDialog(const documents::FreeExposeOptions& options,
                                   QWidget* parent = nullptr);
  documents::FreeExposeOptions options() const;

 private:
  void ApplyRules();
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QRadioButton* logo_yes_;
  QRadioButton* logo_no_;
  QRadioButton* photo_yes_;
  QRadioButton* photo_no_;
};

// The print preview of a sheet, with "Drucken" and "Als PDF speichern".
class ExposePreviewWindow : public QDialog {
  Q_OBJECT
 public:
  ExposePreviewWindow(std::unique_ptr<documents::Sheet> sheet, QString proposed_pdf_name,
                      base::Interaction& interaction, QWidget* parent = nullptr);
  ~ExposePreviewWindow() override;
  // Writes the PDF without a file dialog (tests, and after the dialog).
  bool SavePdf(const QString& file);
  QPrintPreviewWidget* preview() const { return preview_; }

 private:
  void Print();
  void AskAndSavePdf();
  std::unique_ptr<documents::Sheet> sheet_;
  QString proposed_name_;
  base::Interaction& interaction_;
  QPrintPreviewWidget* preview_;
};

// "Ausstattungsassistent": 66 boxes, ticked where the description already names them.
class EquipmentAssistantDialog : public QDialog {
  Q_OBJECT
 public:
  EquipmentAssistantDialog(const QString& description_plain, QWidget* parent = nullptr);
  QStringList ticked_at_start() const { return at_start_; }
  QStringList ticked() const;
  QList<QCheckBox*> boxes() const { return boxes_; }

 private:
  QStringList at_start_;
  QList<QCheckBox*> boxes_;
};

}  // namespace karvista::gui
