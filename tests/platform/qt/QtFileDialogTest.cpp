// The real Qt file dialog behind GetOpenFileNameA / GetSaveFileNameA, driven as a
// person would: type a name, press Enter, answer the dialog's own questions.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/cCommonDlg.h"
#include "platform/forms/Form.h"
#include "platform/win32/FileDlg.h"
#include "tests/support/CodePageGuard.h"
#include "tests/support/GuiToolkit.h"

using namespace std::literals;

namespace {

// Runs each step on the modal window it expects, as soon as that window is the active
// modal one. A step may block (in a nested dialog); the next one still runs.
class ModalScript {
 public:
  struct Step {
    const char* expects;  // "QFileDialog" or "QMessageBox"
    std::function<void(QWidget*)> act;
  };
  explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
    deadline_ = std::chrono::steady_clock::now() + 10s;
    Schedule();
  }
  bool Done() const { return steps_.empty(); }
  std::vector<QString> seenMessages;

 private:
  // The guard object cancels a poll still pending when the script ends.
  void Schedule() {
    QTimer::singleShot(20, &guard_, [this] { Poll(); });
  }
  void Poll() {
    if (steps_.empty()) return;
    QWidget* w = QApplication::activeModalWidget();
    if (std::chrono::steady_clock::now() > deadline_) {
      ADD_FAILURE() << "modal window never came: " << steps_.front().expects;
      steps_.clear();
      while (QWidget* m = QApplication::activeModalWidget()) {
        if (auto* d = qobject_cast<QDialog*>(m))
          d->reject();
        else
          break;
      }
      return;
    }
    if (w && w->isVisible() && w->inherits(steps_.front().expects)) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (auto* box = qobject_cast<QMessageBox*>(w)) seenMessages.push_back(box->text());
      Schedule();
      step.act(w);
      return;
    }
    Schedule();
  }
  std::deque<Step> steps_;
  std::chrono::steady_clock::time_point deadline_;
  QObject guard_;
};

QLineEdit* NameEdit(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types `name` into the file name field and presses Enter.
ModalScript::Step Type(const QString& name) {
  return {"QFileDialog", [name](QWidget* d) {
            QLineEdit* edit = NameEdit(d);
            ASSERT_NE(edit, nullptr);
            // Back in the field after a message box, as a person clicks into it.
            QApplication::setActiveWindow(d);
            edit->setFocus(Qt::MouseFocusReason);
            edit->clear();
            // Key events carrying each character, as an input method delivers them.
            for (QChar ch : name) {
              QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
              QApplication::sendEvent(edit, &press);
            }
            QTest::keyClick(edit, Qt::Key_Return);
          }};
}
// The row of the list that shows `name`, once the folder has been read (or invalid).
QModelIndex Row(QAbstractItemView* view, const QString& name) {
  QModelIndex found;
  (void)QTest::qWaitFor(
      [&] {
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
          const QModelIndex index = view->model()->index(r, 0, root);
          if (index.data().toString() == name) found = index;
        }
        return found.isValid();
      },
      5000);
  return found;
}

// Clicks `names` in the file list (Ctrl held from the second on), then the dialog's
// open or save button, as a person picks files with the mouse.
ModalScript::Step Pick(const QStringList& names) {
  return {"QFileDialog", [names](QWidget* d) {
            // The list or the detail view, whichever the dialog shows (they share one
            // selection).
            auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            ASSERT_NE(view, nullptr);
            if (!view->isVisible())
              view = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            QApplication::setActiveWindow(d);
            for (qsizetype i = 0; i < names.size(); ++i) {
              const QModelIndex index = Row(view, names[i]);
              if (!index.isValid()) {
                ADD_FAILURE() << "not listed: " << names[i].toStdString();
                static_cast<QDialog*>(d)->reject();
                return;
              }
              view->scrollTo(index);
              // Through the window, as the window system delivers a click: the list
              // takes the focus from the name field.
              const QPoint at = view->viewport()->mapTo(d, view->visualRect(index).center());
              QTest::mouseClick(d->windowHandle(), Qt::LeftButton,
                                i == 0 ? Qt::NoModifier : Qt::ControlModifier, at);
            }
            auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton* b : buttons->buttons()) {
              if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
                b->click();
                return;
              }
            }
            ADD_FAILURE() << "no accept button";
          }};
}
ModalScript::Step CancelDialog() {
  return {"QFileDialog", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); }};
}
// Clicks the message box button whose text starts with `text`.
ModalScript::Step Press(const QString& text) {
  return {"QMessageBox", [text](QWidget* w) {
            for (QAbstractButton* b : static_cast<QMessageBox*>(w)->buttons()) {
              if (b->text().startsWith(text)) {
                b->click();
                return;
              }
            }
            ADD_FAILURE() << "no button " << text.toStdString();
          }};
}

class QtFileDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rgntest::EnsureToolkit(); }
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    root_ = std::filesystem::temp_directory_path() / ("qtfiledlg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    std::ofstream(root_ / "there.bmp") << "x";
    std::ofstream(root_ / "second.bmp") << "y";
    owner = std::make_unique<forms::Form>();
    owner->Show();
    dlg.Form(owner.get());
    dlg.InitDir(root_.u16string());
    dlg.CancelError(cCommonDlg::True);
  }
  void TearDown() override {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The owner's window goes now, while the application is fully alive.
    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(root_);
  }
  std::u16string In(const char* name) { return (root_ / name).u16string(); }

  rgntest::CodePageGuard cp{65001};
  std::unique_ptr<forms::Form> owner;
  cCommonDlg dlg;
  std::filesystem::path saved_, root_;
};

constexpr std::int32_t kBrowse = 0x280A04;

TEST_F(QtFileDialogTest, ShowsTheCallersTitleFilterAndFolder) {
  std::u16string filter = u"ビットマップ(*.bmp)|*.bmp|すべて|*.*|";
  dlg.Filter(filter);
  dlg.FilterIndex(2);
  dlg.DialogTitle(u"ファイルを開く");
  dlg.Flags(kBrowse);
  ModalScript script(
      {{"QFileDialog", [&](QWidget* w) {
          auto* d = static_cast<QFileDialog*>(w);
          EXPECT_EQ(d->windowTitle(), QStringLiteral("ファイルを開く"));
          EXPECT_EQ(std::filesystem::path(d->directory().absolutePath().toStdString()), root_);
          auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
          ASSERT_NE(types, nullptr);
          ASSERT_EQ(types->count(), 2);
          EXPECT_EQ(types->itemText(0), QStringLiteral("ビットマップ(*.bmp)"));
          EXPECT_EQ(types->currentIndex(), 1);
          EXPECT_TRUE(d->isModal());
          d->reject();
        }}});
  dlg.ShowOpen();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
}

TEST_F(QtFileDialogTest, TypedNewNameIsAcceptedAndBecomesTheCurrentFolder) {
  dlg.Flags(kBrowse);
  ModalScript script({Type(QStringLiteral("新しい.rgp"))});
  dlg.ShowSave();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
  EXPECT_EQ(dlg.FileName(), In("新しい.rgp"));
  EXPECT_EQ(std::filesystem::current_path(), root_);
}

TEST_F(QtFileDialogTest, PathInAMissingFolderIsRefusedByTheDialog) {
  dlg.Flags(kBrowse);
  ModalScript script({Type(QStringLiteral("nowhere/x.rgp")), Press(QStringLiteral("OK")),
                      Type(QStringLiteral("here.rgp"))});
  dlg.ShowSave();
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(script.seenMessages.size(), 1u);
  EXPECT_TRUE(script.seenMessages[0].contains(QStringLiteral("パスが存在しません")));
  EXPECT_EQ(dlg.FileName(), In("here.rgp"));
}

TEST_F(QtFileDialogTest, FileMustExistRefusesANewName) {
  dlg.Flags(kBrowse | static_cast<std::int32_t>(win32::OFN_FILEMUSTEXIST));
  ModalScript script({Type(QStringLiteral("absent.bmp")), Press(QStringLiteral("OK")),
                      Type(QStringLiteral("there.bmp"))});
  dlg.ShowOpen();
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(script.seenMessages.size(), 1u);
  EXPECT_TRUE(script.seenMessages[0].contains(QStringLiteral("ファイルが見つかりません")));
  EXPECT_EQ(dlg.FileName(), In("there.bmp"));
}

TEST_F(QtFileDialogTest, OverwritePromptAsksBeforeAnExistingFile) {
  dlg.Flags(kBrowse | static_cast<std::int32_t>(win32::OFN_OVERWRITEPROMPT));
  ModalScript script({Type(QStringLiteral("there.bmp")), Press(QStringLiteral("いいえ")),
                      Type(QStringLiteral("there.bmp")), Press(QStringLiteral("はい"))});
  dlg.ShowSave();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.seenMessages.size(), 2u);
  EXPECT_EQ(dlg.FileName(), In("there.bmp"));
}

// Keys on the dialog's question, sent where the keyboard sends them: the focused button.
ModalScript::Step Keys(const std::vector<Qt::Key>& keys) {
  return {"QMessageBox", [keys](QWidget* w) {
            QApplication::setActiveWindow(w);
            for (Qt::Key key : keys) {
              QWidget* focused = w->focusWidget() ? w->focusWidget() : w;
              QTest::keyClick(focused, key);
            }
          }};
}

// Escape answers the question as いいえ would; Enter presses the button that has the
// focus, here はい after a Tab from the default いいえ.
TEST_F(QtFileDialogTest, OverwritePromptAnswersTheKeyboard) {
  dlg.Flags(kBrowse | static_cast<std::int32_t>(win32::OFN_OVERWRITEPROMPT));
  ModalScript script({Type(QStringLiteral("there.bmp")), Keys({Qt::Key_Escape}),
                      Type(QStringLiteral("there.bmp")), Keys({Qt::Key_Tab, Qt::Key_Return})});
  dlg.ShowSave();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.seenMessages.size(), 2u) << "Escape kept the dialog open";
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
  EXPECT_EQ(dlg.FileName(), In("there.bmp"));
}

TEST_F(QtFileDialogTest, ExistingFileIsChosenWithoutAQuestionByDefault) {
  dlg.Flags(kBrowse);
  ModalScript script({Type(QStringLiteral("there.bmp"))});
  dlg.ShowSave();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(script.seenMessages.empty());
  EXPECT_EQ(dlg.FileName(), In("there.bmp"));
}

TEST_F(QtFileDialogTest, DefaultExtensionIsAppended) {
  dlg.Flags(kBrowse);
  dlg.DefaultExt(u"rgp");
  ModalScript script({Type(QStringLiteral("shape"))});
  dlg.ShowSave();
  EXPECT_EQ(dlg.FileName(), In("shape.rgp"));
}

TEST_F(QtFileDialogTest, SeveralFilesInTheOpenDialog) {
  dlg.Flags(kBrowse);
  ModalScript script({Type(QStringLiteral("\"there.bmp\" \"second.bmp\""))});
  dlg.ShowOpen();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dlg.FileName(), root_.u16string() + u"\0there.bmp\0second.bmp"s);
}

// Names with '"' in them: Linux allows them, and the dialog must hand back the file the
// user chose, never one named by the text between the quotes.
struct QuoteCase {
  const char* name;
  bool save;
  bool multi;
  std::vector<const char*> pick;  // names clicked in the list; empty: `typed` is typed
  const char* typed;
  std::vector<const char*> chosen;  // the names FileName reports, in the folder
};

class QuotedNames : public QtFileDialogTest, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(QuotedNames, GiveTheFileTheUserChose) {
  const QuoteCase& c = GetParam();
  for (const char* file : {"say \"hi\".bmp", "hi", "my \"best\".rgp", "best", "a \"1\".bmp",
                           "b \"2\".bmp", "\"q\"", "q"}) {
    std::ofstream(root_ / file) << "x";
  }
  dlg.Flags(c.multi ? kBrowse : kBrowse & ~static_cast<std::int32_t>(win32::OFN_ALLOWMULTISELECT));
  QStringList pick;
  for (const char* n : c.pick) pick << QString::fromUtf8(n);
  ModalScript script({pick.isEmpty() ? Type(QString::fromUtf8(c.typed)) : Pick(pick)});
  c.save ? dlg.ShowSave() : dlg.ShowOpen();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(script.seenMessages.empty());
  std::u16string expected;
  if (c.chosen.size() == 1) {
    expected = In(c.chosen[0]);
  } else {
    expected = root_.u16string();
    for (const char* n : c.chosen) expected += u'\0' + std::filesystem::path(n).u16string();
  }
  EXPECT_EQ(dlg.FileName(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedNames,
    ::testing::Values(
        QuoteCase{"OpenPicked", false, false, {"say \"hi\".bmp"}, "", {"say \"hi\".bmp"}},
        QuoteCase{"OpenTyped", false, false, {}, "say \"hi\".bmp", {"say \"hi\".bmp"}},
        QuoteCase{"SavePickedExisting", true, false, {"my \"best\".rgp"}, "", {"my \"best\".rgp"}},
        QuoteCase{"SaveTyped", true, false, {}, "my \"best\".rgp", {"my \"best\".rgp"}},
        // The save dialog takes one file: a name in quotes is that name, quotes and all.
        QuoteCase{"SaveTypedInQuotes", true, false, {}, "\"q\"", {"\"q\""}},
        QuoteCase{"SaveTypedNewInQuotes", true, false, {}, "\"new\".rgp", {"\"new\".rgp"}},
        // In the open dialog a quoted name of an existing file is that file.
        QuoteCase{"OpenOneQuotedExisting", false, false, {}, "\"hi\"", {"hi"}},
        QuoteCase{"OpenPickedSeveral",
                  false,
                  true,
                  {"a \"1\".bmp", "b \"2\".bmp"},
                  "",
                  {"a \"1\".bmp", "b \"2\".bmp"}},
        QuoteCase{
            "OpenPickedOneOfSeveral", false, true, {"say \"hi\".bmp"}, "", {"say \"hi\".bmp"}},
        // Not entirely a quoted list: one name.
        QuoteCase{"OpenPartlyQuoted", false, true, {}, "\"hi\" q", {"\"hi\" q"}},
        QuoteCase{"OpenTypedList", false, true, {}, "\"hi\"  \"q\"", {"hi", "q"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtFileDialogTest, QuotedListWithAMissingFileIsRefusedByName) {
  dlg.Flags(kBrowse | static_cast<std::int32_t>(win32::OFN_FILEMUSTEXIST));
  ModalScript script({Type(QStringLiteral("\"there.bmp\" \"absent.bmp\"")),
                      Press(QStringLiteral("OK")), Type(QStringLiteral("there.bmp"))});
  dlg.ShowOpen();
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(script.seenMessages.size(), 1u);
  EXPECT_TRUE(script.seenMessages[0].startsWith(QStringLiteral("absent.bmp\n")));
  EXPECT_EQ(dlg.FileName(), In("there.bmp"));
}

// The list's columns speak Japanese like the rest of the dialog, whatever the locale.
TEST_F(QtFileDialogTest, DetailColumnsAreJapanese) {
  std::filesystem::create_directory(root_ / "sub");
  dlg.Flags(kBrowse);
  QStringList header, folder, file;
  ModalScript script({{"QFileDialog", [&](QWidget* d) {
                         auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                         ASSERT_NE(view, nullptr);
                         const QAbstractItemModel* model = view->model();
                         const QModelIndex sub = Row(view, QStringLiteral("sub"));
                         const QModelIndex bmp = Row(view, QStringLiteral("there.bmp"));
                         for (int column = 0; column < 4; ++column) {
                           header << model->headerData(column, Qt::Horizontal).toString();
                           folder << sub.siblingAtColumn(column).data().toString();
                           file << bmp.siblingAtColumn(column).data().toString();
                         }
                         static_cast<QDialog*>(d)->reject();
                       }}});
  dlg.ShowOpen();
  EXPECT_EQ(header, (QStringList{"名前", "サイズ", "種類", "更新日時"}));
  ASSERT_EQ(folder.size(), 4);
  EXPECT_EQ(folder[2], QStringLiteral("ファイル フォルダー"));
  EXPECT_EQ(file[1], QStringLiteral("1 バイト"));
  EXPECT_EQ(file[2], QStringLiteral("BMP ファイル"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"))
                  .match(file[3])
                  .hasMatch())
      << file[3].toStdString();
}

// The platform's "*.*" lists every file, also one without a dot, alone or among others.
TEST_F(QtFileDialogTest, StarDotStarListsFilesWithoutADot) {
  std::ofstream(root_ / "README") << "x";
  for (const char16_t* filter : {u"", u"ビットマップ(*.bmp)|*.bmp;*.*|"}) {
    SCOPED_TRACE(QString::fromUtf16(filter).toStdString());
    std::u16string f = filter;
    if (!f.empty()) dlg.Filter(f);
    dlg.Flags(kBrowse);
    ModalScript script({Pick({QStringLiteral("README")})});
    dlg.ShowOpen();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dlg.FileName(), In("README"));
  }
}

TEST_F(QtFileDialogTest, CancelLeavesNoFile) {
  dlg.Flags(kBrowse);
  dlg.FileName(u"preset");
  ModalScript script({CancelDialog()});
  dlg.ShowOpen();
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
  EXPECT_EQ(dlg.FileName(), u"");
  EXPECT_EQ(dlg.ErrNumber(), 0);
  EXPECT_EQ(std::filesystem::current_path(), saved_);
}

}  // namespace
