// The statistics window and its charts, on the real history.
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>
#include <algorithm>
#include <numeric>
#include <sstream>

#include "analysis/draw_statistics.h"
#include "core/csv_import.h"
#include "core/dates.h"
#include "core/file_io.h"
#include "support/temp_dir.h"
#include "ui/analysis/charts_window.h"
#include "ui/analysis/statistics_window.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/ui_fixture.h"

using kw::ui::MessageBox;
using kw::ui::TFChart1;
using kw::ui::TFStatistik1;

namespace kwtest {
namespace {

// Parses the history CSV once per process and keeps it in a function-local static. A parse error
// is recorded as a test failure and leaves the history empty, which then fails the size assertion
// in SetUp instead of indexing into nothing.
const std::vector<kw::TGewZahlen>& RealHistory() {
  static const std::vector<kw::TGewZahlen> draws = [] {
    const auto bytes = ReadBytes(HistoryDataFile("draws.csv"));
    auto parsed = kw::ParseDrawsCsv(std::string(bytes.begin(), bytes.end()));
    if (!parsed) ADD_FAILURE() << parsed.error().message;
    return parsed ? *parsed : std::vector<kw::TGewZahlen>{};
  }();
  return draws;
}

// Counted the plain way, apart from the core: every draw of von..bis, every number.
struct Counts {
  // Indexed directly by ball number, so slot 0 stays unused: 51 entries cover numbers 1..50 and 13
  // cover stars 1..12.
  std::array<int, 51> numbers{};
  std::array<int, 13> stars{};
};
// Both ends are inclusive: von=3, bis=5 counts draws 3, 4 and 5. The caller must keep both indices
// inside draws, because there is no bounds check here.
Counts Frequencies(const std::vector<kw::TGewZahlen>& draws, int von, int bis) {
  Counts c;
  for (int i = von; i <= bis; ++i) {
    for (auto n : draws[static_cast<std::size_t>(i)].GZ) ++c.numbers[n];
    for (auto s : draws[static_cast<std::size_t>(i)].SZ) ++c.stars[s];
  }
  return c;
}

// What the window shows: slot by slot, the number in the label and the value field under it.
struct Shown {
  // numbers[k-1] is the number whose label stands in slot k. values[k-1] is read from that
  // number's own value field, so both vectors follow display order.
  std::vector<int> numbers;
  std::vector<int> values;
};
// Reads the label of each slot, then fetches the value through PNummerWert indexed by that number
// rather than by the slot. slotOfNumber must map the number back to the same slot, so a value
// field left behind by a reorder is reported.
Shown NumberSlots(const TFStatistik1& w) {
  Shown s;
  for (int k = 1; k <= 50; ++k) {
    const int n = w.PNummer[static_cast<std::size_t>(k)]->text().toInt();
    s.numbers.push_back(n);
    EXPECT_EQ(w.slotOfNumber(n), k) << "the value field of " << n << " is not under its slot";
    s.values.push_back(w.PNummerWert[static_cast<std::size_t>(n)]->text().toInt());
  }
  return s;
}
// Same reading as NumberSlots for the twelve star slots, through PNummerS, PNummerWertS and
// slotOfStar.
Shown StarSlots(const TFStatistik1& w) {
  Shown s;
  for (int k = 1; k <= 12; ++k) {
    const int n = w.PNummerS[static_cast<std::size_t>(k)]->text().toInt();
    s.numbers.push_back(n);
    EXPECT_EQ(w.slotOfStar(n), k) << "the value field of star " << n << " is not under its slot";
    s.values.push_back(w.PNummerWertS[static_cast<std::size_t>(n)]->text().toInt());
  }
  return s;
}

int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// Descending by value, equal values in ascending order of the number.
void ExpectDescending(const Shown& s) {
  // Checks each neighbouring pair. With values {9,9,7} and numbers {4,17,2} the check passes. With
  // numbers {17,4,2} it fails at slot 2, because the tie is not in ascending number order.
  for (std::size_t i = 1; i < s.values.size(); ++i) {
    EXPECT_GE(s.values[i - 1], s.values[i]) << "slot " << i + 1;
    if (s.values[i - 1] == s.values[i]) {
      EXPECT_LT(s.numbers[i - 1], s.numbers[i]) << "slot " << i + 1;
    }
  }
}

// Gives an empty vector unless the series holds exactly one bar set, so a doubled or missing set
// fails the size assertions in ExpectCharts.
std::vector<qreal> Bars(const QBarSeries* series) {
  std::vector<qreal> values;
  if (series->barSets().size() != 1) return values;
  const QBarSet* set = series->barSets().front();
  for (int i = 0; i < set->count(); ++i) values.push_back(set->at(i));
  return values;
}

// The charts show these frequencies: 50 and 12 bars, every bar inside its axis.
void ExpectCharts(const TFChart1& charts, const Counts& expected) {
  // Bar index n-1 holds the value for number n, while the Counts arrays are indexed by n itself.
  const std::vector<qreal> numbers = Bars(charts.Series1), stars = Bars(charts.Series2);
  // ASSERT ends the helper before the loops index into a short vector.
  ASSERT_EQ(numbers.size(), 50u);
  ASSERT_EQ(stars.size(), 12u);
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(numbers[static_cast<std::size_t>(n - 1)], expected.numbers[n]) << n;
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(stars[static_cast<std::size_t>(s - 1)], expected.stars[s]) << s;
  // The comparison is strict, so the tallest bar must stay below the axis top. The axis therefore
  // has to scale with the data.
  EXPECT_LT(*std::max_element(numbers.begin(), numbers.end()), charts.numberAxis->max());
  EXPECT_LT(*std::max_element(stars.begin(), stars.end()), charts.starAxis->max());
  EXPECT_EQ(charts.numberAxis->min(), 0);
  EXPECT_EQ(charts.starAxis->min(), 0);
}

class StatisticsTest : public UiTest {
 protected:
  // The fixtures below rely on the real history being long, for example the span last-199 and the
  // ties it contains.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_GT(RealHistory().size(), 1900u);
  }
  TFStatistik1& window() { return *catalogue().statistics(); }
  TFChart1& charts() { return *catalogue().charts(); }
  // The date lists are set by index and the order by radio button id, then the evaluation button
  // is clicked. The headings asserted below show id 0 as number order, 1 as frequency descending
  // and 2 as absences descending.
  void choose(int von, int bis, int order) {
    window().Co1->setCurrentIndex(von);
    window().Co2->setCurrentIndex(bis);
    window().rg1Buttons->button(order)->setChecked(true);
    window().BSort->click();
  }
};

// The draw count is the inclusive span: von=10, bis=11 gives 2 Gewinnreihen.
std::string HeadingOf(const std::vector<kw::TGewZahlen>& draws, int von, int bis) {
  return "Häufigkeit der Gewinnzahlen in " + std::to_string(bis - von + 1) + " Gewinnreihen vom " +
         kw::DateText(draws[static_cast<std::size_t>(von)].datum) + " bis " +
         kw::DateText(draws[static_cast<std::size_t>(bis)].datum);
}

TEST_F(StatisticsTest, AtStartTheWholeHistoryIsCountedInNumberOrderAndTheChartsShowIt) {
  const auto& history = RealHistory();
  writeDraws(history);
  TFStatistik1& w = window();
  const int last = static_cast<int>(history.size()) - 1;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kugelwerk 1.7.1.1 - Gewinnreihen-Statistik"));
  EXPECT_EQ(w.BSort->text(), QStringLiteral("Auswertung\nstarten"));
  EXPECT_EQ(w.BCharts->text(), QStringLiteral("Charts\nanzeigen"));
  // Each list holds one entry per draw, so by default the period covers every draw from index 0 to
  // last.
  ASSERT_EQ(w.Co1->count(), last + 1);
  EXPECT_EQ(w.Co1->currentIndex(), 0);
  EXPECT_EQ(w.Co2->currentIndex(), last);
  EXPECT_EQ(w.von, 0);
  EXPECT_EQ(w.bis, last);
  EXPECT_EQ(w.Co2->currentText(), QString::fromStdString(kw::DateText(history.back().datum)));

  EXPECT_EQ(w.Label1->text().toStdString(), HeadingOf(history, 0, last));
  EXPECT_EQ(w.PTop1->text(), QStringLiteral("Häufigkeit nach Nummernfolge 1 - 50"));
  EXPECT_EQ(w.PTop2->text(), QStringLiteral("Häufigkeit nach Nummernfolge 1 - 12"));
  const Counts counts = Frequencies(history, 0, last);
  const Shown numbers = NumberSlots(w), stars = StarSlots(w);
  for (int k = 1; k <= 50; ++k) {
    EXPECT_EQ(numbers.numbers[static_cast<std::size_t>(k - 1)], k);
    EXPECT_EQ(numbers.values[static_cast<std::size_t>(k - 1)], counts.numbers[k]) << k;
  }
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(stars.values[static_cast<std::size_t>(s - 1)], counts.stars[s]) << s;
  // Each draw has five numbers and two stars, so the totals must be 5 and 2 times the draw count.
  // A dropped or double-counted draw changes them.
  EXPECT_EQ(Sum(numbers.values), 5 * (last + 1));
  EXPECT_EQ(Sum(stars.values), 2 * (last + 1));
  EXPECT_TRUE(MessageBox::shown().empty());

  // The stars of the real history came far more often than a fixed axis of 312.5 could show.
  ASSERT_GT(*std::max_element(counts.stars.begin(), counts.stars.end()), 312);
  w.BCharts->click();
  EXPECT_TRUE(charts().isVisible());
  ExpectCharts(charts(), counts);
  EXPECT_EQ(charts().Chart1->chart()->title(), QStringLiteral("Für die Zahlen von 1 bis 50"));
  EXPECT_EQ(charts().Chart2->chart()->title(), QStringLiteral("Für die Sternzahlen von 1 bis 12"));
  // The numbers' bars are orange, fading to white towards their foot.
  const QGradient* fade = charts().Series1->barSets().front()->brush().gradient();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->stops().front().second, QColor(244, 189, 62));
  EXPECT_EQ(fade->stops().back().second, QColor(Qt::white));
  EXPECT_EQ(charts().Series2->barSets().front()->color(), QColor(241, 251, 130));
  EXPECT_EQ(charts().windowTitle(), QStringLiteral("Kugelwerk 1.7.1.1 - Statistik-Charts"));
  // Opening them again fills anew: still 50 and 12 bars, not 100 and 24.
  w.BCharts->click();
  ExpectCharts(charts(), counts);
}

TEST_F(StatisticsTest, OrdersOverAPeriodAndTheChartsKeepTheLastFrequencies) {
  const auto& history = RealHistory();
  writeDraws(history);
  TFStatistik1& w = window();
  const int last = static_cast<int>(history.size()) - 1;

  // Frequencies of the last 200 draws, descending.
  const int von = last - 199;
  choose(von, last, 1);
  EXPECT_EQ(w.PTop1->text(), QStringLiteral("Häufigkeit absteigend"));
  EXPECT_EQ(w.PTop2->text(), QStringLiteral("Häufigkeit absteigend"));
  EXPECT_EQ(w.Label1->text().toStdString(), HeadingOf(history, von, last));
  const Counts recent = Frequencies(history, von, last);
  Shown numbers = NumberSlots(w);
  ExpectDescending(numbers);
  ExpectDescending(StarSlots(w));
  // Each displayed value is compared with the independent count for the number standing in that
  // slot, not for the slot's position.
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(numbers.values[i], recent.numbers[numbers.numbers[i]]);
  EXPECT_EQ(Sum(numbers.values), 5 * 200);
  EXPECT_EQ(Sum(StarSlots(w).values), 2 * 200);
  // The real history has ties there; they stand in number order (checked above) and every
  // number has its slot once.
  std::vector<int> sorted = numbers.numbers;
  // After sorting, the displayed numbers must be exactly 1..50, so none is missing or shown twice.
  std::sort(sorted.begin(), sorted.end());
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(sorted[static_cast<std::size_t>(n - 1)], n);

  // Absences of five draws: the last draw's numbers have 0 and stand at the end, numbers the
  // period never drew have 5 and lead, in number order.
  const int shortVon = last - 4;
  choose(shortVon, last, 2);
  EXPECT_EQ(w.PTop1->text(), QStringLiteral("Ausgeblieben absteigend"));
  EXPECT_EQ(w.PTop2->text(), QStringLiteral("Ausgeblieben absteigend"));
  EXPECT_EQ(w.Label1->text().toStdString(), HeadingOf(history, shortVon, last));
  numbers = NumberSlots(w);
  ExpectDescending(numbers);
  const Counts five = Frequencies(history, shortVon, last);
  std::vector<int> never;
  for (int n = 1; n <= 50; ++n)
    if (five.numbers[n] == 0) never.push_back(n);
  // Five draws hold at most 25 distinct numbers, so at least 25 of the 50 numbers are never drawn.
  ASSERT_GE(never.size(), 25u);
  // never is filled while counting up from 1, so it is already in the ascending order that ties
  // must keep.
  for (std::size_t i = 0; i < never.size(); ++i) {
    EXPECT_EQ(numbers.numbers[i], never[i]);
    EXPECT_EQ(numbers.values[i], 5);
  }
  std::vector<int> lastDraw(history.back().GZ.begin(), history.back().GZ.end());
  // The last draw's five numbers all tie at 0, so sorted they must occupy the last five slots,
  // indices 45..49.
  std::sort(lastDraw.begin(), lastDraw.end());
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(numbers.numbers[45 + i], lastDraw[i]);
    EXPECT_EQ(numbers.values[45 + i], 0);
  }
  const Shown stars = StarSlots(w);
  ExpectDescending(stars);
  // The last draw's stars have an absence of 0, so the bottom star slot must show 0.
  EXPECT_EQ(stars.values.back(), 0);

  // The charts show the last frequency evaluation (the 200 draws), not the absences.
  w.BCharts->click();
  // The charts show recent, the 200-draw frequency counts, even though the table last showed
  // absences.
  ExpectCharts(charts(), recent);
}

TEST_F(StatisticsTest, APeriodOfTwoDrawsIsTheShortestAndARefusedOneChangesNothing) {
  const auto& history = RealHistory();
  // Only 40 draws are written, so indices 10..20 used below exist.
  writeDraws(std::vector<kw::TGewZahlen>(history.begin(), history.begin() + 40));
  TFStatistik1& w = window();
  // Two consecutive draws are accepted. Their sum of 10 is 5 numbers times 2 draws.
  choose(10, 11, 0);
  EXPECT_TRUE(MessageBox::shown().empty());
  EXPECT_EQ(w.Label1->text().toStdString(), HeadingOf(history, 10, 11));
  EXPECT_EQ(Sum(NumberSlots(w).values), 10);

  const QString heading = w.Label1->text();
  // {12,12} is a single draw and {20,5} starts after it ends. Both give one error and leave the
  // heading and the order header unchanged, although order 1 was selected.
  for (const auto& [von, bis] : {std::pair{12, 12}, std::pair{20, 5}}) {
    MessageBox::clearShown();
    choose(von, bis, 1);
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
    EXPECT_EQ(MessageBox::lastText(), QString::fromUtf8(kw::kInvalidPeriodMessage));
    EXPECT_EQ(w.Label1->text(), heading);
    EXPECT_EQ(w.PTop1->text(), QStringLiteral("Häufigkeit nach Nummernfolge 1 - 50"));
  }
  // A list without a chosen date is no period either.
  MessageBox::clearShown();
  // Index -1 leaves the start list with no selection.
  w.Co1->setCurrentIndex(-1);
  w.BSort->click();
  EXPECT_EQ(MessageBox::lastText(), QString::fromUtf8(kw::kInvalidPeriodMessage));
}

TEST_F(StatisticsTest, FewerThanTwoDrawsShowZerosWithoutAMessage) {
  // restart gives each count a fresh window, and the message log is cleared so only this count's
  // messages are checked.
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}}) {
    restart();
    MessageBox::clearShown();
    // The cast to long supplies a signed offset for the iterator arithmetic.
    writeDraws(std::vector<kw::TGewZahlen>(RealHistory().begin(), RealHistory().begin() + static_cast<long>(count)));
    TFStatistik1& w = window();
    EXPECT_TRUE(MessageBox::shown().empty()) << count;
    EXPECT_EQ(w.Co1->count(), static_cast<int>(count));
    const Shown numbers = NumberSlots(w);
    for (int k = 1; k <= 50; ++k) {
      EXPECT_EQ(numbers.numbers[static_cast<std::size_t>(k - 1)], k);
      EXPECT_EQ(numbers.values[static_cast<std::size_t>(k - 1)], 0);
    }
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(w.PNummerWertS[static_cast<std::size_t>(s)]->text(), QStringLiteral("0"));
    w.BCharts->click();
    // Counts{} is all zeros, yet ExpectCharts still demands 50 and 12 bars and an axis top above
    // 0.
    ExpectCharts(charts(), Counts{});
  }
}

TEST_F(StatisticsTest, DrawsAppendedThroughTheStoreRefreshTheListsAndTheTable) {
  const auto& history = RealHistory();
  writeDraws(std::vector<kw::TGewZahlen>(history.begin(), history.begin() + 30));
  TFStatistik1& w = window();
  // Absence order is chosen and the charts are opened, so the refresh below can be seen keeping
  // that order and updating the open charts.
  choose(3, 9, 2);
  w.BCharts->click();
  ASSERT_EQ(w.Co2->count(), 30);

  // The draw entry's way: one new draw stored.
  ASSERT_TRUE(store().storeDraw(30, history[30]).ok());
  EXPECT_EQ(w.Co1->count(), 31);
  EXPECT_EQ(w.Co2->count(), 31);
  EXPECT_EQ(w.Co1->currentIndex(), 0);
  EXPECT_EQ(w.Co2->currentIndex(), 30);
  EXPECT_EQ(w.von, 0);
  EXPECT_EQ(w.bis, 30);
  // The table follows in the order it showed last.
  EXPECT_EQ(w.Label1->text().toStdString(), HeadingOf(history, 0, 30));
  EXPECT_EQ(w.PTop1->text(), QStringLiteral("Ausgeblieben absteigend"));

  // The online update's way: a whole block of draws in one change, now in number order.
  choose(0, 30, 0);
  const std::vector<kw::TGewZahlen> more(history.begin() + 31, history.begin() + 60);
  // The lambda appends draws 31..59 (29 draws) within a single change call.
  store().change([&](kw::DataSet& d) {
    d.Draws.insert(d.Draws.end(), more.begin(), more.end());
    return true;
  });
  // 31 + 29 = 60 entries, so the end of the period moves to index 59.
  EXPECT_EQ(w.Co2->count(), 60);
  EXPECT_EQ(w.Co2->currentIndex(), 59);
  EXPECT_EQ(w.Label1->text().toStdString(), HeadingOf(history, 0, 59));
  EXPECT_EQ(Sum(NumberSlots(w).values), 5 * 60);
  // The open charts follow the new count.
  ExpectCharts(charts(), Frequencies(history, 0, 59));
}

TEST_F(StatisticsTest, NavigationOfBothWindows) {
  writeDraws(std::vector<kw::TGewZahlen>(RealHistory().begin(), RealHistory().begin() + 3));
  using kw::ui::Command;
  kw::ui::Navigation* stats = window().navigation();
  // A window's own command is disabled in its navigation, just as the chart window disables Print
  // below.
  EXPECT_FALSE(stats->isEnabled(Command::Statistics));
  EXPECT_FALSE(stats->isEnabled(Command::Print));
  EXPECT_EQ(stats->menuAction(Command::OpenSlip), nullptr);
  EXPECT_TRUE(stats->isEnabled(Command::TipAnalysis));
  EXPECT_EQ(stats->helpContext(), 1011);
  kw::ui::Navigation* chart = charts().navigation();
  EXPECT_TRUE(chart->isEnabled(Command::Statistics));
  EXPECT_TRUE(chart->isEnabled(Command::TipAnalysis));
  EXPECT_TRUE(chart->isEnabled(Command::Calendar));
  EXPECT_EQ(chart->menuAction(Command::Print), nullptr);
  EXPECT_EQ(chart->menuAction(Command::Quit)->text(), QStringLiteral("Sch&ließen"));
  EXPECT_EQ(chart->helpContext(), 1011);
  // The charts' tool bar leads back to the statistics.
  charts().show();
  // The chart window's Statistics command brings the statistics window up.
  chart->run(Command::Statistics);
  EXPECT_TRUE(window().isVisible());
  window().close();
  EXPECT_FALSE(window().isVisible());
}

}  // namespace
}  // namespace kwtest
