#include "base/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/error.h"
#include "base/system_text.h"

namespace karvista::base {
namespace {

// "[name]" -> name; empty when the line is not a section header.
bool ParseSectionHeader(const QString& line, QString* name) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
    return false;
  *name = t.mid(1, t.size() - 2).trimmed();
  return true;
}

bool ParseKeyLine(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) return false;
  const int eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return !key->isEmpty();
}

}  // namespace

bool HasControlCharacter(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029) return true;
  }
  return false;
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

void IniFile::Reload() const {
  lines_.clear();
  newline_ = QStringLiteral("\n");
  QFileInfo info(path_);
  loaded_ = true;
  loaded_mtime_ = info.exists() ? info.lastModified() : QDateTime();
  loaded_size_ = info.exists() ? info.size() : -1;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray data = file.readAll();
  if (data.contains("\r\n")) newline_ = QStringLiteral("\r\n");
  QString text = QString::fromUtf8(data);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList raw = text.split(QLatin1Char('\n'));
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
  QString section;
  for (const QString& l : raw) {
    Line line{l, section, QString()};
    QString name, key;
    if (ParseSectionHeader(l, &name)) {
      section = name.toLower();
      line.section = section;
    } else if (ParseKeyLine(l, &key, nullptr)) {
      line.key = key.toLower();
    }
    lines_.push_back(line);
  }
}

void IniFile::RefreshIfChanged() const {
  if (!loaded_) {
    Reload();
    return;
  }
  QFileInfo info(path_);
  const qint64 size = info.exists() ? info.size() : -1;
  const QDateTime mtime = info.exists() ? info.lastModified() : QDateTime();
  if (size != loaded_size_ || mtime != loaded_mtime_) Reload();
}

int IniFile::FindSection(const QString& section) const {
  const QString s = section.toLower();
  for (size_t i = 0; i < lines_.size(); ++i) {
    QString name;
    if (lines_[i].section == s && ParseSectionHeader(lines_[i].text, &name)) return int(i);
  }
  return -1;
}

int IniFile::FindKey(const QString& section, const QString& key) const {
  // Lines carry the section whose header precedes them, so lines before the first
  // header (section "") never match a named section.
  const QString s = section.toLower();
  const QString k = key.toLower();
  if (s.isEmpty()) return -1;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].section == s && lines_[i].key == k) return int(i);
  }
  return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  RefreshIfChanged();
  const int i = FindKey(section, key);
  if (i < 0) return def;
  QString k, v;
  ParseKeyLine(lines_[i].text, &k, &v);
  return v;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString v = ReadString(section, key, QString());
  bool ok = false;
  int n = v.toInt(&ok);
  if (ok) return n;
  // Windows programs also accept hexadecimal with a leading '$' or "0x".
  if (v.startsWith(QLatin1Char('$')))
    n = v.mid(1).toInt(&ok, 16);
  else if (v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
    n = v.mid(2).toInt(&ok, 16);
  return ok ? n : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  if (HasControlCharacter(section) || HasControlCharacter(key) || HasControlCharacter(value) ||
      key.contains(QLatin1Char('=')) || section.contains(QLatin1Char(']')))
    throw Error(QStringLiteral("Der Wert „%1“ für „%2“ in [%3] enthält einen Zeilenumbruch oder "
                               "ein anderes Steuerzeichen und kann nicht in der Datei \"%4\" "
                               "gespeichert werden. Bitte geben Sie ihn ohne diese Zeichen ein.")
                    .arg(QString(value)
                             .replace(QLatin1Char('\n'), QLatin1Char(' '))
                             .replace(QLatin1Char('\r'), QLatin1Char(' ')),
                         key, section, path_));
  RefreshIfChanged();
  std::vector<Line> lines = lines_;
  const QString s = section.toLower();
  const QString text = key + QLatin1Char('=') + value;
  const int existing = FindKey(section, key);
  if (existing >= 0) {
    lines[existing].text = text;
  } else {
    const int header = FindSection(section);
    if (header < 0) {
      lines.push_back(Line{QLatin1Char('[') + section + QLatin1Char(']'), s, QString()});
      lines.push_back(Line{text, s, key.toLower()});
    } else {
      // After the last non-empty line of the section.
      size_t pos = size_t(header) + 1;
      for (size_t i = pos; i < lines.size() && lines[i].section == s; ++i) {
        QString name;
        if (ParseSectionHeader(lines[i].text, &name)) break;
        if (!lines[i].text.trimmed().isEmpty()) pos = i + 1;
      }
      lines.insert(lines.begin() + pos, Line{text, s, key.toLower()});
    }
  }
  Save(lines);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  RefreshIfChanged();
  return FindKey(section, key) >= 0;
}

QStringList IniFile::ReadSection(const QString& section) const {
  RefreshIfChanged();
  QStringList keys;
  const int header = FindSection(section);
  if (header < 0) return keys;
  const QString s = section.toLower();
  for (size_t i = size_t(header) + 1; i < lines_.size() && lines_[i].section == s; ++i) {
    QString name, k;
    if (ParseSectionHeader(lines_[i].text, &name)) break;
    if (ParseKeyLine(lines_[i].text, &k, nullptr)) keys << k;
  }
  return keys;
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  RefreshIfChanged();
  const int i = FindKey(section, key);
  if (i < 0) return;
  std::vector<Line> lines = lines_;
  lines.erase(lines.begin() + i);
  Save(lines);
}

void IniFile::EraseSection(const QString& section) {
  RefreshIfChanged();
  const int header = FindSection(section);
  if (header < 0) return;
  std::vector<Line> lines = lines_;
  const QString s = section.toLower();
  size_t end = size_t(header) + 1;
  while (end < lines.size() && lines[end].section == s) {
    QString name;
    if (ParseSectionHeader(lines[end].text, &name)) break;
    ++end;
  }
  lines.erase(lines.begin() + header, lines.begin() + end);
  Save(lines);
}

void IniFile::Save(const std::vector<Line>& lines) {
  QByteArray data;
  for (const Line& l : lines) {
    data += l.text.toUtf8();
    data += newline_.toUtf8();
  }
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    throw Error(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden (%2). Bitte "
                               "prüfen Sie, ob der Ordner beschreibbar ist und genug Platz auf "
                               "dem Datenträger frei ist.")
                    .arg(path_, SystemErrorText(file.errorString())));
  }
  lines_ = lines;
  QFileInfo info(path_);
  loaded_mtime_ = info.lastModified();
  loaded_size_ = info.size();
}

}  // namespace karvista::base
