#include "StreamingFixtures.h"

#include "Rtl.Streams.h"

using namespace Rtl;

namespace StreamingFixtures {

RTL_CLASS_IMPL(TPoint3,
  .Property("X", &TPoint3::X).Default(0)
  .Property("Y", &TPoint3::Y).Default(0))

RTL_CLASS_IMPL(TEntry,
  .Property("Caption", &TEntry::Caption)
  .Property("Weight", &TEntry::Weight).Default(1))

RTL_CLASS_IMPL(TSample,
  .Property("Count", &TSample::Count).Default(0)
  .Property("Big", &TSample::Big)
  .Property("Size", &TSample::Size).Default(0)
  .Property("Small", &TSample::Small).Default(0)
  .Property("Ratio", &TSample::Ratio)
  .Property("Title", &TSample::Title)
  .Property("Fruit", &TSample::Fruit).Default(frApple)
  .Property("Fruits", &TSample::Fruits).Default(TFruits{})
  .Property("Flag", &TSample::Flag).Default(false)
  .Property("Position", &TSample::GetPosition, nullptr)
  .Property("Entries", &TSample::GetEntries, nullptr)
  .Property("Lines", &TSample::GetLines, nullptr)
  .Property("OnPing", &TSample::OnPing)
  .Property("Buddy", &TSample::Buddy)
  .Method("Ping", &TSample::Ping))

RTL_CLASS_IMPL(THost,
  .Method("HandlePing", &THost::HandlePing))

TSample::TSample(TComponent* AOwner)
    : TComponent(AOwner),
      fPosition(New<TPoint3>()),
      fEntries(New<TCollection>(TEntry::StaticClass())),
      fLines(New<TStringList>()) {}

void TSample::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  auto read = [this](TStream* Stream) {
    Blob.resize(Stream->Size());
    Stream->ReadBuffer(Blob.data(), int32_t(Blob.size()));
  };
  auto write = [this](TStream* Stream) { Stream->WriteBuffer(Blob.constData(), int32_t(Blob.size())); };
  Filer->DefineBinaryProperty(QStringLiteral("Blob"), read, write, !Blob.isEmpty());
}

void TSample::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
}

void TSample::Loaded() {
  inherited::Loaded();
  ++LoadedCalls;
}

TEntry* TSample::AddEntry(const QString& Caption, int32_t Weight) {
  auto* entry = static_cast<TEntry*>(fEntries->Add());
  entry->Caption = Caption;
  entry->Weight = Weight;
  return entry;
}

TRegistered::TRegistered() { RegisterClasses({TSample::StaticClass(), THost::StaticClass()}); }
TRegistered::~TRegistered() { UnRegisterClasses({TSample::StaticClass(), THost::StaticClass()}); }

}  // namespace StreamingFixtures
