/*
 * Wraps a TextTable in a read-only Qt model and sets up a QTableView to show it as a tip grid.
 * change() brackets each edit with a model reset. ShowTipTable applies the table's column widths
 * again after every reset, so edits must go through change() for both the contents and the widths
 * to follow.
 */
#include "ui/common/tip_table_model.h"

#include <QHeaderView>
#include <algorithm>
#include <QTableView>

#include "ui/common/grid_cell.h"
#include "ui/common/look.h"

namespace kw::ui {

TipTableModel::TipTableModel(int defaultColumnWidth, QObject* parent)
    : QAbstractTableModel(parent), table_(8, 1, defaultColumnWidth) {}

void TipTableModel::change(const std::function<void(TextTable&)>& edit) {
  beginResetModel();
  edit(table_);
  endResetModel();
}

int TipTableModel::rowCount(const QModelIndex& parent) const {
  // Leaves out the header row: a table of 11 rows shows 10 model rows. std::max keeps a table with
  // no rows at 0.
  return parent.isValid() ? 0 : std::max(0, table_.rowCount() - 1);
}

int TipTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.columnCount(); }

QVariant TipTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // cell() takes the column first, then the row; model row 0 reads table row 1.
  return QString::fromStdString(table_.cell(index.column(), index.row() + 1));
}

QVariant TipTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal header has text. The row numbers are the table's column 0, and the
  // vertical header is hidden.
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= table_.columnCount())
    return {};
  return QString::fromStdString(table_.cell(section, 0));
}

void ShowTipTable(QTableView* view, TipTableModel* model, int rowHeight) {
  view->setModel(model);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->setCornerButtonEnabled(false);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  QHeaderView* rows = view->verticalHeader();
  // All rows get the same fixed height, and the column header is one pixel taller.
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(rowHeight);

  QHeaderView* columns = view->horizontalHeader();
  columns->setMinimumSectionSize(1);
  columns->setSectionResizeMode(QHeaderView::Fixed);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setHighlightSections(false);
  columns->setFixedHeight(rowHeight + 1);
  // A model reset rebuilds the header sections, so the widths are set again after each one.
  const auto applyWidths = [view, model] {
    for (int c = 0; c < model->table().columnCount(); ++c) view->setColumnWidth(c, model->table().columnWidth(c));
  };
  applyWidths();
  QObject::connect(model, &QAbstractItemModel::modelReset, view, applyWidths);
  // The sum of the column widths at set-up time, used for the minimum width below.
  int width = 0;
  for (int c = 0; c < model->table().columnCount(); ++c) width += model->table().columnWidth(c);

  const QFont bold = BoldFont();
  view->setItemDelegate(new GridCellDelegate(
      [bold](const QModelIndex& index, const QStyleOptionViewItem& option) {
        // Column 0 holds the row numbers and takes the fixed style. Columns 6 and up get the star
        // colour, the others the number colour.
        if (index.column() == 0) return FixedCellStyle(option);
        const QColor fill = index.column() >= 6 ? QColor(0xF1, 0xFB, 0x82) : QColor(0xF4, 0xBD, 0x3E);
        return CellStyle{fill, Qt::black, bold, CellAlign::Centre};
      },
      view));
  // The column widths, plus the frame on both sides, plus a fixed 18 pixels.
  view->setMinimumWidth(width + 2 * view->frameWidth() + 18);
}

}  // namespace kw::ui
