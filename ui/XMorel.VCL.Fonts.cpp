#include "XMorel.VCL.Fonts.h"

#include "Rtl.Fonts.h"
#include "Rtl.StringList.h"
#include "Rtl.Updates.h"
#include "XPlatform.System.h"

#include <QFont>
#include <QFontInfo>
#include <cmath>

namespace XMorel::VCL::Fonts {

namespace {

// The index of Family among Names, which name a family found at several foundries with the
// foundry in brackets; -1 when it is not there.
int FamilyIndex(Rtl::TStrings* Names, const QString& Family) {
  if (Family.isEmpty()) return -1;
  for (int i = 0; i < Names->Count(); ++i) {
    const QString name = Names->Strings(i);
    if (name.compare(Family, Qt::CaseInsensitive) == 0 || name.startsWith(Family + QStringLiteral(" ["), Qt::CaseInsensitive))
      return i;
  }
  return -1;
}

const char* const StandardSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18",
                                     "20", "22", "24", "26", "28", "36", "48", "72"};

// Items carry their character set as the object pointer's value.
Rtl::TObject* CharsetObject(uint8_t Charset) { return reinterpret_cast<Rtl::TObject*>(intptr_t(Charset)); }

// Runs Body with OnClick detached, then fires OnClick once when it is assigned.
template <class F>
void WithoutClick(Rtl::TControl* Control, F&& Body) {
  Rtl::TNotifyEvent click = Control->OnClick;
  Control->OnClick.Clear();
  Body();
  Control->OnClick = click;
  if (click) click(Control);
}

}  // namespace

int32_t RoundHalfEven(double Value) { return int32_t(std::nearbyint(Value)); }

// ---- TXFontSizeComboBox --------------------------------------------------------------

void TXFontSizeComboBox::Loaded() {
  inherited::Loaded();
  Items()->Clear();
}

void TXFontSizeComboBox::SetFontName(const QString& Value) {
  fFontName = Value;
  Refill();
}

void TXFontSizeComboBox::Refill() {
  Rtl::InUpdate(Items(), [this] {
    Items()->Clear();
    if (fFontName.isEmpty()) return;
    for (const Rtl::TFontFace& face : Rtl::FontEnumerator().Faces(fFontName)) {
      if (face.TrueType) {
        for (const char* size : StandardSizes) Items()->Add(QString::fromLatin1(size));
        break;
      }
      AddPointSize(RoundHalfEven((face.Height - face.InternalLeading) * 72.0 / XPlatform::System::ScreenDPIY));
    }
  });
  WithoutClick(this, [this] { SetItemIndex(Items()->IndexOf(Text())); });
}

void TXFontSizeComboBox::AddPointSize(int32_t Points) {
  for (int i = 0; i < Items()->Count(); ++i) {
    int32_t listed = Items()->Strings(i).toInt();
    if (listed == Points) return;
    if (listed > Points) {
      Items()->Insert(i, QString::number(Points));
      return;
    }
  }
  Items()->Add(QString::number(Points));
}

// ---- TXFontCharsetComboBox -----------------------------------------------------------

void TXFontCharsetComboBox::Construct() {
  inherited::Construct();
  fDefaultCharsetCaption = QStringLiteral("(Default)");
}

void TXFontCharsetComboBox::Loaded() {
  inherited::Loaded();
  Items()->Clear();
}

void TXFontCharsetComboBox::SetFontName(const QString& Value) {
  fFontName = Value;
  Refill();
}

void TXFontCharsetComboBox::SetAddDefaultCharset(bool Value) {
  if (fAddDefaultCharset == Value) return;
  fAddDefaultCharset = Value;
  Refill();
}

uint8_t TXFontCharsetComboBox::GetCharsets(int Index) const {
  if (Index < 0) return Rtl::DEFAULT_CHARSET;
  return uint8_t(reinterpret_cast<intptr_t>(Items()->Objects(Index)));
}

int TXFontCharsetComboBox::IndexOfCharset(uint8_t Charset) const {
  for (int i = 0; i < Items()->Count(); ++i)
    if (GetCharsets(i) == Charset) return i;
  return -1;
}

void TXFontCharsetComboBox::SetCharset(uint8_t Value) {
  SetItemIndex(IndexOfCharset(Value));
  fCharset = GetCharsets(ItemIndex());
}

void TXFontCharsetComboBox::Refill() {
  int remembered = ItemIndex() >= 0 ? GetCharsets(ItemIndex()) : -1;
  Rtl::InUpdate(Items(), [this] {
    Items()->Clear();
    if (fFontName.isEmpty()) return;
    for (const Rtl::TFontFace& face : Rtl::FontEnumerator().Faces(fFontName))
      if (face.Charset != Rtl::MAC_CHARSET) AddScript(face.Charset, face.Script);
    if (fAddDefaultCharset) Items()->AddObject(fDefaultCharsetCaption, CharsetObject(Rtl::DEFAULT_CHARSET));
  });
  WithoutClick(this, [&] {
    int index = remembered >= 0 ? IndexOfCharset(uint8_t(remembered)) : -1;
    SetItemIndex(index >= 0 ? index : Items()->Count() > 0 ? 0 : -1);
  });
}

void TXFontCharsetComboBox::AddScript(uint8_t Charset, const QString& Script) {
  for (int i = 0; i < Items()->Count(); ++i) {
    if (GetCharsets(i) == Charset) return;
    if (QString::localeAwareCompare(Items()->Strings(i).toLower(), Script.toLower()) > 0) {
      Items()->InsertObject(i, Script, CharsetObject(Charset));
      return;
    }
  }
  Items()->AddObject(Script, CharsetObject(Charset));
}

// ---- TXFontComboBox ------------------------------------------------------------------

void TXFontComboBox::Loaded() {
  inherited::Loaded();
  SetStyle(Rtl::csDropDownList);
  try {
    for (const QString& family : Rtl::FontEnumerator().Families()) Items()->Add(family);
  } catch (...) {
    // A box without names is still usable.
  }
}

void TXFontComboBox::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fFontSize) fFontSize = nullptr;
  if (AComponent == fFontCharset) fFontCharset = nullptr;
}

void TXFontComboBox::SetFontSize(TXFontSizeComboBox* Value) {
  if (fFontSize) fFontSize->RemoveFreeNotification(this);
  fFontSize = Value;
  if (Value) Value->FreeNotification(this);
}

void TXFontComboBox::SetFontCharset(TXFontCharsetComboBox* Value) {
  if (fFontCharset) fFontCharset->RemoveFreeNotification(this);
  fFontCharset = Value;
  if (Value) Value->FreeNotification(this);
}

void TXFontComboBox::SetFontName(const QString& Value) {
  if (Value == fFontName) return;
  int index = FamilyIndex(Items(), Value);
  // A family the system lacks is drawn with another one: the box names that one, and the
  // linked boxes offer that one's sizes and scripts.
  if (index < 0 && !Value.isEmpty()) index = FamilyIndex(Items(), QFontInfo(QFont(Value)).family());
  SetItemIndex(index);
  fFontName = ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : QString();
  TellLinkedBoxes(fFontName);
}

void TXFontComboBox::Change() {
  try {
    fFontName = ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : QString();
    TellLinkedBoxes(fFontName);
  } catch (...) {
    // The name box keeps working when a linked box fails.
  }
  inherited::Change();
}

void TXFontComboBox::TellLinkedBoxes(const QString& Name) {
  try {
    if (fFontSize) fFontSize->SetFontName(Name);
    if (fFontCharset) fFontCharset->SetFontName(Name);
  } catch (...) {
    // As above.
  }
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& FontClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXFontSizeComboBox::StaticClass(), TXFontCharsetComboBox::StaticClass(), TXFontComboBox::StaticClass()};
  return classes;
}

}  // namespace

void InitializeFonts() { Rtl::RegisterClasses(FontClasses()); }
void FinalizeFonts() { Rtl::UnRegisterClasses(FontClasses()); }

RTL_CLASS_IMPL(TXFontSizeComboBox)
RTL_CLASS_IMPL(TXFontCharsetComboBox,
  .Property("AddDefaultCharset", &TXFontCharsetComboBox::AddDefaultCharset, &TXFontCharsetComboBox::SetAddDefaultCharset).Default(false)
  .Property("DefaultCharsetCaption", &TXFontCharsetComboBox::DefaultCharsetCaption,
            &TXFontCharsetComboBox::SetDefaultCharsetCaption))
RTL_CLASS_IMPL(TXFontComboBox,
  .Property("FontSize", &TXFontComboBox::FontSize, &TXFontComboBox::SetFontSize)
  .Property("FontCharset", &TXFontComboBox::FontCharset, &TXFontComboBox::SetFontCharset))

}  // namespace XMorel::VCL::Fonts
