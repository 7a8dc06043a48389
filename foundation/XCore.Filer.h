// Small filing utilities: duration texts, stream and string-file texts in the
// ANSI code page, option sets; the filerable bases that know where they are stored.
#pragma once

#include "XCore.Locale.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace Rtl {
class TStream;
}

namespace XCore::Filer {

// "H hours M minutes" from an hour on (hours above 24 show as 0 and 0), else "M minutes S seconds".
QString FormatDuration(const QString& HoursWord, const QString& MinutesWord, const QString& SecondsWord,
                       int64_t Seconds);
// Count bytes from the stream's position (0: none, -1: the rest) as ANSI text; any
// failure gives an empty text.
void ReadStreamText(Rtl::TStream* Stream, int64_t Count, QString& Text);
// Create (empty) the file, exclusive, and write the text in the ANSI code page; raises
// when the file cannot be created.
void SaveStringToFile(const QString& FileName, const QString& Text);
// The whole file as ANSI text (others may read it meanwhile); raises when it cannot open.
void LoadStringFromFile(const QString& FileName, QString& Text);
bool TextToBool(const QString& Text);
QString FormatSizeWxH(int32_t W, int32_t H);
// First, last, second, second-to-last ... and back.
QString InterleaveEnds(const QString& Text);
QString DeinterleaveEnds(const QString& Text);
void ChangeOptionSet(uint32_t& Set, std::initializer_list<int> Elements, bool Include);
bool HasOption5(uint32_t Set);

// An object that knows its stored section inside its group (FilerID, -1: not stored) and
// its stored name.
class IXFilerable : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E0A7C31, 0x92B4, 0x4D1F, {0x8A, 0x63, 0x17, 0xC2, 0x4B, 0x90, 0xE1, 0x24}};
  virtual int32_t GetFilerID() const = 0;
  virtual void SetFilerID(int32_t Value) = 0;
  virtual QString GetFilerName() const = 0;
  virtual void SetFilerName(const QString& Value) = 0;
};

// The status of a stored data object; declared beside IXFilerable for the stored objects
// that carry one. The filers do not call it.
class IXDataStatus : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x9B3F6D12, 0x4C7A, 0x4E85, {0xB1, 0x2E, 0x6A, 0xD4, 0x03, 0x7F, 0x58, 0xC9}};
};

// The stored place of a filerable object, answered through IXFilerable; the filerable
// bases clear it with the object and take it over when copying another filerable object.
class TXFilerPlace : public virtual IXFilerable {
public:
  int32_t GetFilerID() const override { return FilerID; }
  void SetFilerID(int32_t Value) override { FilerID = Value; }
  QString GetFilerName() const override { return FilerName; }
  void SetFilerName(const QString& Value) override { FilerName = Value; }

protected:
  void ClearPlace();
  void AssignPlace(Rtl::TPersistent* Source);

  // The index of the stored section inside its group (-1: not stored) and the stored name.
  int32_t FilerID = -1;
  QString FilerName;
};

class TXFilerablePersistent : public XCore::Locale::TXLocalizedPersistent, public TXFilerPlace {
  RTL_CLASS(TXFilerablePersistent, XCore::Locale::TXLocalizedPersistent)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
};

class TXFilerableItem : public XCore::Locale::TXLocalizedCollectionItem, public TXFilerPlace {
  RTL_CLASS(TXFilerableItem, XCore::Locale::TXLocalizedCollectionItem)
public:
  using TXLocalizedCollectionItem::TXLocalizedCollectionItem;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
};

}  // namespace XCore::Filer
