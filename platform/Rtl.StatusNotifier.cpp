#include "Rtl.StatusNotifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QtEndian>

namespace Rtl {

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");

// An icon as the bus carries it: width, height, and 32-bit ARGB pixels in network order.
struct TIconPixmap {
  int Width = 0;
  int Height = 0;
  QByteArray Pixels;
};

// The tooltip: an icon name, icons, a title and a text.
struct TToolTip {
  QString IconName;
  QList<TIconPixmap> Icons;
  QString Title;
  QString Text;
};

}  // namespace

}  // namespace Rtl

Q_DECLARE_METATYPE(Rtl::TIconPixmap)
Q_DECLARE_METATYPE(Rtl::TToolTip)

namespace Rtl {

namespace {

QDBusArgument& operator<<(QDBusArgument& Argument, const TIconPixmap& Icon) {
  Argument.beginStructure();
  Argument << Icon.Width << Icon.Height << Icon.Pixels;
  Argument.endStructure();
  return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TIconPixmap& Icon) {
  Argument.beginStructure();
  Argument >> Icon.Width >> Icon.Height >> Icon.Pixels;
  Argument.endStructure();
  return Argument;
}

QDBusArgument& operator<<(QDBusArgument& Argument, const TToolTip& ToolTip) {
  Argument.beginStructure();
  Argument << ToolTip.IconName << ToolTip.Icons << ToolTip.Title << ToolTip.Text;
  Argument.endStructure();
  return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TToolTip& ToolTip) {
  Argument.beginStructure();
  Argument >> ToolTip.IconName >> ToolTip.Icons >> ToolTip.Title >> ToolTip.Text;
  Argument.endStructure();
  return Argument;
}

void RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<TIconPixmap>();
    qDBusRegisterMetaType<QList<TIconPixmap>>();
    qDBusRegisterMetaType<TToolTip>();
    return true;
  }();
  (void)registered;
}

QList<TIconPixmap> IconPixmaps(const QImage& Icon) {
  if (Icon.isNull()) return {};
  const QImage argb = Icon.convertToFormat(QImage::Format_ARGB32);
  TIconPixmap pixmap{argb.width(), argb.height(), QByteArray(argb.width() * argb.height() * 4, Qt::Uninitialized)};
  auto* pixels = reinterpret_cast<quint32*>(pixmap.Pixels.data());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) *pixels++ = qToBigEndian(row[x]);
  }
  return {pixmap};
}

}  // namespace

// The item's object on the bus: its properties, and its methods handed to the item.
class TStatusNotifierObject : public QDBusVirtualObject {
public:
  TStatusNotifierObject(TStatusNotifierItem& Item, const QString& Id) : fItem(Item), fId(Id) {}

  void SetIcon(const QImage& Icon) {
    fIcon = IconPixmaps(Icon);
    Signal(QStringLiteral("NewIcon"));
  }
  void SetToolTip(const QString& ToolTip) {
    fToolTip = ToolTip;
    Signal(QStringLiteral("NewToolTip"));
    Signal(QStringLiteral("NewTitle"));
  }

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.kde.StatusNotifierItem\">"
        "<property name=\"Category\" type=\"s\" access=\"read\"/>"
        "<property name=\"Id\" type=\"s\" access=\"read\"/>"
        "<property name=\"Title\" type=\"s\" access=\"read\"/>"
        "<property name=\"Status\" type=\"s\" access=\"read\"/>"
        "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
        "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
        "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
        "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
        "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
        "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
        "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
        "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
        "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
        "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewToolTip\"/>"
        "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
        "</interface>");
  }

  bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
    const QVariantList arguments = Message.arguments();
    if (Message.interface() == PropertiesInterface) {
      const QVariantMap properties = Properties();
      if (Message.member() == u"GetAll") return Connection.send(Message.createReply(QVariant(properties)));
      const QString name = arguments.value(1).toString();
      if (Message.member() != u"Get" || !properties.contains(name))
        return Connection.send(Message.createErrorReply(QDBusError::InvalidArgs, name));
      return Connection.send(Message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
    }
    if (!Message.interface().isEmpty() && Message.interface() != ItemInterface) return false;
    const QPoint place(arguments.value(0).toInt(), arguments.value(1).toInt());
    const std::function<void(QPoint)>* request = Message.member() == u"Activate"            ? &fItem.OnActivate
                                                 : Message.member() == u"SecondaryActivate" ? &fItem.OnSecondaryActivate
                                                 : Message.member() == u"ContextMenu"       ? &fItem.OnContextMenu
                                                                                            : nullptr;
    Connection.send(Message.createReply());
    // A request may open a window with a loop of its own: the host has its answer first.
    if (request && *request)
      QMetaObject::invokeMethod(this, [Request = *request, place] { Request(place); }, Qt::QueuedConnection);
    return true;
  }

private:
  QVariantMap Properties() const {
    const QString title = fToolTip.isEmpty() ? fId : fToolTip;
    return {{QStringLiteral("Category"), QStringLiteral("ApplicationStatus")},
            {QStringLiteral("Id"), fId},
            {QStringLiteral("Title"), title},
            {QStringLiteral("Status"), QStringLiteral("Active")},
            {QStringLiteral("WindowId"), 0},
            {QStringLiteral("IconName"), QString()},
            {QStringLiteral("IconPixmap"), QVariant::fromValue(fIcon)},
            {QStringLiteral("ToolTip"), QVariant::fromValue(TToolTip{QString(), fIcon, title, QString()})},
            {QStringLiteral("ItemIsMenu"), false}};
  }
  void Signal(const QString& Name) const {
    QDBusConnection::sessionBus().send(QDBusMessage::createSignal(ItemPath, ItemInterface, Name));
  }

  TStatusNotifierItem& fItem;
  QString fId;
  QString fToolTip;
  QList<TIconPixmap> fIcon;
};

TStatusNotifierItem::TStatusNotifierItem(const QString& Id, const QImage& Icon, const QString& ToolTip) {
  RegisterTypes();
  fService = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
  fObject = std::make_unique<TStatusNotifierObject>(*this, Id);
  fObject->SetIcon(Icon);
  fObject->SetToolTip(ToolTip);
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.registerVirtualObject(ItemPath, fObject.get());
  bus.registerService(fService);
  QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                     WatcherService, QStringLiteral("RegisterStatusNotifierItem"));
  call << fService;
  bus.send(call);
}

TStatusNotifierItem::~TStatusNotifierItem() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(fService);
  bus.unregisterObject(ItemPath);
}

void TStatusNotifierItem::SetIcon(const QImage& Icon) { fObject->SetIcon(Icon); }

void TStatusNotifierItem::SetToolTip(const QString& ToolTip) { fObject->SetToolTip(ToolTip); }

bool StatusNotifierWatcherRuns() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(WatcherService).value();
}

QObject* WatchStatusNotifierWatcher(std::function<void()> OnChange) {
  auto* watcher = new QDBusServiceWatcher(WatcherService, QDBusConnection::sessionBus(),
                                          QDBusServiceWatcher::WatchForRegistration |
                                              QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(watcher, &QDBusServiceWatcher::serviceRegistered, [OnChange] { OnChange(); });
  QObject::connect(watcher, &QDBusServiceWatcher::serviceUnregistered, [OnChange] { OnChange(); });
  return watcher;
}

}  // namespace Rtl
