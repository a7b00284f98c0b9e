/*
 * Serves the main window's draw grid from a draw vector it holds by reference, so later changes to
 * that vector show up without copying. It has eight columns: the date, the five main numbers GZ
 * and the two stars SZ. rows_ alone decides how many rows the view asks for. setShownDraws changes
 * that count through a full model reset, while refreshRow only repaints the eight cells of one
 * row.
 */
#include "ui/main/draw_list_model.h"

#include "core/dates.h"

namespace kw::ui {

DrawListModel::DrawListModel(const std::vector<TGewZahlen>& draws, QObject* parent)
    : QAbstractTableModel(parent), draws_(draws) {}

void DrawListModel::setShownDraws(int n) {
  beginResetModel();
  // A negative count shows no rows instead of passing a negative row count to the view.
  rows_ = n < 0 ? 0 : n;
  endResetModel();
}

void DrawListModel::refreshRow(int row) { emit dataChanged(index(row, 0), index(row, 7)); }

int DrawListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DrawListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant DrawListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // rows_ may exceed the history, as with the designed empty rows, and those rows come back empty.
  if (row >= draws_.size()) return {};
  const TGewZahlen& draw = draws_[row];
  const int column = index.column();
  if (column == 0) return QString::fromStdString(DateText(draw.datum));
  // Columns 1 to 5 read GZ[0] to GZ[4]; columns 6 and 7 read SZ[0] and SZ[1], e.g. column 7 gives
  // SZ[7 - 6] = SZ[1].
  if (column <= 5) return QString::number(draw.GZ[static_cast<std::size_t>(column - 1)]);
  return QString::number(draw.SZ[static_cast<std::size_t>(column - 6)]);
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section == 0) return QStringLiteral("Datum");
  if (section <= 5) return QStringLiteral("GZ %1").arg(section);
  return QStringLiteral("S %1").arg(section - 5);
}

}  // namespace kw::ui
