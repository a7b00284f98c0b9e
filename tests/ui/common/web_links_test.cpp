// Links that come from files and servers open only web pages: anything else never reaches the
// desktop, and the window says why.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QUrl>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/network_transport.h"
#include "platform/shell.h"
#include "ui/main/main_window.h"
#include "ui/quotas_update/quota_window.h"
#include "ui/quotas_update/update_window.h"
#include "ui/common/message_box.h"
#include "ui/ui_fixture.h"

namespace kwtest {
namespace {

using kw::platform::LinkResult;
using kw::ui::MessageBox;

// The desktop as the tests see it: what reached it, and whether it opens.
class DesktopHook {
 public:
  // Installs the open-URL hook for as long as this object lives. Every URL handed to the desktop
  // is recorded, and the hook reports the current accepts value as the desktop's answer.
  DesktopHook() {
    kw::platform::SetOpenUrlHook([this](const std::string& url) {
      opened.push_back(url);
      return accepts;
    });
  }
  // An empty function removes the hook. The hook captures this, so it must not outlive the object.
  ~DesktopHook() { kw::platform::SetOpenUrlHook({}); }
  std::vector<std::string> opened;
  bool accepts = true;
};

TEST(WebLinks, OnlyHttpAndHttpsAddressesWithAHostReachTheDesktop) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"https://www.euro-millions.com/DE/results", true},
      {"http://example.org/quoten?jahr=2024#oben", true},
      {"HTTPS://Example.org/", true},
      {"http://127.0.0.1:8080/news.html", true},
      {"https://user@example.org/", true},
      {"file:///etc/passwd", false},
      {"file://localhost/etc/passwd", false},
      {"FILE:///C:/Windows/system32/calc.exe", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.org/%0aalert(1)", false},
      {"mailto:info@example.org", false},
      {"ftp://example.org/GZahlen.emz", false},
      {"smb://server/freigabe", false},
      {"kugelwerk-update://start", false},
      {"ms-settings:", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"news.html", false},
      {"/downloads/news.html", false},
      {"//example.org/news.html", false},
      {"www.example.org", false},
      {"http:///etc/passwd", false},
      {"https://", false},
      {"http:example.org", false},
      {"", false},
  };
  DesktopHook desktop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    desktop.opened.clear();
    // IsWebAddress and OpenWebLink must agree on every case.
    EXPECT_EQ(kw::platform::IsWebAddress(c.address), c.web);
    EXPECT_EQ(kw::platform::OpenWebLink(c.address), c.web ? LinkResult::Opened : LinkResult::Refused);
    // A refused link never calls the hook. An opened one reaches it unchanged, exactly once.
    EXPECT_EQ(desktop.opened, c.web ? std::vector<std::string>{c.address} : std::vector<std::string>{});
  }
  desktop.accepts = false;
  // A web address that the desktop fails to open gives Failed, which is kept apart from Refused.
  EXPECT_EQ(kw::platform::OpenWebLink("https://example.org/"), LinkResult::Failed);
}

// Quick links read from "QLinks.emql", news links from the server's page.
class RefusedLinkTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Every address counts as online during these tests. TearDown removes this hook before the
    // base fixture cleans up.
    kw::platform::SetOnlineHook([](const std::string&) { return true; });
  }
  void TearDown() override {
    kw::platform::SetOnlineHook({});
    UiTest::TearDown();
  }
  // Writes two CRLF-ended lines to the quick-links file. An empty second line leaves only the
  // first link.
  void writeLinks(const std::string& first, const std::string& second) {
    const std::string text = first + "\r\n" + second + "\r\n";
    WriteBytes(dataDir() + kw::kQuotaLinksFileName, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Only a left-button release is sent, with no press before it, at (2,2) inside the widget.
  static void Release(QWidget* widget) {
    const QPointF at(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }
  // The expected warning keeps raw carriage returns: the recorded text is the one passed to the
  // box, not the displayed one.
  static QString Refused(const char* address) {
    return QStringLiteral("Diese Verknüpfung öffne ich nicht: Es werden nur Internetadressen (http, https) "
                          "geöffnet.\r\r") +
           QString::fromUtf8(address);
  }
  // A refusal means nothing reached the desktop and exactly one warning with the address was
  // shown. The record is then cleared for the next step.
  void expectRefused(const char* address) {
    EXPECT_TRUE(desktop.opened.empty());
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Warning);
    EXPECT_EQ(MessageBox::shown()[0].text, Refused(address));
    MessageBox::clearShown();
  }
  // An opened link means no box at all and exactly this one address on the desktop.
  void expectOpened(const char* address) {
    EXPECT_TRUE(MessageBox::shown().empty()) << MessageBox::lastText().toStdString();
    EXPECT_EQ(desktop.opened, std::vector<std::string>{address});
    desktop.opened.clear();
  }

  DesktopHook desktop;
};

TEST_F(RefusedLinkTest, QuickLinksOfTheQuotaAndMainWindowOpenOnlyWebPages) {
  writeLinks("smb://server/freigabe", "https://example.org/quoten");
  kw::ui::TFQuoten& quotas = *catalogue().quotaWindow();
  MessageBox::clearShown();
  // PLinkClick takes the link's position in the file, starting at 1.
  quotas.PLinkClick(1);
  expectRefused("smb://server/freigabe");
  quotas.PLinkClick(2);
  expectOpened("https://example.org/quoten");

  writeLinks("file://localhost/etc/passwd", "");
  kw::ui::TFAuswertung& main = *catalogue().mainWindow();
  MessageBox::clearShown();
  Release(main.Image3);
  expectRefused("file://localhost/etc/passwd");
  // The file is rewritten between two releases, and the second release opens the new link, so the
  // link is read again at click time.
  writeLinks("http://example.org/quoten", "");
  Release(main.Image3);
  expectOpened("http://example.org/quoten");
}

TEST_F(RefusedLinkTest, NewsPageLinksOpenOnlyWebPages) {
  kw::ui::TFUpdate& update = *catalogue().updateWindow();
  MessageBox::clearShown();
  // The signal is emitted directly, as a click on a link in the news page would.
  emit update.web1->anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
  expectRefused("javascript:alert(1)");
  emit update.web1->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  expectRefused("file:///etc/passwd");
  emit update.web1->anchorClicked(QUrl(QStringLiteral("https://example.org/neu.html")));
  expectOpened("https://example.org/neu.html");
}

}  // namespace
}  // namespace kwtest
