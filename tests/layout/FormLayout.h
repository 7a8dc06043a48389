// What a user would see wrong in a window, found by walking its controls: a shown control
// that overlaps a shown sibling or reaches out of its parent's client area; a shown button,
// tool button or tab that shows neither a caption nor an image; a caption that is a raw text
// id or a design-time name. And whether Escape answers a dialog that has a cancel button.
#pragma once

#include "RawCaption.h"
#include "Rtl.Controls.h"
#include "Rtl.Forms.h"
#include "Rtl.Graphics.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Tabs.h"
#include "Rtl.ToolBars.h"
#include "XMorel.VCL.Buttons.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace FormLayout {

inline QString Describe(Rtl::TControl* Control) {
  const Rtl::TRect r = Control->BoundsRect();
  return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
      .arg(Control->Name(), Control->ClassName())
      .arg(r.Left)
      .arg(r.Top)
      .arg(r.Width())
      .arg(r.Height());
}

inline bool Overlap(const Rtl::TRect& A, const Rtl::TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

inline bool ShowsImage(Rtl::TControl* Control) {
  if (auto* button = dynamic_cast<XMorel::VCL::Buttons::TXCustomButton*>(Control))
    return button->Images() && button->ImageIndex() >= 0;
  if (auto* tool = dynamic_cast<Rtl::TToolButton*>(Control)) return tool->CurrentImages() && tool->ImageIndex() >= 0;
  return false;
}

// A fault of the control's caption, or an empty text.
inline QString CaptionFault(Rtl::TControl* Control) {
  const QString caption = Control->Caption();
  if (IsRawCaption(caption)) return Describe(Control) + QStringLiteral(" shows \"%1\"").arg(caption);
  const bool needsCaption = dynamic_cast<Rtl::TCustomButton*>(Control) || dynamic_cast<Rtl::TToolButton*>(Control) ||
                            dynamic_cast<Rtl::TTabSheet*>(Control);
  if (needsCaption && caption.trimmed().isEmpty() && !ShowsImage(Control))
    return Describe(Control) + QStringLiteral(" has no caption");
  return {};
}

// What Faults looks at: the places of the controls, their captions, or both.
enum class TCheck { All, Layout, Captions };

// The faults inside Parent and all its shown children, one line each.
inline QStringList Faults(Rtl::TWinControl* Parent, TCheck Check = TCheck::All) {
  const bool layout = Check != TCheck::Captions, captions = Check != TCheck::Layout;
  QStringList faults;
  std::vector<Rtl::TControl*> shown;
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (Parent->Controls(i)->Visible()) shown.push_back(Parent->Controls(i));
  const Rtl::TRect client = Rtl::Rect(0, 0, Parent->ClientWidth(), Parent->ClientHeight());
  for (size_t i = 0; i < shown.size(); ++i) {
    Rtl::TControl* control = shown[i];
    const Rtl::TRect r = control->BoundsRect();
    if (layout && (r.Left < client.Left || r.Top < client.Top || r.Right > client.Right || r.Bottom > client.Bottom))
      faults << Describe(control) + QStringLiteral(" leaves ") + Describe(Parent);
    for (size_t j = i + 1; layout && j < shown.size(); ++j)
      if (Overlap(r, shown[j]->BoundsRect())) faults << Describe(control) + QStringLiteral(" overlaps ") + Describe(shown[j]);
    if (const QString fault = captions ? CaptionFault(control) : QString(); !fault.isEmpty()) faults << fault;
    if (auto* inner = dynamic_cast<Rtl::TWinControl*>(control)) faults << Faults(inner, Check);
  }
  return faults;
}

// Runs Open, which shows a modal form, and hands that form to Look once it shows; the form
// is then closed unless Look closed it. False when no modal form showed.
inline bool WithModal(const std::function<void()>& Open, const std::function<void(Rtl::TCustomForm*)>& Look) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = dynamic_cast<Rtl::TCustomForm*>(Rtl::FindControl(QApplication::activeModalWidget()));
    if (!form || !form->Visible()) return;
    poll.stop();
    seen = true;
    Look(form);
    if (QApplication::activeModalWidget() == form->Widget()) form->SetModalResult(Rtl::mrCancel);
  });
  poll.start();
  Open();
  return seen;
}

// The window's title and faults of the modal form that Open shows.
inline QStringList FaultsOfModal(const std::function<void()>& Open, QString* Title = nullptr) {
  QStringList faults;
  const bool seen = WithModal(Open, [&](Rtl::TCustomForm* Form) {
    faults = Faults(Form);
    if (Title) *Title = Form->Widget()->windowTitle();
  });
  return seen ? faults : QStringList{QStringLiteral("no modal window showed")};
}

inline bool HasShownCancelButton(Rtl::TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    Rtl::TControl* control = Parent->Controls(i);
    if (!control->Visible()) continue;
    if (auto* button = dynamic_cast<Rtl::TCustomButton*>(control); button && button->Cancel()) return true;
    if (auto* inner = dynamic_cast<Rtl::TWinControl*>(control); inner && HasShownCancelButton(inner)) return true;
  }
  return false;
}

// For the modal form that Open shows: empty when Escape closes it, else what went wrong
// (also when it has no shown cancel button for Escape to press).
inline QString EscapeFault(const std::function<void()>& Open) {
  QString fault = QStringLiteral("no modal window showed");
  WithModal(Open, [&](Rtl::TCustomForm* Form) {
    fault.clear();
    if (!HasShownCancelButton(Form)) {
      fault = Describe(Form) + QStringLiteral(" has no cancel button for Escape");
      return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier), release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Form->Widget(), &press);
    QCoreApplication::sendEvent(Form->Widget(), &release);
    if (Form->ModalResult() == Rtl::mrNone) fault = Describe(Form) + QStringLiteral(" stays open on Escape");
  });
  return fault;
}

}  // namespace FormLayout
