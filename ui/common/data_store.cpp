/*
 * Owns the program's DataSet and settings record. Every routine that can change draws or quotas
 * runs through change, which copies both lists, runs the routine, and lets announce emit only the
 * signal of a list that now differs. Settings are separate: loadSettings emits on every call,
 * saveSettings only after a successful write.
 */
#include "ui/common/data_store.h"

#include "core/draw_history.h"
#include "core/quota_store.h"

namespace kw::ui {

DataStore::DataStore(std::string dataDir, QObject* parent) : QObject(parent) {
  data_.DataDir = std::move(dataDir);
  // The folder ends with '/' unless it is empty, so "daten" becomes "daten/".
  if (!data_.DataDir.empty() && data_.DataDir.back() != '/') data_.DataDir += '/';
}

void DataStore::announce(const std::vector<TGewZahlen>& drawsBefore, const std::vector<TQuoten>& quotasBefore) {
  // The lists are compared by value, so a routine that rewrote the same numbers emits nothing.
  if (data_.Draws != drawsBefore) emit drawsChanged();
  if (data_.Quotas != quotasBefore) emit quotasChanged();
}

Result<void> DataStore::loadDraws() {
  return change([](DataSet& d) { return LoadDraws(d); });
}

Result<std::string> DataStore::loadQuotas() {
  return change([](DataSet& d) { return ReadQuotasAligned(d); });
}

Result<void> DataStore::loadSettings() {
  SettingsLoad load = ReadSettingsFile(data_.dataFile(kSettingsFileName));
  settings_ = std::move(load.record);
  settingsPresent_ = load.present;
  emit settingsChanged();
  // The record and present flag are kept and the signal sent even when an error is returned.
  if (load.error) return *load.error;
  return {};
}

Result<std::vector<ImportedFile>> DataStore::importResults(const std::vector<std::string>& paths) {
  return change([&](DataSet& d) { return ImportResultFiles(d, paths); });
}

Result<void> DataStore::storeDraw(std::size_t index, const TGewZahlen& draw) {
  return change([&](DataSet& d) { return StoreDraw(d, index, draw); });
}

Result<void> DataStore::saveSettings(const SettingsRecord& record) {
  if (auto written = WriteSettingsFile(data_.dataFile(kSettingsFileName), record); !written) return written;
  settings_ = record;
  settingsPresent_ = true;
  emit settingsChanged();
  return {};
}

}  // namespace kw::ui
