// Objects kept in the rich text control: the object menu of a right click, the properties
// dialog, and the link and object information the dialogs read.
#include "XMorel.VCL.OLE.h"

#include "Rtl.Forms.h"
#include "Rtl.Menus.h"
#include "Rtl.Streams.h"
#include "XForms.h"
#include "XMorel.VCL.RichEdit.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::OLE;
using XMorel::VCL::RichEdit::TXRichEdit;

namespace {

QByteArray ObjectsFixture() {
  QFile file(QStringLiteral(BREVANE_FIXTURES "/rtf/objects.rtf"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// A shown control holding the fixture's embedded object (at 7) and linked object (at 24).
TOwned<TXRichEdit> EditWithObjects() {
  TOwned<TXRichEdit> edit(New<TXRichEdit>(nullptr));
  edit->SetBounds(0, 0, 300, 200);
  edit->HandleNeeded();
  edit->Show();
  TOwned<TBytesStream> stream(New<TBytesStream>(ObjectsFixture()));
  edit->Lines()->LoadFromStream(stream.get());
  return edit;
}

constexpr int EmbeddedAt = 7;
constexpr int LinkedAt = 24;

QStringList Captions(TMenuItem* Items) {
  QStringList captions;
  for (int i = 0; i < Items->Count(); ++i) captions << Items->Items(i)->Caption();
  return captions;
}

// The labels of the dialog that shows next, read when it shows; it is then accepted.
void ReadDialogLabels(QString& Caption, QStringList& Labels) {
  QTimer::singleShot(0, [&Caption, &Labels] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    Caption = dialog->windowTitle();
    for (QLabel* label : dialog->findChildren<QLabel*>()) Labels << label->text();
    dialog->accept();
  });
}

// The application's title for one test.
struct TApplicationTitle {
  explicit TApplicationTitle(const QString& Title) : Saved(Application()->Title()) { Application()->SetTitle(Title); }
  ~TApplicationTitle() { Application()->SetTitle(Saved); }
  QString Saved;
};

struct TShownMessages {
  static inline QStringList Texts;
  static inline QStringList Captions;
  static int32_t Show(const QString& Text, const QString& Caption, const XForms::TXMessageIcon&, int32_t, TClass) {
    Texts << Text;
    Captions << Caption;
    return 1;
  }
};

}  // namespace

TEST(RichEditObjectMenu, ARightClickOnAnObjectOffersItsProperties) {
  TOwned<TXRichEdit> edit = EditWithObjects();
  TPopupMenu* own = New<TPopupMenu>(edit.get());
  auto* cut = New<TMenuItem>(own);
  cut->SetCaption("Cut");
  own->Items()->Add(cut);

  edit->SetSel(EmbeddedAt, EmbeddedAt + 1);
  TComponent* alone = edit->GetPopupMenu();  // no popup menu of the control's own
  ASSERT_NE(dynamic_cast<TPopupMenu*>(alone), nullptr);
  EXPECT_EQ(Captions(static_cast<TPopupMenu*>(alone)->Items()), QStringList{"Paint.Picture Object Properties"});

  edit->SetPopupMenu(own);
  edit->SetSel(LinkedAt, LinkedAt + 1);
  EXPECT_EQ(edit->GetPopupMenu(), own);
  EXPECT_EQ(Captions(own->Items()), (QStringList{"Cut", "-", "Excel.Sheet.8 Object Properties"}));

  edit->SetSel(0, 3);  // text: the items of the last object menu go
  EXPECT_EQ(edit->GetPopupMenu(), own);
  EXPECT_EQ(Captions(own->Items()), QStringList{"Cut"});

  edit->SetAutoVerbMenu(false);
  edit->SetSel(EmbeddedAt, EmbeddedAt + 1);
  EXPECT_EQ(edit->GetPopupMenu(), own);
  EXPECT_EQ(Captions(own->Items()), QStringList{"Cut"});
}

TEST(RichEditObjectMenu, PropertiesShowClassKindSizeLocationAndLinkSource) {
  TOwned<TXRichEdit> edit = EditWithObjects();
  edit->SetTitle("Notes");
  TApplicationTitle title("Brevane");
  QString caption;
  QStringList labels;

  edit->SetSel(LinkedAt, LinkedAt + 1);
  ReadDialogLabels(caption, labels);
  auto* menu = static_cast<TPopupMenu*>(edit->GetPopupMenu());
  menu->Items()->Items(0)->Click();

  EXPECT_EQ(caption, "Excel.Sheet.8 Object Properties");
  for (const char* shown : {"Excel.Sheet.8 Object", "Linked", "2.54 x 1.27 cm", "Notes - Brevane",
                            "C:\\data\\book.xls!Sheet1!R1C1:R2C2"})
    EXPECT_TRUE(labels.contains(shown)) << shown << " in " << labels.join(" | ").toStdString();

  edit->SetSel(0, 3);
  EXPECT_FALSE(edit->ObjectPropertiesDialog());  // no object selected
}

TEST(OleInformation, LinkAndObjectInformationOfTheKeptObjects) {
  TOwned<TXRichEdit> edit = EditWithObjects();
  edit->SetSel(LinkedAt, LinkedAt + 1);
  TRichTextObjectInfo linked = RichTextObjectInfo(edit->SelectedObject());
  TApplicationTitle title("Brevane");
  auto saved = std::exchange(XForms::MessageDlgProc, &TShownMessages::Show);
  TShownMessages::Texts.clear();
  TShownMessages::Captions.clear();

  TOwned<TXRichEditOleUILinkInfo> link(New<TXRichEditOleUILinkInfo>(edit.get(), linked));
  uintptr_t id = link->GetNextLink(0);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(link->GetNextLink(id), 0u);  // exactly one link
  uint32_t options = 0;
  EXPECT_EQ(link->GetLinkUpdateOptions(id, options), S_OK);
  EXPECT_EQ(options, OLEUPDATE_ALWAYS);
  edit->SetModified(false);
  EXPECT_EQ(link->SetLinkUpdateOptions(id, OLEUPDATE_ONCALL), S_OK);
  EXPECT_EQ(link->UpdateOptions(), OLEUPDATE_ONCALL);
  EXPECT_TRUE(edit->Modified());
  QString source, full, shortType;
  int fileLength = 0;
  EXPECT_EQ(link->GetLinkSource(id, source, fileLength, full, shortType), S_OK);
  EXPECT_EQ(source, "C:\\data\\book.xls!Sheet1!R1C1:R2C2");
  EXPECT_EQ(fileLength, 16);
  EXPECT_EQ(full, "Excel.Sheet.8 Object");
  EXPECT_EQ(shortType, "Excel.Sheet.8");
  EXPECT_EQ(link->SetLinkSource(id, "D:\\other.xls", false), E_FAIL);
  EXPECT_EQ(link->CancelLink(id), E_NOTIMPL);
  EXPECT_EQ(TShownMessages::Texts,
            (QStringList{"Cannot link to an invalid source.", "Break link operation is not supported."}));
  EXPECT_EQ(TShownMessages::Captions, (QStringList{"Link Properties", "Link Properties"}));
  EXPECT_EQ(edit->SelectedObject().count("D:\\other"), 0);  // the kept object is unchanged

  TOwned<TXRichEditOleUIObjInfo> object(New<TXRichEditOleUIObjInfo>(edit.get(), linked));
  int32_t size = 0;
  QString label, type, location, convertClass;
  EXPECT_EQ(object->GetObjectInfo(size, label, type, shortType, location), S_OK);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(label, "Excel.Sheet.8 Object");
  EXPECT_EQ(location, "Brevane");  // no title
  edit->SetTitle("Notes");
  EXPECT_EQ(object->GetObjectLocation(), "Notes - Brevane");
  EXPECT_EQ(object->GetConvertInfo(convertClass), S_OK);
  EXPECT_EQ(convertClass, "Excel.Sheet.8");
  EXPECT_EQ(object->ConvertObject(), E_NOTIMPL);
  uint32_t aspect = 0;
  object->SetViewInfo(DVASPECT_ICON);
  object->GetViewInfo(aspect);
  EXPECT_EQ(aspect, DVASPECT_ICON);
  object->SetViewInfo(2);  // neither: stays iconic
  EXPECT_EQ(object->GetDrawAspect(), DVASPECT_ICON);
  object->SetViewInfo(DVASPECT_CONTENT);
  EXPECT_EQ(object->GetDrawAspect(), DVASPECT_CONTENT);
  XForms::MessageDlgProc = saved;
}
