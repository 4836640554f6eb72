#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/command_registry.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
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
