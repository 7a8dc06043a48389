#include "Rtl.XmlDoc.h"

#include "Rtl.Streams.h"
#include "Rtl.TypInfo.h"

#include <pugixml.hpp>

namespace Rtl {

RTL_CLASS_IMPL(TXmlDocument)

namespace {

pugi::xml_node Node(void* Handle) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(Handle)); }
std::string Utf8(const QString& Text) { return Text.toStdString(); }
QString FromUtf8(const char* Text) { return QString::fromUtf8(Text); }

// Collects pugixml's output.
class TBytesWriter : public pugi::xml_writer {
public:
  void write(const void* Data, size_t Size) override { Bytes.append(static_cast<const char*>(Data), qsizetype(Size)); }
  QByteArray Bytes;
};

}  // namespace

// ---- TXmlNode ------------------------------------------------------------------------

QString TXmlNode::Name() const { return FromUtf8(Node(fHandle).name()); }

QString TXmlNode::Text() const {
  QString text;
  for (pugi::xml_node child : Node(fHandle).children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += FromUtf8(child.value());
  return text;
}

void TXmlNode::SetText(const QString& Value) { Node(fHandle).text().set(Utf8(Value).c_str()); }

bool TXmlNode::HasAttribute(const QString& Name) const { return bool(Node(fHandle).attribute(Utf8(Name).c_str())); }

QString TXmlNode::Attribute(const QString& Name) const {
  return FromUtf8(Node(fHandle).attribute(Utf8(Name).c_str()).value());
}

void TXmlNode::SetAttribute(const QString& Name, const QString& Value) {
  pugi::xml_node node = Node(fHandle);
  std::string name = Utf8(Name);
  pugi::xml_attribute attribute = node.attribute(name.c_str());
  if (!attribute) attribute = node.append_attribute(name.c_str());
  attribute.set_value(Utf8(Value).c_str());
}

std::vector<TXmlNode> TXmlNode::Children() const {
  std::vector<TXmlNode> children;
  for (pugi::xml_node child : Node(fHandle).children())
    if (child.type() == pugi::node_element) children.emplace_back(child.internal_object());
  return children;
}

TXmlNode TXmlNode::FirstChild(const QString& Name) const {
  return TXmlNode(Node(fHandle).child(Utf8(Name).c_str()).internal_object());
}

TXmlNode TXmlNode::AddChild(const QString& Name) {
  return TXmlNode(Node(fHandle).append_child(Utf8(Name).c_str()).internal_object());
}

TXmlNode TXmlNode::InsertChildBefore(const QString& Name, const TXmlNode& Before) {
  if (Before.IsNull()) return AddChild(Name);
  return TXmlNode(Node(fHandle).insert_child_before(Utf8(Name).c_str(), Node(Before.fHandle)).internal_object());
}

// ---- TXmlDocument --------------------------------------------------------------------

struct TXmlDocument::TImpl {
  pugi::xml_document Document;
};

TXmlDocument::TXmlDocument() : fImpl(std::make_unique<TImpl>()) {}

void TXmlDocument::LoadFromBytes(const QByteArray& Bytes) {
  // Texts keep their line breaks, so that what was saved reads back unchanged.
  unsigned options = pugi::parse_default & ~pugi::parse_eol;
  pugi::xml_parse_result result = fImpl->Document.load_buffer(Bytes.constData(), size_t(Bytes.size()), options);
  if (!result) {
    fImpl->Document.reset();
    throw EXmlError(QStringLiteral("%1 at offset %2").arg(QString::fromLatin1(result.description())).arg(result.offset));
  }
}

void TXmlDocument::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  QByteArray bytes(Stream->Size(), Qt::Uninitialized);
  if (!bytes.isEmpty()) Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
  LoadFromBytes(bytes);
}

QByteArray TXmlDocument::SaveToBytes(bool Indent) const {
  TBytesWriter writer;
  writer.Bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // Empty elements are written as a start and an end tag, like every other element.
  unsigned flags = pugi::format_no_declaration | pugi::format_no_empty_element_tags |
                   (Indent ? pugi::format_indent : pugi::format_raw);
  for (pugi::xml_node node : fImpl->Document.children())
    if (node.type() == pugi::node_element) node.print(writer, "  ", flags, pugi::encoding_utf8);
  if (!writer.Bytes.endsWith('\n')) writer.Bytes += "\r\n";
  return writer.Bytes;
}

void TXmlDocument::SaveToStream(TStream* Stream, bool Indent) const {
  QByteArray bytes = SaveToBytes(Indent);
  Stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
}

TXmlNode TXmlDocument::DocumentElement() const {
  return TXmlNode(fImpl->Document.document_element().internal_object());
}

TXmlNode TXmlDocument::CreateDocumentElement(const QString& Name) {
  fImpl->Document.reset();
  return TXmlNode(fImpl->Document.append_child(Utf8(Name).c_str()).internal_object());
}

}  // namespace Rtl
