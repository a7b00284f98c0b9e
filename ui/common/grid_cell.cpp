/*
 * DrawCellText paints one cell from a CellStyle. GridCellDelegate asks its owner's callback for
 * the style of each index and hands the cell rectangle and DisplayRole text to it, and
 * FixedCellStyle builds the button-face look of header cells from the palette.
 */
#include "ui/common/grid_cell.h"

#include <QApplication>
#include <QPainter>

namespace kw::ui {

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const CellStyle& style) {
  // save and restore keep the clip, font and pen from reaching the next cell.
  painter.save();
  painter.setClipRect(cell);
  painter.fillRect(cell, style.background);
  painter.setFont(style.font);
  painter.setPen(style.text);
  const QFontMetrics metrics(style.font);
  const int width = metrics.horizontalAdvance(text);
  int x = cell.left() + 2;
  // A 40 px cell with 20 px of text starts it 10 px in; text wider than the cell starts left of it
  // and the clip cuts both sides.
  if (style.align == CellAlign::Centre) x = cell.left() + (cell.width() - width) / 2;
  // right() is the last pixel column, hence the +1: for left 0, width 40 and 20 px of text, x is
  // 17.
  if (style.align == CellAlign::Right) x = cell.right() + 1 - 3 - width;
  // The baseline sits one ascent below top + 2, so the tallest glyphs start 2 px below the cell's
  // top.
  painter.drawText(QPoint(x, cell.top() + 2 + metrics.ascent()), text);
  painter.restore();
}

GridCellDelegate::GridCellDelegate(StyleFor styleFor, QObject* parent)
    : QStyledItemDelegate(parent), styleFor_(std::move(styleFor)) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  DrawCellText(*painter, option.rect, index.data(Qt::DisplayRole).toString(), styleFor_(index, option));
}

CellStyle FixedCellStyle(const QStyleOptionViewItem& option) {
  CellStyle style;
  style.background = option.palette.color(QPalette::Button);
  style.text = option.palette.color(QPalette::ButtonText);
  style.font = option.font;
  style.align = CellAlign::Left;
  return style;
}

}  // namespace kw::ui
