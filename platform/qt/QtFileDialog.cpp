#include "platform/qt/QtFileDialog.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <optional>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtWindows.h"
#include "platform/win32/FileDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

using win32::FileDialogKind;

// The platform dialog's rules for a typed or chosen name, checked before the dialog
// may close: a refused name shows why and keeps the dialog open.
class FileDialog final : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const win32::FileDialogRequest& request, bool multi)
      : QFileDialog(parent), kind_(request.kind), flags_(request.flags), multi_(multi) {}

  // Follows the list's selection, and the typing in the name field with the list (call
  // once the dialog's own widgets exist). Qt's own follower reads the field as a list
  // whenever it has a '"' in it, also when the dialog wrote it for the selection: a click
  // on 'say "hi".bmp' would select the file hi as well.
  void TrackSelection() {
    auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QLineEdit* edit = NameEdit();
    if (!list || !list->selectionModel() || !edit) return;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list] { RememberSelection(*list); });
    disconnect(edit, SIGNAL(textChanged(QString)), this, SLOT(_q_autoCompleteFileName(QString)));
    connect(edit, &QLineEdit::textEdited, this, [this, list] { SelectTyped(*list); });
    // The detail view's columns as wide as their texts once a folder is read (the widths
    // Qt keeps from earlier dialogs cut the Japanese type names).
    auto* files =
        proxyModel() ? qobject_cast<QFileSystemModel*>(proxyModel()->sourceModel()) : nullptr;
    auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files && details) {
      connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int column = 1; column < 4; ++column) details->resizeColumnToContents(column);
      });
    }
  }

  const QStringList& Accepted() const { return accepted_; }

  void accept() override {
    const QStringList files = Typed();
    if (files.isEmpty()) return;
    // A folder typed or chosen opens it.
    if (files.size() == 1 && QFileInfo(files.front()).isDir()) {
      setDirectory(files.front());
      if (QLineEdit* edit = NameEdit()) edit->clear();
      return;
    }
    const QStringList chosen =
        kind_ == FileDialogKind::Save || !multi_ ? QStringList{files.front()} : files;
    for (const QString& file : chosen) {
      const QFileInfo info(file);
      const bool folderMustExist = flags_ & (win32::OFN_PATHMUSTEXIST | win32::OFN_FILEMUSTEXIST);
      if (folderMustExist && !QFileInfo(info.absolutePath()).isDir()) {
        Warn(QStringLiteral("%1\nパスが存在しません。\nパスが正しいかどうかを確認してください。")
                 .arg(QDir::toNativeSeparators(file)));
        return;
      }
      if (info.isDir()) {
        Warn(QStringLiteral("%1\nはフォルダです。ファイル名を指定してください。")
                 .arg(info.fileName()));
        return;
      }
      if ((flags_ & win32::OFN_FILEMUSTEXIST) && !info.exists()) {
        Warn(QStringLiteral(
                 "%1\nファイルが見つかりません。\nファイル名が正しいかどうかを確認してください。")
                 .arg(info.fileName()));
        return;
      }
      if (kind_ == FileDialogKind::Save && (flags_ & win32::OFN_OVERWRITEPROMPT) && info.exists() &&
          !Ask(QStringLiteral("%1 は既に存在します。\n上書きしますか?").arg(info.fileName()))) {
        return;
      }
      if (kind_ == FileDialogKind::Open && (flags_ & win32::OFN_CREATEPROMPT) && !info.exists() &&
          !Ask(QStringLiteral("%1\nこのファイルは存在しません。\n作成しますか?")
                   .arg(info.fileName()))) {
        return;
      }
    }
    accepted_ = chosen;
    // The checks above take the place of QFileDialog's own: close as a plain dialog.
    QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
  }

 private:
  QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

  // The files the user chose. When the name field holds what the dialog wrote there for
  // the list's selection, the selection itself: names may contain '"', so that text
  // cannot be read back. Otherwise the field as the platform's dialog reads it: one
  // name, or several in double quotes, relative to the folder shown, the default
  // extension added to a name without one.
  QStringList Typed() const {
    QLineEdit* edit = NameEdit();
    const QString text = edit ? edit->text().trimmed() : QString();
    if (text.isEmpty()) return {};
    if (!selectedPaths_.isEmpty() && text == selectedText_) return selectedPaths_;
    return Read(text);
  }

  QStringList Read(const QString& text) const {
    const QString literal = PathOf(text);
    // A quoted list only when the text is entirely one and cannot be the name of an
    // existing file; in the open dialog its names must exist, unless several files may
    // be chosen (then a missing one is refused below, by name).
    if (text.contains(u'"') && !QFileInfo::exists(literal)) {
      if (const std::optional<QStringList> names = QuotedNames(text)) {
        QStringList paths;
        bool allExist = true;
        for (const QString& name : *names) {
          paths << PathOf(name);
          allExist = allExist && QFileInfo::exists(paths.back());
        }
        const bool open = kind_ == FileDialogKind::Open;
        if (open && (multi_ || (allExist && paths.size() == 1))) return paths;
      }
    }
    return {literal};
  }

  // The names of a text that is nothing but names in double quotes separated by blanks
  // ("a" "b"); nothing for any other text.
  static std::optional<QStringList> QuotedNames(const QString& text) {
    QStringList names;
    qsizetype i = 0;
    while (true) {
      while (i < text.size() && text[i].isSpace()) ++i;
      if (i == text.size()) break;
      if (text[i] != u'"') return std::nullopt;
      const qsizetype close = text.indexOf(u'"', i + 1);
      if (close < 0 || close == i + 1) return std::nullopt;
      names << text.mid(i + 1, close - i - 1);
      i = close + 1;
      if (i < text.size() && !text[i].isSpace()) return std::nullopt;
    }
    if (names.isEmpty()) return std::nullopt;
    return names;
  }

  // One typed name as an absolute path: "~" is the home folder, a relative name is in
  // the folder shown, the default extension goes on a file name without a dot.
  QString PathOf(QString name) const {
    if (name == u'~' || name.startsWith(QStringLiteral("~/"))) name.replace(0, 1, QDir::homePath());
    QString path = QDir::cleanPath(directory().absoluteFilePath(name));
    const QFileInfo info(path);
    if (!defaultSuffix().isEmpty() && !info.isDir() && !info.fileName().contains(u'.')) {
      path += u'.' + defaultSuffix();
    }
    return path;
  }

  // Selects in the list the existing files the field names as the user types.
  void SelectTyped(QAbstractItemView& list) {
    auto* proxy = proxyModel();
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!files) return;
    QItemSelection selection;
    const QString text = NameEdit()->text().trimmed();
    if (!text.isEmpty()) {
      for (const QString& path : Read(text)) {
        const QModelIndex index = proxy->mapFromSource(files->index(path));
        if (index.isValid() && index.parent() == list.rootIndex()) selection.select(index, index);
      }
    }
    list.selectionModel()->select(selection,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // Keeps the selected files together with the text the dialog writes for them into the
  // name field (one name as it is, several each in double quotes), so that Typed() knows
  // the field still shows the selection.
  void RememberSelection(const QAbstractItemView& list) {
    selectedPaths_.clear();
    QStringList names;
    for (const QModelIndex& index : list.selectionModel()->selectedRows()) {
      const QString path = index.data(QFileSystemModel::FilePathRole).toString();
      if (path.isEmpty() || QFileInfo(path).isDir()) continue;
      selectedPaths_ << path;
      names << index.data().toString();
    }
    if (names.size() > 1) {
      for (QString& name : names) name = u'"' + name + u'"';
    }
    selectedText_ = names.join(u' ');
  }

  void Warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
  }
  bool Ask(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }

  FileDialogKind kind_;
  win32::DWORD flags_;
  bool multi_;
  QStringList accepted_;
  QStringList selectedPaths_;  // the list's selected files
  QString selectedText_;       // what the name field shows for them
};

// The list's columns in Japanese whatever the system's locale: the type as the
// platform names it ("ファイル フォルダー", "BMP ファイル") and the dates in the Japanese
// short format (2026/12/20 7:38), beside the dialog's Japanese texts.
class JapaneseColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3) {
      return QIdentityProxyModel::data(index, role);
    }
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (index.column() == 1) {
      if (info.isDir()) return QString();
      const qint64 bytes = info.size();
      if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" バイト");
      return QLocale(QLocale::Japanese, QLocale::Japan)
          .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    }
    if (index.column() == 3) {
      return QLocale(QLocale::Japanese, QLocale::Japan)
          .toString(info.lastModified(), QLocale::ShortFormat);
    }
    if (info.isDir()) return QStringLiteral("ファイル フォルダー");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("ファイル")
                            : suffix.toUpper() + QStringLiteral(" ファイル");
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char16_t* const kNames[] = {u"名前", u"サイズ", u"種類", u"更新日時"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4) {
      return QString::fromUtf16(kNames[section]);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
};

// "desc (*.a *.b)": Qt takes the patterns from the parentheses at the end; with the
// details hidden it shows the description exactly as the caller wrote it. The
// platform's "*.*" is every file, also one without a dot, where Qt's needs a dot.
QString NameFilter(const win32::FileFilter& f) {
  QStringList patterns;
  for (const std::u16string& p : f.patterns) {
    const QString pattern = ToQString(p);
    patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
  }
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return ToQString(f.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

class QtFileDialogUi final : public win32::FileDialogUi {
 public:
  win32::FileDialogAnswer Show(const win32::FileDialogRequest& request) override {
    if (!qApp) return {win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE), {}};
    QWidget* parent = WidgetFor(request.owner);
    if (!parent) parent = QApplication::activeWindow();

    const bool save = request.kind == FileDialogKind::Save;
    const bool multi = !save && (request.flags & win32::OFN_ALLOWMULTISELECT);
    FileDialog dialog(parent, request, multi);
    // Qt's own dialog on every desktop, so that it behaves the same everywhere and the
    // rules above are the ones that apply.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked above, by the flags
    dialog.setProxyModel(new JapaneseColumns(&dialog));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name may be typed: the existence rules are the flags', checked above, and Qt's
    // own would read a name with '"' as a list of others.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (multi) {
      // Several existing files may be picked while a new name can still be typed.
      for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (view->objectName() == QStringLiteral("listView") ||
            view->objectName() == QStringLiteral("treeView")) {
          view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
      }
    }
    dialog.TrackSelection();
    dialog.setWindowTitle(request.title.empty()
                              ? (save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"))
                              : ToQString(request.title));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("ファイルの場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名(&N):"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));

    QStringList filters;
    for (const win32::FileFilter& f : request.filters) filters << NameFilter(f);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      dialog.selectNameFilter(filters.at(request.filterIndex));
    }
    const QString initialDir = ToQString(request.initialDir);
    dialog.setDirectory(
        !initialDir.isEmpty() && QFileInfo(initialDir).isDir() ? initialDir : QDir::currentPath());
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExt));
    if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));

    if (dialog.exec() != QDialog::Accepted || dialog.Accepted().isEmpty()) {
      return {win32::DialogAnswer::Cancelled(), {}};
    }
    win32::FileDialogAnswer answer{win32::DialogAnswer::Confirmed(), {}};
    for (const QString& file : dialog.Accepted()) {
      answer.paths.push_back(FromQString(QFileInfo(file).absoluteFilePath()));
    }
    return answer;
  }
};

}  // namespace

void InstallFileDialogUi() {
  static QtFileDialogUi ui;
  win32::CurrentUi().fileDialog = &ui;
}

}  // namespace qtk
