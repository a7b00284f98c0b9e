// The quota window across the game's eras: labels, fields and saving by the chosen draw's date,
// amounts to the cent.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "core/dates.h"
#include "core/program.h"
#include "core/quota_entry.h"
#include "core/quota_file.h"
#include "ui/quotas_update/quota_window.h"
#include "ui/common/message_box.h"
#include "ui/quotas_update/quota_table_model.h"
#include "ui/ui_fixture.h"

namespace {

using kw::ui::MessageBox;
using kwtest::Draw;

// Fixture for the quota window: each test writes three draws from three eras, loads them into the
// store and then takes the window from the catalogue, so the window's draw list holds exactly
// these draws.
class QuotenTest : public kwtest::UiTest {
 protected:
  // A draw of 2008, of 2015 and of 2026, without amounts.
  kw::ui::TFQuoten& window() {
    // Draw takes day, month and year, as the refusal text "am 08.02.2008" shows; rows 0, 1 and 2
    // of the window's draw list are the 2008, 2015 and 2026 draws in that order.
    writeDraws({Draw(8, 2, 2008, {1, 2, 3, 4, 5, 1, 2}), Draw(6, 3, 2015, {1, 2, 3, 4, 5, 1, 2}),
                Draw(7, 8, 2026, {1, 2, 3, 4, 5, 1, 2})});
    // The store has to hold the draws before the window is fetched, or the draw list has no rows
    // for the tests to choose.
    EXPECT_TRUE(store().loadDraws());
    kw::ui::TFQuoten& w = *catalogue().quotaWindow();
    // Messages from loading are dropped so that each test counts only the ones its own steps
    // cause.
    MessageBox::clearShown();
    return w;
  }
  // The label of win class k; ql is indexed by the class number itself, so k = 6 reads the label
  // of class 6.
  static QString label(kw::ui::TFQuoten& w, int k) { return w.ql[static_cast<std::size_t>(k)]->text(); }
};

TEST_F(QuotenTest, LabelsAndFieldsFollowTheEraOfTheChosenDraw) {
  kw::ui::TFQuoten& w = window();
  // Per draw: the expected labels of classes 6, 8 and 13, whether the field for class 13 is
  // usable, and the class that the heading names as the last one.
  struct Case {
    int row;
    const char* six;
    const char* eight;
    const char* thirteen;
    bool fieldThirteen;
    const char* lastClass;
  };
  const Case cases[] = {
      {0, "GKl. 6: 4+0", "GKl. 8: 3+1", "GKl. 13: –", false, "Gewinnklasse 12"},
      {1, "GKl. 6: 4+0", "GKl. 8: 2+2", "GKl. 13: 2+0", true, "Gewinnklasse 13"},
      {2, "GKl. 6: 3+2", "GKl. 8: 2+2", "GKl. 13: 2+0", true, "Gewinnklasse 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The field for class 13 is refilled on every round, so the 2008 row shows that switching to
    // an era without class 13 empties and disables it, while the later rows keep it.
    w.eq[13]->setText(QStringLiteral("4,36"));
    w.Combo1->setCurrentIndex(c.row);
    EXPECT_EQ(label(w, 6), QString::fromUtf8(c.six));
    EXPECT_EQ(label(w, 8), QString::fromUtf8(c.eight));
    EXPECT_EQ(label(w, 13), QString::fromUtf8(c.thirteen));
    EXPECT_EQ(w.eq[13]->isEnabled(), c.fieldThirteen);
    // The field is empty exactly when it is disabled, so no stale amount for class 13 can survive
    // a change to the 2008 draw.
    EXPECT_EQ(w.eq[13]->text().isEmpty(), !c.fieldThirteen);
    EXPECT_TRUE(w.LKlasse13->text().contains(QString::fromUtf8(c.lastClass))) << w.LKlasse13->text().toStdString();
    // The tooltip of column 13 in the table header mentions "2+0" only for the eras that have a
    // thirteenth class.
    const QString tip = w.GQ->model()->headerData(13, Qt::Horizontal, Qt::ToolTipRole).toString();
    EXPECT_EQ(tip.contains(QStringLiteral("2+0")), c.fieldThirteen) << tip.toStdString();
  }
}

// Before 10.05.2011 the last class is 12: it is the one that must be given, and a pasted
// thirteenth line is refused with the day.
TEST_F(QuotenTest, ADrawOf2008TakesTwelveClassesAndSavesThemToTheCent) {
  kw::ui::TFQuoten& w = window();
  w.Combo1->setCurrentIndex(0);
  // With no field filled, moving the fields into the table is refused with a single message that
  // asks at least for class 12, the last class of 2008.
  w.BInTabelleClick();
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Zumindest die Quote für die Gewinnklasse 12")));

  // The sample text has a thirteenth class line, which the 2008 draw cannot take, so the transfer
  // is refused with the draw's date and fills no field at all.
  w.M1->setPlainText(QString::fromStdString(kw::QuotaTextSample()));
  w.BTransferClick();
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("am 08.02.2008 gab es nur 12 Gewinnklassen")))
      << MessageBox::lastText().toStdString();
  EXPECT_TRUE(w.eq[1]->text().isEmpty());

  // Ten digits of cents: 6795135520 must stay an exact integer all the way through to the file.
  w.eq[1]->setText(QStringLiteral("67951355,20"));  // a float would make it 67.951.352,00
  w.eq[8]->setText(QStringLiteral("23,50"));
  w.eq[12]->setText(QStringLiteral("11,10"));
  w.BInTabelleClick();
  // Before saving, the cell shows the amount as it was typed, without thousands separators.
  EXPECT_EQ(w.quotaModel()->cellText(0, 1), "67951355,20");
  // Saving clears the modified flag and writes the store's quotas to the data folder.
  w.BSaveClick();
  EXPECT_FALSE(w.isModified());
  ASSERT_FALSE(store().quotas().empty());
  const kw::TQuoten& saved = store().quotas()[0];
  EXPECT_EQ(saved.cents(1), 6795135520);
  EXPECT_EQ(saved.cents(8), 2350);
  // Class 13 did not exist for this draw and is stored as the unknown marker, not as zero.
  EXPECT_EQ(saved.cents(13), kw::kUnknownCents);
  // After saving, the cell is reformatted from the stored cents with dots between the thousands.
  EXPECT_EQ(w.quotaModel()->cellText(0, 1), "67.951.355,20");
  // The file holds the cents as well.
  const auto file = kw::DecodeQuotaFile(kwtest::ReadBytes(dataDir() + kw::kQuotasFileName));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->records.front().cents(1), 6795135520);
}

}  // namespace
