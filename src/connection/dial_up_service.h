#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace karvista::connection {

// What the connection window needs of the platform's dial-up networking. Every operation
// answers with the platform's error number, 0 for success.
struct DialParams {
  QString entry;
  QString user;
  QString password;
};

struct DialDevice {
  QString name;
  QString type;  // "modem", "isdn", ...
};

// A phonebook entry as the T-Online dialog creates it.
struct PhonebookEntry {
  QString name;
  QString phone_number;
  DialDevice device;
  // Options of the entry: IP header compression, remote default gateway, modem lights and
  // software compression on; PPP framing, IP only, every address 0.0.0.0.
  bool ip_header_compression = true;
  bool remote_default_gateway = true;
  bool modem_lights = true;
  bool software_compression = true;
};

class DialUpService {
 public:
  virtual ~DialUpService() = default;
  // The names of the phonebook entries.
  virtual int EnumEntries(QStringList* names) = 0;
  virtual int GetEntryDialParams(const QString& entry, DialParams* params) = 0;
  // Dials synchronously. A failed dial may still hand back a half-open handle (not 0).
  virtual int Dial(const DialParams& params, quint64* handle) = 0;
  virtual int HangUp(quint64 handle) = 0;
  // The number of active dial-up connections, of any entry.
  virtual int EnumConnections(int* count) = 0;
  virtual QString ErrorString(int code) = 0;
  virtual int EnumDevices(QList<DialDevice>* devices) = 0;
  virtual int DeleteEntry(const QString& name) = 0;
  virtual int SetEntryProperties(const PhonebookEntry& entry) = 0;
  virtual int SetEntryDialParams(const QString& entry, const DialParams& params) = 0;
};

// This platform has no dial-up networking: there are no entries and no dial-up connections;
// a connection exists through the network or not at all. Dialling and creating entries
// answer with kNoDialUp.
class NoDialUpService : public DialUpService {
 public:
  static constexpr int kNoDialUp = 1;
  int EnumEntries(QStringList* names) override;
  int GetEntryDialParams(const QString& entry, DialParams* params) override;
  int Dial(const DialParams& params, quint64* handle) override;
  int HangUp(quint64 handle) override;
  int EnumConnections(int* count) override;
  QString ErrorString(int code) override;
  int EnumDevices(QList<DialDevice>* devices) override;
  int DeleteEntry(const QString& name) override;
  int SetEntryProperties(const PhonebookEntry& entry) override;
  int SetEntryDialParams(const QString& entry, const DialParams& params) override;
};

// For tests: a phonebook and connections given in code, answers queued per operation, and a
// record of every call ("dial Name", "hangup 7", ...).
class ScriptedDialUpService : public DialUpService {
 public:
  QStringList entries;
  int active_connections = 0;
  int enum_connections_error = 0;
  int dial_params_error = 0;
  int dial_error = 0;
  quint64 dial_handle = 7;  // handed back by Dial, also with dial_error (half-open)
  int hang_up_error = 0;
  QList<DialDevice> devices;
  int devices_error = 0;
  int set_properties_error = 0;
  int set_dial_params_error = 0;
  // What was created.
  QList<PhonebookEntry> created;
  QList<DialParams> stored_params;

  const QStringList& calls() const { return calls_; }

  int EnumEntries(QStringList* names) override;
  int GetEntryDialParams(const QString& entry, DialParams* params) override;
  int Dial(const DialParams& params, quint64* handle) override;
  int HangUp(quint64 handle) override;
  int EnumConnections(int* count) override;
  QString ErrorString(int code) override;
  int EnumDevices(QList<DialDevice>* devices) override;
  int DeleteEntry(const QString& name) override;
  int SetEntryProperties(const PhonebookEntry& entry) override;
  int SetEntryDialParams(const QString& entry, const DialParams& params) override;

 private:
  QStringList calls_;
};

}  // namespace karvista::connection
