// The quota window on the real amounts of a 2026 draw and of a 2008 draw (twelve classes), the
// links editor, the summary of an import of archive files, and the update window after a check
// against a server on this machine: the operator's archive and the UK list as sources, and a
// mirror that offers another version.
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "core/quota_file.h"
#include "core/dates.h"
#include "core/file_io.h"
#include "core/game_rules.h"
#include "core/program.h"
#include "core/quota_entry.h"
#include "core/settings_ini.h"
#include "platform/network_transport.h"
#include "support/zip_writer.h"
#include "tools/screenshots/shots.h"
#include "ui/main/main_window.h"
#include "ui/common/message_box.h"
#include "ui/quotas_update/quota_links_window.h"
#include "ui/quotas_update/quota_window.h"
#include "ui/quotas_update/update_window.h"
#include "ui/common/data_store.h"
#include "ui/common/navigation.h"
#include "ui/common/window_catalogue.h"
#include "update/data_folder.h"

namespace {

// Serves the files below a folder over plain HTTP on 127.0.0.1, in this thread's event loop.
class FolderServer : public QObject {
 public:
  explicit FolderServer(const QString& root) : root_(root) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

 private:
  void answer(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n")) return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    pending_.remove(socket);
    const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
    QFile file(root_ + path);
    QByteArray head;
    QByteArray body;
    if (!path.contains(QStringLiteral("..")) && file.open(QIODevice::ReadOnly)) {
      body = file.readAll();
      head = "HTTP/1.1 200 OK\r\n";
    } else {
      head = "HTTP/1.1 404 Not Found\r\n";
    }
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
  }

  QString root_;
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> pending_;
};

int RowOf(const std::vector<kw::TQuoten>& quotas, const char* date) {
  const auto day = kw::ParseDateText(date);
  for (std::size_t i = 0; i < quotas.size(); ++i)
    if (day && quotas[i].datum == *day) return static_cast<int>(i);
  return -1;
}

// The draw of `date` chosen and shown in the middle of the table.
bool ChooseDraw(kw::ui::TFQuoten& quoten, const char* date) {
  const int row = RowOf(kw::shots::Store().quotas(), date);
  if (row < 0) return false;
  quoten.Combo1->setCurrentIndex(row);
  quoten.show();
  QApplication::processEvents();
  quoten.GQ->selectRow(row);
  quoten.GQ->scrollTo(quoten.GQ->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
  return true;
}

bool QuotaWindows(const QString& outDir) {
  using namespace kw;
  ui::WindowCatalogue& windows = shots::Catalogue();
  ui::TFQuoten* quoten = windows.quotaWindow();
  // The draw of the jackpot of 111.058.174,00 €.
  if (!ChooseDraw(*quoten, "07.08.2026")) return false;
  bool ok = shots::Save(*quoten, outDir + QStringLiteral("/quoten.png"));

  // The amounts of the sample text taken into the fields.
  quoten->BTransfer->click();
  for (QLineEdit* field : quoten->eq)
    if (field) field->setText(QString::fromStdString(NormaliseAmountText(field->text().toStdString()).text));
  ok &= shots::Save(*quoten, outDir + QStringLiteral("/quoten-felder.png"));

  // A draw of 2008: class 8 was 3+1 and class 9 2+2, and there was no class 13.
  if (!ChooseDraw(*quoten, "08.02.2008")) return false;
  const TQuoten& early = shots::Store().quotas()[static_cast<std::size_t>(quoten->Combo1->currentIndex())];
  for (int k = 1; k <= kClassCount; ++k) {
    const std::int64_t cents = early.cents(k);
    quoten->eq[static_cast<std::size_t>(k)]->setText(
        cents == kUnknownCents ? QString()
                               : QString::fromStdString(NormaliseAmountText(std::to_string(cents / 100) + "," +
                                                                            std::to_string(100 + cents % 100).substr(1))
                                                            .text));
  }
  ok &= shots::Save(*quoten, outDir + QStringLiteral("/quoten-2008.png"));
  quoten->hide();

  ok &= shots::Save(*windows.showQuotaLinks(), outDir + QStringLiteral("/quoten-favoriten.png"));
  windows.quotaLinks()->hide();
  return ok;
}

// A player's folder with the real history and amounts up to the day before `from`.
std::string PlayerFolder(const QTemporaryDir& dir, double from) {
  using namespace kw;
  const std::string data = dir.path().toStdString() + "/";
  std::vector<TGewZahlen> draws;
  for (const TGewZahlen& d : shots::Store().draws())
    if (d.datum < from) draws.push_back(d);
  std::vector<TQuoten> quotas = shots::Store().quotas();
  quotas.resize(std::min(quotas.size(), draws.size()));
  if (!WriteFileAtomically(data + kDrawsFileName, EncodeRecords(draws)) ||
      !WriteFileAtomically(data + kQuotasFileName, EncodeQuotaFile(quotas)))
    return {};
  return data;
}

// The operator's current archive as it is served: its real excerpt, zipped.
std::vector<std::uint8_t> ArchiveZip() {
  const auto csv = kw::ReadWholeFile(std::string(KW_ARCHIVE_SAMPLES_DIR) + "/euromillions_202002.csv", 1 << 20);
  return csv ? kwtest::MakeZip({{"euromillions_202002.csv", *csv}}) : std::vector<std::uint8_t>{};
}

// The UK list of the draws from `from` on, newest first.
std::vector<std::uint8_t> UkList(double from) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string text = "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,"
                     "European Millionaire Maker,DrawNumber\r\n";
  const auto& draws = kw::shots::Store().draws();
  for (std::size_t i = draws.size(); i-- > 0 && draws[i].datum >= from;) {
    const kw::CivilDate day = kw::DecodeDate(draws[i].datum);
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%s-%d", day.day, kMonths[day.month - 1], day.year);
    text += date;
    for (std::uint8_t n : draws[i].GZ) text += "," + std::to_string(n);
    for (std::uint8_t n : draws[i].SZ) text += "," + std::to_string(n);
    text += ",\"ABC12345\",\"DEF67890\"," + std::to_string(1700 + i) + "\r\n";
  }
  return {text.begin(), text.end()};
}

}  // namespace

KW_SCREENSHOTS("quoten") { return QuotaWindows(outDir); }

KW_SCREENSHOTS("import") {
  using namespace kw;
  // Archive files dropped on the main window of a folder whose history ends with 2025.
  QTemporaryDir playerDir, filesDir;
  const std::string data = PlayerFolder(playerDir, EncodeDate(2026, 1, 1));
  const std::string zip = filesDir.path().toStdString() + "/euromillions_202002.zip";
  if (data.empty() || !WriteFileAtomically(zip, ArchiveZip())) return false;
  ui::DataStore store(data);
  (void)store.loadDraws();
  (void)store.loadQuotas();
  ui::CommandRegistry commands;
  ui::TFAuswertung window({store, commands});
  bool ok = false;
  // The summary is a modal message box: it is grabbed while it is open, then closed.
  ui::MessageBox::setTestMode(false);
  QTimer::singleShot(300, [&ok, &outDir] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ok = shots::Save(*box, outDir + QStringLiteral("/import.png"));
      box->close();
    }
  });
  window.importFiles({QString::fromStdString(zip), QStringLiteral(KW_ARCHIVE_SAMPLES_DIR "/euromillions.csv")});
  ui::MessageBox::setTestMode(true);
  return ok;
}

KW_SCREENSHOTS("update") {
  using namespace kw;
  // The mirror with the published history and another version, the operator's archive and the
  // UK list beside it.
  QTemporaryDir serverDir;
  const std::string root = serverDir.path().toStdString() + "/";
  const auto published = update::PublishServerTree(shots::Store().dataDir(), root, "1.7.2.0", TodayDayNumber(), "");
  if (!published) {
    std::fprintf(stderr, "%s\n", published.error().message.c_str());
    return false;
  }
  const double archiveFrom = EncodeDate(2026, 7, 31), ukFrom = EncodeDate(2026, 8, 11);
  if (!CreateDirectories(root + "static") || !CreateDirectories(root + "uk") ||
      !WriteFileAtomically(root + "static/euromillions_202002.zip", ArchiveZip()) ||
      !WriteFileAtomically(root + "uk/draw-history.csv", UkList(ukFrom)))
    return false;
  FolderServer server(serverDir.path());

  // The player's folder lacks the draws from 31.07.2026 on and their amounts.
  QTemporaryDir playerDir;
  const std::string data = PlayerFolder(playerDir, archiveFrom);
  if (data.empty()) return false;
  const std::string url = server.url().toStdString();
  const std::string unused = "ftp://127.0.0.1:9/";
  if (!UpdateIniFile(data + kIniFileName, [&](IniFile& f) {
        f.write(ini::kUpdateServer, url);
        f.write(ini::kUpdateFtpServer, unused);
        f.write(ini::kUpdateQuellen, url + "static/euromillions_202002.zip " + url + "uk/draw-history.csv");
      }))
    return false;
  ui::DataStore store(data);
  (void)store.loadDraws();
  (void)store.loadQuotas();
  SettingsRecord choices;
  choices.CBGewinnreihen = choices.CBGewinnQuoten = choices.CBUpdates = true;
  (void)store.saveSettings(choices);
  ui::CommandRegistry commands;
  ui::TFUpdate window({store, commands});
  const auto idle = [&window] { return !window.busy(); };
  if (!platform::ProcessEventsUntil(idle, std::chrono::seconds(30))) return false;
  std::printf("update: %zu draws, the last of %s\n", store.draws().size(), DateText(store.draws().back().datum).c_str());
  window.BAktuell->click();
  if (!platform::ProcessEventsUntil(idle, std::chrono::seconds(30))) return false;
  return shots::Save(window, outDir + QStringLiteral("/update.png"));
}
