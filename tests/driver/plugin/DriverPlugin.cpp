// The driver as a generic plugin: the toolkit loads it into a program when the program's
// environment names it, and it then serves the socket the environment gives.
#include "../DriverProtocol.h"
#include "DriverServer.h"

#include <QGenericPlugin>

namespace Driver {

class TDriverPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DriverPlugin.json")
public:
  QObject* create(const QString& Key, const QString&) override {
    const QString path = qEnvironmentVariable(DriverProtocol::SocketVariable);
    if (Key.compare(QLatin1String(DriverProtocol::PluginKey), Qt::CaseInsensitive) != 0 || path.isEmpty()) return nullptr;
    return new TDriverServer(path);
  }
};

}  // namespace Driver

#include "DriverPlugin.moc"
