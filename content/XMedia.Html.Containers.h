// Content objects that carry a web page or link and a Flash movie as sized stream objects.
#pragma once

#include "XCore.Streams.Containers.h"

namespace XMedia::Html::Containers {

// An HTML content or a link; empty only when it has neither a link nor data.
class TXHtmlObject : public XCore::Streams::Containers::TXCustomSizeStreamObject {
  RTL_CLASS(TXHtmlObject, XCore::Streams::Containers::TXCustomSizeStreamObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  bool IsEmpty() override;

  const QString& Link() const { return fLink; }
  void SetLink(const QString& Value) { fLink = Value; }

private:
  QString fLink;
};

// A Flash movie: its bytes and its size.
class TXFlashObject : public XCore::Streams::Containers::TXCustomSizeStreamObject {
  RTL_CLASS(TXFlashObject, XCore::Streams::Containers::TXCustomSizeStreamObject)
};

}  // namespace XMedia::Html::Containers
