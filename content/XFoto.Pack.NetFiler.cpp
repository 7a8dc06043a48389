#include "XFoto.Pack.NetFiler.h"

#include "Rtl.StringList.h"
#include "XAppW.h"
#include "XCore.Registry.h"
#include "XCore.Strings.h"
#include "XNet.Cgi.h"
#include "XNet.Classes.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"


namespace XFoto::Pack::NetFiler {

using namespace XNet::Engine;
using XCore::Strings::xStr;

QString TocCgiPath = QStringLiteral("/cgi-bin/toc.cgi");

namespace {

QString Element(const QString& Name, const QString& Text) {
  return xStr::Between(QStringLiteral("<%1>").arg(Name), QStringLiteral("</%1>").arg(Name), Text);
}

QString AppCode() { return XAppW::AppWizard ? XAppW::AppWizard->AppID : QString(); }
QString ReleaseCode() { return XAppW::AppWizard ? XAppW::AppWizard->AppRelease : QString(); }

}  // namespace

bool ArgumentTruth(const QString& Text) {
  const QString text = Text.trimmed();
  if (text.isEmpty() || text.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0) return false;
  if (text.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0) return true;
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  return ok && value != 0;
}

TXTocDownloadArgument ReadDownloadArgument(const QString& Text) {
  TXTocDownloadArgument argument;
  argument.Rename = ArgumentTruth(Element(QStringLiteral("rename"), Text));
  argument.Open = ArgumentTruth(Element(QStringLiteral("open"), Text));
  argument.URL = Element(QStringLiteral("url"), Text);
  argument.File = XCore::Registry::ExpandMacros(Element(QStringLiteral("file"), Text));
  argument.Param = Element(QStringLiteral("param"), Text);
  return argument;
}

QString CompleteParams(const QString& ParamsText) {
  Rtl::TIntf<XNet::Classes::IXHTTPParamsWriter> writer = XNet::Classes::NewTextParamsWriter(ParamsText);
  writer->AddScreen();
  writer->AddLanguage();
  writer->AddVersion();
  return writer->GetText();
}

TXNetWrapper* ExecuteTocRequest(TXNetEngine* Engine, XNet::Servers::TXServerCollection* Servers,
                                const QString& CgiName, const QString& RequestName, uint8_t Flags, const QString& IDs,
                                const QString& IDW, const TXNetWrapperEvent& OnComplete) {
  try {
    const uint8_t kind = Servers ? (rfMemory | rfCgi) : rfMemory;
    TXNetWrapper* wrapper =
        Engine->AddWrapper(&NetThreadOf<XNet::Cgi::TXSimpleTagCgiNetFilerThread>, Flags, kind, QString(), RequestName,
                           OnComplete, {}, TXNetEngine::DialogClassFor(Flags));
    TXInternetDataFiler* request = wrapper->Pending;
    request->CallerServers = Servers;
    request->CgiPath = TocCgiPath;
    XNet::Classes::NewPostParamsWriter(request->RefreshParams)->AddApp(AppCode(), ReleaseCode(), CgiName);
    Rtl::TIntf<XNet::Classes::IXHTTPParamsWriter> params = XNet::Classes::NewPostParamsWriter(request->Params);
    params->Add(QStringLiteral("app"), AppCode());
    params->Add(QStringLiteral("release"), ReleaseCode());
    params->Add(QStringLiteral("ids"), IDs);
    params->AddScreen();
    params->AddLanguage();
    params->AddVersion();
    if (!IDW.isEmpty()) params->Add(QStringLiteral("idw"), IDW);
    request->SetTarget(Rtl::New<XToc::Filer::TXTocItemTagFiler>(), Rtl::New<XToc::Classes::TXTocCollection>());
    wrapper->Start();
    wrapper->StartDialog(Flags);
    return wrapper;
  } catch (...) {
    return nullptr;
  }
}

TXNetWrapper* RequestToc(TXNetEngine* Engine, XNet::Servers::TXServerCollection* Servers, const QString& RequestName,
                         uint8_t Flags, const QString& IDs, const QString& IDW, const TXNetWrapperEvent& OnComplete) {
  return ExecuteTocRequest(Engine, Servers, QStringLiteral("toc"), RequestName, Flags, IDs, IDW, OnComplete);
}

}  // namespace XFoto::Pack::NetFiler
