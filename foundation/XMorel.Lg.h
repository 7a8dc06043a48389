// Language tables: the word table that maps 32-bit text ids to texts, the current language
// with its named binary items, the headers and projects of language packs, and the
// listeners that re-translate forms and components when the language changes.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.h"
#include "XCore.Filer.h"
#include "XCore.Streams.Containers.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Rtl {
class TMemoryStream;
class TStream;
}  // namespace Rtl

namespace XMorel::Lg {

using XCore::Types::TXAnyProcedure;

// Ids from this one on keep "#13#10" in their texts as it stands.
inline constexpr uint32_t FirstRawTextID = 0x80000000u;
// The reserved ids: the language's id as a decimal text, and its ISO code.
inline constexpr uint32_t LgIDTextID = 1;
inline constexpr uint32_t LgCodeTextID = 2;

// The word table: (id, stored value) pairs in the order loaded. A stored value is base-36
// digit groups whose bytes are the text in UTF-8.
class TXW : public XCore::Collections::TXPairs<uint32_t, QByteArray> {
public:
  // Appends the "id=value" lines of a words text read from the stream's position (the id
  // in hexadecimal); lines whose id is not a number or is 0 are skipped. False when reading
  // failed; the pairs read before stay.
  bool LoadFromStream(Rtl::TStream* Stream);
  // The text of the first pair with the id; empty when there is none.
  QString GetText(uint32_t ID) const;
};

// A named block of bytes that belongs to a language.
class TXBI : public XCore::Streams::Containers::TXStreamItem {
  RTL_CLASS(TXBI, XCore::Streams::Containers::TXStreamItem)
public:
  using TXStreamItem::TXStreamItem;
};

class TXBCollection : public XCore::Streams::Containers::TXStreamCollection<TXBI> {
  RTL_CLASS(TXBCollection, XCore::Streams::Containers::TXStreamCollection<TXBI>)
public:
  explicit TXBCollection(Rtl::TPersistent* AOwner) : TXStreamCollection<TXBI>(AOwner, TXBI::StaticClass()) {}
  TXBI* GetItem(int Index) const { return static_cast<TXBI*>(TCollection::GetItem(Index)); }
};

// A language: its words and binary items.
class TXLg : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXLg, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  QString GetText(uint32_t ID) const { return fWords.GetText(ID); }
  // The language id stored under id 1; 0 when absent or not a number.
  uint32_t GetLgID() const;
  // The data of the first item of that name (ignoring case); a shared empty stream when none.
  Rtl::TStream* GetBinaryItem(const QString& Name) const;
  // Appends the words of the stream (from its start with FromStart); notifies the
  // listeners when this is the current language and Notify is set.
  bool LoadWords(Rtl::TStream* Stream, bool FromStart);
  TXBI* AddBinaryItem(const QString& DataClass, Rtl::TStream* Stream, const QString& Name);

  TXW& Words() { return fWords; }
  TXBCollection* Items() const { return fItems; }
  bool Notify = true;

private:
  void NotifyIfCurrent() const;

  TXW fWords;
  TXBCollection* fItems = nullptr;
};

// A named persistent that knows where it is stored.
class TXFilerableNamedPersistent : public XCore::Classes::TXNamedPersistent, public XCore::Filer::TXFilerPlace {
  RTL_CLASS(TXFilerableNamedPersistent, XCore::Classes::TXNamedPersistent)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
};

// What a language pack is: its name, language, the application it is made for, its notes.
class TXLgHeader : public TXFilerableNamedPersistent {
  RTL_CLASS(TXLgHeader, TXFilerableNamedPersistent)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  uint32_t LgID = 0;
  uint32_t AppID = 0;
  uint32_t AppVer = 0;
  QString Revision, Author, Contact, Comments, Data;
  QString FileName;  // the pack's file, for packs found as files
  Rtl::TMemoryStream* Stream = nullptr;  // the data of a built-in pack (not owned)
};

// A whole language pack: the header with its words text and binary items.
class TXLgProject : public TXLgHeader {
  RTL_CLASS(TXLgProject, TXLgHeader)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TMemoryStream* WordStream() const { return fWordStream; }
  TXBCollection* Items() const { return fItems; }

private:
  Rtl::TMemoryStream* fWordStream = nullptr;
  TXBCollection* fItems = nullptr;
};

class TXLgHeaderList : public XCore::Collections::TXObjectList<TXLgHeader> {
  RTL_CLASS(TXLgHeaderList, XCore::Collections::TXObjectList<TXLgHeader>)
public:
  using TXObjectList<TXLgHeader>::TXObjectList;
  int IndexOfLgID(uint32_t LgID) const;
  // The first header of a built-in pack; -1 when none.
  int IndexOfFirstBuiltIn() const;
  // PreferredLgID first, then by name ignoring case.
  void Sort();
};

// The language used by every text lookup; lives from unit start to unit end.
extern TXLg* CurrentLg;
// The language that sorts first in language lists.
extern uint32_t PreferredLgID;

// Listeners run once when added (unless suspended) and on every change of language.
void AddLanguageListener(const TXAnyProcedure& Listener);
void RemoveLanguageListener(const TXAnyProcedure& Listener);
// Calls the listeners in the order added, unless suspended; a listener that raises ends
// the round.
void NotifyLanguageListeners();
void SuspendLanguageNotify();
void ResumeLanguageNotify(bool Notify);
bool LanguageNotifySuspended();

uint32_t CurrentLgID();
// The current language id as four lower-case hexadecimal digits ("0409").
QString GetLgCode();

void InitializeLg();
void FinalizeLg();

}  // namespace XMorel::Lg
