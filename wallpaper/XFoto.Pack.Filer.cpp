#include "XFoto.Pack.Filer.h"

#include "Rtl.Streams.h"
#include "XAdv.Classes.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XStream.h"
#include "XFoto.Pack.h"
#include "XObjectFiler.h"

#include <memory>

using namespace Rtl;
using XFiler::TXDataIndexItem;
using XStreamFiler::DefineBlock;
using XStreamFiler::TXRStream;
using XStreamFiler::WantBlock;

namespace XFoto::Pack::Filer {

namespace {

const QString DataBlock = QStringLiteral("Data");
const QString ThnBlock = QStringLiteral("ThnData");
const QString AdvBlock = QStringLiteral("AdvData");
const QString DisplayBlock = QStringLiteral("Display");
const QString InfoBlock = QStringLiteral("Info");
const QString VornBlock = QStringLiteral("Vorn");
const QString DisplayAdvBlock = QStringLiteral("DisplayAdvData");
const QString InfoAdvBlock = QStringLiteral("InfoAdvData");
const QString VornAdvBlock = QStringLiteral("VornAdvData");
const QString LicenseBlock = QStringLiteral("License");

// The record's bytes as an object stream, or the empty block of a missing record.
void DefineRecord(XFiler::TXDataIndex* Index, const QString& Name, TXFotoAdvRecord* Record, TStream* Empty) {
  if (Record) {
    Record->SetStoreData(false);
    Index->DataIndex()->AddData(Name, QString(), 0)->Target = Record;
  } else {
    DefineBlock(Index, Name, Empty);
  }
}

// Reads an object stream into Record; an empty block leaves it as it is.
bool ReadRecord(TMemoryStream* Bytes, TXFotoAdvRecord* Record) {
  if (Bytes->Size() == 0) return true;
  Bytes->SetPosition(0);
  return XObjectFiler::AssignFromObjectStream(Record, Bytes, nullptr, false);
}

// The record's ads as an ads file, named as the block Name.
void DefineAds(XFiler::TXDataIndex* Index, const QString& Name, TXFotoAdvRecord* Record, TMemoryStream* File) {
  File->Clear();
  XAdv::Classes::SaveAdvDataStream(File, XAdv::Classes::TXAdvFiler::StaticClass(), Record->AdvData());
  DefineBlock(Index, Name, File);
}

// Reads the ads file of a block into the record's ads, prepared for showing unless
// Prepare is off; a block that does not read leaves them empty.
void ReadAds(TMemoryStream* File, TXFotoAdvRecord* Record, bool Prepare) {
  XAdv::Classes::TXAdvData* ads = Record->AdvData();
  ads->Clear();
  if (File->Size() == 0) return;
  if (!XAdv::Classes::ReadAdvDataRecord(File, ads, XAdv::Classes::TXAdvFiler::StaticClass())) ads->Clear();
  else if (Prepare) ads->PrepareAds();
}

}  // namespace

// The blocks of one photo record that are read into scratch streams before they are
// given to the photo's records.
struct TXPhotoBlocks {
  TXPhotoBlocks() : Licenses(New<TXStrings>(nullptr)) {
    for (auto& stream : Streams) stream.reset(New<TMemoryStream>());
  }
  ~TXPhotoBlocks() {
    for (auto& stream : Streams) stream.release()->Free();
    Licenses->Free();
  }
  void Clear() {
    for (auto& stream : Streams) stream->Clear();
    Licenses->Clear();
  }
  TMemoryStream* Display() const { return Streams[0].get(); }
  TMemoryStream* Info() const { return Streams[1].get(); }
  TMemoryStream* Vorn() const { return Streams[2].get(); }
  TMemoryStream* DisplayAdv() const { return Streams[3].get(); }
  TMemoryStream* InfoAdv() const { return Streams[4].get(); }
  TMemoryStream* VornAdv() const { return Streams[5].get(); }
  TMemoryStream* Empty() const { return Streams[6].get(); }

  struct TNoFree {
    void operator()(TMemoryStream*) const {}
  };
  std::unique_ptr<TMemoryStream, TNoFree> Streams[7];
  // The licence texts in data index order, with their language ids.
  TXStrings* Licenses;
};

// ---- Header --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoPackHeaderFilerGroup)

TXFotoPackHeaderFilerGroup::TXFotoPackHeaderFilerGroup() { Name = QStringLiteral("Header"); }

void TXFotoPackHeaderFilerGroup::DefineData() {
  auto* header = static_cast<TXFotoPackHeader*>(Obj);
  header->Thn()->SetStoreData(false);
  DefineBlock(DataIndex(), ThnBlock, header->Thn()->DataStream());
}

void TXFotoPackHeaderFilerGroup::DefineLoadData() {
  WantBlock(DataIndex(), ThnBlock, static_cast<TXFotoPackHeader*>(Obj)->Thn()->DataStream(), MaxThumbnailBytes);
}

bool TXFotoPackHeaderFilerGroup::LoadData(TXRStream* Container, XFiler::TXProgress* Progress) {
  TMemoryStream* thumbnail = static_cast<TXFotoPackHeader*>(Obj)->Thn()->DataStream();
  thumbnail->Clear();
  return inherited::LoadData(Container, Progress);
}

// ---- Pack records --------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoRecordFilerGroup)

TXFotoRecordFilerGroup::TXFotoRecordFilerGroup() : fAdsFile(New<TMemoryStream>()) {}

void TXFotoRecordFilerGroup::Destroy() {
  FreeAndNil(fAdsFile);
  inherited::Destroy();
}

void TXFotoRecordFilerGroup::DefineData() {
  auto* record = static_cast<TXFotoAdvRecord*>(Obj);
  record->SetStoreData(false);
  DefineAds(DataIndex(), AdvBlock, record, fAdsFile);
}

void TXFotoRecordFilerGroup::DefineLoadData() { WantBlock(DataIndex(), AdvBlock, fAdsFile); }

bool TXFotoRecordFilerGroup::LoadData(TXRStream* Container, XFiler::TXProgress* Progress) {
  fAdsFile->Clear();
  const bool read = inherited::LoadData(Container, Progress);
  ReadAds(fAdsFile, static_cast<TXFotoAdvRecord*>(Obj), !Filer || Filer->Mode != PartAsStored);
  return read;
}

#define XFOTO_RECORD_GROUP(Cls, GroupName) \
  RTL_CLASS_IMPL(Cls)                      \
  Cls::Cls() { Name = QStringLiteral(GroupName); }
XFOTO_RECORD_GROUP(TXFotoDisplayFilerGroup, "Display")
XFOTO_RECORD_GROUP(TXFotoInfoFilerGroup, "Info")
XFOTO_RECORD_GROUP(TXFotoVornFilerGroup, "Vorn")
#undef XFOTO_RECORD_GROUP

// ---- Images --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoFilerGroup)

TXFotoFilerGroup::TXFotoFilerGroup() : fBlocks(new TXPhotoBlocks) {}

void TXFotoFilerGroup::Destroy() {
  delete fBlocks;
  fBlocks = nullptr;
  inherited::Destroy();
}

bool TXFotoFilerGroup::ReadsRecords() const { return PartCode != PartThumbnails; }
bool TXFotoFilerGroup::ReadsInfo() const { return PartCode == PartAll || PartCode == PartInfo || PartCode == PartVorn; }
bool TXFotoFilerGroup::ReadsVorn() const { return PartCode == PartAll || PartCode == PartVorn; }

void TXFotoFilerGroup::DefineItemData(TObject* Item) {
  inherited::DefineItemData(Item);
  auto* foto = static_cast<TXFotoItem*>(Item);
  XFiler::TXDataIndex* index = DataIndex();
  TMemoryStream* empty = fBlocks->Empty();
  empty->Clear();
  DefineRecord(index, DisplayBlock, foto->Display(), empty);
  DefineRecord(index, InfoBlock, foto->Info(), empty);
  DefineRecord(index, VornBlock, foto->Vorn(), empty);
  if (foto->Display()) DefineAds(index, DisplayAdvBlock, foto->Display(), fBlocks->DisplayAdv());
  if (TXFotoInfoObject* info = foto->Info()) {
    DefineAds(index, InfoAdvBlock, info, fBlocks->InfoAdv());
    for (int i = 0; i < info->License()->Count(); ++i) {
      auto* license = info->License()->GetItem(i);
      index->DataIndex()->AddData(LicenseBlock, QString(), license->GetLgID())->Target = license;
    }
  }
  if (foto->Vorn()) DefineAds(index, VornAdvBlock, foto->Vorn(), fBlocks->VornAdv());
}

void TXFotoFilerGroup::DefineItemLoadData(TObject* Item) {
  auto* foto = static_cast<TXFotoItem*>(Item);
  XFiler::TXDataIndex* index = DataIndex();
  WantBlock(index, ThnBlock, foto->Thn()->DataStream(), MaxThumbnailBytes);
  if (!ReadsRecords()) return;
  WantBlock(index, DataBlock, foto->Data()->DataStream());
  WantBlock(index, DisplayBlock, fBlocks->Display());
  WantBlock(index, DisplayAdvBlock, fBlocks->DisplayAdv());
  if (foto->UseInfo && ReadsInfo()) {
    WantBlock(index, InfoBlock, fBlocks->Info());
    WantBlock(index, InfoAdvBlock, fBlocks->InfoAdv());
    for (int i = 0; i < index->DataIndex()->Count(); ++i) {
      TXDataIndexItem* entry = index->DataIndex()->GetItem(i);
      if (entry->GetDisplayName() != LicenseBlock) continue;
      auto* text = fBlocks->Licenses->Add();
      text->SetLgID(entry->LgID());
      entry->Load = true;
      entry->Target = text;
    }
  }
  if (foto->UseVorn && ReadsVorn()) {
    WantBlock(index, VornBlock, fBlocks->Vorn());
    WantBlock(index, VornAdvBlock, fBlocks->VornAdv());
  }
}

bool TXFotoFilerGroup::LoadItemData(TObject* Item, TXRStream* Container, XFiler::TXProgress* Progress,
                                    int HeaderIndex) {
  auto* foto = dynamic_cast<TXFotoItem*>(Item);
  if (!foto) return false;
  // Bytes inside the object stream never count: the blocks alone give the pictures.
  foto->Thn()->DataStream()->Clear();
  if (ReadsRecords()) foto->Data()->DataStream()->Clear();
  fBlocks->Clear();
  const bool read = inherited::LoadItemData(Item, Container, Progress, HeaderIndex);
  return TakeRecords(foto) && read;
}

bool TXFotoFilerGroup::TakeRecords(TObject* Item) {
  auto* foto = static_cast<TXFotoItem*>(Item);
  foto->DropRecords();
  if (!ReadsRecords()) return true;
  foto->NewDisplay();
  if (!ReadRecord(fBlocks->Display(), foto->Display())) return false;
  const bool prepare = PartCode != PartAsStored;
  ReadAds(fBlocks->DisplayAdv(), foto->Display(), prepare);
  if (foto->UseInfo && ReadsInfo()) {
    foto->NewInfo();
    TXFotoInfoObject* info = foto->Info();
    if (!ReadRecord(fBlocks->Info(), info)) return false;
    ReadAds(fBlocks->InfoAdv(), info, prepare);
    // The k-th licence block gives its text to the k-th licence; missing ones are added
    // with the block's language.
    for (int k = 0; k < fBlocks->Licenses->Count(); ++k) {
      auto* text = fBlocks->Licenses->GetItem(k);
      const bool known = k < info->License()->Count();
      auto* license = known ? info->License()->GetItem(k) : info->License()->Add();
      if (!known) license->SetLgID(text->GetLgID());
      license->SetS(text->s());
    }
  }
  if (foto->UseVorn && ReadsVorn()) {
    foto->NewVorn();
    if (!ReadRecord(fBlocks->Vorn(), foto->Vorn())) return false;
    ReadAds(fBlocks->VornAdv(), foto->Vorn(), prepare);
  }
  return true;
}

// ---- Filers --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomFotoPackFiler)

TXCustomFotoPackFiler::TXCustomFotoPackFiler() {
  XCore::Formats::XStream::InitStreamType(StreamType, 6000, 6000, 0, 0, 0, QStringLiteral("FotoPack"));
}

namespace {

XFiler::TXFilerOptions PartOptions(int32_t PartCode, const XFiler::TXFilerOptions& Options) {
  if (Options.any() || PartCode < 0 || PartCode > 255) return Options;
  XFiler::TXFilerOptions parts;
  parts.set(size_t(PartCode));
  return parts;
}

bool RegistersGroups(int32_t PartCode) { return (PartCode >= 0 && PartCode <= 5) || PartCode == PartAsStored; }

}  // namespace

RTL_CLASS_IMPL(TXFotoPackFiler)

void TXFotoPackFiler::Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  auto* pack = dynamic_cast<TXFotoPack*>(AObj);
  inherited::Prepare(pack ? AObj : nullptr, AMode, PartOptions(AMode, AOptions));
  Obj = AObj;
  if (!pack || !RegistersGroups(AMode)) return;
  const bool all = AMode == PartAll || AMode == PartAsStored;
  auto* groups = Groups();
  groups->AddGroup(this, TXFotoPackHeaderFilerGroup::StaticClass(), nullptr, pack->Header());
  if (all || AMode >= PartDisplay) groups->AddGroup(this, TXFotoDisplayFilerGroup::StaticClass(), nullptr, pack->Display());
  if (all || AMode >= PartInfo) groups->AddGroup(this, TXFotoInfoFilerGroup::StaticClass(), nullptr, pack->Info());
  if (all || AMode >= PartVorn) groups->AddGroup(this, TXFotoVornFilerGroup::StaticClass(), nullptr, pack->Vorn());
  if (all || AMode == PartThumbnails) {
    auto* images = static_cast<TXFotoFilerGroup*>(
        groups->AddGroup(this, TXFotoFilerGroup::StaticClass(), pack->Fotos(), nullptr));
    images->PartCode = AMode;
  }
}

bool TXFotoPackFiler::BeginLoad() {
  for (int i = 0; i < Groups()->Count(); ++i) {
    XFiler::TXFilerGroup* group = Groups()->Group(i);
    if (auto* header = dynamic_cast<TXFotoPackHeader*>(group->Obj)) header->Clear();
    if (auto* record = dynamic_cast<TXFotoAdvRecord*>(group->Obj)) record->Clear();
    if (auto* fotos = dynamic_cast<TXFotoCollection*>(group->Collection)) fotos->Clear();
  }
  return inherited::BeginLoad();
}

RTL_CLASS_IMPL(TXFotoPackImageFiler)

void TXFotoPackImageFiler::Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  auto* fotos = dynamic_cast<TXtmpFotoCollection*>(AObj);
  inherited::Prepare(nullptr, AMode, AOptions);
  Obj = AObj;
  if (!fotos) return;
  fotos->Clear();
  fotos->Position = AMode;
  fPosition = AMode;
  auto* images = static_cast<TXFotoFilerGroup*>(Groups()->AddGroup(this, TXFotoFilerGroup::StaticClass(), fotos, nullptr));
  images->PartCode = PhotoPartCode();
}

RTL_CLASS_IMPL(TXFotoPackDisplayImageFiler)

bool TXFotoPackImageFiler::LoadStreamGroup(XStreamFiler::TXRStreamFilerGroup* Group, TXRStream* Container,
                                           XFiler::TXProgress* Progress) {
  Container->Groups()->JoinByName(Group->Name, 1);
  auto* stored = Container->Groups()->FindByName(Group->Name);
  const int record = fPosition + 1;
  if (!stored || fPosition < 0 || record >= stored->Headers()->Count()) {
    XCore::Errors::ErrorSet(XCore::Formats::XStream::CodeReadFailed, 0, QString(), false);
    return false;
  }
  return LoadCollectionItem(Group, Container, Progress, record);
}

}  // namespace XFoto::Pack::Filer
