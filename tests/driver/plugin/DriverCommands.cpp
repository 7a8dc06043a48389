#include "DriverCommands.h"

#include "Input.h"
#include "WidgetLookup.h"

#include "../../layout/RawCaption.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace Driver {

namespace {

using TArgs = QStringList;

QString Flag(bool Value) { return Value ? QStringLiteral("1") : QStringLiteral("0"); }

QString RectText(const QRect& Rect) {
  return QStringLiteral("%1,%2,%3,%4").arg(Rect.x()).arg(Rect.y()).arg(Rect.width()).arg(Rect.height());
}

QString CheckText(Qt::CheckState State) {
  return State == Qt::Checked ? QStringLiteral("1") : State == Qt::PartiallyChecked ? QStringLiteral("2") : QStringLiteral("0");
}

QString WithoutMnemonic(QString Text) { return Text.remove(u'&'); }

// The tab row of a tab widget, or the tab bar itself (a page control's).
QTabBar* TabsOf(QWidget* Widget) {
  if (auto* pages = qobject_cast<QTabWidget*>(Widget)) return pages->tabBar();
  return qobject_cast<QTabBar*>(Widget);
}

// Runs Action, answering when it returns or as soon as it runs the event loop (a modal
// window it opened), so that the test can go on and answer that window.
void Deliver(const TReply& Reply, const std::function<void()>& Action) {
  QTimer::singleShot(0, qApp, [Reply] { Reply.Ok(); });
  Action();
  Reply.Ok();
}

// Answers when Done holds, or with "timeout" after Ms milliseconds; never blocks the loop.
void Poll(const TReply& Reply, int Ms, const std::function<bool()>& Done) {
  if (Done()) return Reply.Ok();
  auto* timer = new QTimer(qApp);
  const QDeadlineTimer deadline(Ms);
  QObject::connect(timer, &QTimer::timeout, timer, [Reply, Done, deadline, timer] {
    const bool done = Done();
    if (!done && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (done) Reply.Ok();
    else Reply.Error(QStringLiteral("timeout"));
  });
  timer->start(20);
}

QWidget* Need(const QString& Path, const TReply& Reply) {
  QWidget* widget = FindWidget(Path);
  if (!widget) Reply.Error(QStringLiteral("no widget ") + Path);
  return widget;
}

// A widget a user could give input to now.
QWidget* NeedLive(const QString& Path, const TReply& Reply) {
  QWidget* widget = Need(Path, Reply);
  if (widget && !widget->isVisible()) Reply.Error(QStringLiteral("hidden ") + Path);
  else if (widget && !widget->isEnabled()) Reply.Error(QStringLiteral("disabled ") + Path);
  else return widget;
  return nullptr;
}

std::optional<int> Number(const QString& Text) {
  bool ok = false;
  const int value = Text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// ---- Windows and waiting ------------------------------------------------------------

void Windows(const TArgs&, const TReply& Reply) {
  QStringList values;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isWindow() && widget->isVisible() && !widget->property("desktop").toBool())
      values << widget->objectName() << QString::fromLatin1(widget->metaObject()->className()) << widget->windowTitle()
             << RectText(widget->geometry());
  Reply.Ok(values);
}

QString NameOf(const QWidget* Widget) { return Widget ? Widget->objectName() : QString(); }

void Active(const TArgs&, const TReply& Reply) {
  Reply.Ok({NameOf(QApplication::activeWindow()), NameOf(QApplication::activeModalWidget()),
            NameOf(QApplication::focusWidget())});
}

void Wait(const TArgs& Args, const TReply& Reply) {
  const std::optional<int> ms = Number(Args[1]);
  if (!ms) return Reply.Error(QStringLiteral("bad time"));
  const QString path = Args[0];
  Poll(Reply, *ms, [path] {
    QWidget* widget = FindWidget(path);
    return widget && widget->isVisible();
  });
}

void Gone(const TArgs& Args, const TReply& Reply) {
  const std::optional<int> ms = Number(Args[1]);
  if (!ms) return Reply.Error(QStringLiteral("bad time"));
  const QString path = Args[0];
  Poll(Reply, *ms, [path] {
    QWidget* widget = FindWidget(path);
    return !widget || !widget->isVisible();
  });
}

// ---- Mouse and keys ------------------------------------------------------------------

// The visible item of Menu captioned Text ('&' ignored).
const QAction* MenuAction(const QMenu* Menu, const QString& Text) {
  for (const QAction* action : Menu->actions())
    if (action->isVisible() && !action->isSeparator() && WithoutMnemonic(action->text()) == Text) return action;
  return nullptr;
}

void ClickCommand(const TArgs& Args, const TReply& Reply, Qt::MouseButton Button, bool Double) {
  QWidget* target = NeedLive(Args[0], Reply);
  if (!target) return;
  QPoint point = target->rect().center();
  if (Args.size() == 3) {
    const std::optional<int> x = Number(Args[1]), y = Number(Args[2]);
    if (!x || !y) return Reply.Error(QStringLiteral("bad point"));
    point = QPoint(*x, *y);
  } else if (auto* menu = qobject_cast<QMenu*>(target); menu && Args.size() == 2) {
    const QAction* action = MenuAction(menu, Args[1]);
    if (!action) return Reply.Error(QStringLiteral("no item ") + Args[1]);
    point = menu->actionGeometry(const_cast<QAction*>(action)).center();
  } else if (Args.size() == 2) {
    auto* view = qobject_cast<QAbstractItemView*>(target);
    if (!view) return Reply.Error(QStringLiteral("not a view ") + Args[0]);
    const QModelIndex item = FindItem(ItemsOf(view), Args[1]);
    if (!item.isValid()) return Reply.Error(QStringLiteral("no item ") + Args[1]);
    view->scrollTo(item);
    target = view->viewport();
    point = view->visualRect(item).center();
  }
  Deliver(Reply, [target, point, Button, Double] { ClickAt(target, point, Button, Double); });
}

void Click(const TArgs& Args, const TReply& Reply) { ClickCommand(Args, Reply, Qt::LeftButton, false); }
void RightClick(const TArgs& Args, const TReply& Reply) { ClickCommand(Args, Reply, Qt::RightButton, false); }
void DoubleClick(const TArgs& Args, const TReply& Reply) { ClickCommand(Args, Reply, Qt::LeftButton, true); }

void Key(const TArgs& Args, const TReply& Reply) {
  const std::optional<QKeyCombination> key = ParseKey(Args[1]);
  if (!key) return Reply.Error(QStringLiteral("bad key ") + Args[1]);
  QWidget* widget = NeedLive(Args[0], Reply);
  if (!widget) return;
  Deliver(Reply, [widget, key] { PressKey(widget, *key); });
}

// The widget that edits the text of Widget.
QWidget* Editor(QWidget* Widget) {
  if (auto* box = qobject_cast<QComboBox*>(Widget); box && box->lineEdit()) return box->lineEdit();
  return Widget;
}

void Type(const TArgs& Args, const TReply& Reply) {
  QWidget* widget = NeedLive(Args[0], Reply);
  if (!widget) return;
  QPointer<QWidget> editor = Editor(widget);
  const QString text = Args[1];
  Deliver(Reply, [editor, text] {
    editor->setFocus(Qt::OtherFocusReason);
    PressKey(editor, QKeyCombination(Qt::ControlModifier, Qt::Key_A));
    if (editor) TypeText(editor, text);
  });
}

// ---- Reading ---------------------------------------------------------------------------

QString TextOf(QWidget* Widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(Widget)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(Widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(Widget)) return label->text();
  if (auto* box = qobject_cast<QComboBox*>(Widget)) return box->currentText();
  if (auto* edit = qobject_cast<QTextEdit*>(Widget)) return edit->toPlainText();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(Widget)) return edit->toPlainText();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(Widget)) return spin->text();
  if (Widget->isWindow()) return Widget->windowTitle();
  return Widget->property("text").toString();
}

QStringList ItemTexts(const std::vector<QModelIndex>& Indexes) {
  QStringList texts;
  for (const QModelIndex& index : Indexes) texts << index.data(Qt::DisplayRole).toString();
  return texts;
}

std::vector<QModelIndex> SelectedItems(QWidget* Widget, const TItems& Items) {
  std::vector<QModelIndex> selected;
  auto* view = qobject_cast<QAbstractItemView*>(Widget);
  if (auto* box = qobject_cast<QComboBox*>(Widget); box && box->currentIndex() >= 0)
    selected.push_back(box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex()));
  if (view && view->selectionModel())
    for (const QModelIndex& index : Items.Indexes)
      if (view->selectionModel()->isSelected(index)) selected.push_back(index);
  return selected;
}

std::optional<QStringList> ListProperty(QWidget* Widget, const QString& Name) {
  const TItems items = ItemsOf(Widget);
  if (Name == u"count") {
    if (QTabBar* tabs = TabsOf(Widget)) return QStringList{QString::number(tabs->count())};
    return QStringList{QString::number(items.Indexes.size())};
  }
  if (Name == u"items") return ItemTexts(items.Indexes);
  if (Name == u"checks") {
    QStringList checks;
    for (const QModelIndex& index : items.Indexes) checks << CheckText(Qt::CheckState(index.data(Qt::CheckStateRole).toInt()));
    return checks;
  }
  if (Name == u"selected") return ItemTexts(SelectedItems(Widget, items));
  if (Name == u"current") {
    if (QTabBar* tabs = TabsOf(Widget)) return QStringList{WithoutMnemonic(tabs->tabText(tabs->currentIndex()))};
    if (auto* view = qobject_cast<QAbstractItemView*>(Widget)) return QStringList{view->currentIndex().data().toString()};
    return QStringList{TextOf(Widget)};
  }
  return std::nullopt;
}

std::optional<QString> PlainProperty(QWidget* Widget, const QString& Name) {
  if (Name == u"text") return TextOf(Widget);
  if (Name == u"title") return Widget->window()->windowTitle();
  if (Name == u"enabled") return Flag(Widget->isEnabled());
  if (Name == u"visible") return Flag(Widget->isVisible());
  if (Name == u"focus") return Flag(Widget->hasFocus());
  if (Name == u"class") return QString::fromLatin1(Widget->metaObject()->className());
  if (Name == u"geometry")
    return RectText(Widget->isWindow() ? Widget->geometry()
                                       : QRect(Widget->mapTo(Widget->window(), QPoint(0, 0)), Widget->size()));
  if (Name == u"checked") {
    if (auto* box = qobject_cast<QCheckBox*>(Widget)) return CheckText(box->checkState());
    if (auto* button = qobject_cast<QAbstractButton*>(Widget)) return Flag(button->isChecked());
  }
  const QVariant value = Widget->property(Name.toLatin1().constData());
  if (value.isValid()) return value.toString();
  return std::nullopt;
}

void Get(const TArgs& Args, const TReply& Reply) {
  QWidget* widget = Need(Args[0], Reply);
  if (!widget) return;
  if (const std::optional<QStringList> values = ListProperty(widget, Args[1])) return Reply.Ok(*values);
  if (const std::optional<QString> value = PlainProperty(widget, Args[1])) return Reply.Ok({*value});
  Reply.Error(QStringLiteral("no property ") + Args[1]);
}

// ---- Check boxes, items and dialogs -------------------------------------------------

void CheckItem(QWidget* Widget, const QString& Item, bool Checked, const TReply& Reply) {
  const QModelIndex index = FindItem(ItemsOf(Widget), Item);
  if (!index.isValid()) return Reply.Error(QStringLiteral("no item ") + Item);
  if (!(index.flags() & Qt::ItemIsUserCheckable)) return Reply.Error(QStringLiteral("not checkable ") + Item);
  // What the view does when a user toggles the item's check box.
  auto* model = const_cast<QAbstractItemModel*>(index.model());
  const QPersistentModelIndex item(index);
  Deliver(Reply, [model, item, Checked] { model->setData(item, Checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole); });
}

void Check(const TArgs& Args, const TReply& Reply) {
  if (Args[1] != u"0" && Args[1] != u"1") return Reply.Error(QStringLiteral("bad state ") + Args[1]);
  const bool checked = Args[1] == u"1";
  QWidget* widget = NeedLive(Args[0], Reply);
  if (!widget) return;
  if (Args.size() == 3) return CheckItem(widget, Args[2], checked, Reply);
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (!button || !button->isCheckable()) return Reply.Error(QStringLiteral("not checkable ") + Args[0]);
  if (button->isChecked() == checked) return Reply.Ok();
  Deliver(Reply, [button] { ClickAt(button, button->rect().center(), Qt::LeftButton, false); });
}

void Select(const TArgs& Args, const TReply& Reply) {
  QWidget* widget = NeedLive(Args[0], Reply);
  if (!widget) return;
  if (QTabBar* tabs = TabsOf(widget)) {
    for (int i = 0; i < tabs->count(); ++i)
      if (WithoutMnemonic(tabs->tabText(i)) == Args[1] || Args[1] == u'#' + QString::number(i))
        return Deliver(Reply, [tabs, i] { tabs->setCurrentIndex(i); });
    return Reply.Error(QStringLiteral("no tab ") + Args[1]);
  }
  const QModelIndex index = FindItem(ItemsOf(widget), Args[1]);
  if (!index.isValid()) return Reply.Error(QStringLiteral("no item ") + Args[1]);
  if (auto* box = qobject_cast<QComboBox*>(widget)) return Deliver(Reply, [box, index] { box->setCurrentIndex(index.row()); });
  auto* view = qobject_cast<QAbstractItemView*>(widget);
  if (!view) return Reply.Error(QStringLiteral("not a list ") + Args[0]);
  const QPersistentModelIndex item(index);
  Deliver(Reply, [view, item] {
    view->scrollTo(item);
    view->setCurrentIndex(item);
  });
}

QFileDialog* OpenFileDialog() {
  if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) return dialog;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

QAbstractButton* AcceptButton(QFileDialog* Dialog) {
  auto* box = Dialog->findChild<QDialogButtonBox*>();
  if (!box) return nullptr;
  for (QAbstractButton* button : box->buttons())
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return button;
  return nullptr;
}

void FileDialog(const TArgs& Args, const TReply& Reply) {
  QFileDialog* dialog = Args.size() > 1 ? qobject_cast<QFileDialog*>(FindWidget(Args[1])) : OpenFileDialog();
  if (!dialog) return Reply.Error(QStringLiteral("no file dialog"));
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QAbstractButton* accept = AcceptButton(dialog);
  if (!name || !accept) return Reply.Error(QStringLiteral("not a file dialog of the toolkit"));
  name->setText(Args[0]);
  if (!accept->isEnabled()) return Reply.Error(QStringLiteral("accept button disabled"));
  Deliver(Reply, [accept] { ClickAt(accept, accept->rect().center(), Qt::LeftButton, false); });
}

// The visible buttons of Window answering Name: by name or caption, or "#n" for the n-th
// from the top left.
QList<QAbstractButton*> ButtonsNamed(QWidget* Window, const QString& Name) {
  QList<QAbstractButton*> buttons;
  for (QAbstractButton* button : Window->findChildren<QAbstractButton*>())
    if (button->isVisible()) buttons << button;
  if (!Name.startsWith(u'#')) {
    buttons.removeIf([&Name](QAbstractButton* B) { return B->objectName() != Name && WithoutMnemonic(B->text()) != Name; });
    return buttons;
  }
  const auto at = [Window](QAbstractButton* B) { return B->mapTo(Window, QPoint(0, 0)); };
  std::stable_sort(buttons.begin(), buttons.end(), [&at](QAbstractButton* A, QAbstractButton* B) {
    return std::pair(at(A).y(), at(A).x()) < std::pair(at(B).y(), at(B).x());
  });
  const std::optional<int> index = Number(Name.mid(1));
  if (!index || *index < 0 || *index >= buttons.size()) return {};
  return {buttons[*index]};
}

void Button(const TArgs& Args, const TReply& Reply) {
  QWidget* window = Args.size() > 1 ? FindWidget(Args[1]) : ForemostWindow();
  if (!window) return Reply.Error(QStringLiteral("no window"));
  const QList<QAbstractButton*> buttons = ButtonsNamed(window, Args[0]);
  for (QAbstractButton* button : buttons)
    if (button->isEnabled())
      return Deliver(Reply, [button] { ClickAt(button, button->rect().center(), Qt::LeftButton, false); });
  Reply.Error((buttons.isEmpty() ? QStringLiteral("no button ") : QStringLiteral("disabled ")) + Args[0]);
}

void Grab(const TArgs& Args, const TReply& Reply) {
  QWidget* widget = Need(Args[0], Reply);
  if (!widget) return;
  if (!widget->grab().save(Args[1], "PNG")) return Reply.Error(QStringLiteral("cannot save ") + Args[1]);
  Reply.Ok();
}

void Close(const TArgs& Args, const TReply& Reply) {
  QWidget* widget = Need(Args[0], Reply);
  if (!widget) return;
  if (!widget->isWindow()) return Reply.Error(QStringLiteral("not a window ") + Args[0]);
  const QPointer<QWidget> window = widget;
  Deliver(Reply, [window] { window->close(); });
}

// ---- What a user would see wrong -------------------------------------------------------

QString Described(const QWidget* Widget) {
  const QString name = Widget->objectName().isEmpty() ? QStringLiteral("(unnamed)") : Widget->objectName();
  return name + QStringLiteral(" (") + QString::fromLatin1(Widget->metaObject()->className()) + u')';
}

// Faults of one text a user reads in Place: a raw text id or design-time name, or (where
// Needed) nothing at all while no image stands in for it.
void CheckShownText(const QString& Place, const QString& Text, bool Needed, bool HasImage, QStringList& Found) {
  const QString shown = WithoutMnemonic(Text).trimmed();
  if (FormLayout::IsRawCaption(shown)) Found << Place + QStringLiteral(" shows \"") + shown + u'"';
  else if (Needed && shown.isEmpty() && !HasImage) Found << Place + QStringLiteral(" has no caption");
}

// A push, command or tool button of the program; not the arrows that scroll a tab row and
// not the boxes of check boxes and radio buttons, which may stand for their item unlabelled.
bool IsCommandButton(const QAbstractButton* Button) {
  if (qobject_cast<const QCheckBox*>(Button) || Button->inherits("QRadioButton")) return false;
  const auto* tool = qobject_cast<const QToolButton*>(Button);
  return !tool || tool->arrowType() == Qt::NoArrow;
}

// The items of Menu and of its sub-menus, shown or not yet opened; Place names the menu.
void CheckMenu(const QMenu* Menu, const QString& Place, QStringList& Found) {
  for (const QAction* action : Menu->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QString place = Place + QStringLiteral(" item #") + QString::number(Menu->actions().indexOf(action));
    if (action->text() == u"-") Found << place + QStringLiteral(" shows \"-\" as text");
    else CheckShownText(place, action->text(), true, !action->icon().isNull(), Found);
    if (action->menu()) CheckMenu(action->menu(), place, Found);
  }
}

void CheckTabs(const QTabBar* Tabs, QStringList& Found) {
  for (int i = 0; i < Tabs->count(); ++i)
    if (Tabs->isTabVisible(i))
      CheckShownText(Described(Tabs) + QStringLiteral(" tab #") + QString::number(i), Tabs->tabText(i), true,
                     !Tabs->tabIcon(i).isNull(), Found);
}

void CheckWidget(QWidget* Widget, QStringList& Found) {
  if (auto* button = qobject_cast<QAbstractButton*>(Widget))
    CheckShownText(Described(button), button->text(), IsCommandButton(button), !button->icon().isNull(), Found);
  else if (auto* label = qobject_cast<QLabel*>(Widget)) CheckShownText(Described(label), label->text(), false, false, Found);
  else if (auto* group = qobject_cast<QGroupBox*>(Widget)) CheckShownText(Described(group), group->title(), false, false, Found);
  else if (auto* tabs = qobject_cast<QTabBar*>(Widget)) CheckTabs(tabs, Found);
  else if (auto* menu = qobject_cast<QMenu*>(Widget)) CheckMenu(menu, Described(menu), Found);
}

void ListFaults(const TArgs& Args, const TReply& Reply) {
  QWidget* window = Need(Args[0], Reply);
  if (!window) return;
  QStringList found;
  CheckShownText(Described(window) + QStringLiteral(" title"), window->windowTitle(), false, false, found);
  CheckWidget(window, found);
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (widget->isVisible()) CheckWidget(widget, found);
  Reply.Ok(found);
}

// The first shown, enabled button inside Window for which Is holds, described.
QString ShownButton(QWidget* Window, const std::function<bool(QAbstractButton*)>& Is) {
  for (QAbstractButton* button : Window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && Is(button)) return Described(button);
  return {};
}

void Answers(const TArgs& Args, const TReply& Reply) {
  QWidget* window = Need(Args[0], Reply);
  if (!window) return;
  const auto isDefault = [](QAbstractButton* B) {
    auto* push = qobject_cast<QPushButton*>(B);
    return push && push->isDefault();
  };
  const auto isCancel = [](QAbstractButton* B) { return B->property("cancel").toBool(); };
  Reply.Ok({ShownButton(window, isDefault), ShownButton(window, isCancel)});
}

struct TCommand {
  const char* Name;
  int MinArgs;
  int MaxArgs;
  void (*Run)(const TArgs& Args, const TReply& Reply);
};

constexpr TCommand Commands[] = {
    {"windows", 0, 0, Windows},   {"active", 0, 0, Active},        {"wait", 2, 2, Wait},
    {"gone", 2, 2, Gone},         {"click", 1, 3, Click},          {"rclick", 1, 3, RightClick},
    {"dclick", 1, 3, DoubleClick}, {"key", 2, 2, Key},             {"type", 2, 2, Type},
    {"get", 2, 2, Get},           {"check", 2, 3, Check},          {"select", 2, 2, Select},
    {"filedialog", 1, 2, FileDialog}, {"button", 1, 2, Button},    {"grab", 2, 2, Grab},
    {"close", 1, 1, Close},       {"faults", 1, 1, ListFaults},        {"answers", 1, 1, Answers},
};

}  // namespace

void RunCommand(const QStringList& Fields, const TReply& Reply) {
  const QString name = Fields.value(0);
  const TArgs args = Fields.mid(1);
  for (const TCommand& command : Commands) {
    if (name != QLatin1String(command.Name)) continue;
    if (args.size() < command.MinArgs || args.size() > command.MaxArgs)
      return Reply.Error(QStringLiteral("wrong number of arguments"));
    return command.Run(args, Reply);
  }
  Reply.Error(QStringLiteral("unknown command ") + name);
}

}  // namespace Driver
