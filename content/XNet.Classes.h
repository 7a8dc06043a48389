// What every exchange with the content servers shares: the proxy settings, the parser of a
// tagged reply, and the writers that build the form fields of a request.
#pragma once

#include "Rtl.Objects.h"
#include "XCore.Classes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Rtl {
class TIdHTTP;
class TStrings;
class TStringList;
}  // namespace Rtl

namespace XCore::Strings {
class TXRawStringStream;
}

namespace XNet::Classes {

// The Referer and User-Agent sent with every form request.
inline constexpr const char* RequestReferer = "XNet Client 1.0";
inline constexpr const char* RequestUserAgent = "Mozilla/3.0 (compatible; Indy Library; XNet)";

// The proxy of every request; the user name and password are stored together, scrambled,
// as ProxyData.
class TXProxySettings : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXProxySettings, XCore::Classes::TXPersistent)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  QString ProxyData() const;
  void SetProxyData(const QString& Value);
  // The settings onto a client; switched off, the client connects directly.
  void Apply(Rtl::TIdHTTP* Client) const;

  bool ProxyEnabled = false;
  int32_t ProxyPort = 0;
  QString ProxyServer;
  QString UserName;
  QString Password;
};

// One reply: "<cgi_status>" with "<code>" and "<format>", then "<cgi_data>".
class TXNetDataFiler : public XCore::Classes::TXObject {
  RTL_CLASS(TXNetDataFiler, XCore::Classes::TXObject)
public:
  void CreateMembers() override;
  void Destroy() override;

  // The raw reply, written by the client.
  XCore::Strings::TXRawStringStream* Reply() const { return fReply; }
  // True for code 1, and for code 2 with -1 recorded; otherwise 1003 (code 3) or 44 is
  // recorded. The raw reply is emptied in every case.
  bool Parse();

  uint8_t Code = 0;
  uint8_t Format = 0;
  QByteArray Text;

private:
  void ParseReply(const QByteArray& Reply);
  XCore::Strings::TXRawStringStream* fReply = nullptr;
};

// ---- Parameter writers -----------------------------------------------------------------

class IXHTTPParamsWriter : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x6C1F2E47, 0x0B9D, 0x4A35, {0x9E, 0x71, 0x2D, 0x84, 0x5A, 0xC3, 0x10, 0x6B}};
  virtual IXHTTPParamsWriter* Add(const QString& Name, const QString& Value) = 0;
  virtual IXHTTPParamsWriter* AddLanguage() = 0;
  virtual IXHTTPParamsWriter* AddScreen() = 0;
  virtual IXHTTPParamsWriter* AddVersion() = 0;
  virtual IXHTTPParamsWriter* AddLanguageAndScreen() = 0;
  virtual IXHTTPParamsWriter* AddApp(const QString& App, const QString& Release, const QString& Cgi) = 0;
  virtual QString GetText() = 0;
};

// The standard parameters, written through Add.
class TXCustomHTTPParamsWriter : public XCore::Classes::TXManagedObject, public virtual IXHTTPParamsWriter {
  RTL_CLASS(TXCustomHTTPParamsWriter, XCore::Classes::TXManagedObject)
public:
  TXCustomHTTPParamsWriter() : TXManagedObject(XCore::Classes::cmPlain) {}
  IXHTTPParamsWriter* AddLanguage() override;
  IXHTTPParamsWriter* AddScreen() override;
  IXHTTPParamsWriter* AddVersion() override;
  IXHTTPParamsWriter* AddLanguageAndScreen() override;
  IXHTTPParamsWriter* AddApp(const QString& App, const QString& Release, const QString& Cgi) override;
};

// "name=value" lines appended to a string list (not owned).
class TXPostParamsStringsWriter : public TXCustomHTTPParamsWriter {
  RTL_CLASS(TXPostParamsStringsWriter, TXCustomHTTPParamsWriter)
public:
  explicit TXPostParamsStringsWriter(Rtl::TStrings* Lines) : fLines(Lines) {}
  IXHTTPParamsWriter* Add(const QString& Name, const QString& Value) override;
  QString GetText() override;

protected:
  Rtl::TStrings* fLines;
};

// The same over a list of its own, seeded with a text.
class TXPostParamsWriter : public TXPostParamsStringsWriter {
  RTL_CLASS(TXPostParamsWriter, TXPostParamsStringsWriter)
public:
  explicit TXPostParamsWriter(const QString& Text);
  void Destroy() override;
};

// "name=value" pairs joined by "&", unescaped.
class TXGetParamsWriter : public TXCustomHTTPParamsWriter {
  RTL_CLASS(TXGetParamsWriter, TXCustomHTTPParamsWriter)
public:
  IXHTTPParamsWriter* Add(const QString& Name, const QString& Value) override;
  QString GetText() override { return fText; }

private:
  QString fText;
};

Rtl::TIntf<IXHTTPParamsWriter> NewPostParamsWriter(Rtl::TStrings* Lines);  // empties Lines first
Rtl::TIntf<IXHTTPParamsWriter> AppendPostParamsWriter(Rtl::TStrings* Lines);
Rtl::TIntf<IXHTTPParamsWriter> NewTextParamsWriter(const QString& Text);
Rtl::TIntf<IXHTTPParamsWriter> NewGetParamsWriter();

// The screen's aspect code: the tenths of the fraction of width / height (16:9 gives 7).
QString AspectCode(int32_t Width, int32_t Height);

}  // namespace XNet::Classes
