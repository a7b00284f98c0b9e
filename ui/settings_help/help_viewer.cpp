/*
 * Shows the program's compiled help in one shared window built on QHelpEngine. instance creates
 * the viewer on first use from the folder settings, and changing those settings deletes it so the
 * next call builds a new one. On construction the two help files are copied into a work folder and
 * opened there. The contents tab is then swapped for the engine's tree, and the search index is
 * built in the background. Any failure replaces the page with a message, and a search made before
 * the index is ready waits until indexing finishes.
 */
#include "ui/settings_help/help_viewer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtHelp/QHelpContentWidget>
#include <QtHelp/QHelpEngine>
#include <QtHelp/QHelpSearchEngine>
#include <QtHelp/QHelpSearchResult>

#include "core/program.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "ui/common/artwork.h"
#include "ui/settings_help/help_contexts.h"
#include "ui/common/look.h"
#include "ui/common/commands.h"

namespace kw::ui {

namespace {

const QString kPagesFile = QStringLiteral("Kugelwerk.qch");
const QString kCollectionFile = QStringLiteral("Kugelwerk.qhc");
const QString kStampFile = QStringLiteral("stand.txt");
// Pages are found only under this namespace, so it has to match the one the pages file was built
// with.
const QString kNamespace = QStringLiteral("de.kugelwerk.hilfe");

// The QPointer turns null when the viewer is deleted, whoever deletes it, so instance then builds
// a new one.
QPointer<HelpViewer>& Current() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}

QString& SourceFolderSetting() {
  static QString folder;
  return folder;
}

QString& DataFolderSetting() {
  static QString folder;
  return folder;
}

// The stamp holds the name, the size and the modification time in milliseconds; a change to any of
// them makes the stamp differ and forces a fresh copy.
QString Stamp(const QFileInfo& file) {
  return QStringLiteral("%1 %2 %3")
      .arg(file.fileName())
      .arg(file.size())
      .arg(file.lastModified().toMSecsSinceEpoch());
}

// Escapes markup first, then turns each line break into <br>, so the blank line "\n\n" becomes
// "<br><br>".
QString Html(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

}  // namespace

// ---- browser ------------------------------------------------------------------------------

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  // Relative names are resolved against the current page so that pictures and style sheets linked
  // from it reach the engine. HTML and CSS are decoded from UTF-8, other resources such as images
  // are returned as bytes, and names outside qthelp go to the base browser.
  const QUrl url = name.isRelative() ? source().resolved(name) : name;
  if (engine_ && url.scheme() == QLatin1String("qthelp")) {
    const QByteArray bytes = engine_->fileData(url);
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
      return QString::fromUtf8(bytes);
    return bytes;
  }
  return QTextBrowser::loadResource(type, name);
}

// ---- viewer -------------------------------------------------------------------------------

HelpViewer* HelpViewer::instance() {
  if (!Current()) {
    const QString source =
        SourceFolderSetting().isEmpty() ? QString::fromStdString(platform::ShippedFilesDirectory()) : SourceFolderSetting();
    const QString data =
        DataFolderSetting().isEmpty() ? QString::fromStdString(platform::EnsureDataDirectory().path) : DataFolderSetting();
    // "Hilfe" is appended to the data folder string as it stands.
    auto* viewer = new HelpViewer(source, data + QStringLiteral("Hilfe"));
    // Top-level without a parent: gone before the application object is.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, [viewer] { delete viewer; });
    Current() = viewer;
  }
  return Current();
}

HelpViewer* HelpViewer::existing() { return Current(); }

// Always deletes the current viewer, even for the same folder; the next instance call builds a new
// one.
void HelpViewer::setSourceFolder(const QString& folder) {
  delete Current().data();
  SourceFolderSetting() = folder;
}

void HelpViewer::setDataFolder(const QString& folder) {
  // Deletes the viewer only when the folder changes, so setting the same data folder again keeps
  // it.
  if (DataFolderSetting() != folder) delete Current().data();
  DataFolderSetting() = folder;
}

QUrl HelpViewer::PageUrl(int context) {
  return QUrl(QStringLiteral("qthelp://%1/doc/%2.html").arg(kNamespace).arg(context));
}

HelpViewer::HelpViewer(const QString& sourceFolder, const QString& workFolder, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FHelp"));
  setWindowTitle(QString::fromStdString(WindowCaption("- Hilfe")));
  setWindowIcon(ToolIcon(Command::WindowHelp));
  setFont(ProgramFont());
  buildDesign();
  // Without an engine, the browser keeps the message that openEngine left.
  if (openEngine(sourceFolder, workFolder)) showPage(kHelpContents);
  resize(940, 660);
}

HelpViewer::~HelpViewer() {
  if (engine_) {
    // The indexer and the search run in threads of the engine: stop them before it goes.
    engine_->searchEngine()->cancelIndexing();
    engine_->searchEngine()->cancelSearching();
  }
}

void HelpViewer::buildDesign() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(6);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  auto makeButton = [this, buttons](const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(90);
    buttons->addWidget(button);
    return button;
  };
  BZurueck = makeButton("BZurueck", "◀ Zurück");
  BVor = makeButton("BVor", "Vor ▶");
  BInhalt = makeButton("BInhalt", "Inhalt");
  buttons->addStretch(1);
  column->addLayout(buttons);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setChildrenCollapsible(false);
  column->addWidget(splitter, 1);

  PCNavigation = new QTabWidget(splitter);
  PCNavigation->setObjectName(QStringLiteral("PCNavigation"));

  auto* searchPage = new QWidget(PCNavigation);
  searchPage->setObjectName(QStringLiteral("TSSuche"));
  auto* searchColumn = new QVBoxLayout(searchPage);
  searchColumn->setContentsMargins(6, 6, 6, 6);
  auto* prompt = new QLabel(QStringLiteral("Suchbegriffe:"), searchPage);
  searchColumn->addWidget(prompt);
  auto* queryRow = new QHBoxLayout;
  ESuche = new QLineEdit(searchPage);
  ESuche->setObjectName(QStringLiteral("ESuche"));
  ESuche->setPlaceholderText(QStringLiteral("z. B. Quoten"));
  prompt->setBuddy(ESuche);
  BSuchen = new QPushButton(QStringLiteral("Suchen"), searchPage);
  BSuchen->setObjectName(QStringLiteral("BSuchen"));
  queryRow->addWidget(ESuche, 1);
  queryRow->addWidget(BSuchen);
  searchColumn->addLayout(queryRow);
  LTreffer = new QLabel(searchPage);
  LTreffer->setObjectName(QStringLiteral("LTreffer"));
  LTreffer->setWordWrap(true);
  searchColumn->addWidget(LTreffer);
  LBErgebnis = new QListWidget(searchPage);
  LBErgebnis->setObjectName(QStringLiteral("LBErgebnis"));
  LBErgebnis->setWordWrap(true);
  searchColumn->addWidget(LBErgebnis, 1);

  Browser = new HelpBrowser(splitter);
  Browser->setObjectName(QStringLiteral("Browser"));
  // The browser does not follow links itself: anchorClicked hands them to openUrl, which sends
  // other schemes to the system and checks that help pages exist.
  Browser->setOpenLinks(false);
  splitter->setStretchFactor(1, 1);
  // 280 plus 660 is the 940-pixel initial width; extra width goes to the browser.
  splitter->setSizes({280, 660});

  // This is a placeholder until openEngine swaps in the engine's contents tree, and it stays when
  // no engine opens.
  PCNavigation->addTab(new QWidget(PCNavigation), QStringLiteral("Inhalt"));
  PCNavigation->addTab(searchPage, QStringLiteral("Suche"));

  // Both buttons stay disabled until the browser reports history in that direction.
  BZurueck->setEnabled(false);
  BVor->setEnabled(false);
  connect(BZurueck, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(BVor, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(Browser, &QTextBrowser::backwardAvailable, BZurueck, &QWidget::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, BVor, &QWidget::setEnabled);
  connect(BInhalt, &QPushButton::clicked, this, [this] { showPage(kHelpContents); });
  connect(Browser, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { openUrl(Browser->source().resolved(link)); });
  // Keeps the selection in the contents tree on the page being shown, whether it was reached by a
  // link, the history or a search.
  connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { selectInContents(url); });
  connect(BSuchen, &QPushButton::clicked, this, &HelpViewer::startSearch);
  connect(ESuche, &QLineEdit::returnPressed, this, &HelpViewer::startSearch);
  connect(LBErgebnis, &QListWidget::itemClicked, this, &HelpViewer::resultClicked);
  connect(LBErgebnis, &QListWidget::itemActivated, this, &HelpViewer::resultClicked);
}

bool HelpViewer::openEngine(const QString& sourceFolder, const QString& workFolder) {
  const QFileInfo pages(QDir(sourceFolder).filePath(kPagesFile));
  const QFileInfo collection(QDir(sourceFolder).filePath(kCollectionFile));
  // Both files must be present before anything is copied; the message names the first one that is
  // missing.
  for (const QFileInfo& file : {pages, collection}) {
    if (!file.isFile()) {
      showMessage(QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.\n\n"
                                 "Sie gehört in den Programmordner %2. "
                                 "Installieren Sie das Programm bitte neu, dann ist auch die Hilfe wieder da.")
                      .arg(file.fileName(), QDir::toNativeSeparators(sourceFolder)));
      return false;
    }
  }

  // Work on a copy; refresh it (and drop the old search index) when the program's files change,
  // and once more when the copy cannot be opened, so a damaged copy never outlives a restart.
  const QString stamp = Stamp(pages) + QLatin1Char('\n') + Stamp(collection);
  QHelpEngine* engine = nullptr;
  QString error;
  // The first pass keeps a copy whose stamp matches, and only if that copy fails to open does the
  // second pass copy afresh. For example, a damaged copy with a current stamp fails pass one, is
  // replaced in pass two, and then opens.
  for (const bool force : {false, true}) {
    if (!refreshWorkCopy(sourceFolder, workFolder, stamp, force)) {
      showMessage(QStringLiteral("Die Hilfe kann nicht in den Ordner %1 kopiert werden.")
                      .arg(QDir::toNativeSeparators(workFolder)));
      return false;
    }
    engine = new QHelpEngine(QDir(workFolder).filePath(kCollectionFile), this);
    // Setting up the data is not enough: the contents page must also be readable from the engine.
    if (engine->setupData() && !engine->fileData(PageUrl(kHelpContents)).isEmpty()) break;
    error = engine->error();
    delete engine;
    engine = nullptr;
  }
  if (!engine) {
    showMessage(QStringLiteral("Die Hilfedatei \"%1\" ist beschädigt und kann nicht gelesen werden.%2\n\n"
                               "Installieren Sie das Programm bitte neu, dann ist auch die Hilfe wieder da.")
                    .arg(kCollectionFile, error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    return false;
  }
  engine_ = engine;
  Browser->setEngine(engine_);

  QHelpContentWidget* contents = engine_->contentWidget();
  contents->setObjectName(QStringLiteral("contentsList"));
  contentsList = contents;
  // The placeholder is removed and deleted, and the engine's tree takes tab 0.
  QWidget* placeholder = PCNavigation->widget(0);
  PCNavigation->removeTab(0);
  delete placeholder;
  PCNavigation->insertTab(0, contents, QStringLiteral("Inhalt"));
  PCNavigation->setCurrentIndex(0);
  connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::openUrl);
  // One click opens a page, as in the search results.
  connect(contents, &QHelpContentWidget::clicked, this, [this](const QModelIndex& index) {
    if (QHelpContentItem* item = engine_->contentModel()->contentItemAt(index)) openUrl(item->url());
  });
  // The tree can be expanded and the shown page selected in it only once the content model reports
  // that it has been filled.
  connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
    contents->expandAll();
    selectInContents(Browser->source());
  });

  QHelpSearchEngine* search = engine_->searchEngine();
  // A search typed during indexing waited in pendingSearch_; startSearch now runs it, using the
  // text that is in the search field at this moment.
  connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
    indexReady_ = true;
    emit indexingDone();
    if (!pendingSearch_.isEmpty()) startSearch();
  });
  connect(search, &QHelpSearchEngine::searchingFinished, this, &HelpViewer::searchDone);
  // Indexing runs in the background, and startSearch holds searches back until indexingFinished.
  search->scheduleIndexDocumentation();
  return true;
}

bool HelpViewer::refreshWorkCopy(const QString& sourceFolder, const QString& workFolder, const QString& stamp,
                                 bool force) {
  QDir work(workFolder);
  QFile stampFile(work.filePath(kStampFile));
  QString oldStamp;
  if (stampFile.open(QIODevice::ReadOnly)) oldStamp = QString::fromUtf8(stampFile.readAll());
  stampFile.close();
  const QString workPages = work.filePath(kPagesFile);
  const QString workCollection = work.filePath(kCollectionFile);
  // Nothing is copied when the call is not forced, the stamps match and both copies exist.
  if (!force && oldStamp == stamp && QFileInfo::exists(workPages) && QFileInfo::exists(workCollection)) return true;

  if (!work.mkpath(QStringLiteral("."))) return false;
  stampFile.remove();
  // The old copies and this folder go before copying, so nothing of the previous copy is kept.
  QDir(work.filePath(QStringLiteral(".Kugelwerk"))).removeRecursively();
  QFile::remove(workPages);
  QFile::remove(workCollection);
  const QDir source(sourceFolder);
  if (!QFile::copy(source.filePath(kPagesFile), workPages) ||
      !QFile::copy(source.filePath(kCollectionFile), workCollection))
    return false;
  // Copies of read-only installed files stay read-only; the engine and the indexer write.
  for (const QString& file : {workPages, workCollection})
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
  // The stamp is written last and was removed above, so a copy that fails part-way leaves no stamp
  // and the next start copies again.
  if (!stampFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  stampFile.write(stamp.toUtf8());
  return true;
}

void HelpViewer::showMessage(const QString& text) {
  // A non-empty message_ marks that no page is shown; currentUrl then returns an empty URL.
  message_ = text;
  Browser->setHtml(QStringLiteral("<h2 style=\"color:#8a1c1c\">Hilfe nicht verfügbar</h2><p>%1</p>").arg(Html(text)));
}

bool HelpViewer::showPage(int context) {
  if (!engine_) return false;  // the message about the missing file stays
  const QUrl url = PageUrl(context);
  // A context without a page leaves a message naming the number instead of an empty browser.
  if (!engine_->fileData(url).isEmpty()) {
    openUrl(url);
    return true;
  }
  showMessage(QStringLiteral("Zu der Hilfenummer %1 enthält die Hilfedatei keine Seite.\n\n"
                             "Über \"Inhalt\" finden Sie alle Seiten der Hilfe.")
                  .arg(context));
  return false;
}

void HelpViewer::openUrl(const QUrl& url) {
  // Links with other schemes, web or mail, open in the system's programs and leave the viewer
  // unchanged.
  if (url.scheme() != QLatin1String("qthelp")) {
    kw::platform::OpenUrl(url.toString().toStdString());
    return;
  }
  if (!engine_ || engine_->fileData(url).isEmpty()) {
    showMessage(QStringLiteral("Die Seite \"%1\" fehlt in der Hilfedatei.").arg(url.fileName()));
    return;
  }
  // The message is cleared first, so currentUrl reports this page from now on.
  message_.clear();
  Browser->setSource(url);
}

void HelpViewer::selectInContents(const QUrl& url) {
  auto* contents = qobject_cast<QHelpContentWidget*>(contentsList);
  if (!contents || url.isEmpty()) return;
  // The contents tree lists pages without anchors, so "1003.html#x" is looked up as "1003.html".
  QUrl page = url;
  page.setFragment(QString());
  const QModelIndex index = contents->indexOf(page);
  if (index.isValid()) contents->setCurrentIndex(index);
}

void HelpViewer::showSearch() {
  PCNavigation->setCurrentWidget(LBErgebnis->parentWidget());
  ESuche->setFocus();
  ESuche->selectAll();
}

void HelpViewer::search(const QString& text) {
  showSearch();
  ESuche->setText(text);
  startSearch();
}

void HelpViewer::startSearch() {
  const QString text = ESuche->text().trimmed();
  // Each call replaces a waiting search. Empty text returns before the list is cleared, so the
  // last results stay.
  pendingSearch_.clear();
  if (text.isEmpty()) return;
  LBErgebnis->clear();
  if (!engine_) {
    LTreffer->setText(QStringLiteral("Ohne Hilfedatei gibt es nichts zu durchsuchen."));
    emit searchFinished(0);
    return;
  }
  if (!indexReady_) {
    pendingSearch_ = text;
    LTreffer->setText(QStringLiteral("Das Suchverzeichnis wird noch aufgebaut, einen Moment bitte..."));
    return;
  }
  LTreffer->setText(QStringLiteral("Suche läuft..."));
  // searchDone acts only while this flag is set, so a searchingFinished that no call here started
  // changes nothing.
  searching_ = true;
  engine_->searchEngine()->search(text);
}

void HelpViewer::searchDone(int hits) {
  if (!searching_) return;
  searching_ = false;
  // Takes all hits at once; the message and the signal then use the number of items in the list.
  const QList<QHelpSearchResult> results = engine_->searchEngine()->searchResults(0, hits);
  for (const QHelpSearchResult& result : results) {
    auto* item = new QListWidgetItem(result.title(), LBErgebnis);
    item->setData(Qt::UserRole, result.url());
    item->setToolTip(result.snippet());
  }
  const auto count = LBErgebnis->count();
  if (count == 0)
    LTreffer->setText(QStringLiteral("Keine Seite enthält \"%1\".").arg(ESuche->text().trimmed()));
  else
    LTreffer->setText(count == 1 ? QStringLiteral("1 Seite gefunden:")
                                 : QStringLiteral("%1 Seiten gefunden:").arg(count));
  emit searchFinished(static_cast<int>(count));
}

void HelpViewer::resultClicked(QListWidgetItem* item) {
  if (item) openUrl(item->data(Qt::UserRole).toUrl());
}

QUrl HelpViewer::currentUrl() const { return message_.isEmpty() ? Browser->source() : QUrl(); }

int HelpViewer::currentContext() const {
  // The page's base name is its context, so ".../doc/1006.html" gives 1006; a message page or a
  // non-numeric name gives 0.
  const QString base = QFileInfo(currentUrl().path()).completeBaseName();
  bool ok = false;
  const int context = base.toInt(&ok);
  return ok ? context : 0;
}

QStringList HelpViewer::resultTitles() const {
  QStringList titles;
  for (int i = 0; i < LBErgebnis->count(); ++i) titles << LBErgebnis->item(i)->text();
  return titles;
}

}  // namespace kw::ui
