#pragma once

#include <QString>
#include <stdexcept>

namespace karvista {

// A failed table, file or network operation. The message is the German text the
// user sees; the operation the user started catches it and shows it.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace karvista
