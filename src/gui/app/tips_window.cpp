#include "gui/app/tips_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/release.h"
#include "gui/app/command_icons.h"

namespace karvista::gui {

TipsWindow::TipsWindow(QList<app::NewsItem> news, QWidget* parent)
    : QDialog(parent), news_(std::move(news)) {
  setWindowTitle(QStringLiteral("Neuerungen in Karvista %1").arg(base::ReleaseText()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(10);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("tipsPanel"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setStyleSheet(
      QStringLiteral("#tipsPanel { background: #ffffff; border: 1px solid #c8d0da; }"));
  auto* panel_layout = new QHBoxLayout(panel);
  panel_layout->setContentsMargins(0, 0, 16, 0);
  panel_layout->setSpacing(16);

  auto* side = new QLabel(panel);
  side->setFixedWidth(72);
  side->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  side->setContentsMargins(0, 18, 0, 0);
  side->setStyleSheet(QStringLiteral("background: #1f6fb2;"));
  side->setPixmap(MakeCommandIcon(CommandIcon::kNews).pixmap(40, 40));
  panel_layout->addWidget(side);

  auto* content = new QVBoxLayout;
  content->setContentsMargins(0, 16, 0, 16);
  content->setSpacing(10);
  title_ = new QLabel(panel);
  QFont font = title_->font();
  font.setPointSizeF(font.pointSizeF() * 1.35);
  font.setBold(true);
  title_->setFont(font);
  title_->setWordWrap(true);
  title_->setStyleSheet(QStringLiteral("color: #1f3f66;"));
  text_ = new QLabel(panel);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  counter_ = new QLabel(panel);
  counter_->setStyleSheet(QStringLiteral("color: #6b7785;"));
  content->addWidget(title_);
  content->addWidget(text_, 1);
  content->addWidget(counter_);
  panel_layout->addLayout(content, 1);
  layout->addWidget(panel, 1);

  show_again_ = new QCheckBox(
      QStringLiteral(" &Neuerungen beim nächsten Programmstart wieder anzeigen"), this);
  layout->addWidget(show_again_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  previous_ = new QPushButton(QStringLiteral("&Vorherige"), this);
  next_ = new QPushButton(QStringLiteral("&Nächste"), this);
  finish_ = new QPushButton(QStringLiteral("&Fertig"), this);
  previous_->setAutoDefault(false);
  next_->setDefault(true);
  for (QPushButton* b : {previous_, next_, finish_}) {
    b->setMinimumWidth(96);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  connect(previous_, &QPushButton::clicked, this, [this] { ShowItem(index_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { ShowItem(index_ + 1); });
  connect(finish_, &QPushButton::clicked, this, &QDialog::accept);

  resize(560, 340);
  ShowItem(0);
}

QString TipsWindow::current_title() const { return title_->text(); }

void TipsWindow::ShowItem(int index) {
  if (news_.isEmpty()) {
    previous_->setEnabled(false);
    next_->setEnabled(false);
    return;
  }
  index_ = std::clamp(index, 0, static_cast<int>(news_.size()) - 1);
  title_->setText(news_.at(index_).title);
  text_->setText(news_.at(index_).text);
  counter_->setText(QStringLiteral("Neuerung %1 von %2").arg(index_ + 1).arg(news_.size()));
  previous_->setEnabled(index_ > 0);
  next_->setEnabled(index_ + 1 < news_.size());
  (next_->isEnabled() ? next_ : finish_)->setDefault(true);
}

void TipsWindow::done(int result) {
  if (!reported_) {
    reported_ = true;
    Q_EMIT Finished(show_again_->isChecked());
  }
  QDialog::done(result);
}

}  // namespace karvista::gui
