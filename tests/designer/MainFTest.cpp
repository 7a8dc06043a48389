// The designer's window offscreen, its dialogs answered from their own loops: sets made,
// switched and deleted, images added from a folder tree, thumbnails, moves and refresh.
#include "MainF.h"

#include "../support/ComboChoices.h"
#include "../support/ContainerDamage.h"
#include "../support/FileModes.h"
#include "../support/NoRoom.h"
#include "../support/WidgetCounter.h"
#include "MainWindowFixture.h"
#include "../layout/FormLayout.h"

#include "XEditFrD.h"
#include "XCommandFr.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.h"
#include "XExtCtrls.h"
#include "XIPanels.h"
#include "XIThnPanels.h"
#include "XMorel.App.h"
#include "XAppW.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Dlgs.About.h"
#include "XMorel.VCL.Dlgs.Folder.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XStdD.h"
#include "myvorn.UniQ.h"

#include "Rtl.Dialogs.h"
#include "Rtl.SafeSave.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

using MainF::TMainForm;
using namespace MainWindowTest;
using XFoto::Pack::TXFotoItem;
using XFoto::Pack::TXFotoPack;

QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The inode of a file: a save through a new file and a rename gives it a new one.
ino_t Inode(const QString& Path) {
  struct stat status {};
  return ::stat(QFile::encodeName(Path).constData(), &status) == 0 ? status.st_ino : 0;
}

void WritePicture(const QString& Path, int Width, int Height, const char* Format) {
  QDir().mkpath(QFileInfo(Path).path());
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  ASSERT_TRUE(image.save(Path, Format)) << Path.toStdString();
}

class MainWindow : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    fForm->ThnSizeBox()->SetItemIndex(0);
  }

  QString Sets() const { return TMainForm::SetsFolder(); }
  TXFotoPack* Pack() const { return fForm->PrjPack(); }
  QStringList PackNames() const {
    QStringList names;
    for (int i = 0; i < Pack()->Fotos()->Count(); ++i) names << Pack()->Fotos()->GetItem(i)->GetName();
    return names;
  }
  QStringList Entries() const {
    QStringList entries;
    Rtl::TStrings* items = fForm->HeadersBox()->Items();
    for (int i = 0; i < items->Count(); ++i) entries << items->Strings(i);
    return entries;
  }

  // Asks for a new set and answers the title dialog with Title.
  void NewSet(const QString& Title) {
    QTimer::singleShot(0, [this, Title] {
      auto* frame = dynamic_cast<XEditFrD::TXEditFre*>(fForm->EditDlg()->ContentFrame());
      if (frame) frame->Edit()->SetText(Title);
      fForm->EditDlg()->Close(frame ? 1 : 2);
    });
    fForm->actNewSetExecute(nullptr);
  }
  // Adds the pictures of a folder tree through the folder dialog, answered with Folder.
  void AddPicturesFrom(const QString& Folder) {
    fForm->PictureFolderDlg()->Data()->Folder = Folder + u'/';
    QTimer::singleShot(0, [&] {
      for (int i = 0; i < Rtl::Screen()->FormCount(); ++i)
        if (auto* form = dynamic_cast<XMorel::VCL::Dlgs::Folder::TXFolderFrm*>(Rtl::Screen()->Forms(i));
            form && form->IsModal()) {
          form->FolderEdit->SetText(Folder);
          form->OKBtn->Click();
        }
    });
    fForm->actAddImagesFolderExecute(nullptr);
  }
  void Choose(int Entry) {
    fForm->HeadersBox()->SetItemIndex(Entry);
    fForm->HeadersBoxChange(nullptr);
  }
};

TEST_F(MainWindow, TheAboutBoxShowsEveryLineAndButtonInFullUnderItsTitle) {
  QString title;
  EXPECT_EQ(FormLayout::FaultsOfModal([&] { fUniQ->ShowAbout(); }, &title).join(u'\n').toStdString(), "");
  EXPECT_EQ(title, "About");
}

namespace {

// The built-in language pack of the resource, loaded as a language project.
Rtl::TOwned<XMorel::Lg::TXLgProject> BuiltInPack(const QString& Resource) {
  Rtl::TOwned<XMorel::Lg::TXLgProject> pack(Rtl::New<XMorel::Lg::TXLgProject>());
  pack->AppID = 6010;
  pack->AppVer = 600;
  QFile file(Resource);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Resource.toStdString();
  Rtl::TOwned<Rtl::TBytesStream> stream(Rtl::New<Rtl::TBytesStream>(file.readAll()));
  EXPECT_TRUE(XFiler::LoadObjectFromStream(stream.get(), XAppW::TXLgFiler::StaticClass(), pack.get(), 0, {}, nullptr, false));
  return pack;
}

XMorel::Lg::TXBI* LicenceOf(XMorel::Lg::TXLgProject* Pack) {
  for (int i = 0; i < Pack->Items()->Count(); ++i)
    if (Pack->Items()->GetItem(i)->GetDisplayName() == "bvlicense") return Pack->Items()->GetItem(i);
  return nullptr;
}

// The captions of the labels of a form, in child order.
QStringList LabelCaptions(Rtl::TWinControl* Parent) {
  QStringList captions;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    Rtl::TControl* control = Parent->Controls(i);
    if (auto* label = dynamic_cast<XMorel::VCL::Labels::TXCustomLabel*>(control)) captions << label->Caption().trimmed();
    if (auto* inner = dynamic_cast<Rtl::TWinControl*>(control)) captions << LabelCaptions(inner);
  }
  return captions;
}

// Keeps a picture of a shown window in myvorn-shots/ for a person to look at.
void KeepPicture(Rtl::TWinControl* Window, const char* Name) {
  const QString folder = QDir::current().absoluteFilePath(QStringLiteral("myvorn-shots"));
  QDir().mkpath(folder);
  Window->Widget()->grab().save(folder + u'/' + QString::fromLatin1(Name));
}

template <class F>
F* ModalForm() {
  for (int i = 0; i < Rtl::Screen()->FormCount(); ++i)
    if (auto* form = dynamic_cast<F*>(Rtl::Screen()->Forms(i)); form && form->IsModal()) return form;
  return nullptr;
}

}  // namespace

TEST_F(MainWindow, TheAboutBoxNamesTheProductAndItsLinkShowsTheLicenceOfTheLanguage) {
  // Both built-in packs carry a licence; the English one goes into the current language.
  Rtl::TOwned<XMorel::Lg::TXLgProject> croatian = BuiltInPack(QStringLiteral(":/lg/myvorn.hr.xlg"));
  EXPECT_NE(LicenceOf(croatian.get()), nullptr);
  Rtl::TOwned<XMorel::Lg::TXLgProject> english = BuiltInPack(QStringLiteral(":/lg/myvorn.en.xlg"));
  XMorel::Lg::TXBI* licence = LicenceOf(english.get());
  ASSERT_NE(licence, nullptr);
  licence->Data()->DataStream()->SetPosition(0);
  XMorel::Lg::CurrentLg->AddBinaryItem(QStringLiteral(".rtf"), licence->Data()->DataStream(), QStringLiteral("bvlicense"));
  XMorel::Lg::CurrentLg->LoadWords(Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray()).get(), false);  // listeners run

  QStringList about;
  QTimer::singleShot(0, [&] {
    if (auto* form = ModalForm<XMorel::VCL::Dlgs::About::TXAboutFrm>()) {
      about = LabelCaptions(form);
      KeepPicture(form, "about.png");
      form->Close();
    }
  });
  fUniQ->ShowAbout();
  for (const char* line : {"Brevane My Vorn", "Photo sets of your own for the Vorn wallpaper calendar", "License Agreement"})
    EXPECT_TRUE(about.contains(QString::fromLatin1(line))) << line << " in " << about.join(" | ").toStdString();

  QString caption, text;
  QTimer::singleShot(0, [&] {
    if (auto* form = ModalForm<XMorel::VCL::Dlgs::Help::TXHelpFrm>()) {
      caption = form->Caption();
      text = form->HelpRichEdit()->Lines()->Text();
      KeepPicture(form, "licence.png");
      form->Close();
    }
  });
  using namespace XCore::Engine;
  XMorel::App::AppEngine()->SendNotification(Rtl::New<Notifications::TXNotification<Aspects::TXActionAspect>>(
      XCore::Classes::cmInterlocked, nullptr, Rtl::New<Aspects::TXActionAspect>(-230, 0)));
  EXPECT_EQ(caption, "License Agreement");
  EXPECT_TRUE(text.contains("Brevane My Vorn is provided as it is")) << text.toStdString();
}

TEST_F(MainWindow, ANewSetIsWrittenAtOnceAndATakenNameGetsANumber) {
  NewSet(QStringLiteral("Summer"));
  NewSet(QStringLiteral("Summer"));
  EXPECT_TRUE(QFile::exists(Sets() + QStringLiteral("Summer.zgl")));
  EXPECT_TRUE(QFile::exists(Sets() + QStringLiteral("Summer1.zgl")));
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Summer"), QStringLiteral("Summer")}));
  EXPECT_EQ(fForm->HeadersBox()->ItemIndex(), 1);
  EXPECT_EQ(fForm->Prj()->FileName, Sets() + QStringLiteral("Summer1.zgl"));
  EXPECT_TRUE(fForm->MainPanel()->Visible());
  EXPECT_FALSE(fForm->Prj()->Modified);
}

TEST_F(MainWindow, TheThumbnailGroupTakesTheTitleAsItIsTypedAndPicturesAreAddedFromThePicturesFolder) {
  NewSet(QStringLiteral("Summer"));
  XIPanels::TXIPanelGroupList* groups = fForm->ImagesView()->Groups()->GroupList();
  ASSERT_EQ(groups->Count(), 1);
  auto caption = [&] { return groups->GetItem(0)->GroupPanel()->ToolPanel()->Caption(); };
  EXPECT_EQ(caption(), QStringLiteral("Summer"));
  fForm->TitleEdit()->SetFocus();
  QTest::keyClicks(fForm->TitleEdit()->Widget(), QStringLiteral(" nights"));
  EXPECT_EQ(fForm->TitleEdit()->Text(), QStringLiteral("Summer nights"));
  EXPECT_EQ(caption(), QStringLiteral("Summer nights"));

  EXPECT_EQ(fForm->OpenPictureDlg()->InitialDir(), Rtl::PicturesDialogFolder());
  EXPECT_NE(fForm->OpenPictureDlg()->InitialDir(), QDir::currentPath());
}

TEST_F(MainWindow, ATitleBecomesOnePlainFileNameInTheSetsFolderAndStaysAsTyped) {
  const struct {
    const char* Title;
    const char* File;
  } cases[] = {{"Summer", "Summer.zgl"},      {"a/b", "a_b.zgl"},        {"../up", "_._up.zgl"},
               {"back\\slash", "back_slash.zgl"}, {".hidden", "_hidden.zgl"}, {"  spaced  ", "  spaced  .zgl"}};
  for (const auto& c : cases)
    EXPECT_EQ(MainF::SetFileName(Sets(), QString::fromUtf8(c.Title)), Sets() + QString::fromUtf8(c.File)) << c.Title;

  NewSet(QStringLiteral("../up"));
  EXPECT_EQ(fForm->Prj()->FileName, Sets() + QStringLiteral("_._up.zgl"));
  EXPECT_EQ(Pack()->Header()->TitleText, QStringLiteral("../up"));
  EXPECT_EQ(QDir(fData.path()).entryList(QDir::Files), QStringList()) << "nothing outside the sets folder";
}

TEST_F(MainWindow, AFolderTreeAddsItsJpegsThenPngsThenBitmapsAndWarnsOnce) {
  NewSet(QStringLiteral("Tree"));
  QTemporaryDir tree;
  const QString root = tree.path() + u'/';
  WritePicture(root + QStringLiteral("b.jpg"), 40, 30, "JPG");
  WritePicture(root + QStringLiteral("a.JPG"), 40, 30, "JPG");
  WritePicture(root + QStringLiteral("sub/c.jpg"), 40, 30, "JPG");
  WritePicture(root + QStringLiteral("d.png"), 40, 30, "PNG");
  WritePicture(root + QStringLiteral("sub/e.bmp"), 40, 30, "BMP");
  QFile bad(root + QStringLiteral("bad.jpg"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("this is no picture");
  bad.close();

  AddPicturesFrom(tree.path());

  const QStringList expected = {root + QStringLiteral("a.JPG"), root + QStringLiteral("b.jpg"),
                                root + QStringLiteral("sub/c.jpg"), root + QStringLiteral("d.png"),
                                root + QStringLiteral("sub/e.bmp")};
  EXPECT_EQ(PackNames(), expected);
  ASSERT_EQ(TBoxes::Texts.size(), 1);
  EXPECT_TRUE(TBoxes::Texts[0].contains(root + QStringLiteral("bad.jpg")));
  EXPECT_TRUE(fForm->Prj()->Modified);

  // The written set holds the paths, a thumbnail each and no image bytes.
  fForm->actSaveExecute(nullptr);
  Rtl::TOwned<TXFotoPack> read(Rtl::New<TXFotoPack>(nullptr));
  ASSERT_TRUE(XFiler::LoadObjectFromFile(fForm->Prj()->FileName, XFoto::Pack::Filer::TXFotoPackFiler::StaticClass(),
                                         read.get(), XFoto::Pack::Filer::PartAll, {}, nullptr, false));
  EXPECT_EQ(read->Header()->FotoPackType, XFoto::Pack::fpList);
  QStringList names;
  for (int i = 0; i < read->Header()->FotoNames()->Count(); ++i) names << read->Header()->FotoNames()->Strings(i);
  EXPECT_EQ(names, expected);
  ASSERT_EQ(read->Fotos()->Count(), 5);
  for (int i = 0; i < read->Fotos()->Count(); ++i) {
    EXPECT_FALSE(read->Fotos()->GetItem(i)->Thn()->IsEmpty()) << i;
    EXPECT_EQ(read->Fotos()->GetItem(i)->Data()->DataStream()->Size(), 0) << i;
  }
}

// A picture that is not added is named with the reason: no picture a set takes, or a file
// the user may not read (the file's modes bind this test even as root).
TEST_F(MainWindow, APictureNotAddedIsNamedWithWhyNoPictureOrNoPermissionToReadIt) {
  NewSet(QStringLiteral("Why"));
  QTemporaryDir folder;
  const QString noPicture = folder.filePath(QStringLiteral("text.jpg"));
  QFile text(noPicture);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("this is no picture");
  text.close();
  const QString locked = folder.filePath(QStringLiteral("locked.jpg"));
  WritePicture(locked, 40, 30, "JPG");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
  const struct {
    QString File;
    uint32_t Text;
  } rows[] = {{noPicture, 0x00703001}, {locked, 0x0070300E}};
  for (const auto& row : rows) {
    TBoxes::Texts.clear();
    {
      TModesBindTheThread bound;
      fForm->AddImages({row.File}, true);
    }
    ASSERT_EQ(TBoxes::Texts.size(), 1) << qPrintable(row.File);
    EXPECT_EQ(TBoxes::Texts[0], XMorel::Lg::CurrentLg->GetText(row.Text).replace(QStringLiteral("%s"), row.File));
  }
  EXPECT_EQ(Pack()->Fotos()->Count(), 0);
}

// Damage to the header's group as much as to the pictures' (a group that can no longer be
// found by its name included) makes the set fail to open, never open untitled or empty.
TEST_F(MainWindow, ASetWithOneDamagedByteOrCutFailsToOpenAndIsNeverSavedOver) {
  NewSet(QStringLiteral("Four"));
  QTemporaryDir tree;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    WritePicture(tree.path() + u'/' + QLatin1String(name), 40, 30, "JPG");
  AddPicturesFrom(tree.path());
  ASSERT_EQ(Pack()->Fotos()->Count(), 4);
  fForm->actSaveExecute(nullptr);
  const QString file = fForm->Prj()->FileName;
  std::vector<ContainerDamage::TDamagedCopy> copies;
  for (const char* group : {"Header", "Images"}) {
    const auto ofGroup = ContainerDamage::DamagedCopies(ReadAll(file), QString::fromLatin1(group));
    ASSERT_FALSE(ofGroup.empty()) << group;
    copies.insert(copies.end(), ofGroup.begin(), ofGroup.end());
  }
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.What);
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(copy.Bytes);
    damaged.close();
    TBoxes::Texts.clear();
    EXPECT_FALSE(fForm->Prj()->OpenProject(file, nullptr));
    EXPECT_TRUE(fForm->Prj()->FileName.isEmpty());
    ASSERT_EQ(TBoxes::Texts.size(), 1);
    EXPECT_TRUE(TBoxes::Texts[0].contains(file));
    // Saving the edited set asks for a name, which is refused: the file stays as it is.
    fForm->TitleEdit()->SetText(QStringLiteral("edited after the failure"));
    Rtl::SetCommonDialogHook(Rtl::CancelCommonDialog);
    fForm->actSaveExecute(nullptr);
    Rtl::SetCommonDialogHook({});
    EXPECT_EQ(ReadAll(file), copy.Bytes);
    fForm->Prj()->Modified = false;
  }
}

// A changed byte or a cut of a set either fails to read or reads as the very set that was
// written: written again, it gives the same bytes.
TEST_F(MainWindow, EachChangedByteOrCutOfASetFailsOrReadsTheWholeSet) {
  NewSet(QStringLiteral("Tiny"));
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("p.png"));
  WritePicture(picture, 8, 6, "PNG");
  fForm->AddImages({picture}, true);
  fForm->actSaveExecute(nullptr);
  const QByteArray good = ReadAll(fForm->Prj()->FileName);
  const QString damaged = folder.filePath(QStringLiteral("damaged.zgl"));
  const QString again = folder.filePath(QStringLiteral("again.zgl"));
  auto readAndWriteAgain = [&](const QByteArray& Bytes) -> std::optional<QByteArray> {
    QFile file(damaged);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QByteArray("<not written>");
    file.write(Bytes);
    file.close();
    Rtl::TOwned<TXFotoPack> read(Rtl::New<TXFotoPack>(nullptr));
    try {
      MainF::ReadSet(damaged, read.get());
    } catch (const std::exception&) {
      return std::nullopt;
    }
    XFiler::SaveObjectToFile(again, XFoto::Pack::Filer::TXFotoPackFiler::StaticClass(), read.get(),
                             XFoto::Pack::Filer::PartAll, {}, nullptr, false);
    return ReadAll(again);
  };
  const std::optional<QByteArray> whole = readAndWriteAgain(good);
  ASSERT_TRUE(whole.has_value());
  int opened = 0;
  // Every third place: each record's head, table and body still meets many changes.
  for (qsizetype at = 0; at < 2 * good.size(); at += 3) {
    QByteArray bytes = good;
    if (at < good.size()) bytes[at] = char(bytes[at] ^ 0x5A);
    else bytes.truncate(at - good.size());
    const std::optional<QByteArray> read = readAndWriteAgain(bytes);
    if (!read) continue;
    ++opened;
    EXPECT_TRUE(*read == *whole) << (at < good.size() ? "changed byte " : "cut at ") << at % good.size();
  }
  EXPECT_LT(opened, good.size() / 30) << "nearly every change is caught by the container's checks";
}

// An added picture's bytes go once its thumbnail is made: the set holds paths and thumbnails
// only, and is written as before.
TEST_F(MainWindow, AddedPicturesKeepTheirThumbnailsButNotTheirBytes) {
  NewSet(QStringLiteral("Light"));
  QTemporaryDir folder;
  QStringList pictures;
  for (int i = 0; i < 3; ++i) {
    pictures << folder.filePath(QStringLiteral("%1.bmp").arg(i));
    WritePicture(pictures.last(), 400, 300, "BMP");
  }
  fForm->AddImages(pictures, true);
  ASSERT_EQ(Pack()->Fotos()->Count(), 3);
  int64_t held = 0;
  for (int i = 0; i < 3; ++i) {
    held += Pack()->Fotos()->GetItem(i)->Data()->DataStream()->Size();
    EXPECT_FALSE(Pack()->Fotos()->GetItem(i)->Thn()->IsEmpty()) << i;
  }
  EXPECT_EQ(held, 0) << "image bytes held after the add";

  fForm->actSaveExecute(nullptr);
  Rtl::TOwned<TXFotoPack> read(Rtl::New<TXFotoPack>(nullptr));
  MainF::ReadSet(fForm->Prj()->FileName, read.get());
  ASSERT_EQ(read->Fotos()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read->Fotos()->GetItem(i)->GetName(), pictures[i]);
    EXPECT_EQ(read->Fotos()->GetItem(i)->Thn()->DataStream()->Size(),
              Pack()->Fotos()->GetItem(i)->Thn()->DataStream()->Size());
    EXPECT_EQ(read->Fotos()->GetItem(i)->Data()->DataStream()->Size(), 0);
  }
}

// A set holding a white full-screen picture packs its records very well; it saves and opens.
TEST_F(MainWindow, ASetOfAnEvenPictureSavesAndOpensAgain) {
  NewSet(QStringLiteral("White"));
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("white.bmp"));
  QImage white(1920, 1080, QImage::Format_RGB888);
  white.fill(Qt::white);
  ASSERT_TRUE(white.save(picture, "BMP"));
  fForm->AddImages({picture}, true);
  fForm->actSaveExecute(nullptr);
  const QString file = fForm->Prj()->FileName;
  TBoxes::Texts.clear();
  ASSERT_TRUE(fForm->Prj()->OpenProject(file, nullptr)) << TBoxes::Texts.join(u'\n').toStdString();
  EXPECT_EQ(PackNames(), QStringList{picture});
}

// Thousands of pictures added, the set saved and opened again: each thumbnail makes its
// widgets (its cell and its check box) once per filling of the view, which opening the set
// fills anew under a new group header.
TEST_F(MainWindow, ThousandsOfPicturesMakeEachThumbnailsWidgetsOncePerFilling) {
  constexpr int Count = 2000;
  NewSet(QStringLiteral("Library"));
  QTemporaryDir folder;
  QImage tiny(8, 6, QImage::Format_RGB32);
  tiny.fill(Qt::darkGreen);
  QStringList pictures;
  for (int i = 0; i < Count; ++i) {
    pictures << folder.filePath(QStringLiteral("%1.png").arg(i));
    ASSERT_TRUE(tiny.save(pictures.back(), "PNG"));
  }
  fForm->ImagesView()->HandleNeeded();
  TestWidgets::TWidgetCounter widgets;
  fForm->AddImages(pictures, true);
  EXPECT_EQ(widgets.Placed, 2 * Count);
  fForm->actSaveExecute(nullptr);
  ASSERT_TRUE(fForm->Prj()->OpenProject(fForm->Prj()->FileName, nullptr));
  EXPECT_EQ(PackNames(), pictures);
  EXPECT_GE(widgets.Placed, 4 * Count);
  EXPECT_LE(widgets.Placed, 4 * Count + 8) << "beside the thumbnails only the new group's header";
}

// Clicks are handled while pictures are added; once they leave the set (another set chosen,
// the set deleted, the window closed), the rest of the pictures is not added, and nothing
// added before is lost.
TEST_F(MainWindow, PicturesBeingAddedNeverGoIntoAnotherSetNorGetLost) {
  QTemporaryDir folder;
  QStringList pictures;
  for (int i = 0; i < 5; ++i) {
    pictures << folder.filePath(QStringLiteral("%1.png").arg(i));
    WritePicture(pictures.last(), 20, 20, "PNG");
  }
  const QString first = Sets() + QStringLiteral("First.zgl"), filled = Sets() + QStringLiteral("Filled.zgl");
  auto namesIn = [](const QString& File) {
    Rtl::TOwned<TXFotoPack> read(Rtl::New<TXFotoPack>(nullptr));
    MainF::ReadSet(File, read.get());
    QStringList names;
    for (int i = 0; i < read->Fotos()->Count(); ++i) names << read->Fotos()->GetItem(i)->GetName();
    return names;
  };
  NewSet(QStringLiteral("First"));
  NewSet(QStringLiteral("Filled"));
  QTimer::singleShot(0, [this] { Choose(0); });
  fForm->AddImages(pictures, true);
  EXPECT_EQ(fForm->Prj()->FileName, first);
  EXPECT_TRUE(PackNames().isEmpty()) << "the chosen set got pictures of the other";
  EXPECT_EQ(namesIn(filled), pictures.mid(0, 1)) << "the set left keeps what was added";

  Choose(1);
  QTimer::singleShot(0, [this] {
    TBoxes::Answers = {6};
    fForm->actDeleteSetExecute(nullptr);
  });
  fForm->AddImages(pictures, true);
  EXPECT_FALSE(QFile::exists(filled));
  EXPECT_EQ(fForm->Prj()->FileName, first);
  EXPECT_TRUE(PackNames().isEmpty()) << "the remaining set got the deleted set's pictures";

  QTimer::singleShot(0, [this] {
    bool canClose = false;
    fForm->FormCloseQuery(nullptr, canClose);
  });
  fForm->AddImages(pictures, true);
  EXPECT_EQ(namesIn(first), PackNames()) << "the set saved at closing holds every picture added";
  EXPECT_FALSE(fForm->Prj()->Modified);
}

// A set whose file cannot be deleted (a folder the user may not write) stays listed, and
// the message names its file and the system's reason.
TEST_F(MainWindow, ASetThatCannotBeDeletedStaysAndTheMessageNamesItsFileAndTheReason) {
  NewSet(QStringLiteral("Kept"));
  const QString file = fForm->Prj()->FileName;
  ASSERT_TRUE(QFile::exists(file));
  const int listed = fForm->HeadersBox()->Items()->Count();
  TReadOnlyFolder readOnly(QFileInfo(file).absolutePath());
  ASSERT_TRUE(readOnly.Made);
  TModesBindTheThread bound;
  TBoxes::Texts.clear();
  TBoxes::Answers = {6};
  fForm->actDeleteSetExecute(nullptr);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(fForm->HeadersBox()->Items()->Count(), listed);
  EXPECT_EQ(fForm->Prj()->FileName, file);
  ASSERT_EQ(TBoxes::Texts.size(), 2) << "the question, then the failure";
  EXPECT_TRUE(TBoxes::Texts[1].contains(file) && TBoxes::Texts[1].contains(QString::fromLocal8Bit(std::strerror(EACCES))))
      << TBoxes::Texts[1].toStdString();
}

// A set that cannot be saved (a folder the user may not write) is said with its file and
// the system's reason, and its file stays as it was.
TEST_F(MainWindow, ASetThatCannotBeSavedIsSaidWithItsFileAndTheReason) {
  NewSet(QStringLiteral("Kept"));
  const QString file = fForm->Prj()->FileName;
  const QByteArray before = ReadAll(file);
  TReadOnlyFolder readOnly(QFileInfo(file).absolutePath());
  ASSERT_TRUE(readOnly.Made);
  TModesBindTheThread bound;
  fForm->TitleEdit()->SetText(QStringLiteral("Changed"));
  TBoxes::Texts.clear();
  fForm->actSaveExecute(nullptr);
  ASSERT_EQ(TBoxes::Texts.size(), 1);
  EXPECT_TRUE(TBoxes::Texts[0].contains(file) && TBoxes::Texts[0].contains(QString::fromLocal8Bit(std::strerror(EACCES))))
      << TBoxes::Texts[0].toStdString();
  EXPECT_EQ(ReadAll(file), before);
}

TEST_F(MainWindow, ThumbnailsShrinkIntoTheLargestCellAndSmallPicturesKeepTheirSize) {
  QTemporaryDir folder;
  const struct {
    int Width, Height;
    const char* Format;
    QSize Thumbnail;
  } cases[] = {{4000, 3000, "JPG", {192, 144}}, {100, 50, "PNG", {100, 50}}, {300, 600, "BMP", {96, 192}}};
  for (const auto& c : cases) {
    const QString path = folder.filePath(QStringLiteral("p.") + QString::fromLatin1(c.Format).toLower());
    WritePicture(path, c.Width, c.Height, c.Format);
    Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
    TXFotoItem* item = pack->Fotos()->Add();
    ASSERT_TRUE(item->Data()->LoadFromFile(path, false));
    ASSERT_TRUE(MainF::MakeThumbnail(item)) << c.Format;
    EXPECT_EQ(item->Thn()->DataClass(), QStringLiteral("TJPEGImage"));
    const QByteArray bytes(static_cast<const char*>(item->Thn()->DataStream()->Memory()),
                           int(item->Thn()->DataStream()->Size()));
    const QImage thumbnail = QImage::fromData(bytes, "JPG");
    EXPECT_EQ(thumbnail.size(), c.Thumbnail) << c.Format;
  }

  NewSet(QStringLiteral("Cells"));
  const QSize cells[] = {{96, 72}, {128, 96}, {192, 144}};
  for (int size = 0; size < 3; ++size) {
    fForm->ThnSizeBox()->SetItemIndex(size);
    fForm->ThnSizeBoxChange(nullptr);
    XIThnPanels::TXIThnPanels* groups = fForm->ImagesView()->Groups();
    EXPECT_EQ(QSize(groups->ThnWidth(), groups->ThnHeight()), cells[size]) << size;
    EXPECT_EQ(groups->Border(), 3);
    EXPECT_EQ(groups->BgColor(), Rtl::clGray);
    EXPECT_FALSE(groups->optCheckBox());
    EXPECT_EQ(groups->GroupList()->Count(), 1);
    EXPECT_EQ(int(myvorn::UniQ::MyVornIni->Project()->ThnSize), size);
  }
}

// A set or a thumbnail size chosen in its list, with the mouse, the arrow keys or its name
// typed, is the list's text and selection, and what the window then holds: the set open
// under its title, the thumbnails at that size in the settings and on screen.
TEST_F(MainWindow, ASetOrThumbnailSizeChosenInItsListIsTheListsTextAndWhatTheWindowHolds) {
  using namespace ComboChoices;
  for (const char* title : {"Autumn", "Spring", "Winter"}) NewSet(QString::fromLatin1(title));
  const QSize cells[] = {{96, 72}, {128, 96}, {192, 144}};
  // Each reads the entry of the box that the window holds as chosen; -1 for none.
  const auto openSet = [&] {
    Rtl::TStrings* entries = fForm->HeadersBox()->Items();
    for (int i = 0; i < entries->Count(); ++i)
      if (auto* header = dynamic_cast<XFoto::Pack::TXFotoPackHeader*>(entries->Objects(i));
          header && header->FullPath == fForm->Prj()->FileName && header->TitleText == fForm->TitleEdit()->Text())
        return i;
    return -1;
  };
  const auto thumbnailSize = [&] {
    const int kept = int(myvorn::UniQ::MyVornIni->Project()->ThnSize);
    XIThnPanels::TXIThnPanels* groups = fForm->ImagesView()->Groups();
    return QSize(groups->ThnWidth(), groups->ThnHeight()) == cells[kept] ? kept : -1;
  };
  const TChoice choices[] = {
      {fForm->HeadersBox(), Mouse, 0, openSet},       {fForm->HeadersBox(), ArrowKeys, 1, openSet},
      {fForm->HeadersBox(), Typing, 2, openSet},      {fForm->ThnSizeBox(), Mouse, 2, thumbnailSize},
      {fForm->ThnSizeBox(), ArrowKeys, 1, thumbnailSize}, {fForm->ThnSizeBox(), Typing, 0, thumbnailSize},
  };
  for (const TChoice& choice : choices) MakeAndCheck(choice);
}

// A phone photo taken upright is stored on its side with an EXIF orientation tag (made by
// exiftool): its thumbnail shows it as the camera meant it, wider than high, its stored top
// (white) on the right and its stored bottom (black) on the left; the photo's bytes stay.
TEST_F(MainWindow, AThumbnailShowsAPhotoStoredOnItsSideAsTheCameraMeantIt) {
  const QString path = QStringLiteral(BREVANE_FIXTURES "/designer/turned-photo.jpg");
  Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
  TXFotoItem* item = pack->Fotos()->Add();
  ASSERT_TRUE(item->Data()->LoadFromFile(path, false));
  ASSERT_TRUE(MainF::MakeThumbnail(item));
  const QByteArray bytes(static_cast<const char*>(item->Thn()->DataStream()->Memory()),
                         int(item->Thn()->DataStream()->Size()));
  const QImage thumbnail = QImage::fromData(bytes, "JPG");
  ASSERT_EQ(thumbnail.size(), QSize(128, 96));
  for (const int y : {5, 48, 90}) {
    EXPECT_LT(qGray(thumbnail.pixel(5, y)), 40) << "the left is not black at " << y;
    EXPECT_GT(qGray(thumbnail.pixel(122, y)), 215) << "the right is not white at " << y;
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QByteArray(static_cast<const char*>(item->Data()->DataStream()->Memory()),
                         int(item->Data()->DataStream()->Size())) == file.readAll());
}

TEST_F(MainWindow, RefreshDropsImagesWhoseFilesWentAndMovesMarkTheSetChanged) {
  NewSet(QStringLiteral("Moves"));
  QTemporaryDir folder;
  const QString first = folder.filePath(QStringLiteral("1.png")), second = folder.filePath(QStringLiteral("2.png"));
  WritePicture(first, 20, 20, "PNG");
  WritePicture(second, 20, 20, "PNG");
  fForm->AddImages({first, second}, true);
  fForm->actSaveExecute(nullptr);
  ASSERT_FALSE(fForm->Prj()->Modified);

  XIPanels::TXIPanelList* group = fForm->ImagesView()->Groups()->GroupList()->GetItem(0);
  group->SetSelectedIndex(0);
  fForm->actMoveUpExecute(nullptr);
  EXPECT_EQ(PackNames(), (QStringList{first, second})) << "the first image cannot go up";
  EXPECT_TRUE(fForm->Prj()->Modified);
  fForm->actMoveDownExecute(nullptr);
  EXPECT_EQ(PackNames(), (QStringList{second, first}));

  fForm->actSaveExecute(nullptr);
  QFile::remove(second);
  fForm->RefreshBtnClick(nullptr);
  EXPECT_EQ(PackNames(), QStringList{first});
  EXPECT_TRUE(fForm->Prj()->Modified);
  EXPECT_TRUE(TBoxes::Texts.isEmpty()) << "refresh skips silently";
}

TEST_F(MainWindow, SwitchingSetsRewritesOnlyAChangedSet) {
  NewSet(QStringLiteral("A"));
  NewSet(QStringLiteral("B"));
  const QString a = Sets() + QStringLiteral("A.zgl"), b = Sets() + QStringLiteral("B.zgl");
  const ino_t aBefore = Inode(a), bBefore = Inode(b);
  Choose(0);
  EXPECT_EQ(fForm->Prj()->FileName, a);
  EXPECT_EQ(Inode(b), bBefore) << "an unchanged set is not rewritten";

  fForm->TitleEdit()->SetText(QStringLiteral("A changed"));
  EXPECT_TRUE(fForm->Prj()->Modified);
  EXPECT_EQ(Entries()[0], QStringLiteral("A changed"));
  Choose(1);
  EXPECT_NE(Inode(a), aBefore) << "the changed set is saved before the other opens";
  EXPECT_EQ(Inode(b), bBefore);
  Choose(0);
  EXPECT_EQ(fForm->TitleEdit()->Text(), QStringLiteral("A changed"));
}

TEST_F(MainWindow, TheSetBeingLeftIsNeverWrittenIntoTheChosenSetsFile) {
  NewSet(QStringLiteral("Chosen"));
  NewSet(QStringLiteral("Left"));
  const QString chosen = Sets() + QStringLiteral("Chosen.zgl");
  const QByteArray chosenBytes = ReadAll(chosen);

  // The set being left cannot be saved: its save fails at the rename, and the question
  // that follows is answered Yes.
  struct TFailingRename : Rtl::TSaveSystem {
    bool Rename(const QString&, const QString&) override { return false; }
  } failing;
  fForm->TitleEdit()->SetText(QStringLiteral("Left, edited"));
  TBoxes::Answers = {1, 6, 1};
  Rtl::TSaveSystem* before = Rtl::SetSaveSystem(&failing);
  Choose(0);
  Rtl::SetSaveSystem(before);
  EXPECT_EQ(ReadAll(chosen), chosenBytes);
  EXPECT_EQ(fForm->Prj()->FileName, Sets() + QStringLiteral("Left.zgl")) << "the chosen set did not open";
  EXPECT_EQ(fForm->HeadersBox()->ItemIndex(), 1) << "the list shows the set that stays open";
  fForm->TitleEdit()->SetText(QStringLiteral("Left, again"));
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Chosen"), QStringLiteral("Left, again")}));

  // A set that failed to open and was edited: Yes asks for a name, which is refused.
  fForm->Prj()->Modified = false;
  QFile corrupt(Sets() + QStringLiteral("Left.zgl"));
  ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
  corrupt.write("no set");
  corrupt.close();
  Choose(1);
  EXPECT_TRUE(fForm->Prj()->FileName.isEmpty());
  fForm->TitleEdit()->SetText(QStringLiteral("edited after the failure"));
  TBoxes::Answers = {6};
  Rtl::SetCommonDialogHook(Rtl::CancelCommonDialog);
  Choose(0);
  Rtl::SetCommonDialogHook({});
  EXPECT_EQ(ReadAll(chosen), chosenBytes);
}

// A new set the disk has no room for is said once, by its failed save naming the file and
// the system's reason; it stays open, listed and chosen, and the next save with room writes
// it. A further new set whose save-changes question is cancelled leaves the open set as it is.
TEST_F(MainWindow, ANewSetTheDiskHasNoRoomForIsSaidOnceAndStaysOpenToBeSavedLater) {
  NewSet(QStringLiteral("Photos"));
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("p.png"));
  WritePicture(picture, 20, 20, "PNG");
  fForm->AddImages({picture}, true);
  fForm->actSaveExecute(nullptr);
  const QString full = Sets() + QStringLiteral("Full.zgl");
  TBoxes::Texts.clear();
  {
    TNoRoom noRoom;
    NewSet(QStringLiteral("Full"));
  }
  ASSERT_EQ(TBoxes::Texts.size(), 1) << TBoxes::Texts.join(u'|').toStdString();
  EXPECT_TRUE(TBoxes::Texts[0].contains(full));
  EXPECT_TRUE(TBoxes::Texts[0].endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))));
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Photos"), QStringLiteral("Full")}));
  EXPECT_EQ(fForm->HeadersBox()->ItemIndex(), 1);
  EXPECT_EQ(fForm->Prj()->FileName, full);
  EXPECT_EQ(fForm->TitleEdit()->Text(), QStringLiteral("Full"));
  EXPECT_TRUE(fForm->MainPanel()->Visible());
  EXPECT_TRUE(fForm->Prj()->Modified);

  TBoxes::Texts.clear();
  TBoxes::Answers = {1, 2};
  {
    TNoRoom noRoom;
    NewSet(QStringLiteral("Other"));
  }
  EXPECT_EQ(TBoxes::Texts.size(), 2) << "the failed save and the save-changes question, cancelled";
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Photos"), QStringLiteral("Full")}));
  EXPECT_EQ(fForm->Prj()->FileName, full);

  fForm->TitleEdit()->SetText(QStringLiteral("Full, renamed"));
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Photos"), QStringLiteral("Full, renamed")}));
  fForm->AddImages({picture}, true);
  fForm->actSaveExecute(nullptr);
  Rtl::TOwned<TXFotoPack> written(Rtl::New<TXFotoPack>(nullptr));
  ASSERT_NO_THROW(MainF::ReadSet(full, written.get()));
  written->Header()->SetLanguage(0);
  EXPECT_EQ(written->Header()->TitleText, QStringLiteral("Full, renamed"));
  EXPECT_EQ(written->Fotos()->Count(), 1);
}

// A set that cannot be saved as the window closes keeps the window open: its failed save
// names the file and the reason, and the question that follows saves again (room may have
// been made meanwhile), closes without saving, or keeps the window. With room the next close
// saves the set and closes.
TEST_F(MainWindow, ASetTheDiskHasNoRoomForAtTheCloseKeepsTheWindowOpenUntilSavedOrLeftUnsaved) {
  const struct {
    const char* Name;
    QList<int32_t> Answers;  // to the failed save's box, then to the question
    int Boxes;
    bool Closes;
  } cases[] = {{"closed without saving", {1, 7}, 2, true},
               {"the question cancelled", {1, 2}, 2, false},
               {"saved again, still without room", {1, 6, 1}, 3, false}};
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("p.png"));
  WritePicture(picture, 20, 20, "PNG");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    NewSet(QString::fromLatin1(c.Name));
    const QString file = fForm->Prj()->FileName;
    const QByteArray written = ReadAll(file);
    ASSERT_FALSE(written.isEmpty());
    fForm->AddImages({picture}, true);
    ASSERT_TRUE(fForm->Prj()->Modified);
    TBoxes::Texts.clear();
    TBoxes::Answers = c.Answers;
    bool canClose = true;
    {
      TNoRoom noRoom;
      fForm->FormCloseQuery(nullptr, canClose);
    }
    EXPECT_EQ(canClose, c.Closes);
    ASSERT_EQ(TBoxes::Texts.size(), c.Boxes) << TBoxes::Texts.join(u'|').toStdString();
    EXPECT_TRUE(TBoxes::Texts[0].contains(file));
    EXPECT_TRUE(TBoxes::Texts[0].endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(ReadAll(file), written) << "the file holds the set as last saved";
    EXPECT_EQ(fForm->Prj()->Modified, !c.Closes);
  }
  TBoxes::Texts.clear();
  bool canClose = false;
  fForm->FormCloseQuery(nullptr, canClose);
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(TBoxes::Texts.isEmpty()) << TBoxes::Texts.join(u'|').toStdString();
  Rtl::TOwned<TXFotoPack> saved(Rtl::New<TXFotoPack>(nullptr));
  ASSERT_NO_THROW(MainF::ReadSet(fForm->Prj()->FileName, saved.get()));
  EXPECT_EQ(saved->Fotos()->Count(), 1);
}

TEST_F(MainWindow, DeletingTheOnlySetHidesTheEditingArea) {
  NewSet(QStringLiteral("Only"));
  const QString file = fForm->Prj()->FileName;
  ASSERT_TRUE(QFile::exists(file));
  TBoxes::Answers = {6};
  fForm->actDeleteSetExecute(nullptr);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(Entries().isEmpty());
  EXPECT_EQ(fForm->Headers()->Count(), 0);
  EXPECT_FALSE(fForm->MainPanel()->Visible());
  EXPECT_TRUE(fForm->Prj()->FileName.isEmpty());
}

// The rows of the designer's questions (the save-changes question, the import question and
// the delete questions) show a caption on every button, in each of the designer's languages.
TEST(DesignerQuestions, EveryButtonOfTheirRowsHasACaptionInEachLanguage) {
  for (const char* words : {"Words.en.txt", "Words.hr.txt"}) {
    SCOPED_TRACE(words);
    TWordsFile language(QStringLiteral(BREVANE_SOURCE "/resources/myvorn/") + QLatin1String(words));
    ASSERT_TRUE(language.Loaded());
    for (Rtl::TClass row : {XCommandFr::TXCmdYesNoCancel::StaticClass(), XCommandFr::TXCmdImportCancel::StaticClass(),
                            XCommandFr::TXCmdDeleteAllCancel::StaticClass(), XCommandFr::TXCmdDeleteCancel::StaticClass()}) {
      Rtl::TOwned<Rtl::TForm> form = Rtl::MakeOwned<Rtl::TForm>(nullptr);
      XCommandFr::TXCommandFrame* frame = XCommandFr::TXCommandFrame::CreateScaled(row, form.get(), false);
      frame->SetParent(form.get());
      for (int i = 0; i < frame->ControlCount(); ++i)
        EXPECT_FALSE(frame->Controls(i)->Caption().trimmed().isEmpty()) << row->Name.toStdString() << " button " << i;
    }
  }
}

}  // namespace
