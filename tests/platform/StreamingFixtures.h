// Classes with a published property of every kind, shared by the component streaming tests.
#pragma once

#include "Rtl.ComponentStreaming.h"
#include "Rtl.StringList.h"

namespace StreamingFixtures {

RTL_ENUM(TFruit, frApple, frPear, frPlum)
using TFruits = Rtl::TSet<TFruit>;

class TPoint3 : public Rtl::TPersistent {
  RTL_CLASS(TPoint3, Rtl::TPersistent)
public:
  int32_t X = 0;
  int32_t Y = 0;
};

class TEntry : public Rtl::TCollectionItem {
  RTL_CLASS(TEntry, Rtl::TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  QString Caption;
  int32_t Weight = 1;
};

class TSample : public Rtl::TComponent {
  RTL_CLASS(TSample, Rtl::TComponent)
public:
  explicit TSample(Rtl::TComponent* AOwner);
  void DefineProperties(Rtl::TFiler* Filer) override;
  void GetChildren(const std::function<void(Rtl::TComponent*)>& Proc, Rtl::TComponent* Root) override;
  void SetParentComponent(Rtl::TComponent* Value) override { Parent = Value; }
  void Loaded() override;

  TPoint3* GetPosition() const { return fPosition.get(); }
  Rtl::TCollection* GetEntries() const { return fEntries.get(); }
  Rtl::TStringList* GetLines() const { return fLines.get(); }
  TEntry* AddEntry(const QString& Caption, int32_t Weight);
  void Ping(TObject* Sender) { ++Pings; }

  int32_t Count = 0;
  int64_t Big = 0;
  uint32_t Size = 0;
  uint8_t Small = 0;
  double Ratio = 0;
  QString Title;
  TFruit Fruit = frApple;
  TFruits Fruits;
  bool Flag = false;
  Rtl::TNotifyEvent OnPing;
  Rtl::TComponent* Buddy = nullptr;  // a class cannot yet publish a property of its own type
  QByteArray Blob;

  Rtl::TComponent* Parent = nullptr;
  int LoadedCalls = 0;
  int Pings = 0;

private:
  Rtl::TOwned<TPoint3> fPosition;
  Rtl::TOwned<Rtl::TCollection> fEntries;
  Rtl::TOwned<Rtl::TStringList> fLines;
};

// The owner of a read root: event properties may name its published methods.
class THost : public Rtl::TComponent {
  RTL_CLASS(THost, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void HandlePing(TObject* Sender) { ++Pings; }
  int Pings = 0;
};

// Registers the fixture classes for the life of a test.
class TRegistered {
public:
  TRegistered();
  ~TRegistered();
};

}  // namespace StreamingFixtures
