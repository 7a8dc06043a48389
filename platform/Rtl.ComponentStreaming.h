// Component streaming: a component's published properties written and read by name in the
// binary component form. Properties at their default are left out; persistent objects held
// by object properties are written as nested "Name.Sub" values, collections as item lists,
// data beyond the published properties through TPersistent::DefineProperties. Reading goes
// into an existing root, creates nested components of registered classes by name, binds
// event properties by method name and reports every failure to an error handler that may
// skip it.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace Rtl {

class TStream;
class TReader;
class TWriter;

// The tag in front of every value of the binary form.
enum TValueType : uint8_t {
  vaNull,        // end of a list, of properties or of children
  vaList,        // values up to vaNull
  vaInt8,
  vaInt16,
  vaInt32,
  vaInt64,
  vaDouble,
  vaString,      // UTF-8, 32-bit length first
  vaIdent,       // a name: enumeration value, method or component
  vaFalse,
  vaTrue,
  vaBinary,      // 32-bit length, then the bytes
  vaSet,         // names up to an empty one
  vaNil,
  vaCollection,  // items (each a vaList of properties) up to vaNull
};

// The four bytes every binary component form begins with.
inline constexpr char ComponentFormSignature[] = "BCF1";

RTL_EXCEPTION(EParserError, Exception)

// Components, lists and collections nest at most this deep in what is read; deeper input
// raises EParserError instead of exhausting the stack.
inline constexpr int MaxNestingDepth = 256;

// One level of nesting, counted in Depth for as long as it lives.
class TNestingLevel {
public:
  explicit TNestingLevel(int& Depth);
  ~TNestingLevel() { --fDepth; }
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;

private:
  int& fDepth;
};

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;
// Handled set to true skips the failed value (or nested component) and reading goes on.
using TReaderError = std::function<void(TReader* Reader, const QString& Message, bool& Handled)>;

class TFiler : public TObject {
  RTL_CLASS(TFiler, TObject)
public:
  explicit TFiler(TStream* Stream) : fStream(Stream) {}
  TStream* Stream() const { return fStream; }
  TComponent* Root() const { return fRoot; }

  // Data of a persistent object that is no published property: a value written and read by
  // the given procedures, or a block of bytes. Nothing is written when HasData is false.
  virtual void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  virtual void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                    bool HasData) = 0;

protected:
  TStream* fStream;
  TComponent* fRoot = nullptr;
};

class TWriter : public TFiler {
  RTL_CLASS(TWriter, TFiler)
public:
  using TFiler::TFiler;
  // The whole form of Root: the signature, Root's properties, the children it names.
  void WriteRootComponent(TComponent* Root);

  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int64_t Value);
  void WriteFloat(double Value);
  void WriteBoolean(bool Value);
  void WriteString(const QString& Value);
  void WriteIdent(const QString& Value);
  // The parts of the form below the values: a value's tag, a name (component, class,
  // property, set element: UTF-8 of at most 255 bytes after a length byte; empty ends a
  // list of names), the 32-bit length and bytes of binary data.
  void WriteValueType(TValueType Value);
  void WriteText(const QString& Value);
  void WriteBytes(const QByteArray& Value);

  void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

private:
  void WriteComponent(TComponent* Component);
  void WriteProperties(TPersistent* Instance);
  void WriteProperty(TPersistent* Instance, const TPropInfo* Prop);
  void WriteObjectProperty(TPersistent* Instance, const TPropInfo* Prop);
  void WriteCollection(TCollection* Collection);
  void WritePropName(const QString& Name);

  QString fPropPath;  // "Name." prefixes of the nested object being written
  std::vector<TPersistent*> fNested;  // the nested objects being written
};

class TReader : public TFiler {
  RTL_CLASS(TReader, TFiler)
public:
  using TFiler::TFiler;
  // Reads a whole form into Root, which keeps its class; Root takes the stored name when
  // there is one. Nested components are found among Root's components by name or made
  // from their registered class with Root as owner. Every read component gets Loaded.
  void ReadRootComponent(TComponent* Root);

  TValueType NextValue();
  TValueType ReadValueType();
  // Whether the list, property list or children list ends here (an empty name ends the
  // latter two).
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  int64_t ReadInteger();
  double ReadFloat();  // integers too
  bool ReadBoolean();
  QString ReadString();
  QString ReadIdent();
  void SkipValue();
  QString ReadText();     // a name, as TWriter::WriteText wrote it
  QByteArray ReadBytes(); // binary data after its vaBinary tag

  void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  TReaderError OnError;

private:
  struct TFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    QString Name;
  };

  void SetRootName(const QString& Name);
  void ReadComponentBody(TComponent* Component);
  void ReadChild(TComponent* Parent);
  void SkipComponent();
  void ReadProperty(TPersistent* Instance);
  void ReadPropertyValue(TPersistent* Instance, const QString& Path);
  void ReadPropValue(TObject* Instance, const TPropInfo* Prop);
  // An integer given by one of the class library's colour names.
  int64_t ReadColorIdent(const TPropInfo* Prop);
  void ReadObjectValue(TObject* Instance, const TPropInfo* Prop);
  void ReadCollection(TCollection* Collection);
  int64_t ReadSetBits(const TTypeInfo* SetType);
  TObject* MethodHolder(const QString& MethodName) const;
  void ResolveFixups();
  void Error(const QString& Message);
  void Expect(TValueType Type);
  int64_t ReadCount();
  void SetLoading(TComponent* Component, bool Loading);

  QString fDefinedName;  // the defined property a value is read for
  bool fDefinedFound = false;
  std::vector<TComponent*> fLoaded;
  std::vector<TFixup> fFixups;
  int fDepth = 0;  // nested components, lists and collections being read
};

// Whether a property holds the value that is left out when it is written: its declared
// default for ordinals and sets (no declared default: never), 0 for floats and Int64, an
// empty text, an unbound event.
bool IsDefaultPropValue(TObject* Instance, const TPropInfo* Prop);

// The float text of every stored form: the general format, up to 15 significant digits,
// "." as decimal separator, "E" before an exponent ("1.5", "1E20", "2.5E-7").
QString FloatToStoredText(double Value);
// Reads that text (and any plain decimal number); false when it is none.
bool StoredTextToFloat(const QString& Text, double& Value);

// The binary component form of Component into Stream, and read back into Root.
void WriteComponentBinary(TStream* Stream, TComponent* Component);
void ReadComponentBinary(TStream* Stream, TComponent* Root, const TReaderError& OnError = {});

}  // namespace Rtl
