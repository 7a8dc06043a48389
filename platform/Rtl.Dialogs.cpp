#include "Rtl.Dialogs.h"

#include "Rtl.Messages.h"
#include "Rtl.StringList.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace Rtl {

namespace {

// The folder when it exists, else its nearest existing parent: a dialog given a folder
// that is missing opens near it, not in the program's working folder.
QString NearestExistingFolder(const QString& Folder) {
  QString folder = QDir::cleanPath(QDir(Folder).absolutePath());
  while (!QFileInfo(folder).isDir()) {
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder) break;
    folder = parent;
  }
  return folder;
}

TCommonDialogHook& CommonDialogHook() {
  static TCommonDialogHook hook;
  return hook;
}


// A file dialog that asks its component before it closes with a choice.
class TAskingFileDialog : public QFileDialog {
public:
  std::function<bool()> CanClose;

  void done(int Result) override {
    if (Result == QDialog::Accepted && CanClose && !CanClose()) return;
    QFileDialog::done(Result);
  }
};

QStringList Patterns(const QString& Masks) {
  QStringList patterns = Masks.split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts);
  for (QString& pattern : patterns) pattern = pattern.trimmed();
  return patterns;
}

// The toolkit reads the patterns from the description's last brackets: masks the description
// already shows there are replaced by the toolkit's form ("*.*" is every file), else added.
QString NameFilter(const QString& Description, const QString& Masks) {
  QStringList patterns = Patterns(Masks);
  QString shown = Description.trimmed();
  const qsizetype open = shown.lastIndexOf(u'(');
  if (open >= 0 && shown.endsWith(u')') && Patterns(shown.mid(open + 1, shown.size() - open - 2)) == patterns)
    shown = shown.left(open).trimmed();
  for (QString& pattern : patterns)
    if (pattern == u"*.*") pattern = QStringLiteral("*");
  const QString bracketed = u'(' + patterns.join(u' ') + u')';
  return shown.isEmpty() ? bracketed : shown + u' ' + bracketed;
}

constexpr int CustomColorCount = 16;

QString CustomColorName(int Index) { return QStringLiteral("Color") + QChar(u'A' + Index); }

QColor ToQColor(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& Color) { return Color.red() | (Color.green() << 8) | (Color.blue() << 16); }

// The files and folders the open-file dialog lists, each asked of its dialog's OnIncludeItem.
class TIncludeItemFilter : public QSortFilterProxyModel {
public:
  TIncludeItemFilter(TOpenDialog* Owner, QObject* Parent) : QSortFilterProxyModel(Parent), fOwner(Owner) {}

protected:
  bool filterAcceptsRow(int Row, const QModelIndex& Parent) const override {
    const QString path = sourceModel()->index(Row, 0, Parent).data(QFileSystemModel::FilePathRole).toString();
    bool include = true;
    RunHandler([&] { fOwner->OnIncludeItem(fOwner, path, include); });
    return include;
  }

private:
  TOpenDialog* fOwner;
};

}  // namespace

bool TFolderDialog::Execute() {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, Caption, Folder);
  if (chosen.isEmpty()) return false;
  Folder = chosen.endsWith(u'/') ? chosen : chosen + u'/';
  return true;
}

QString PicturesDialogFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString folder = NearestExistingFolder(pictures.isEmpty() ? QDir::homePath() : pictures);
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

QStringList FileDialogNameFilters(const QString& Filter) {
  const QStringList parts = Filter.split(u'|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << NameFilter(parts[i], parts[i + 1]);
  return filters;
}

void TOpenDialog::Construct() {
  inherited::Construct();
  fFiles = New<TStringList>();
}

void TOpenDialog::Destroy() {
  FreeAndNil(fFiles);
  inherited::Destroy();
}

void TOpenDialog::Configure(QFileDialog& Dialog) const {
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Without a title of its own the dialog keeps the toolkit's, "Open" or "Save As".
  if (!Title.isEmpty()) Dialog.setWindowTitle(Title);
  if (Options.Contains(ofAllowMultiSelect) && !IsSaveDialog())
    Dialog.setFileMode(QFileDialog::ExistingFiles);
  else if (Options.Contains(ofFileMustExist))
    Dialog.setFileMode(QFileDialog::ExistingFile);
  else
    Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, !Options.Contains(ofOverwritePrompt));
  Dialog.setOption(QFileDialog::DontResolveSymlinks, Options.Contains(ofNoDereferenceLinks));
  Dialog.setDefaultSuffix(DefaultExt.startsWith(u'.') ? DefaultExt.mid(1) : DefaultExt);
  const QStringList filters = FileDialogNameFilters(Filter);
  if (!filters.isEmpty()) {
    Dialog.setNameFilters(filters);
    Dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.first()));
  }
  const QFileInfo name(FileName);
  const bool namedFolder = !FileName.isEmpty() && FileName.contains(u'/');
  const QString folder = namedFolder ? name.absolutePath() : InitialDir;
  if (!folder.isEmpty()) Dialog.setDirectory(NearestExistingFolder(folder));
  if (!FileName.isEmpty()) Dialog.selectFile(name.fileName());
}

void TOpenDialog::Connect(QFileDialog& Dialog) {
  if (OnIncludeItem && Options.Contains(ofEnableIncludeNotify))
    Dialog.setProxyModel(new TIncludeItemFilter(this, &Dialog));
  QObject::connect(&Dialog, &QFileDialog::directoryEntered, &Dialog, [this] { if (OnFolderChange) OnFolderChange(this); });
  QObject::connect(&Dialog, &QFileDialog::currentChanged, &Dialog, [this] { if (OnSelectionChange) OnSelectionChange(this); });
  QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog, [this, &Dialog] {
    FilterIndex = int32_t(Dialog.nameFilters().indexOf(Dialog.selectedNameFilter())) + 1;
    if (OnTypeChange) OnTypeChange(this);
  });
}

void TOpenDialog::TakeAnswer(QFileDialog& Dialog) {
  const QStringList chosen = Dialog.selectedFiles();
  fFiles->Clear();
  for (const QString& file : chosen) fFiles->Add(file);
  FileName = chosen.value(0);
  const int filter = int(Dialog.nameFilters().indexOf(Dialog.selectedNameFilter()));
  if (filter >= 0) FilterIndex = filter + 1;
}

bool TOpenDialog::Execute() {
  TAskingFileDialog dialog;
  Configure(dialog);
  Connect(dialog);
  Customize(dialog);
  dialog.CanClose = [this, &dialog] {
    TakeAnswer(dialog);
    bool canClose = true;
    if (OnCanClose) OnCanClose(this, canClose);
    return canClose;
  };
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  TakeAnswer(dialog);
  return true;
}

void TColorDialog::Construct() {
  inherited::Construct();
  fCustomColors = New<TStringList>();
}

void TColorDialog::Destroy() {
  FreeAndNil(fCustomColors);
  inherited::Destroy();
}

bool TColorDialog::Execute() {
  // The chooser's custom colours are shared by every chooser: each run sets all of them,
  // white where the list names none.
  for (int i = 0; i < CustomColorCount; ++i) {
    bool ok = false;
    const TColor listed = TColor(fCustomColors->Values(CustomColorName(i)).toUInt(&ok, 16));
    QColorDialog::setCustomColor(i, ToQColor(ok ? listed : clWhite));
  }
  QColorDialog dialog;
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (!Title.isEmpty()) dialog.setWindowTitle(Title);
  dialog.setCurrentColor(ToQColor(Color));
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  Color = FromQColor(dialog.currentColor());
  fCustomColors->Clear();
  for (int i = 0; i < CustomColorCount; ++i)
    fCustomColors->Add(CustomColorName(i) + u'=' +
                       QString::number(uint32_t(FromQColor(QColorDialog::customColor(i))), 16).toUpper().rightJustified(6, u'0'));
  return true;
}

int RunDialog(QDialog& Dialog) {
  if (const TCommonDialogHook& hook = CommonDialogHook())
    QTimer::singleShot(0, &Dialog, [&Dialog, hook] { hook(Dialog); });
  return Dialog.exec();
}

void SetCommonDialogHook(TCommonDialogHook Hook) {
  // The toolkit's dialogs keep their history and custom colours in its own settings: the
  // runs a test answers keep them in a folder of their own, away from the user's.
  static QTemporaryDir testSettings;
  if (Hook && testSettings.isValid()) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, testSettings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, testSettings.path());
  }
  CommonDialogHook() = std::move(Hook);
}

void AnswerFileDialog(QDialog& Dialog, const QString& TypedName) {
  if (auto* edit = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(TypedName);
  Dialog.accept();
}

void CancelCommonDialog(QDialog& Dialog) { Dialog.reject(); }

void AnswerNextPrompt(bool Yes) {
  // The prompt opens from the dialog's accept, after this call: look for it from the loop.
  QTimer::singleShot(0, qApp, [Yes] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QAbstractButton* button = box->button(Yes ? QMessageBox::Yes : QMessageBox::No);
    if (!button) button = box->button(Yes ? QMessageBox::Ok : QMessageBox::Cancel);
    if (!button) button = box->escapeButton();
    if (button) button->click();
  });
}

void InitializeDialogs() {
  RegisterClasses({TFolderDialog::StaticClass(), TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                   TColorDialog::StaticClass()});
}

void FinalizeDialogs() {
  UnRegisterClasses({TFolderDialog::StaticClass(), TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                     TColorDialog::StaticClass()});
}

RTL_CLASS_IMPL(TFolderDialog,
  .Property("Caption", &TFolderDialog::Caption)
  .Property("Folder", &TFolderDialog::Folder))

RTL_CLASS_IMPL(TOpenDialog,
  .Property("DefaultExt", &TOpenDialog::DefaultExt)
  .Property("FileName", &TOpenDialog::FileName)
  .Property("Filter", &TOpenDialog::Filter)
  .Property("FilterIndex", &TOpenDialog::FilterIndex).Default(1)
  .Property("InitialDir", &TOpenDialog::InitialDir)
  .Property("Options", &TOpenDialog::Options).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing})
  .Property("OptionsEx", &TOpenDialog::OptionsEx)
  .Property("Title", &TOpenDialog::Title)
  .Property("OnCanClose", &TOpenDialog::OnCanClose)
  .Property("OnFolderChange", &TOpenDialog::OnFolderChange)
  .Property("OnSelectionChange", &TOpenDialog::OnSelectionChange)
  .Property("OnTypeChange", &TOpenDialog::OnTypeChange)
  .Property("OnIncludeItem", &TOpenDialog::OnIncludeItem))

RTL_CLASS_IMPL(TSaveDialog)

RTL_CLASS_IMPL(TColorDialog,
  .Property("Color", &TColorDialog::Color).Default(clBlack)
  .Property("Title", &TColorDialog::Title))

}  // namespace Rtl
