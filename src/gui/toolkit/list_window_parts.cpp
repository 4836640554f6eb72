#include "gui/toolkit/list_window_parts.h"

#include <QDialog>
#include <QMimeData>
#include <QUrl>

namespace karvista::gui {

QPushButton* MakeDoneButton(QDialog* dialog) {
  auto* done = new QPushButton(QStringLiteral("Fertig"), dialog);
  done->setObjectName(QStringLiteral("Fertig"));
  QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
  return done;
}

QStringList DroppedLocalFiles(const QMimeData* data) {
  QStringList files;
  if (data && data->hasUrls())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace karvista::gui
