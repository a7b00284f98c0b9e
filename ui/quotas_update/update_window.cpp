/*
 * A window for checking, from one server, for new draw numbers, new quotas and a newer program
 * version, for downloading and starting a verified installer, and for showing a news page. Each
 * action first re-reads the server settings and the store's data through CheckInputsFrom, then
 * hands a job to a runner. The check and the installer download share runner_, so only one of them
 * runs at a time; running_ points at whichever is active so that showProgress can name the file
 * being loaded. The news page has its own runner and a small News job, so it can load while a
 * check runs.
 */
#include "ui/quotas_update/update_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/file_io.h"
#include "core/german_format.h"
#include "core/program.h"
#include "core/settings_ini.h"
#include "platform/installer_launch.h"
#include "platform/shell.h"
#include "update/apply_update.h"
#include "update/self_update.h"
#include "update/server_config.h"
#include "ui/common/data_store.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/common/named_widget.h"

namespace kw::ui {

namespace {

// One process-wide set of transport options, created on first use; both runners of every TFUpdate
// are constructed from it, and UpdateTransportOptions and SetUpdateTransportOptions read and
// replace it.
platform::TransportOptions& Options() {
  static platform::TransportOptions options;
  return options;
}

// A news page is a page, not a download: anything larger is not ours.
constexpr std::size_t kMaxNewsBytes = 1u << 20;

// Green marks an updated status panel; light red marks a failed step and also fills Panel4 ("nicht
// geprüft").
const QColor kSuccessColour(0x00, 0xFF, 0x00);
const QColor kFailureColour(0xFF, 0x80, 0x80);

// Setting only the palette is not enough: without autoFillBackground a QLabel or QFrame does not
// paint its Window colour.
void Fill(QWidget* panel, const QColor& colour) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, colour);
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

// A version panel: sunken, white, the text centred.
QLabel* VersionPanel(QWidget* parent, const char* name) {
  // The minimum size keeps the panel visible while it is still empty; its text comes later from
  // kProgramVersion or from a check result.
  auto* panel = PlainLabel(parent, name, QString());
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  panel->setMinimumSize(110, 22);
  panel->setFont(BoldFont(9));
  Fill(panel, Qt::white);
  return panel;
}

// "https://host/downloads/GZahlen.emz" -> "GZahlen.emz".
QString FileOfUrl(const std::string& url) {
  // With no slash in the path, lastIndexOf gives -1, so mid(0) returns the whole path; an empty
  // URL gives an empty name.
  const QString path = QUrl(QString::fromStdString(url)).path();
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Navigation setup for this window; closeInsteadOfQuit makes the close command end only this
// window, which is what BitBtn8 also does.
NavigationTable UpdateTable() {
  NavigationTable table;
  // No tool bar: the program's menu, where "Sch&ließen" closes this window.
  table.own = {Command::UpdateCheck};
  table.hidden = {Command::Print, Command::PrinterSetup};
  table.closeInsteadOfQuit = true;
  table.helpSearchEntry = true;
  return table;
}

}  // namespace

// The news page: the connection test, then one GET.
struct TFUpdate::News : update::Job {
  // A three-state job that the runner drives by calling next() and feeding answers back. Offline
  // case: the connection test answers false, so next() returns Finished and reply stays default.
  // Online case: one GET, then Finished. No FTP step is ever requested, so answerFtpSize ignores
  // its argument.
  News(std::string address, std::chrono::milliseconds limit) : url(std::move(address)), timeout(limit) {}
  update::Step next() const override {
    if (!tested) return update::ConnectionTest{url};
    // The GET is capped at kMaxNewsBytes and uses the server's data timeout passed in by
    // BAktuellClick.
    if (online && !answered) return update::GetRequest{url, kMaxNewsBytes, timeout, false};
    return update::Finished{};
  }
  void answerConnection(bool isOnline) override {
    tested = true;
    online = isOnline;
  }
  void answerGet(update::GetReply r) override {
    answered = true;
    reply = std::move(r);
  }
  void answerFtpSize(std::optional<std::int64_t>) override {}

  // newsFinished reads url, online and reply after the runner is done; tested and answered exist
  // only to steer next().
  std::string url;
  std::chrono::milliseconds timeout;
  bool tested = false;
  bool online = false;
  bool answered = false;
  update::GetReply reply;
};

platform::TransportOptions UpdateTransportOptions() { return Options(); }
void SetUpdateTransportOptions(const platform::TransportOptions& options) { Options() = options; }

// Every call reloads the ini file from the data directory, so changed server settings take effect
// at the next click. If the settings fail the check, that error is returned and no draws, quotas
// or file size are read.
Result<update::CheckInputs> CheckInputsFrom(const DataStore& store) {
  const IniFile ini = IniFile::Load(store.dataFile(kIniFileName));
  auto server = update::CheckServerSettings(update::ReadServerSettings(ini));
  if (!server) return server.error();
  update::CheckInputs in;
  in.server = *server;
  in.draws = store.draws();
  in.quotas = store.quotas();
  in.localDrawsFileSize = update::LocalFileSize(store.dataFile(kDrawsFileName));
  return in;
}

// Writes the check's findings into the stored data set through the store's change call;
// checkFinished calls it before it sets any status panel.
void ApplyCheck(DataStore& store, update::CheckResult& result) {
  store.change([&](DataSet& d) {
    update::ApplyCheck(d, result);
    return true;
  });
}

// Both runners take the shared transport options. buildDesign must come before FormCreate, because
// FormCreate sets texts on widgets that buildDesign creates and then starts an automatic check.
TFUpdate::TFUpdate(const WindowContext& context, QWidget* parent)
    : QMainWindow(parent), store_(context.store), runner_(Options()), newsRunner_(Options()) {
  setObjectName(QStringLiteral("FUpdate"));
  setFont(ProgramFont());
  navigation_ = new Navigation(this, UpdateTable(), context.commands);
  navigation_->toolBar()->hide();
  buildDesign();
  FormCreate();
}

TFUpdate::~TFUpdate() = default;

// True while either the check/download runner or the news runner is working.
bool TFUpdate::busy() const { return runner_.running() || newsRunner_.running(); }

// ---- design -------------------------------------------------------------------------------

void TFUpdate::buildDesign() {
  // The choice and version groups are built inside this method before the connect calls at its
  // end, which need BAbfrage, BDown and BitBtn2 to exist already.
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("PClient"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(8);

  headingLabel = PlainLabel(central, "headingLabel",
                            QStringLiteral("Aktualisieren Sie hier Gewinnzahlen und Gewinnquoten oder prüfen Sie, ob eine "
                                           "neue Programmversion verfügbar ist."),
                            true);
  headingLabel->setFont(BoldFont(10));
  layout->addWidget(headingLabel);

  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  left->addWidget(buildChoiceGroup());
  left->addWidget(buildVersionGroup());
  left->addStretch();
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  web1 = Make<QTextBrowser>(central, "web1");
  web1->setOpenLinks(false);
  web1->setMinimumSize(360, 300);
  connect(web1, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Links of the news page open in the user's browser; the page comes from a server, so only
    // web pages are opened.
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    const auto opened = platform::OpenWebLink(address);
    // Refused gets a warning that names the address, Failed gets an error; any other result shows
    // nothing.
    if (opened == platform::LinkResult::Refused)
      MessageBox::show(this, MessageBox::Warning, platform::RefusedLinkMessage(address));
    else if (opened == platform::LinkResult::Failed)
      MessageBox::show(this, MessageBox::Error, QStringLiteral("Es gab ein Problem mit dem Seitenaufruf."));
  });
  BAktuell = Make<QPushButton>(central, "BAktuell");
  BAktuell->setMinimumSize(100, 40);
  auto* newsBar = new QHBoxLayout;
  newsBar->addWidget(BAktuell);
  newsBar->addStretch();
  right->addWidget(web1, 1);
  right->addLayout(newsBar);
  columns->addLayout(right, 1);
  layout->addLayout(columns, 1);

  auto* bottom = new QHBoxLayout;
  progressPanel = Make<QFrame>(central, "progressPanel");
  auto* progress = new QHBoxLayout(progressPanel);
  progress->setContentsMargins(0, 0, 0, 0);
  progressLabel = PlainLabel(progressPanel, "progressLabel", QString());
  progressLabel->setMinimumWidth(300);
  progressBar = Make<QProgressBar>(progressPanel, "progressBar");
  progressBar->setTextVisible(false);
  progressBar->setFixedWidth(200);
  stopButton = Make<QPushButton>(progressPanel, "stopButton", QStringLiteral("Abbrechen"));
  stopButton->setToolTip(QStringLiteral("Den laufenden Download abbrechen"));
  // Keeping the size while hidden stops the bottom row from shifting when jobStarted shows the bar
  // and the stop button.
  for (QWidget* w : std::initializer_list<QWidget*>{progressBar, stopButton}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->hide();
  }
  progress->addWidget(progressLabel, 1);
  progress->addWidget(progressBar);
  progress->addWidget(stopButton);
  BitBtn8 = Make<QPushButton>(central, "BitBtn8", QStringLiteral("Sch&ließen"));
  BitBtn8->setMinimumSize(96, 28);
  bottom->addWidget(progressPanel, 1);
  bottom->addWidget(BitBtn8);
  layout->addLayout(bottom);

  // A click on BAbfrage runs a user-initiated check, so errors and result messages are shown as
  // message boxes.
  connect(BAbfrage, &QPushButton::clicked, this, [this] { RunCheck(true); });
  connect(BDown, &QPushButton::clicked, this, &TFUpdate::BDownClick);
  connect(BitBtn2, &QPushButton::clicked, this, &TFUpdate::BitBtn2Click);
  connect(BAktuell, &QPushButton::clicked, this, &TFUpdate::BAktuellClick);
  connect(stopButton, &QPushButton::clicked, this, &TFUpdate::stopClick);
  connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* TFUpdate::buildChoiceGroup() {
  choiceGroup = Make<QGroupBox>(this, "choiceGroup", QStringLiteral("Wählen Sie..."));
  choiceGroup->setFont(BoldFont());
  auto* grid = new QGridLayout(choiceGroup);
  grid->setVerticalSpacing(4);
  CB1 = Make<QCheckBox>(choiceGroup, "CB1", QStringLiteral("Gewinnzahlen aktualisieren"));
  CB2 = Make<QCheckBox>(choiceGroup, "CB2", QStringLiteral("Gewinnquoten aktualisieren"));
  CB3 = Make<QCheckBox>(choiceGroup, "CB3", BreakAtHyphens(QStringLiteral("Prüfen, ob neuere Programm- version verfügbar ist")));
  // Builds one sunken status strip and returns the frame; the label is handed back through the
  // pointer argument. The Button colour matches what setStatus uses for NotRun.
  auto statusPanel = [this](const char* panelName, const char* labelName, QLabel** label) {
    auto* panel = Make<QFrame>(choiceGroup, panelName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedHeight(22);
    auto* inner = new QHBoxLayout(panel);
    inner->setContentsMargins(6, 0, 6, 0);
    *label = PlainLabel(panel, labelName, QString());
    (*label)->setFont(BoldFont());
    inner->addWidget(*label);
    Fill(panel, palette().color(QPalette::Button));
    return panel;
  };
  PCB1 = statusPanel("PCB1", "LCB1", &LCB1);
  PCB2 = statusPanel("PCB2", "LCB2", &LCB2);
  BAbfrage = Make<QPushButton>(choiceGroup, "BAbfrage");
  BAbfrage->setMinimumSize(100, 48);
  for (QWidget* w : std::initializer_list<QWidget*>{CB1, CB2, CB3, BAbfrage}) w->setFont(ProgramFont());
  grid->addWidget(CB1, 0, 0);
  grid->addWidget(PCB1, 1, 0);
  grid->addWidget(CB2, 2, 0);
  grid->addWidget(PCB2, 3, 0);
  grid->addWidget(CB3, 4, 0);
  // BAbfrage spans all five rows of the check boxes and panels.
  grid->addWidget(BAbfrage, 0, 1, 5, 1, Qt::AlignCenter);
  grid->setColumnStretch(0, 1);
  grid->setColumnMinimumWidth(0, 230);
  return choiceGroup;
}

QWidget* TFUpdate::buildVersionGroup() {
  versionGroup = Make<QGroupBox>(this, "versionGroup", QStringLiteral("Programmversion"));
  versionGroup->setFont(BoldFont());
  auto* layout = new QVBoxLayout(versionGroup);
  layout->setSpacing(6);

  auto* versions = new QGridLayout;
  auto* installed = PlainLabel(versionGroup, "LInstalliert", QStringLiteral("Installierte Version"));
  auto* current = PlainLabel(versionGroup, "LAktuell", QStringLiteral("Aktuelle Version"));
  PAkt = VersionPanel(versionGroup, "PAkt");
  POnl = VersionPanel(versionGroup, "POnl");
  // Stays hidden until checkFinished shows it when the result asks for showNotChecked.
  Panel4 = PlainLabel(versionGroup, "Panel4", QStringLiteral("nicht geprüft"));
  Panel4->setAlignment(Qt::AlignCenter);
  Panel4->setMinimumHeight(22);
  Panel4->setFont(BoldFont());
  Fill(Panel4, kFailureColour);
  for (QLabel* l : {installed, current}) l->setFont(ProgramFont());
  versions->addWidget(installed, 0, 0);
  versions->addWidget(PAkt, 1, 0);
  versions->addWidget(current, 0, 1);
  versions->addWidget(POnl, 1, 1);
  versions->addWidget(Panel4, 2, 1);
  layout->addLayout(versions);

  downloadNotice = RegularLabel(versionGroup, "downloadNotice",
                                QStringLiteral("Wenn die Update-Prüfung positiv verläuft, dann wird hier ein Download- und "
                                               "ein Installations- Button eingeblendet."),
                                true);
  downloadNotice->setMargin(6);
  downloadNotice->setStyleSheet(QStringLiteral("QLabel { background: #000040; color: white; }"));
  layout->addWidget(downloadNotice);

  // Panel6 appears only when a check offers a download; PInst inside it only after a download is
  // verified.
  Panel6 = Make<QFrame>(versionGroup, "Panel6");
  Panel6->setFrameShape(QFrame::StyledPanel);
  auto* download = new QGridLayout(Panel6);
  auto* afterDownload = RegularLabel(
      Panel6, "LNachDownload", QStringLiteral("Nach Abschluss des Downloads wird der Button [Installieren] sichtbar."), true);
  BDown = Make<QPushButton>(Panel6, "BDown", QStringLiteral("Download"));
  BDown->setMinimumSize(100, 30);
  BDown->setFont(ProgramFont());
  PInst = Make<QFrame>(Panel6, "PInst");
  auto* install = new QHBoxLayout(PInst);
  install->setContentsMargins(0, 0, 0, 0);
  auto* warning = RegularLabel(PInst, "LInstallation",
                               QStringLiteral("Wenn die Installation startet, wird das Programm beendet.   Das Update ist "
                                              "in das Programm- verzeichnis zu installieren."),
                               true);
  warning->setStyleSheet(QStringLiteral("QLabel { color: #D00000; }"));
  BitBtn2 = Make<QPushButton>(PInst, "BitBtn2", QStringLiteral("Installieren"));
  BitBtn2->setMinimumSize(100, 30);
  BitBtn2->setFont(ProgramFont());
  install->addWidget(warning, 1);
  install->addWidget(BitBtn2);
  download->addWidget(afterDownload, 0, 0);
  download->addWidget(BDown, 0, 1);
  download->addWidget(PInst, 1, 0, 1, 2);
  layout->addWidget(Panel6);

  Panel4->hide();
  Panel6->hide();
  PInst->hide();
  return versionGroup;
}

// RunCheck(false) starts the automatic check at creation; it shows no message boxes, only the
// status panels.
void TFUpdate::FormCreate() {
  BAbfrage->setText(QStringLiteral("Abfrage\nstarten"));
  BAktuell->setText(QStringLiteral("Gibt es\nNeues?"));
  setWindowTitle(Q(WindowCaption("- Updates")));
  // Without a settings file the record is all zero: none of the three is ticked.
  const SettingsRecord& settings = store_.settings();
  CB2->setChecked(settings.CBGewinnQuoten);
  CB1->setChecked(settings.CBGewinnreihen);
  CB3->setChecked(settings.CBUpdates);
  PAkt->setText(QString::fromUtf8(kProgramVersion));
  // Width fixed at 840; the height follows the size hint of the finished layout.
  resize(840, sizeHint().height());
  RunCheck(false);
}

// On every show the installed-version panel reverts to the compiled version string, replacing any
// value that checkFinished wrote.
void TFUpdate::showEvent(QShowEvent* event) {
  PAkt->setText(QString::fromUtf8(kProgramVersion));
  QMainWindow::showEvent(event);
}

// ---- the check ------------------------------------------------------------------------------

void TFUpdate::setStatus(QFrame* panel, QLabel* label, update::StepStatus status, const std::string& detail) {
  label->setText(Q(update::StatusText(status)));
  panel->setToolTip(Q(detail));
  if (status == update::StepStatus::NotRun)
    Fill(panel, palette().color(QPalette::Button));
  else
    Fill(panel, status == update::StepStatus::Updated ? kSuccessColour : kFailureColour);
}

// Returns false only when a check or download is already running; otherwise true, even when the
// inputs could not be built. Both status panels are reset first. On an input error only the ticked
// steps are marked Failed, and a message box appears only when the user started the check. The
// check is built from the member inputs_, and running_ lets showProgress ask it for its current
// step.
bool TFUpdate::RunCheck(bool userInitiated) {
  if (runner_.running()) return false;
  setStatus(PCB1, LCB1, update::StepStatus::NotRun, {});
  setStatus(PCB2, LCB2, update::StepStatus::NotRun, {});
  auto inputs = CheckInputsFrom(store_);
  if (!inputs) {
    if (userInitiated) MessageBox::showError(this, inputs.error());
    if (CB1->isChecked()) setStatus(PCB1, LCB1, update::StepStatus::Failed, inputs.error().message);
    if (CB2->isChecked()) setStatus(PCB2, LCB2, update::StepStatus::Failed, inputs.error().message);
    return true;
  }
  inputs_ = std::move(*inputs);
  const update::CheckOptions options{CB1->isChecked(), CB2->isChecked(), CB3->isChecked(), userInitiated};
  check_ = std::make_unique<update::UpdateCheck>(inputs_, options);
  running_ = check_.get();
  jobStarted(QStringLiteral("Die Verbindung zum Server wird geprüft ..."));
  runner_.start(
      *check_, [this](std::int64_t received, std::int64_t total) { showProgress(received, total); },
      [this, userInitiated] { checkFinished(userInitiated); });
  return true;
}

// jobEnded comes first, so the buttons work again and running_ is cleared before the result is
// handled. The version panels change only when the version was actually checked; result messages
// appear only for a user-initiated check.
void TFUpdate::checkFinished(bool userInitiated) {
  jobEnded();
  update::CheckResult result = check_->result();
  ApplyCheck(store_, result);
  setStatus(PCB1, LCB1, result.draws.status, update::StatusDetail(result, result.draws.message));
  setStatus(PCB2, LCB2, result.quotas.status, update::StatusDetail(result, result.quotas.message));
  Panel4->setVisible(result.version.showNotChecked);
  if (result.version.checked) {
    PAkt->setText(Q(result.version.installed));
    POnl->setText(Q(result.version.online));
    Panel6->setVisible(result.version.showDownload);
  }
  if (userInitiated)
    for (const std::string& message : update::CheckMessages(result)) MessageBox::show(this, MessageBox::Information, message);
}

// ---- the new version ---------------------------------------------------------------------------

void TFUpdate::BDownClick() {
  // The download shares runner_ with the check, so a running check blocks it. A new download
  // replaces any earlier download_ object.
  if (runner_.running()) return;
  auto inputs = CheckInputsFrom(store_);
  if (!inputs) {
    MessageBox::showError(this, inputs.error());
    return;
  }
  download_ = std::make_unique<update::InstallerDownload>(inputs->server);
  running_ = download_.get();
  // "Installieren" belongs to a verified download only.
  PInst->hide();
  jobStarted(QStringLiteral("Die Verbindung zum Server wird geprüft ..."));
  runner_.start(
      *download_, [this](std::int64_t received, std::int64_t total) { showProgress(received, total); },
      [this] { downloadFinished(); });
}

// When ApplyInstallerDownload yields an installer, only the install panel is shown. A stopped
// download ends silently. When the transfer itself succeeded but applying failed, the generic
// installer message is shown with the apply error; otherwise the download's own message is shown
// with its detail. Any detail is appended after two line breaks.
void TFUpdate::downloadFinished() {
  jobEnded();
  const update::InstallerOutcome& outcome = download_->outcome();
  const auto installer = update::ApplyInstallerDownload(store_.dataDir(), outcome);
  if (installer) {
    PInst->show();
    return;
  }
  if (outcome.stopped) return;
  std::string text = outcome.ok ? update::InstallerFailedMessage() : outcome.message;
  const std::string& why = outcome.ok ? installer.error().message : outcome.detail;
  if (!why.empty()) text += "\r\r" + why;
  MessageBox::show(this, MessageBox::Information, text);
}

// Verification runs again at click time; without any download an empty outcome is checked. A
// failed check hides the install panel again. After a "No" the user is told how to install later;
// the window asks the program to quit only after the installer has started.
void TFUpdate::BitBtn2Click() {
  const std::string dir = store_.dataDir();
  const std::string program = platform::RunningProgramPath();
  // Only the file that was verified is started, and only while it is unchanged.
  const auto installer =
      download_ ? update::VerifiedInstallerPath(dir, download_->outcome()) : update::VerifiedInstallerPath(dir, {});
  if (!installer) {
    PInst->hide();
    MessageBox::show(this, MessageBox::Information, installer.error().message);
    return;
  }
  if (MessageBox::show(this, MessageBox::Confirmation, update::InstallConfirmQuestion(dir), MessageBox::YesNo) !=
      MessageBox::Yes) {
    MessageBox::show(this, MessageBox::Information, update::InstallDeclinedMessage(dir, FileNameOf(program)));
    return;
  }
  if (!platform::StartInstaller(*installer)) {
    MessageBox::show(this, MessageBox::Information, update::InstallStartFailedMessage(dir));
    return;
  }
  // The installer runs already; should the script not start, the old program file merely stays.
  if (auto script = update::WriteSelfRemovalScript(platform::TempFolder(), program, platform::RunningProcessId()))
    (void)platform::StartSelfRemoval(*script);
  emit quitRequested();
}

// ---- the news page -------------------------------------------------------------------------------

void TFUpdate::BAktuellClick() {
  // News has its own runner, so it can load during a check; the guard stops a second request while
  // one is loading. The button stays disabled until newsFinished, and no progress callback is
  // given, so news loading never touches the progress row.
  if (newsRunner_.running()) return;
  auto inputs = CheckInputsFrom(store_);
  if (!inputs) {
    MessageBox::showError(this, inputs.error());
    return;
  }
  news_ = std::make_unique<News>(update::NewsUrl(inputs->server), std::chrono::seconds(inputs->server.dataTimeoutSeconds));
  BAktuell->setEnabled(false);
  newsRunner_.start(*news_, {}, [this] { newsFinished(); });
}

// No connection gives a message box; a stopped request ends silently; any other failure is written
// into the browser with the page address.
void TFUpdate::newsFinished() {
  BAktuell->setEnabled(true);
  if (!news_->online) {
    MessageBox::show(this, MessageBox::Information, QString::fromUtf8(update::kNewsNoConnectionMessage));
    return;
  }
  const update::GetReply& reply = news_->reply;
  if (!reply.ok) {
    if (reply.stopped) return;
    web1->setPlainText(QStringLiteral("Die Seite \"%1\" konnte nicht geladen werden.\n\n%2")
                           .arg(Q(news_->url), MessageBox::displayText(Q(reply.error))));
    return;
  }
  // The reply bytes are copied into a QByteArray; decoderForHtml picks the encoding from a byte
  // order mark or the page's charset declaration, and UTF-8 is used when none is found.
  const QByteArray bytes(reinterpret_cast<const char*>(reply.bytes.data()), static_cast<qsizetype>(reply.bytes.size()));
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  const QString html = decoder.decode(bytes);
  web1->setHtml(html);
}

// ---- running downloads ---------------------------------------------------------------------------

void TFUpdate::jobStarted(const QString& what) {
  BAbfrage->setEnabled(false);
  BDown->setEnabled(false);
  progressLabel->setText(what);
  progressBar->setRange(0, 0);
  progressBar->show();
  stopButton->show();
  setCursor(Qt::BusyCursor);
}

// Clearing running_ keeps showProgress from asking a finished job for its step.
void TFUpdate::jobEnded() {
  running_ = nullptr;
  BAbfrage->setEnabled(true);
  BDown->setEnabled(true);
  progressLabel->clear();
  progressBar->hide();
  stopButton->hide();
  unsetCursor();
}

// The file name comes from the active job's next step, but only while that step is a GET. Example:
// 512000 received of 2048000 gives 512000 * 1000 / 2048000 = 250, a quarter of the bar; the value
// is capped at 1000. Without a known total the bar returns to the busy indicator.
void TFUpdate::showProgress(std::int64_t received, std::int64_t total) {
  QString file;
  if (running_) {
    const update::Step step = running_->next();
    if (const auto* get = std::get_if<update::GetRequest>(&step)) file = FileOfUrl(get->url);
  }
  QString text = QStringLiteral("\"%1\" wird geladen: %2").arg(file, Q(FormatGroupedInteger(received)));
  if (total > 0) text += QStringLiteral(" von ") + Q(FormatGroupedInteger(total));
  progressLabel->setText(text + QStringLiteral(" Bytes"));
  if (total > 0) {
    progressBar->setRange(0, 1000);
    progressBar->setValue(static_cast<int>(std::min<std::int64_t>(1000, received * 1000 / total)));
  } else {
    progressBar->setRange(0, 0);
  }
}

// Stops every running job on both runners; downloadFinished and newsFinished stay silent for a
// stopped job.
void TFUpdate::stopClick() {
  runner_.stop();
  newsRunner_.stop();
}

}  // namespace kw::ui
