// Settings objects: a component whose published properties are the settings, saved whole
// as the XML object form (optionally as one zlib stream) through a temporary file, loaded
// from XML or object text, or kept as registry values.
#pragma once

#include "XCore.Types.h"
#include "XMorel.Classes.h"
#include "XMorel.Ini.h"

#include <QString>

namespace Rtl {
class TStream;
}

namespace XIni {

class TXCustomIni : public XMorel::Classes::TXObservableComponent, public virtual XMorel::Ini::IXIni {
  RTL_CLASS(TXCustomIni, XMorel::Classes::TXObservableComponent)
public:
  using TXObservableComponent::TXObservableComponent;

  XCore::Engine::Interfaces::IXObservable* GetObservable() const override { return TXObservableComponent::GetObservable(); }
  void BeginUpdate() override;
  // Closes one update; the last one closed notifies the observers.
  void EndUpdate() override;
  // Tells the observers at once that the settings changed.
  void NotifyChanged() override;

  // Descendants set their defaults in Clear.
  virtual void Clear() {}
  virtual void AfterLoad() {}
  virtual void BeforeSave() {}
  // Plain XML or object text, or a zlib stream of either; AfterLoad runs in every case.
  virtual bool LoadFromStream(Rtl::TStream* Stream);
  virtual bool SaveToStream(Rtl::TStream* Stream, bool Compress);
  virtual bool LoadFromRegistry(const QString& Key);
  // Clears the settings, then loads them from the key; False also when either raises.
  bool ReloadFromRegistry(const QString& Key);
  virtual bool SaveToRegistry(const QString& Key);

  // False (after AfterLoad) when the file does not exist.
  bool LoadFromFile(const QString& FileName);
  // Writes a temporary file beside FileName and puts it in place with one rename: the old
  // file stays as it was until the new one is complete. True when the new file is in place.
  bool SaveToFile(const QString& FileName, bool Compress);

private:
  void RunAfterLoad();
  XCore::Types::TXUpdateCounter fUpdate;
};

class TXIni : public TXCustomIni {
  RTL_CLASS(TXIni, TXCustomIni)
public:
  using TXCustomIni::TXCustomIni;
  void Clear() override;

  QString DocType;
  int32_t DocVer = 0;
  uint32_t lgID = 0;
  QString FileName;  // may hold text macros
};

}  // namespace XIni
