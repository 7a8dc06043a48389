// Clickable actions of downloaded content: a named action of a hit kind with its cursor,
// caption, command, arguments and hint, and collections of them whose owner may handle an
// action first and hears of the actions nothing handled.
#pragma once

#include "XCore.Collections.h"
#include "XEngine.h"

#include <functional>

namespace XMorel::Actions::Hit {

using XEngine::TXHitType;

class TXHitItem;

using TXHitEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXHitItem* Hit)>;
using TXHandleHitEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXHitItem* Hit, bool& Handled)>;
// The answer of ExecuteOr when nothing else handled the action.
using TXHitFallback = std::function<bool(TXHitItem* Item)>;

// What a collection of actions does with an action before and after its own handling.
class IXHitCollection {
public:
  virtual ~IXHitCollection() = default;
  // OnHandleHit with the owner as Sender; its Handled, False without a handler.
  virtual bool DoHandleHit(TXHitItem* Item) = 0;
  virtual void DoHit(TXHitItem* Item) = 0;
};

class TXHitItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXHitItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void Construct() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  bool IsEmpty() override;

  // The collection's OnHandleHit first; then a program start, a mail link or a web page by
  // Hit; then, when nothing handled it, the collection's OnHit. True when handled.
  virtual bool Execute();
  // Execute; when that handled nothing, the fallback's answer.
  virtual bool ExecuteOr(const TXHitFallback& Fallback);

  TXHitType Hit() const { return fHit; }
  // Also sets the cursor of the hit kind.
  void SetHit(TXHitType Value);
  Rtl::TCursor Cursor() const { return fCursor; }
  void SetCursor(Rtl::TCursor Value) { fCursor = Value; }
  const QString& Caption() const { return fCaption; }
  void SetCaption(const QString& Value) { fCaption = Value; }
  const QString& Command() const { return fCommand; }
  void SetCommand(const QString& Value) { fCommand = Value; }
  const QString& Args() const { return fArgs; }
  void SetArgs(const QString& Value) { fArgs = Value; }
  const QString& Hint() const { return fHint; }
  void SetHint(const QString& Value) { fHint = Value; }

  // Whether the program itself made the action: only then does a program start run.
  // Actions read from the program's own definitions carry the mark; never stored, so no
  // downloaded file can give it.
  bool ProgramMade() const { return fProgramMade; }
  void SetProgramMade(bool Value) { fProgramMade = Value; }

private:
  bool PerformAction();

  TXHitType fHit = XEngine::xhtNone;
  Rtl::TCursor fCursor = 0;
  QString fCaption, fCommand, fArgs, fHint;
  bool fProgramMade = false;
};

// Actions of class T with the owner's two events.
template <class T = TXHitItem>
class TXHitCollection : public XCore::Collections::TXCollection<T>, public IXHitCollection {
public:
  using XCore::Collections::TXCollection<T>::TXCollection;

  bool DoHandleHit(TXHitItem* Item) override {
    bool handled = false;
    if (OnHandleHit) OnHandleHit(this->GetOwner(), Item, handled);
    return handled;
  }
  void DoHit(TXHitItem* Item) override {
    if (OnHit) OnHit(this->GetOwner(), Item);
  }

  TXHandleHitEvent OnHandleHit;
  TXHitEvent OnHit;
};

}  // namespace XMorel::Actions::Hit
