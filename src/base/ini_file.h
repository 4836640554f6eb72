#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace karvista::base {

// An INI file as Windows programs use it (Qel.dat, adslocal.cfg, ablink.dat, registry.ini).
// - A missing file reads as empty; the first write creates it.
// - Every write reaches the disk at once: the whole file is written to a temporary file
//   that is then renamed over the old one, so a crash never leaves half a file. A write
//   that fails throws karvista::Error and leaves file and object as they were.
// - Sections and keys are compared without regard to case; unknown lines, comments and
//   the order of lines are kept; values are stored as they are (no escaping), so a section,
//   key or value with a line break or another control character is refused (it would write
//   lines of its own into the file).
// - A change of the file by someone else is noticed at the next read.
// True when text holds a character below U+0020, DEL, or a Unicode line or paragraph separator.
bool HasControlCharacter(const QString& text);

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSection(const QString& section) const;  // keys in file order
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  // Reads the file again now (otherwise done when it changed on disk).
  void Reload() const;

 private:
  struct Line {
    QString text;     // the line as it stands in the file, without terminator
    QString section;  // section it belongs to (lower-cased), empty before the first one
    QString key;      // lower-cased key of a key=value line, else empty
  };

  void RefreshIfChanged() const;
  int FindKey(const QString& section, const QString& key) const;
  int FindSection(const QString& section) const;
  void Save(const std::vector<Line>& lines);  // writes and, on success, takes the lines

  QString path_;
  mutable std::vector<Line> lines_;
  mutable QDateTime loaded_mtime_;
  mutable qint64 loaded_size_ = -1;
  mutable bool loaded_ = false;
  mutable QString newline_ = QStringLiteral("\n");
};

}  // namespace karvista::base
