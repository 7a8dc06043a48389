// The photo pack file: a CRC-guarded container (stream type 6000, 6000, 0, 0, 0,
// "FotoPack") with the groups "XXL", "Header", "Display", "Info", "Vorn" and "Images".
// A part code chooses what is read: 0 everything, 1 the header, 2 header and thumbnails,
// 3, 4 and 5 the header with the display, information and Vorn records, 10 as 0 without
// the photographs' information and Vorn records; the single-photo filers read one photo.
#pragma once

#include "XCore.Data.Tribune.h"
#include "XImageFiler.h"

namespace XFoto::Pack::Filer {

inline constexpr int32_t PartAll = 0;
inline constexpr int32_t PartHeader = 1;
inline constexpr int32_t PartThumbnails = 2;
inline constexpr int32_t PartDisplay = 3;
inline constexpr int32_t PartInfo = 4;
inline constexpr int32_t PartVorn = 5;
inline constexpr int32_t PartAsStored = 10;

// The largest thumbnail kept when a pack is read, the pack's or a photo's: a larger block is
// read no further and dropped, and the pack or photo goes without its picture.
inline constexpr int64_t MaxThumbnailBytes = int64_t(4) << 20;

class TXFotoPackHeaderFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXFotoPackHeaderFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXFotoPackHeaderFilerGroup();
  void DefineData() override;
  void DefineLoadData() override;
  // The thumbnail comes from the block "ThnData" only.
  bool LoadData(XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress) override;
};

// A pack-wide record with its ads as the block "AdvData", an ads file; read ads are
// prepared for showing unless the part code is 10.
class TXFotoRecordFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXFotoRecordFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXFotoRecordFilerGroup();
  void Destroy() override;
  void DefineData() override;
  void DefineLoadData() override;
  bool LoadData(XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress) override;

private:
  Rtl::TMemoryStream* fAdsFile;
};

#define XFOTO_DECLARE_RECORD_GROUP(Cls)       \
  class Cls : public TXFotoRecordFilerGroup { \
    RTL_CLASS(Cls, TXFotoRecordFilerGroup)    \
  public:                                     \
    Cls();                                    \
  };
XFOTO_DECLARE_RECORD_GROUP(TXFotoDisplayFilerGroup)
XFOTO_DECLARE_RECORD_GROUP(TXFotoInfoFilerGroup)
XFOTO_DECLARE_RECORD_GROUP(TXFotoVornFilerGroup)
#undef XFOTO_DECLARE_RECORD_GROUP

// The group "Images": record 0 without object, then one record per photograph with its
// blocks "Data", "ThnData", "Display", "Info", "Vorn" and the record ads and licences.
class TXFotoFilerGroup : public XImageFiler::TXRThnImageFilerGroup {
  RTL_CLASS(TXFotoFilerGroup, XImageFiler::TXRThnImageFilerGroup)
public:
  TXFotoFilerGroup();
  void Destroy() override;
  void DefineItemData(Rtl::TObject* Item) override;
  void DefineItemLoadData(Rtl::TObject* Item) override;
  bool LoadItemData(Rtl::TObject* Item, XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress,
                    int HeaderIndex) override;

  int32_t PartCode = 0;

private:
  bool ReadsRecords() const;
  bool ReadsInfo() const;
  bool ReadsVorn() const;
  // Gives the blocks read into the scratch streams to the item's records.
  bool TakeRecords(Rtl::TObject* Item);

  struct TXPhotoBlocks* fBlocks;  // the record blocks of the photo being read
};

class TXCustomFotoPackFiler : public XCore::Data::Tribune::TXRLStreamFiler {
  RTL_CLASS(TXCustomFotoPackFiler, XCore::Data::Tribune::TXRLStreamFiler)
public:
  TXCustomFotoPackFiler();
};

// Binds a TXFotoPack; the part code is the mode.
class TXFotoPackFiler : public TXCustomFotoPackFiler {
  RTL_CLASS(TXFotoPackFiler, TXCustomFotoPackFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
  // Clears what the part code reads, so that what a file lacks keeps its cleared value.
  bool BeginLoad() override;
};

// Reads the one photograph at a position (the mode) into a TXtmpFotoCollection: only
// that photograph's record is read.
class TXFotoPackImageFiler : public TXCustomFotoPackFiler {
  RTL_CLASS(TXFotoPackImageFiler, TXCustomFotoPackFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
  bool LoadStreamGroup(XStreamFiler::TXRStreamFilerGroup* Group, XStreamFiler::TXRStream* Container,
                       XFiler::TXProgress* Progress) override;
  virtual int32_t PhotoPartCode() const { return PartAll; }

private:
  int fPosition = 0;
};

// As TXFotoPackImageFiler, without the information and Vorn records.
class TXFotoPackDisplayImageFiler : public TXFotoPackImageFiler {
  RTL_CLASS(TXFotoPackDisplayImageFiler, TXFotoPackImageFiler)
public:
  int32_t PhotoPartCode() const override { return PartDisplay; }
};

}  // namespace XFoto::Pack::Filer
