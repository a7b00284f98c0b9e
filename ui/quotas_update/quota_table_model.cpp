/*
 * Serves the quota table GQ from the data store's quota list, held by reference. Entries the user
 * writes in are kept in `unsaved_`, keyed by record date, and cellText lays them over the stored
 * cents. Because entries are keyed by date rather than row, they survive reload as long as the
 * list still holds their date. table() builds the text table a save writes from the same cellText.
 * setEra only changes the header tool tips.
 */
#include "ui/quotas_update/quota_table_model.h"

#include <set>

#include "core/dates.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/quota_store.h"

namespace kw::ui {

QuotaTableModel::QuotaTableModel(const std::vector<TQuoten>& quotas, QObject* parent)
    : QAbstractTableModel(parent), quotas_(quotas) {}

void QuotaTableModel::reload() {
  beginResetModel();
  std::set<double> days;
  for (const TQuoten& r : quotas_) days.insert(r.datum);
  // Entries are matched by date: one whose date left the list is dropped, and the others follow
  // their record to wherever it now sits.
  std::erase_if(unsaved_, [&](const auto& entry) { return days.count(entry.first) == 0; });
  endResetModel();
}

void QuotaTableModel::setAmounts(int row, const Amounts& amounts) {
  if (row < 0 || static_cast<std::size_t>(row) >= quotas_.size()) return;
  // A row outside the list is ignored. Otherwise the texts replace any earlier unsaved texts for
  // the same date.
  unsaved_[quotas_[static_cast<std::size_t>(row)].datum] = amounts;
  // Only the amount columns change; column 0, the date, stays as it was.
  emit dataChanged(index(row, 1), index(row, kClassCount));
}

void QuotaTableModel::dropUnsavedRows() {
  if (unsaved_.empty()) return;
  unsaved_.clear();
  // Nothing is emitted when there was nothing unsaved or when the list is empty.
  if (!quotas_.empty()) emit dataChanged(index(0, 1), index(rowCount() - 1, kClassCount));
}

std::string QuotaTableModel::cellText(int row, int column) const {
  if (row < 0 || static_cast<std::size_t>(row) >= quotas_.size() || column < 0 || column > kClassCount) return {};
  const TQuoten& r = quotas_[static_cast<std::size_t>(row)];
  if (column == 0) return DateText(r.datum);
  // Unsaved texts are shown exactly as entered; column k reads entry k − 1.
  if (const auto it = unsaved_.find(r.datum); it != unsaved_.end()) return it->second[static_cast<std::size_t>(column - 1)];
  const std::int64_t cents = r.cents(column);
  // Amounts stored as kUnknownCents show as an empty cell.
  return cents == kUnknownCents ? std::string() : FormatCents(cents);
}

TextTable QuotaTableModel::table() const {
  const int rows = static_cast<int>(quotas_.size());
  // Row 0 is left for the header. Record row r goes to table row r + 1, and setCell takes the
  // column first.
  TextTable t(kClassCount + 1, rows + 1);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column <= kClassCount; ++column) t.setCell(column, row + 1, cellText(row, column));
  return t;
}

void QuotaTableModel::setEra(Era era) {
  if (era == era_) return;
  era_ = era;
  // Only the class columns' headers change; the date header does not depend on the era.
  emit headerDataChanged(Qt::Horizontal, 1, kClassCount);
}

int QuotaTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(quotas_.size());
}

int QuotaTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kClassCount + 1; }

QVariant QuotaTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(cellText(index.row(), index.column()));
}

QVariant QuotaTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section > kClassCount) return {};
  if (role == Qt::DisplayRole) return section == 0 ? QStringLiteral("Datum") : QStringLiteral("GK %1").arg(section);
  if (role == Qt::ToolTipRole && section > 0) {
    const char* hits = ClassHits(era_)[static_cast<std::size_t>(section)];
    // An empty hits text for this era means the class did not exist then, and the tool tip says
    // so.
    if (*hits == '\0') return QStringLiteral("Gewinnklasse %1 gab es an diesem Tag nicht").arg(section);
    return QStringLiteral("Gewinnklasse %1: %2").arg(section).arg(QString::fromUtf8(hits));
  }
  return {};
}

}  // namespace kw::ui
