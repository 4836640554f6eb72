#include "gui/app/help_assistant_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/app/command_icons.h"

namespace karvista::gui {

HelpAssistantWindow::HelpAssistantWindow(int topic, QWidget* parent)
    : QDialog(parent), navigation_(assist::HelpAssistantTopic(topic)) {
  setWindowTitle(navigation_.topic().caption);
  setWindowIcon(MakeCommandIcon(CommandIcon::kHelp));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(10);

  auto* head = new QHBoxLayout;
  title_ = new QLabel(this);
  QFont font = title_->font();
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  title_->setFont(font);
  title_->setStyleSheet(QStringLiteral("color: #1f3f66;"));
  counter_ = new QLabel(this);
  counter_->setStyleSheet(QStringLiteral("color: #6b7785;"));
  head->addWidget(title_);
  head->addStretch(1);
  head->addWidget(counter_);
  layout->addLayout(head);

  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setMinimumHeight(text_->fontMetrics().lineSpacing() * 3);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(text_);

  picture_label_ = new QLabel(this);
  picture_label_->setAlignment(Qt::AlignCenter);
  picture_label_->setFrameShape(QFrame::StyledPanel);
  picture_label_->setMinimumSize(320, 200);
  picture_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  picture_label_->setStyleSheet(QStringLiteral("background: #ffffff;"));
  layout->addWidget(picture_label_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  back_ = new QPushButton(MakeCommandIcon(CommandIcon::kPrior), QStringLiteral("Zurück"), this);
  forward_ = new QPushButton(MakeCommandIcon(CommandIcon::kNext), QStringLiteral("Weiter"), this);
  finish_ = new QPushButton(QStringLiteral("Fertig"), this);
  forward_->setLayoutDirection(Qt::RightToLeft);  // the arrow after the word
  for (QPushButton* b : {back_, forward_, finish_}) {
    b->setMinimumWidth(100);
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  // The buttons carry the step they add.
  connect(back_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(forward_, &QPushButton::clicked, this, [this] { Move(+1); });
  connect(finish_, &QPushButton::clicked, this, &QDialog::accept);

  const QSize size = navigation_.topic().window_size;
  resize(size.isValid() ? size : QSize(760, 620));
  ShowStep();
}

void HelpAssistantWindow::ShowModal(int topic, QWidget* parent) {
  HelpAssistantWindow window(topic, parent);
  window.exec();
}

QString HelpAssistantWindow::step_title() const { return title_->text(); }
QString HelpAssistantWindow::step_text() const { return text_->text(); }
bool HelpAssistantWindow::picture_shown() const { return !picture_.isNull(); }

void HelpAssistantWindow::Move(int delta) {
  navigation_.Move(delta);
  ShowStep();
}

void HelpAssistantWindow::ShowStep() {
  const assist::HelpStep& step = navigation_.current();
  title_->setText(step.title);
  text_->setText(step.text);
  counter_->setText(
      QStringLiteral("%1 von %2").arg(navigation_.step()).arg(navigation_.step_count()));
  picture_ = QPixmap(navigation_.current_picture_path());
  if (picture_.isNull()) {
    picture_label_->setPixmap(QPixmap());
    picture_label_->setText(QStringLiteral("Das Bild %1 fehlt.").arg(step.picture_file));
  } else {
    picture_label_->setText(QString());
    ScalePicture();
  }
  back_->setEnabled(navigation_.can_go_back());
  forward_->setEnabled(navigation_.can_go_forward());
  (navigation_.can_go_forward() ? forward_ : finish_)->setFocus();
}

void HelpAssistantWindow::ScalePicture() {
  if (picture_.isNull()) return;
  const QSize room = picture_label_->contentsRect().size() - QSize(8, 8);
  const QPixmap shown = picture_.size().boundedTo(room) == picture_.size()
                            ? picture_
                            : picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  picture_label_->setPixmap(shown);
}

void HelpAssistantWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ScalePicture();
}

}  // namespace karvista::gui
