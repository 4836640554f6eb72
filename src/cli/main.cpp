#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "cli/command_registry.h"

int main(int argc, char** argv) {
  // Printing an exposé lays out fonts, which takes the GUI part of Qt; without a display it
  // runs on the offscreen platform. Every other command stays a plain console program.
  bool needs_fonts = false;
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "expose") needs_fonts = true;
  if (needs_fonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> app;
  if (needs_fonts)
    app = std::make_unique<QGuiApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Karvista"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const int code = karvista::cli::RunCli(args, out, err);
  out.flush();
  err.flush();
  return code;
}
