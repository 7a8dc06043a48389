#include "XAppW.h"

#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Classes.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Errors.h"
#include "XCore.Locale.h"
#include "XCore.Registry.h"
#include "XIni.h"
#include "XMorel.App.h"
#include "XCore.Formats.XQStream.h"
#include "XCore.Streams.Containers.h"
#include "XMorel.Lg.h"
#include "XObjectFiler.h"

#include <QFileInfo>

namespace XAppW {

using namespace XCore::Formats;
using XMorel::Lg::TXBI;
using XMorel::Lg::TXLgHeader;
using XMorel::Lg::TXLgProject;

namespace {

const QString GroupName = QStringLiteral("Language");
constexpr int32_t ProjectKindID = 3;
constexpr int32_t ItemKindID = 4;
constexpr uint16_t ProjectIdxBase = 2;
constexpr uint16_t ItemIdxBase = 3;
constexpr int32_t IdText = -1, IdStream = -2, IdObject = -3, IdItem = -4, IdDataIndex = -6;
constexpr int32_t CodeWrongFormat = 42, CodeReadFailed = 44, CodeWriteFailed = 45;

XStream::TXRStreamType PackType(const TXLgHeader* Header) {
  XStream::TXRStreamType type;
  XStream::InitStreamType(type, LanguageFormatID, int32_t(Header->AppID), int32_t(Header->AppVer), 0, 0,
                          QString::fromLatin1(LanguageFormatName));
  return type;
}

// An object's XML form in a new memory stream.
Rtl::TOwned<Rtl::TMemoryStream> ObjectXml(Rtl::TObject* Obj) {
  Rtl::TOwned<Rtl::TMemoryStream> stream = Rtl::MakeOwned<Rtl::TMemoryStream>();
  if (!XObjectFiler::WriteObjectToStream(Obj, stream.get(), false, true, nullptr)) throw Rtl::EWriteError("object");
  stream->SetPosition(0);
  return stream;
}

// A data index with the one entry Name at resource index IdxBase.
Rtl::TOwned<Rtl::TMemoryStream> DataIndexXml(const QString& Name, uint16_t IdxBase) {
  Rtl::TOwned<XFiler::TXDataIndex> index = Rtl::MakeOwned<XFiler::TXDataIndex>();
  index->Enabled = true;
  index->DataIndex()->IdxBase = IdxBase;
  index->DataIndex()->AddData(Name, QString(), 0);
  return ObjectXml(index.get());
}

void Check(bool Ok) {
  if (!Ok) throw Rtl::EStreamError("container");
}

void WriteHeader(XQStream::TXQStream* Container, int32_t KindID, uint16_t Count, const std::function<void()>& Resources) {
  Check(Container->BeginGroupHeader(GroupName, KindID, true, nullptr, Count));
  Resources();
  Check(Container->EndGroupHeader(nullptr, true));
}

void WriteStream(XQStream::TXQStream* Container, int32_t ID, Rtl::TStream* Stream) {
  Stream->SetPosition(0);
  Check(Container->WriteResourceStream(ID, Stream, true, nullptr));
}

void WritePack(XQStream::TXQStream* Container, TXLgProject* Project) {
  Check(Container->AddGroupString(GroupName, QString(), true, nullptr));
  WriteHeader(Container, ProjectKindID, ProjectIdxBase + 1, [&] {
    WriteStream(Container, IdObject, ObjectXml(Project).get());
    WriteStream(Container, IdDataIndex, DataIndexXml(QStringLiteral("Words"), ProjectIdxBase).get());
    WriteStream(Container, IdStream, Project->WordStream());
  });
  for (int i = 0; i < Project->Items()->Count(); ++i) {
    TXBI* item = Project->Items()->GetItem(i);
    WriteHeader(Container, ItemKindID, ItemIdxBase + 1, [&] {
      Check(Container->WriteResourceString(IdText, item->DisplayName(), true, nullptr));
      item->Data()->SetStoreData(false);  // its bytes go into the block "Data" only
      WriteStream(Container, IdItem, ObjectXml(item->Data()).get());
      WriteStream(Container, IdDataIndex, DataIndexXml(QStringLiteral("Data"), ItemIdxBase).get());
      WriteStream(Container, IdStream, item->Data()->DataStream());
    });
  }
}

// Resource Index of header Header of the group into a new memory stream.
Rtl::TOwned<Rtl::TMemoryStream> ReadResource(XQStream::TXQStream* Container, int Header, int Index) {
  Rtl::TOwned<Rtl::TMemoryStream> stream = Rtl::MakeOwned<Rtl::TMemoryStream>();
  Check(Container->ReadResourceByIndex(GroupName, Header, true, nullptr, stream.get(), Index));
  stream->SetPosition(0);
  return stream;
}

void ReadObject(XQStream::TXQStream* Container, int Header, Rtl::TPersistent* Target) {
  Check(XObjectFiler::AssignFromObjectStream(Target, ReadResource(Container, Header, 0).get(), nullptr, true));
}

// The data block Name of a header, through the header's data index, into Dest.
void ReadDataBlock(XQStream::TXQStream* Container, int Header, int IndexResource, const QString& Name, Rtl::TStream* Dest) {
  Rtl::TOwned<XFiler::TXDataIndex> index = Rtl::MakeOwned<XFiler::TXDataIndex>();
  Check(XObjectFiler::AssignFromObjectStream(index.get(), ReadResource(Container, Header, IndexResource).get(), nullptr, true));
  const int32_t idx = index->DataIndex()->GetIdx(Name);
  if (idx <= 0) return;
  Rtl::TOwned<Rtl::TMemoryStream> data = ReadResource(Container, Header, idx);
  Dest->CopyFrom(data.get(), 0);
}

void ReadPack(XQStream::TXQStream* Container, TXLgProject* Project) {
  ReadObject(Container, 0, Project);
  Project->WordStream()->Clear();
  ReadDataBlock(Container, 0, 1, QStringLiteral("Words"), Project->WordStream());
  Project->Items()->Clear();
  const XStream::TXRGroupObject* group = Container->Groups()->FindByName(GroupName);
  for (int header = 1; group && header < group->Headers()->Count(); ++header) {
    auto* item = static_cast<TXBI*>(Project->Items()->Add());
    QString name;
    Check(Container->ReadResourceString(GroupName, header, true, nullptr, name, 0));
    Check(XObjectFiler::AssignFromObjectStream(item->Data(), ReadResource(Container, header, 1).get(), nullptr, true));
    item->SetDisplayName(name);
    ReadDataBlock(Container, header, 2, QStringLiteral("Data"), item->Data()->DataStream());
  }
}

// Keeps a code the container recorded first.
bool Failed(int32_t Code, bool Raise) {
  XCore::Errors::ErrorReportFirst(false, Code, 0, QString(), Raise);
  return false;
}

bool Succeeded(bool Raise) {
  XCore::Errors::ErrorReport(true, 0, 0, QString(), Raise);
  return true;
}

}  // namespace

RTL_CLASS_IMPL(TXLgFiler)

bool TXLgFiler::LoadFromStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) {
  auto* header = dynamic_cast<TXLgHeader*>(Obj);
  if (!header) return Failed(CodeReadFailed, Raise);
  XCore::Errors::ErrorReset();
  const XStream::TXRStreamType wanted = PackType(header);
  Rtl::TOwned<XQStream::TXQStream> container = Rtl::MakeOwned<XQStream::TXQStream>();
  container->OnHeader = [&](Rtl::TObject*, bool& Accept) { Accept = container->CheckType(wanted, false); };
  try {
    if (!container->OpenStream(XStream::smRead, Stream, false, Progress, 0)) return Failed(CodeWrongFormat, Raise);
    auto* project = dynamic_cast<TXLgProject*>(header);
    if (Mode == 0 && project) ReadPack(container.get(), project);
    else ReadObject(container.get(), 0, header);
  } catch (const std::exception&) {
    return Failed(CodeReadFailed, Raise);
  }
  return Succeeded(Raise);
}

bool TXLgFiler::SaveToStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) {
  auto* project = dynamic_cast<TXLgProject*>(Obj);
  XCore::Errors::ErrorReset();
  if (!project || Mode != 0) return Failed(CodeWriteFailed, Raise);
  Rtl::TOwned<XQStream::TXQStream> container = Rtl::MakeOwned<XQStream::TXQStream>();
  container->SetStreamType(PackType(project));
  try {
    Check(container->OpenStream(XStream::smCreate | XStream::smWrite, Stream, true, Progress, 0));
    WritePack(container.get(), project);
    container->Reset();
  } catch (const std::exception&) {
    return Failed(CodeWriteFailed, Raise);
  }
  return Succeeded(Raise);
}

// ---- TXAppWizard ---------------------------------------------------------------------

TXAppWizard* AppWizard = nullptr;
QString DataRoot;

namespace {

constexpr uint32_t DelayedStartInterval = 100;

QString SoftwareKey(const QString& Key) { return QStringLiteral("Software\\") + Key; }

// Runs Work on the program's key opened as asked; any error is ignored.
template <class Work>
void WithProgramKey(const QString& Key, bool CanCreate, Work&& Run) {
  if (Key.isEmpty()) return;
  try {
    Rtl::TOwned<XCore::Registry::TXRegistry> registry = Rtl::MakeOwned<XCore::Registry::TXRegistry>();
    const bool open = CanCreate ? registry->OpenKey(SoftwareKey(Key), true) : registry->OpenKeyReadOnly(SoftwareKey(Key));
    if (open) Run(registry.get());
  } catch (const std::exception&) {
  }
}

// The number of the line "CardMode=value" of card.ini in the program folder; 0 when none.
int CardModeValue(const QString& FileName) {
  try {
    if (!QFileInfo::exists(FileName)) return 0;
    Rtl::TOwned<Rtl::TStringList> lines = Rtl::MakeOwned<Rtl::TStringList>();
    Rtl::WithFileStream(FileName, Rtl::fmOpenRead | Rtl::fmShareDenyNone, [&](Rtl::TStream* File) { lines->LoadFromStream(File); });
    return lines->Values(QStringLiteral("CardMode")).trimmed().toInt();
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

RTL_CLASS_IMPL(TXAppWizard,
  .Property("AppID", &TXAppWizard::AppID)
  .Property("AppRelease", &TXAppWizard::AppRelease)
  .Property("RegKey", &TXAppWizard::RegKey)
  .Property("DataExt", &TXAppWizard::DataExt)
  .Property("AllowReadOnly", &TXAppWizard::AllowReadOnly).Default(false)
  .Property("OnInitApp", &TXAppWizard::OnInitApp)
  .Property("OnStartApp", &TXAppWizard::OnStartApp)
  .Property("OnLoadIni", &TXAppWizard::OnLoadIni)
  .Property("OnSaveIni", &TXAppWizard::OnSaveIni)
  .Property("OnLoadData", &TXAppWizard::OnLoadData)
  .Property("OnSaveData", &TXAppWizard::OnSaveData)
  .Property("OnLanguageChanged", &TXAppWizard::OnLanguageChanged))

void TXAppWizard::Construct() {
  inherited::Construct();
  StartLgID = XMorel::Lg::PreferredLgID;
  LgIDFilter = Rtl::New<XCore::Locale::TXLocaleIDStringList>();
  AllPacks = Rtl::New<XMorel::Lg::TXLgHeaderList>(true);
  Packs = Rtl::New<XMorel::Lg::TXLgHeaderList>(false);
  AppWizard = this;
}

void TXAppWizard::Destroy() {
  SetIni(nullptr);
  Rtl::FreeAndNil(Packs);
  Rtl::FreeAndNil(AllPacks);
  Rtl::FreeAndNil(LgIDFilter);
  if (AppWizard == this) AppWizard = nullptr;
  inherited::Destroy();
}

void TXAppWizard::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == Ini) Ini = nullptr;
}

void TXAppWizard::Raise(const Rtl::TNotifyEvent& Event) {
  if (Event) Event(this);
}

void TXAppWizard::Start() {
  Raise(OnStartApp);
  Execute();
}

bool TXAppWizard::Execute() {
  DoInitApp();
  if (!SetupDataFolder()) return false;
  LoadIni();
  SelectCurrentLanguage();
  // The wizard owns the one-shot timer, so a wizard freed first takes the deferred start with it.
  auto* timer = Rtl::New<XEngine::TXStartTimer>(this);
  timer->SetEnabled(false);
  timer->OnTimer = Rtl::TNotifyEvent(this, &TXAppWizard::DelayedStart);
  timer->SetInterval(DelayedStartInterval);
  timer->SetEnabled(true);
  return true;
}

bool TXAppWizard::DoInitApp() {
  Raise(OnInitApp);
  return true;
}

void TXAppWizard::DelayedStart(Rtl::TObject* Sender) { Raise(OnLoadData); }

void TXAppWizard::Finish() {
  Raise(OnSaveData);
  SaveIni();
  WriteDataFolder();
}

void TXAppWizard::SetIni(XIni::TXIni* Value) {
  const auto method = XCore::Engine::Interfaces::TXNotificationMethod::Create<&TXAppWizard::IniChanged>(this);
  if (Ini) {
    Ini->GetObservable()->UnsubscribeMethod(method);
    Ini->RemoveFreeNotification(this);
  }
  Ini = Value;
  if (!Ini) return;
  Ini->FreeNotification(this);
  Ini->GetObservable()->Subscribe(XCore::Engine::Aspects::TXChangedAspect::StaticClass(), method);
}

void TXAppWizard::IniChanged(XCore::Engine::Interfaces::IXNotification<>* Notification) { SaveIni(); }

bool TXAppWizard::IsCardMode() {
  XCore::App::CardModeActive = CardModeValue(XMorel::App::BVApp()->ExeFolder() + QStringLiteral("card.ini")) > 0;
  return XCore::App::CardModeActive;
}

bool TXAppWizard::IsDemoMode() {
  XCore::App::DemoModeActive = XMorel::App::BVParams()->Exists(QStringLiteral("/demo"));
  return XCore::App::DemoModeActive;
}

void TXAppWizard::ReadDataFolder() {
  if (XCore::App::CardModeActive || XCore::App::DemoModeActive) return;
  XMorel::App::BVApp()->SetDataFolder(ReadDataFolderSetting(RegKey));
}

void TXAppWizard::WriteDataFolder() {
  if (XCore::App::CardModeActive || XCore::App::DemoModeActive) return;
  WriteDataFolderSetting(RegKey, XMorel::App::BVApp()->DataFolder());
}

bool TXAppWizard::CheckDataFolder() {
  const QString folder = XMorel::App::BVApp()->DataFolder();
  XCore::Registry::ForceFolder(folder);
  if (XCore::Registry::IsFolderWritable(folder)) {
    ReadOnlyData = false;
    return true;
  }
  if (AllowReadOnly && XCore::Registry::FolderExists(folder)) {
    ReadOnlyData = true;
    return true;
  }
  return false;
}

bool TXAppWizard::SetupDataFolder() {
  XMorel::App::TXBVApp* app = XMorel::App::BVApp();
  bool ok = false;
  try {
    app->SetDataFolder(QString());
    if (IsCardMode()) {
      app->SetDataFolder(app->ExeFolder() + DataExt + u'/');
    } else if (!IsDemoMode()) {
      ReadDataFolder();
      if (app->DataFolder().isEmpty()) {
        app->SetDataFolder(XCore::Registry::AddPathDelimiter(DataRoot) + DataExt + u'/');
        WriteDataFolder();
      }
    } else {
      app->SetDataFolder(DataRoot + QStringLiteral("demo/") + DataExt + u'/');
    }
    ok = CheckDataFolder();
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) app->SetDataFolder(QString());
  return ok;
}

void TXAppWizard::LoadIni() {
  if (Ini && !Ini->FileName.isEmpty()) {
    Ini->Clear();
    if (const uint32_t lgID = ReadLgIDSetting(RegKey)) Ini->lgID = lgID;
    const QString fileName = XCore::Registry::ExpandMacros(Ini->FileName);
    if (QFileInfo::exists(fileName)) Ini->LoadFromFile(fileName);
    else FirstRun = true;
    if (Ini->lgID != 0) StartLgID = Ini->lgID;
  } else if (XCore::App::DemoModeActive) {
    FirstRun = true;
  }
  Raise(OnLoadIni);
}

void TXAppWizard::SaveIni() {
  if (!XCore::App::DemoModeActive) WriteLgIDSetting(RegKey, XMorel::Lg::CurrentLgID());
  Raise(OnSaveIni);
  if (Ini && !Ini->FileName.isEmpty()) {
    Ini->lgID = XMorel::Lg::CurrentLgID();
    Ini->SaveToFile(XCore::Registry::ExpandMacros(Ini->FileName), CompressIni);
  }
}

void TXAppWizard::DoSaveData() { Raise(OnSaveData); }

void TXAppWizard::DoLanguageChanged() { Raise(OnLanguageChanged); }

void TXAppWizard::AddLanguageStream(Rtl::TMemoryStream* Stream) {
  Rtl::TOwned<TXLgHeader> header = Rtl::MakeOwned<TXLgHeader>();
  header->AppID = LgAppID;
  header->AppVer = LgAppVer;
  if (!Stream || Stream->Size() == 0) return;
  if (!XFiler::LoadObjectFromStream(Stream, TXLgFiler::StaticClass(), header.get(), 1, {}, nullptr, false)) return;
  if (AllPacks->IndexOfLgID(header->LgID) >= 0) return;
  header->Stream = Stream;
  Packs->Add(header.get());
  AllPacks->Add(header.release());
  RebuildLanguages();
}

void TXAppWizard::RebuildLanguages() {
  if (XMorel::Lg::LanguageNotifySuspended()) return;
  Packs->Clear();
  for (int i = 0; i < LgIDFilter->Count(); ++i) {
    const int index = AllPacks->IndexOfLgID(LgIDFilter->LgIDOf(i));
    if (index >= 0) Packs->Add(AllPacks->GetItem(index));
  }
  if (Packs->Count() == 0)
    for (int i = 0; i < AllPacks->Count(); ++i) Packs->Add(AllPacks->GetItem(i));
  Packs->Sort();
}

bool TXAppWizard::LoadPack(int Index, TXLgHeader* Into) {
  TXLgHeader* pack = Packs->GetItem(Index);
  if (pack->Stream) return XFiler::LoadObjectFromStream(pack->Stream, TXLgFiler::StaticClass(), Into, 0, {}, nullptr, false);
  return XFiler::LoadObjectFromFile(pack->FileName, TXLgFiler::StaticClass(), Into, 0, {}, nullptr, false);
}

bool TXAppWizard::SelectLanguage(int Index) {
  if (Index < 0 || Index >= Packs->Count()) return false;
  XMorel::Lg::SuspendLanguageNotify();
  bool loaded = false;
  try {
    Rtl::TOwned<TXLgProject> project = Rtl::MakeOwned<TXLgProject>();
    project->AppID = LgAppID;
    project->AppVer = LgAppVer;
    loaded = LoadPack(Index, project.get());
    if (!loaded) {
      project->WordStream()->Clear();
      project->Items()->Clear();
      const int builtIn = Packs->IndexOfFirstBuiltIn();
      loaded = builtIn >= 0 && LoadPack(builtIn, project.get());
    }
    XMorel::Lg::CurrentLg->Clear();
    for (int i = 0; i < project->Items()->Count(); ++i) {
      TXBI* item = project->Items()->GetItem(i);
      XMorel::Lg::CurrentLg->AddBinaryItem(item->Data()->DataClass(), item->Data()->DataStream(), item->DisplayName());
      item->Data()->DataStream()->Clear();
    }
    XMorel::Lg::CurrentLg->LoadWords(project->WordStream(), true);
    DoLanguageChanged();
  } catch (const std::exception&) {
  }
  XMorel::Lg::ResumeLanguageNotify(true);
  return loaded;
}

void TXAppWizard::SelectCurrentLanguage() {
  const int index = Packs->IndexOfLgID(StartLgID);
  SelectLanguage(index >= 0 ? index : 0);
}

uint32_t TXAppWizard::ReadLgIDSetting(const QString& Key) {
  uint32_t result = 0;
  WithProgramKey(Key, false, [&](XCore::Registry::TXRegistry* Registry) { result = uint32_t(Registry->ReadIntegerDef(QStringLiteral("LgID"), 0)); });
  return result;
}

void TXAppWizard::WriteLgIDSetting(const QString& Key, uint32_t LgID) {
  WithProgramKey(Key, true, [&](XCore::Registry::TXRegistry* Registry) { Registry->WriteInteger(QStringLiteral("LgID"), int32_t(LgID)); });
}

QString TXAppWizard::ReadDataFolderSetting(const QString& Key) {
  QString result;
  WithProgramKey(Key, false, [&](XCore::Registry::TXRegistry* Registry) { result = Registry->ReadStringDef(QStringLiteral("DataFolder"), QString()); });
  return result;
}

void TXAppWizard::WriteDataFolderSetting(const QString& Key, const QString& Folder) {
  WithProgramKey(Key, true, [&](XCore::Registry::TXRegistry* Registry) { Registry->WriteString(QStringLiteral("DataFolder"), Folder); });
}

void InitializeAppW() {
  Rtl::RegisterClasses({TXLgHeader::StaticClass(), TXLgProject::StaticClass(), XMorel::Lg::TXBI::StaticClass(),
                        XCore::Streams::Containers::TXStreamObject::StaticClass()});
}

void FinalizeAppW() {
  Rtl::UnRegisterClasses({TXLgHeader::StaticClass(), TXLgProject::StaticClass(), XMorel::Lg::TXBI::StaticClass(),
                          XCore::Streams::Containers::TXStreamObject::StaticClass()});
}

}  // namespace XAppW
