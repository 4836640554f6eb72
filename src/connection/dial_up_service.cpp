#include "connection/dial_up_service.h"

namespace karvista::connection {

int NoDialUpService::EnumEntries(QStringList* names) {
  names->clear();
  return 0;
}

int NoDialUpService::GetEntryDialParams(const QString&, DialParams*) { return kNoDialUp; }

int NoDialUpService::Dial(const DialParams&, quint64* handle) {
  *handle = 0;
  return kNoDialUp;
}

int NoDialUpService::HangUp(quint64) { return kNoDialUp; }

int NoDialUpService::EnumConnections(int* count) {
  *count = 0;
  return 0;
}

QString NoDialUpService::ErrorString(int code) {
  if (code == kNoDialUp) {
    return QStringLiteral(
        "Auf diesem Rechner gibt es keine Wählverbindungen. Bitte stellen Sie die Verbindung "
        "ins Internet über Ihr Netzwerk oder Ihren Router her und markieren Sie 'Netzwerk, "
        "manueller Transfer oder Proxy'.");
  }
  return QStringLiteral("Fehler %1").arg(code);
}

int NoDialUpService::EnumDevices(QList<DialDevice>* devices) {
  devices->clear();
  return 0;
}

int NoDialUpService::DeleteEntry(const QString&) { return kNoDialUp; }

int NoDialUpService::SetEntryProperties(const PhonebookEntry&) { return kNoDialUp; }

int NoDialUpService::SetEntryDialParams(const QString&, const DialParams&) { return kNoDialUp; }

int ScriptedDialUpService::EnumEntries(QStringList* names) {
  calls_ << QStringLiteral("entries");
  *names = entries;
  return 0;
}

int ScriptedDialUpService::GetEntryDialParams(const QString& entry, DialParams* params) {
  calls_ << QStringLiteral("params ") + entry;
  if (dial_params_error) return dial_params_error;
  params->entry = entry;
  params->user = QStringLiteral("nutzer");
  params->password = QStringLiteral("kennwort");
  return 0;
}

int ScriptedDialUpService::Dial(const DialParams& params, quint64* handle) {
  calls_ << QStringLiteral("dial ") + params.entry;
  *handle = dial_handle;
  if (!dial_error) ++active_connections;
  return dial_error;
}

int ScriptedDialUpService::HangUp(quint64 handle) {
  calls_ << QStringLiteral("hangup %1").arg(handle);
  if (hang_up_error) return hang_up_error;
  if (active_connections > 0) --active_connections;
  return 0;
}

int ScriptedDialUpService::EnumConnections(int* count) {
  calls_ << QStringLiteral("connections");
  *count = active_connections;
  return enum_connections_error;
}

QString ScriptedDialUpService::ErrorString(int code) {
  return QStringLiteral("Fehler %1").arg(code);
}

int ScriptedDialUpService::EnumDevices(QList<DialDevice>* out) {
  calls_ << QStringLiteral("devices");
  *out = devices;
  return devices_error;
}

int ScriptedDialUpService::DeleteEntry(const QString& name) {
  calls_ << QStringLiteral("delete ") + name;
  return 0;
}

int ScriptedDialUpService::SetEntryProperties(const PhonebookEntry& entry) {
  calls_ << QStringLiteral("create ") + entry.name;
  if (set_properties_error) return set_properties_error;
  created << entry;
  return 0;
}

int ScriptedDialUpService::SetEntryDialParams(const QString& entry, const DialParams& params) {
  calls_ << QStringLiteral("setparams ") + entry;
  if (set_dial_params_error) return set_dial_params_error;
  stored_params << params;
  return 0;
}

}  // namespace karvista::connection
