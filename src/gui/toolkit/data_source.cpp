#include "gui/toolkit/data_source.h"

#include "base/error.h"
#include "base/interaction.h"
#include "richtext/rtf_reader.h"

namespace karvista::gui {
namespace {
const QString kCaption = QStringLiteral("Karvista");
}

DataSource::DataSource(store::RecordSet& set, base::Interaction& interaction, QObject* parent)
    : QObject(parent), set_(set), interaction_(interaction) {
  // Another view may already listen; it keeps hearing every change.
  previous_display_ = set_.events().display_changed;
  set_.events().display_changed = [this](store::RecordSet& s) {
    if (previous_display_) previous_display_(s);
    OnDisplayChanged();
  };
}

DataSource::~DataSource() { set_.events().display_changed = previous_display_; }

void DataSource::OnDisplayChanged() {
  Q_EMIT recordChanged();
  const bool now = editing();
  if (now != last_editing_) {
    last_editing_ = now;
    Q_EMIT stateChanged();
  }
}

bool DataSource::HasRecord() const {
  return IsOpen() && (set_.RecNo() > 0 || set_.state() == store::RecordSet::State::kInsert);
}

bool DataSource::editing() const {
  return IsOpen() && (set_.state() == store::RecordSet::State::kEdit ||
                      set_.state() == store::RecordSet::State::kInsert);
}

QVariant DataSource::Value(const QString& field) const {
  if (!HasRecord() || !set_.HasField(field)) return {};
  return set_.Value(field);
}

QString DataSource::String(const QString& field) const {
  if (!HasRecord() || !set_.HasField(field)) return {};
  return set_.AsString(field);
}

bool DataSource::Bool(const QString& field) const {
  if (!HasRecord() || !set_.HasField(field)) return false;
  return set_.AsBoolean(field);
}

int DataSource::FieldLength(const QString& field) const {
  if (!IsOpen()) return 0;
  for (const store::FieldDef& f : set_.fields())
    if (f.name.compare(field, Qt::CaseInsensitive) == 0)
      return f.type == store::FieldType::kString ? f.length : 0;
  return 0;
}

bool DataSource::Run(const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const store::Abort&) {
    return false;  // a rule cancelled silently
  } catch (const Error& error) {
    interaction_.ShowError(kCaption, error.message());
    Q_EMIT recordChanged();
    return false;
  }
}

bool DataSource::SetValue(const QString& field, const QVariant& value, QObject* source) {
  if (read_only_ || !IsOpen() || !set_.HasField(field)) return false;
  const bool ok = Run([&] {
    if (!editing()) set_.Edit();
    set_.SetValue(field, value);
  });
  if (ok) touched_ = true;
  if (ok) Q_EMIT fieldEdited(field, source);
  if (editing() != last_editing_) {
    last_editing_ = editing();
    Q_EMIT stateChanged();
  }
  return ok;
}

void DataSource::SetReadOnly(bool read_only) { read_only_ = read_only; }

void DataSource::AddFlusher(QObject* owner, std::function<void()> flush) {
  flushers_.push_back({owner, std::move(flush)});
}

void DataSource::Flush() {
  if (flushing_) return;
  flushing_ = true;
  for (auto it = flushers_.begin(); it != flushers_.end();) {
    if (!it->owner) {
      it = flushers_.erase(it);
      continue;
    }
    it->flush();
    ++it;
  }
  flushing_ = false;
}

void DataSource::DropUntouchedInsert() {
  if (IsOpen() && set_.state() == store::RecordSet::State::kInsert && !touched_)
    Run([&] { set_.Cancel(); });
}

bool DataSource::First() {
  Flush();
  DropUntouchedInsert();
  return IsOpen() && Run([&] { set_.First(); });
}
bool DataSource::Prior() {
  Flush();
  DropUntouchedInsert();
  return IsOpen() && Run([&] { set_.Prior(); });
}
bool DataSource::Next() {
  Flush();
  DropUntouchedInsert();
  return IsOpen() && Run([&] { set_.Next(); });
}
bool DataSource::Last() {
  Flush();
  DropUntouchedInsert();
  return IsOpen() && Run([&] { set_.Last(); });
}

bool DataSource::GotoRecNo(int rec_no) {
  Flush();
  DropUntouchedInsert();
  if (!IsOpen() || rec_no < 1 || rec_no > set_.RecordCount()) return false;
  if (rec_no == set_.RecNo() && !editing()) return true;
  return Run([&] {
    set_.CheckBrowseMode();
    set_.SetRecNo(rec_no);
  });
}

bool DataSource::Insert() {
  Flush();
  if (!IsOpen()) return false;
  DropUntouchedInsert();
  const bool ok = Run([&] {
    if (!set_.Append()) throw store::Abort{};
  });
  if (ok) touched_ = false;
  return ok;
}

bool DataSource::Delete(bool confirm) {
  Flush();
  if (!HasRecord()) return false;
  const QString title = RecordTitle();
  const QString question =
      title.isEmpty() ? QStringLiteral("Soll der aktuelle Datensatz gelöscht werden?")
                      : QStringLiteral("Soll der Datensatz „%1“ gelöscht werden?").arg(title);
  if (confirm && interaction_.Ask(QStringLiteral("Datensatz löschen"), question,
                                  {base::Button::kYes, base::Button::kNo}, base::Icon::kQuestion,
                                  base::Button::kNo) != base::Button::kYes)
    return false;
  return Run([&] {
    if (!set_.Delete()) throw store::Abort{};
  });
}

QString DataSource::RecordTitle() const {
  QStringList parts;
  for (const QString& field : title_fields_) {
    QString text = String(field);
    if (richtext::LooksLikeRtf(text)) {
      try {
        text = richtext::ReadRichText(text).PlainText();
      } catch (const Error&) {
        text.clear();
      }
    }
    text = text.simplified();
    if (!text.isEmpty()) parts << text;
  }
  QString title = parts.join(QLatin1Char(' '));
  if (title.size() > 60) title = title.left(59) + QStringLiteral("…");
  return title;
}

bool DataSource::Post() {
  Flush();
  if (!editing()) return true;
  return Run([&] {
    if (!set_.Post()) throw store::Abort{};
  });
}

void DataSource::Cancel() {
  if (!editing()) return;
  Run([&] { set_.Cancel(); });
}

}  // namespace karvista::gui
