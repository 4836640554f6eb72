#pragma once

#include <QString>
#include <QStringList>

namespace karvista::base {

// What a long operation reports while it runs: the WaitWindow, the connection window's
// status line and bar, a progress line of the command-line tool, or a recorder in tests.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void Step(int by = 1) = 0;
  virtual void SetStatus(const QString& status) = 0;
  // Lets pending events run between the steps of an operation on the one thread.
  virtual void ProcessEvents() {}
};

class NullProgress : public Progress {
 public:
  void SetCaption(const QString&) override {}
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void Step(int) override {}
  void SetStatus(const QString&) override {}
};

// Records every call as a line ("caption X", "max 60", "pos 0", "step 1", "status X").
class RecordingProgress : public Progress {
 public:
  void SetCaption(const QString& caption) override {
    calls_ << QStringLiteral("caption ") + caption;
  }
  void SetMaximum(int maximum) override {
    maximum_ = maximum;
    calls_ << QStringLiteral("max %1").arg(maximum);
  }
  void SetPosition(int position) override {
    position_ = position;
    calls_ << QStringLiteral("pos %1").arg(position);
  }
  void Step(int by) override {
    position_ += by;
    calls_ << QStringLiteral("step %1").arg(by);
  }
  void SetStatus(const QString& status) override { calls_ << QStringLiteral("status ") + status; }

  const QStringList& calls() const { return calls_; }
  int maximum() const { return maximum_; }
  int position() const { return position_; }

 private:
  QStringList calls_;
  int maximum_ = 0;
  int position_ = 0;
};

}  // namespace karvista::base
