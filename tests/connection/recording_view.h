#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "connection/connection_window_logic.h"

namespace karvista::connection {

// The window's state as the logic leaves it.
class RecordingView : public ConnectionView {
 public:
  void SetStatus(const QString& text) override { statuses << text; }
  void SetStartEnabled(bool enabled) override { start = enabled; }
  void SetCancelEnabled(bool enabled) override { cancel = enabled; }
  void SetCancelCaption(const QString& caption) override { cancel_caption = caption; }
  void SetHangUpEnabled(bool enabled) override { hang_up = enabled; }
  void SetBusyCursor(bool b) override { busy = b; }

  QStringList statuses;
  bool start = false;
  bool cancel = false;
  bool hang_up = false;
  bool busy = false;
  QString cancel_caption;
};

}  // namespace karvista::connection
