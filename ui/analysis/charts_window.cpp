/*
 * Draws the frequencies handed over by the statistics window as two bar charts in a vertical
 * splitter, the 50 numbers above the 12 stars. MakeBarChart builds each chart once in the
 * constructor. It keeps the series and the value axis, so that Fill can later replace the single
 * bar set and rescale the axis to the new data. showFrequencies fills both charts, and the
 * constructor calls it with a default-built NumberTables so the window has bars before real data
 * arrives.
 */
#include "ui/analysis/charts_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLinearGradient>
#include <QLocale>
#include <QSplitter>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/chart_scale.h"
#include "core/program.h"
#include "ui/common/look.h"
#include "ui/common/navigation.h"

namespace kw::ui {

namespace {

const QColor kNumberColour(244, 189, 62);
const QColor kStarColour(241, 251, 130);
constexpr int kStarChartHeight = 240;

NavigationTable ChartTable() {
  NavigationTable table;
  table.toolBar = {
      {Command::Quit, "BitBtn7", "Charts schließen"},
      {Command::TipEntry, "BEingabe", "Tippreihen eingeben..."},
      {Command::Statistics, "BStatistik", "Statistik für die Gewinnreihen aufrufen..."},
      {Command::Generator, "BGenerator", "Zufallsgenerator"},
      {Command::TipCentre, "BitBtn3", "Tippcenter"},
      {Command::TipAnalysis, "BSysTest", "Tippreihen-Analyse"},
      {Command::Settings, "BOptionen", "Einstellungen für das Programm vornehmen..."},
      {Command::WindowHelp, "BitBtn2", "Hilfe"},
  };
  table.hidden = {Command::OpenSlip, Command::Print, Command::PrinterSetup};
  table.closeInsteadOfQuit = true;
  table.helpSearchEntry = true;
  return table;
}

// The parts of one chart that are needed after building: the view goes into the splitter, the
// series takes the bar set and the axis is rescaled by Fill.
struct BarChart {
  QChartView* view;
  QBarSeries* series;
  QValueAxis* axis;
};

// Builds an empty chart with `bars` categories named 1..bars. When `numbers` is set it uses the
// wider bars, upright labels and no grid lines of the 50-number chart; otherwise it uses the
// stars' narrower bars with grid lines.
BarChart MakeBarChart(QWidget* parent, const char* viewName, const char* seriesName, int bars, bool numbers) {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 2, 4, 2));
  QFont title = BoldFont(9);
  chart->setTitleFont(title);
  chart->setLocalizeNumbers(true);
  // Numbers on the bars and on the axis are written in the German locale.
  chart->setLocale(QLocale(QLocale::German, QLocale::Germany));

  auto* series = new QBarSeries(chart);
  series->setObjectName(QString::fromLatin1(seriesName));
  series->setBarWidth(numbers ? 0.7 : 0.6);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  series->setLabelsFormat(QStringLiteral("@value"));
  // Fifty marks side by side would run into each other: upright they fit over their bars.
  if (numbers) series->setLabelsAngle(-90);
  chart->addSeries(series);

  QStringList categories;
  for (int i = 1; i <= bars; ++i) categories << QString::number(i);
  auto* categoryAxis = new QBarCategoryAxis(chart);
  categoryAxis->append(categories);
  chart->addAxis(categoryAxis, Qt::AlignBottom);
  series->attachAxis(categoryAxis);
  // The number is given by the bar's place.
  categoryAxis->setVisible(false);

  // This is the axis that is returned and rescaled on each fill; its labels are whole counts.
  auto* valueAxis = new QValueAxis(chart);
  valueAxis->setLabelFormat(QStringLiteral("%.0f"));
  valueAxis->setLabelsFont(ProgramFont());
  valueAxis->setGridLineVisible(!numbers);
  valueAxis->setMinorGridLineVisible(false);
  chart->addAxis(valueAxis, Qt::AlignLeft);
  series->attachAxis(valueAxis);

  auto* view = new QChartView(chart, parent);
  view->setObjectName(QString::fromLatin1(viewName));
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(120);
  return {view, series, valueAxis};
}

// One set of bars in one colour; the numbers' bars fade to white towards their foot.
void Fill(QBarSeries* series, QValueAxis* axis, const std::int32_t* values, int count, const QColor& colour,
          bool gradient) {
  series->clear();
  auto* bars = new QBarSet(QString());
  std::int32_t largest = 0;
  // `values` must hold `count` entries. Their largest, never below 0 because it starts there, sets
  // the axis scale below.
  for (int i = 0; i < count; ++i) {
    *bars << values[i];
    largest = std::max(largest, values[i]);
  }
  bars->setColor(colour);
  bars->setBorderColor(colour.darker(135));
  bars->setLabelColor(Qt::black);
  QFont label = ProgramFont();
  label.setPointSize(7);
  bars->setLabelFont(label);
  if (gradient) {
    // ObjectBoundingMode measures the gradient in each bar's own box, so 0 is every bar's top and
    // 1 its foot, whatever the bar's height.
    QLinearGradient fade(0, 0, 0, 1);
    fade.setCoordinateMode(QGradient::ObjectBoundingMode);
    fade.setColorAt(0, colour);
    fade.setColorAt(1, Qt::white);
    bars->setBrush(fade);
  }
  series->append(bars);
  // The axis runs from 0 to the top AxisScaleFor picks for the largest count, with a tick every
  // scale.step counted from 0.
  const AxisScale scale = AxisScaleFor(largest);
  axis->setRange(0, scale.top);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(scale.step);
}

}  // namespace

TFChart1::TFChart1(const WindowContext& context, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FChart1"));
  setFont(ProgramFont());
  navigation_ = new Navigation(this, ChartTable(), context.commands);

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(5);
  Splitter1->setChildrenCollapsible(false);
  const BarChart numbers = MakeBarChart(Splitter1, "Chart1", "Series1", 50, true);
  const BarChart stars = MakeBarChart(Splitter1, "Chart2", "Series2", 12, false);
  Chart1 = numbers.view;
  Series1 = numbers.series;
  numberAxis = numbers.axis;
  Chart2 = stars.view;
  Series2 = stars.series;
  starAxis = stars.axis;
  Splitter1->addWidget(Chart1);
  Splitter1->addWidget(Chart2);
  // On resize the number chart takes all the extra height, while the star chart keeps its size.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  setCentralWidget(Splitter1);

  // Gives both charts their bars before the statistics window sends real frequencies.
  showFrequencies(NumberTables{});
  setWindowTitle(Q(WindowCaption("- Statistik-Charts")));
  resize(900, 640);
  // 640 - 240 leaves 400 pixels for the numbers over 240 for the stars, matching the 640-pixel
  // window height set above.
  Splitter1->setSizes({640 - kStarChartHeight, kStarChartHeight});
}

void TFChart1::FillNumberChart(const std::array<std::int32_t, 51>& frequencies) {
  Chart1->chart()->setTitle(QStringLiteral("Für die Zahlen von 1 bis 50"));
  // The arrays are indexed by number and slot 0 is skipped: data() + 1 with 50 values covers
  // indices 1..50.
  Fill(Series1, numberAxis, frequencies.data() + 1, 50, kNumberColour, true);
}

void TFChart1::FillStarChart(const std::array<std::int32_t, 13>& frequencies) {
  Chart2->chart()->setTitle(QStringLiteral("Für die Sternzahlen von 1 bis 12"));
  // The same for the stars: indices 1..12 of the 13-entry array.
  Fill(Series2, starAxis, frequencies.data() + 1, 12, kStarColour, false);
}

void TFChart1::showFrequencies(const NumberTables& frequencies) {
  FillNumberChart(frequencies.numbers);
  FillStarChart(frequencies.stars);
}

}  // namespace kw::ui
