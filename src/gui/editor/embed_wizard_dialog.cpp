#include "gui/editor/embed_wizard_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/interaction.h"

namespace karvista::gui {

using editor::EmbedKind;

EmbedWizardDialog::EmbedWizardDialog(base::Interaction& interaction, QWidget* parent)
    : QDialog(parent), interaction_(interaction) {
  setWindowTitle(QStringLiteral("Assistent"));
  setObjectName(QStringLiteral("EmbedWizardDialog"));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  int row = 0;
  kind_ = new QComboBox(this);
  kind_->addItems(editor::EmbedKindChoices());
  g->addWidget(new QLabel(QStringLiteral("Assistent"), this), row, 0, Qt::AlignRight);
  g->addWidget(kind_, row++, 1);

  url_label_ = new QLabel(QStringLiteral("URL:"), this);
  // The instructions are placeholder texts: nothing the dealer has to delete first.
  url_ = new QLineEdit(this);
  url_->setPlaceholderText(editor::kEmbedUrlPrefill);
  g->addWidget(url_label_, row, 0, Qt::AlignRight);
  g->addWidget(url_, row++, 1);
  width_label_ = new QLabel(QStringLiteral("Breite:"), this);
  width_ = new QLineEdit(this);
  width_->setPlaceholderText(editor::kEmbedWidthPrefill);
  g->addWidget(width_label_, row, 0, Qt::AlignRight);
  g->addWidget(width_, row++, 1);
  height_label_ = new QLabel(QStringLiteral("Höhe:"), this);
  height_ = new QLineEdit(this);
  height_->setPlaceholderText(editor::kEmbedHeightPrefill);
  g->addWidget(height_label_, row, 0, Qt::AlignRight);
  g->addWidget(height_, row++, 1);
  youtube_hint_ = new QLabel(editor::kEmbedYouTubeHint, this);
  youtube_hint_->setWordWrap(true);
  g->addWidget(youtube_hint_, row++, 1);
  faces_ = new QCheckBox(QStringLiteral("Gesichter"), this);
  stream_ = new QCheckBox(QStringLiteral("Nachrichten"), this);
  g->addWidget(faces_, row++, 1);
  g->addWidget(stream_, row++, 1);
  like_label_ = new QLabel(QStringLiteral("Facebook Like"), this);
  like_ = new QComboBox(this);
  like_->addItems({QStringLiteral("Gefällt mir"), QStringLiteral("Empfehlen")});
  g->addWidget(like_label_, row, 0, Qt::AlignRight);
  g->addWidget(like_, row++, 1);
  text_label_ = new QLabel(QStringLiteral("Text:"), this);
  text_ = new QLineEdit(this);
  g->addWidget(text_label_, row, 0, Qt::AlignRight);
  g->addWidget(text_, row++, 1);
  script_ = new QPlainTextEdit(this);
  script_->setPlaceholderText(editor::kEmbedScriptPrefill);
  g->addWidget(script_, row++, 0, 1, 2);
  g->setColumnStretch(1, 1);

  auto* box = new QDialogButtonBox(this);
  box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, &EmbedWizardDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(box);
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { ShowFields(); });
  ShowFields();
  resize(520, sizeHint().height());
}

void EmbedWizardDialog::SetKind(EmbedKind kind) { kind_->setCurrentIndex(static_cast<int>(kind)); }

EmbedKind EmbedWizardDialog::kind() const { return static_cast<EmbedKind>(kind_->currentIndex()); }

void EmbedWizardDialog::ShowFields() {
  const EmbedKind k = kind();
  const bool social = k == EmbedKind::kFacebookLike || k == EmbedKind::kFacebookBox;
  const bool sized = social || k == EmbedKind::kYouTube;
  const bool mail = k == EmbedKind::kMail;
  const bool url = sized || mail || k == EmbedKind::kLink;
  url_label_->setVisible(url);
  url_->setVisible(url);
  // The placeholder follows the choice.
  url_->setPlaceholderText(mail ? editor::kEmbedMailPrefill : editor::kEmbedUrlPrefill);
  url_label_->setText(mail ? QStringLiteral("Mail:") : QStringLiteral("URL:"));
  for (QWidget* w : {static_cast<QWidget*>(width_label_), static_cast<QWidget*>(width_)})
    w->setVisible(sized);
  const bool height = k == EmbedKind::kFacebookBox || k == EmbedKind::kYouTube;
  height_label_->setVisible(height);
  height_->setVisible(height);
  youtube_hint_->setVisible(k == EmbedKind::kYouTube);
  faces_->setVisible(k == EmbedKind::kFacebookBox);
  stream_->setVisible(k == EmbedKind::kFacebookBox);
  like_label_->setVisible(k == EmbedKind::kFacebookLike);
  like_->setVisible(k == EmbedKind::kFacebookLike);
  const bool text = mail || k == EmbedKind::kLink;
  text_label_->setVisible(text);
  text_->setVisible(text);
  script_->setVisible(k == EmbedKind::kScript);
}

editor::EmbedInput EmbedWizardDialog::input() const {
  editor::EmbedInput in;
  in.kind = kind();
  in.url = url_->text();
  in.width = width_->text();
  in.height = height_->text();
  in.faces = faces_->isChecked();
  in.stream = stream_->isChecked();
  in.like_action = like_->currentIndex();
  in.script = script_->toPlainText().split(QLatin1Char('\n'));
  in.text = text_->text();
  return in;
}

void EmbedWizardDialog::accept() {
  const editor::EmbedResult r = editor::BuildEmbedMarker(input());
  if (!r.ok()) {
    interaction_.Warning(QStringLiteral("Assistent"), r.errors.join(QLatin1Char('\n')));
    return;
  }
  marker_ = r.marker;
  QDialog::accept();
}

}  // namespace karvista::gui
