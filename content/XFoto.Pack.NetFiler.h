// Requests for tables of contents from the servers (news and updates, packs, editions),
// read as tag text into an entry list, and the argument of a download action.
#pragma once

#include "XNet.Engine.h"

namespace XFoto::Pack::NetFiler {

// The script path of table-of-contents requests on every server.
extern QString TocCgiPath;

// A download action's argument: the elements "rename", "open", "url", "file" and "param".
struct TXTocDownloadArgument {
  bool Rename = false;
  bool Open = false;
  QString URL;
  QString File;  // macros expanded
  QString Param;
};

// T or t true, F or f false, empty false, else a number that is true when not 0.
bool ArgumentTruth(const QString& Text);
// The value of each element is the text between its first start tag and the next end tag.
TXTocDownloadArgument ReadDownloadArgument(const QString& Text);
using XNet::Engine::IsSafeDownloadTarget;
// The parameter text followed by the standard fields (screen, language, version).
QString CompleteParams(const QString& ParamsText);

// A request of service CgiName into a new entry list (the request's target): "app",
// "release", "ids", the standard fields, then "idw" when given. Bit 0 of Flags asks for
// the download dialog. Failures to start are swallowed: nil.
XNet::Engine::TXNetWrapper* ExecuteTocRequest(XNet::Engine::TXNetEngine* Engine,
                                              XNet::Servers::TXServerCollection* Servers, const QString& CgiName,
                                              const QString& RequestName, uint8_t Flags, const QString& IDs,
                                              const QString& IDW, const XNet::Engine::TXNetWrapperEvent& OnComplete);
// The news and updates table ("toc").
XNet::Engine::TXNetWrapper* RequestToc(XNet::Engine::TXNetEngine* Engine, XNet::Servers::TXServerCollection* Servers,
                                       const QString& RequestName, uint8_t Flags, const QString& IDs,
                                       const QString& IDW, const XNet::Engine::TXNetWrapperEvent& OnComplete);

}  // namespace XFoto::Pack::NetFiler
