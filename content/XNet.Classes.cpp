#include "XNet.Classes.h"

#include "Rtl.Forms.h"
#include "Rtl.Http.h"
#include "Rtl.StringList.h"
#include "XCore.Errors.h"
#include "XCore.Filer.h"
#include "XCore.Locale.h"
#include "XCore.Strings.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"

#include <cmath>

namespace XNet::Classes {

using XCore::Strings::xStr;

RTL_CLASS_IMPL(TXProxySettings,
  .Property("ProxyEnabled", &TXProxySettings::ProxyEnabled).Default(0)
  .Property("ProxyPort", &TXProxySettings::ProxyPort).Default(0)
  .Property("ProxyServer", &TXProxySettings::ProxyServer)
  .Property("ProxyData", &TXProxySettings::ProxyData, &TXProxySettings::SetProxyData))
RTL_CLASS_IMPL(TXNetDataFiler)
RTL_CLASS_IMPL(TXCustomHTTPParamsWriter,
  .Implements<Rtl::IInterface>()
  .Implements<IXHTTPParamsWriter>())
RTL_CLASS_IMPL(TXPostParamsStringsWriter)
RTL_CLASS_IMPL(TXPostParamsWriter)
RTL_CLASS_IMPL(TXGetParamsWriter)

// ---- TXProxySettings -------------------------------------------------------------------

bool TXProxySettings::AssignFrom(Rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TXProxySettings*>(Source);
  if (!source) return false;
  ProxyEnabled = source->ProxyEnabled;
  ProxyPort = source->ProxyPort;
  ProxyServer = source->ProxyServer;
  UserName = source->UserName;
  Password = source->Password;
  return true;
}

void TXProxySettings::Clear() {
  ProxyEnabled = false;
  ProxyPort = 0;
  ProxyServer.clear();
  UserName.clear();
  Password.clear();
}

QString TXProxySettings::ProxyData() const {
  return XCore::Filer::InterleaveEnds(xStr::BytesToDigits((UserName + u'|' + Password).toUtf8(), 36));
}

void TXProxySettings::SetProxyData(const QString& Value) {
  const QString joined = QString::fromUtf8(xStr::DigitsToBytes(XCore::Filer::DeinterleaveEnds(Value), 36));
  xStr::Split(joined, UserName, Password, QStringLiteral("|"));
}

void TXProxySettings::Apply(Rtl::TIdHTTP* Client) const {
  if (ProxyEnabled)
    Client->ProxyParams = {ProxyServer, ProxyPort, UserName, Password};
  else
    Client->ProxyParams = Rtl::TIdProxyConnectionInfo();
}

// ---- TXNetDataFiler --------------------------------------------------------------------

void TXNetDataFiler::CreateMembers() {
  inherited::CreateMembers();
  fReply = Rtl::New<XCore::Strings::TXRawStringStream>();
}

void TXNetDataFiler::Destroy() {
  Rtl::FreeAndNil(fReply);
  inherited::Destroy();
}

namespace {

// A decimal number of a tag's text; 0 when it is not one.
int TagNumber(const QByteArray& Name, const QByteArray& Text) {
  bool ok = false;
  const int value = xStr::XmlTagTextA(Name, Text).trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

void TXNetDataFiler::ParseReply(const QByteArray& Reply) {
  const QByteArray status = xStr::XmlTagTextA("cgi_status", Reply);
  const int code = TagNumber("code", status);
  Code = code >= 1 && code <= 3 ? uint8_t(code) : 0;
  if (Code != 1) return;
  const int format = TagNumber("format", status);
  Format = format >= 0 && format <= 3 ? uint8_t(format) : 2;
  const QByteArray data = xStr::XmlOuterTagTextA("cgi_data", Reply);
  Text = Format == 1 ? xStr::DigitsToText(QString::fromLatin1(data), 25).toUtf8() : data;
}

bool TXNetDataFiler::Parse() {
  using namespace XCore::Errors;
  Code = 0;
  Format = 0;
  Text.clear();
  try {
    ParseReply(fReply->Data());
  } catch (...) {
    Code = 0;
  }
  fReply->Clear();
  switch (Code) {
    case 1:
      return true;
    case 2:
      Text.clear();
      ErrorSet(-1, 0, QString(), 0);
      return true;
    case 3:
      ErrorSet(1003, 0, QString(), 0);
      return false;
    default:
      ErrorSet(44, 0, QString(), 0);
      return false;
  }
}

// ---- Parameter writers -----------------------------------------------------------------

QString AspectCode(int32_t Width, int32_t Height) {
  if (Height <= 0) return QStringLiteral("0");
  const double ratio = double(Width) / double(Height);
  return QString::number(int(std::trunc((ratio - std::trunc(ratio)) * 10)));
}

IXHTTPParamsWriter* TXCustomHTTPParamsWriter::AddLanguage() {
  XCore::Locale::TXBVLocale* locale = XCore::Locale::BVLocale();
  Add(QStringLiteral("lg"), XMorel::Lg::GetLgCode());
  Add(QStringLiteral("lgiso"), XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(XMorel::Lg::LgCodeTextID) : QString());
  Add(QStringLiteral("loc"), locale ? locale->LangIDHex() : QString());
  Add(QStringLiteral("locp"), locale ? locale->PrimaryLangIDHex() : QString());
  Add(QStringLiteral("lociso"), locale ? locale->CultureName() : QString());
  return this;
}

IXHTTPParamsWriter* TXCustomHTTPParamsWriter::AddScreen() {
  const int32_t width = Rtl::Screen()->Width(), height = Rtl::Screen()->Height();
  Add(QStringLiteral("scr"), XCore::Filer::FormatSizeWxH(width, height));
  Add(QStringLiteral("scrr"), AspectCode(width, height));
  return this;
}

IXHTTPParamsWriter* TXCustomHTTPParamsWriter::AddVersion() {
  XMorel::App::TXBVApp* app = XMorel::App::BVApp();
  return Add(QStringLiteral("version"), app ? app->VersionText() : QString());
}

IXHTTPParamsWriter* TXCustomHTTPParamsWriter::AddLanguageAndScreen() {
  AddLanguage();
  return AddScreen();
}

IXHTTPParamsWriter* TXCustomHTTPParamsWriter::AddApp(const QString& App, const QString& Release, const QString& Cgi) {
  Add(QStringLiteral("app"), App);
  Add(QStringLiteral("release"), Release);
  Add(QStringLiteral("cgi"), Cgi);
  return AddLanguage();
}

IXHTTPParamsWriter* TXPostParamsStringsWriter::Add(const QString& Name, const QString& Value) {
  fLines->Add(Name + u'=' + Value);
  return this;
}

QString TXPostParamsStringsWriter::GetText() { return fLines->Text(); }

TXPostParamsWriter::TXPostParamsWriter(const QString& Text) : TXPostParamsStringsWriter(Rtl::New<Rtl::TStringList>()) {
  fLines->SetText(Text);
}

void TXPostParamsWriter::Destroy() {
  Rtl::FreeAndNil(fLines);
  inherited::Destroy();
}

IXHTTPParamsWriter* TXGetParamsWriter::Add(const QString& Name, const QString& Value) {
  if (!fText.isEmpty()) fText += u'&';
  fText += Name + u'=' + Value;
  return this;
}

Rtl::TIntf<IXHTTPParamsWriter> NewPostParamsWriter(Rtl::TStrings* Lines) {
  Lines->Clear();
  return AppendPostParamsWriter(Lines);
}

Rtl::TIntf<IXHTTPParamsWriter> AppendPostParamsWriter(Rtl::TStrings* Lines) {
  return Rtl::TIntf<IXHTTPParamsWriter>(Rtl::New<TXPostParamsStringsWriter>(Lines));
}

Rtl::TIntf<IXHTTPParamsWriter> NewTextParamsWriter(const QString& Text) {
  return Rtl::TIntf<IXHTTPParamsWriter>(Rtl::New<TXPostParamsWriter>(Text));
}

Rtl::TIntf<IXHTTPParamsWriter> NewGetParamsWriter() {
  return Rtl::TIntf<IXHTTPParamsWriter>(Rtl::New<TXGetParamsWriter>());
}

}  // namespace XNet::Classes
