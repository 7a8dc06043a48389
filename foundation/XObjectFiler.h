// The object component: any persistent object wrapped as a component, so that its
// published properties are written and read as object text or in the form the installed
// hooks give (the XML object form once that unit has started).
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Lists.h"
#include "Rtl.Streams.h"
#include "XClasses.h"

#include <QString>

namespace XCore::Workers {
class TXProgress;
}

namespace XObjectFiler {

using XCore::Workers::TXProgress;

class TXObjectComponent : public Rtl::TComponent {
  RTL_CLASS(TXObjectComponent, Rtl::TComponent)
public:
  explicit TXObjectComponent(Rtl::TComponent* AOwner = nullptr) : Rtl::TComponent(AOwner) {}

  // Forgets the held object and looks the class up among the registered classes, unless
  // a read is in progress or the name is the current one.
  const QString& ObjClassName() const { return fObjClassName; }
  void SetObjClassName(const QString& Value);
  // The held object (not owned); setting it also sets its class and class name.
  Rtl::TObject* Obj() const { return fObj; }
  void SetObj(Rtl::TObject* Value);
  Rtl::TClass ObjClass() const { return fObjClass; }
  void SetObjClass(Rtl::TClass Value);

  // Makes Obj a new instance of Class (KeepObj: keeps the current one); false for nil
  // class or a failed construction.
  virtual bool CreateObj(Rtl::TClass Class);

  void WriteText(QString& Text);
  void WriteTextStream(Rtl::TStream* Stream);
  // Object text (AsText) or the installed hook's form.
  void WriteString(bool AsText, QString& Text);

  bool WriteObject(Rtl::TStream* Stream, bool AsText, bool Raise);
  bool WriteItem(Rtl::TObject* AObj, Rtl::TStream* Stream, bool Raise, bool AsText);
  bool WriteObjectString(bool AsText, bool Raise, QString& Text);
  bool ReadObjectInto(Rtl::TStream* Stream, Rtl::TClass Class, bool Raise);
  bool ReadObjectString(const QString& Text, bool Raise);
  bool ReadObject(Rtl::TStream* Stream, bool Raise);
  // Adds an item to Collection and reads it from Stream; a failed read leaves no item.
  bool ReadItem(Rtl::TCollection* Collection, Rtl::TStream* Stream, bool Raise);

  bool KeepObj = false;

private:
  Rtl::TObject* fObj = nullptr;
  Rtl::TClass fObjClass = nullptr;
  QString fObjClassName;
  bool fReading = false;
};

// The stream on which object text, converted to the binary form, is read into a root;
// every reading failure is answered as handled (the value is skipped).
class TXComponentStream : public Rtl::TMemoryStream {
  RTL_CLASS(TXComponentStream, Rtl::TMemoryStream)
public:
  Rtl::TComponent* ReadComponent(Rtl::TComponent* Root);
};

// A collection item that holds (and owns) one object of a registered class.
class TXObjectItem : public XClasses::TXYCollectionItem {
  RTL_CLASS(TXObjectItem, XClasses::TXYCollectionItem)
public:
  using TXYCollectionItem::TXYCollectionItem;
  void Destroy() override;

  // Another name frees the held object and makes a new one of the class registered under it.
  const QString& ObjClassName() const { return fObjClassName; }
  void SetObjClassName(const QString& Value);
  Rtl::TPersistent* Obj() const { return fObj; }
  // Hands the held object over to the caller.
  Rtl::TPersistent* ExtractObj();
  // Frees the held object, then makes a new one of Class; false for nil class or a failure.
  virtual bool CreateObj(Rtl::TClass Class);

private:
  QString fObjClassName;
  Rtl::TPersistent* fObj = nullptr;
};

class TXObjectCollection : public XClasses::TXCollection {
  RTL_CLASS(TXObjectCollection, XClasses::TXCollection)
public:
  explicit TXObjectCollection(Rtl::TPersistent* AOwner);
  // Items of ItemClass, a descendant of TXObjectItem.
  TXObjectCollection(Rtl::TPersistent* AOwner, Rtl::TClass ItemClass);
  TXObjectItem* GetItem(int Index) const { return static_cast<TXObjectItem*>(TCollection::GetItem(Index)); }
  // Appends every item's object to List, then empties the collection.
  void MoveObjectsTo(Rtl::TObjectList* List);
  // Empties List, then moves the objects into it.
  void GetObjects(Rtl::TObjectList* List);
};

// The four forms the object component is written in and read from when not as object text.
using TXComponentToText = void (*)(Rtl::TComponent* Component, QString& Text);
using TXTextToComponent = Rtl::TComponent* (*)(const QString& Text, Rtl::TComponent* Component);
using TXComponentToStream = void (*)(Rtl::TComponent* Component, Rtl::TStream* Stream);
using TXStreamToComponent = Rtl::TComponent* (*)(Rtl::TStream* Stream, Rtl::TComponent* Component);

struct TXComponentHooks {
  TXComponentToText WriteText;
  TXTextToComponent ReadText;
  TXComponentToStream WriteStream;
  TXStreamToComponent ReadStream;
};

// The installed hooks; the object-text routines until another unit installs its own.
TXComponentHooks& ComponentHooks();
TXComponentHooks ObjectTextHooks();

// Object text into Component as root; the component keeps its own name.
Rtl::TComponent* ReadComponentText(const QString& Text, Rtl::TComponent* Component);
Rtl::TComponent* ReadComponentTextStream(Rtl::TStream* Stream, Rtl::TComponent* Component);
void WriteComponent(Rtl::TComponent* Component, Rtl::TStream* Stream, bool AsText);
// A text beginning with "o" as object text, any other through the hook.
Rtl::TComponent* ReadComponentString(const QString& Text, Rtl::TComponent* Component);
// An empty stream changes nothing; else the first byte decides as for a text. The stream
// is read from position 0.
Rtl::TComponent* ReadComponentAuto(Rtl::TStream* Stream, Rtl::TComponent* Component);

// Stream and text level: each runs a temporary object component and finishes Progress.
// The stored object as a new object the caller owns; nil on failure (44).
Rtl::TObject* ReadObjectFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise);
// The stored object assigned to Target (44).
bool AssignFromObjectStream(Rtl::TPersistent* Target, Rtl::TStream* Stream, TXProgress* Progress, bool Raise);
bool AssignFromObjectText(Rtl::TPersistent* Target, const QString& Text, TXProgress* Progress, bool Raise);
// Obj written into the emptied stream or as text (45).
bool WriteObjectToStream(Rtl::TObject* Obj, Rtl::TStream* Stream, bool AsText, bool Raise, TXProgress* Progress);
bool ObjectToText(Rtl::TObject* Obj, QString& Text, bool AsText, bool Raise, TXProgress* Progress);
// The stored text of an object: object text or XML as it stands (in the ANSI code page),
// anything else inflated as one zlib stream.
void StreamToObjectText(Rtl::TStream* Stream, QString& Text);
// The whole of Source into Dest, as one zlib stream (default level) when Compress (45).
bool CopyObjectStream(Rtl::TStream* Source, Rtl::TStream* Dest, bool Compress);

// The value of the line "Name =" of an object text: the rest of that line, trimmed.
void ObjectTextValue(const QString& Text, const QString& Name, QString& Value);

void InitializeObjectFiler();
void FinalizeObjectFiler();

}  // namespace XObjectFiler
