/*
 * Shows modal message boxes in plain text with a fixed title and German button texts, or in test
 * mode records each call and returns the next queued answer. Both show overloads end in the
 * QString one. The test state is one per process and is cleared by setTestMode. When no answer is
 * queued, or the box closes without a recognised button, SafeAnswer gives the least committing
 * answer for the button set.
 */
#include "ui/common/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <deque>

#include "core/result.h"

namespace kw::ui {

namespace {
struct TestState {
  bool on = false;
  std::deque<MessageBox::Answer> answers;
  std::vector<MessageBox::Shown> shown;
};
TestState& Test() {
  static TestState state;
  return state;
}

// Ok gives AnswerOk, YesNo gives No and YesNoCancel gives Cancel.
MessageBox::Answer SafeAnswer(MessageBox::Buttons buttons) {
  switch (buttons) {
    case MessageBox::Ok: return MessageBox::AnswerOk;
    case MessageBox::YesNo: return MessageBox::No;
    case MessageBox::YesNoCancel: return MessageBox::Cancel;
  }
  // Reached only for a value outside the listed button sets.
  return MessageBox::AnswerOk;
}
}  // namespace

QString MessageBox::displayText(const QString& text) {
  QString out = text;
  // CRLF pairs are replaced first; otherwise each pair would turn into two line breaks.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

MessageBox::Answer MessageBox::show(QWidget* parent, Kind kind, const std::string& text, Buttons buttons) {
  return show(parent, kind, QString::fromStdString(text), buttons);
}

MessageBox::Answer MessageBox::show(QWidget* parent, Kind kind, const QString& text, Buttons buttons) {
  TestState& test = Test();
  if (test.on) {
    // Every call is recorded, whether its answer comes from the queue or from SafeAnswer.
    test.shown.push_back({kind, buttons, text});
    if (test.answers.empty()) return SafeAnswer(buttons);
    const Answer answer = test.answers.front();
    test.answers.pop_front();
    return answer;
  }

  QMessageBox box(parent);
  box.setWindowTitle(QStringLiteral("Kugelwerk"));
  // Plain text shows characters such as '<' as they are instead of reading them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(displayText(text));
  switch (kind) {
    case Error: box.setIcon(QMessageBox::Critical); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Confirmation: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
  }
  // Buttons not in the chosen set return null here, so these renames only touch buttons that
  // exist.
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Ja"));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&Nein"));
  if (QAbstractButton* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Abbrechen"));
  box.exec();
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  switch (pressed) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Ok: return AnswerOk;
    // Cancel, and closing the box so that no standard button was clicked, land here; for
    // YesNoCancel both give Cancel.
    default: return SafeAnswer(buttons);
  }
}

// Errors always get the Error kind and a single Ok button.
void MessageBox::showError(QWidget* parent, const kw::Error& error) { show(parent, Error, error.message, Ok); }

void MessageBox::setTestMode(bool on) {
  Test().on = on;
  Test().answers.clear();
  Test().shown.clear();
}

void MessageBox::setNextAnswer(Answer answer) { Test().answers.push_back(answer); }

const std::vector<MessageBox::Shown>& MessageBox::shown() { return Test().shown; }

QString MessageBox::lastText() { return Test().shown.empty() ? QString() : Test().shown.back().text; }

void MessageBox::clearShown() { Test().shown.clear(); }

}  // namespace kw::ui
