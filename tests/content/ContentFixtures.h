// Small shared pieces of the content tests: the hand-written fixture files, encoded
// pictures made by the imaging library, and the servers' tables of contents as the
// programs' update checks receive them.
#pragma once

#include "Rtl.Objects.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace XToc::Classes {
class TXTocCollection;
}
namespace XToc::Dialogs {
class TXNetTocDialog;
}

namespace ContentFixtures {

// The bytes of tests/fixtures/content/Name.
QByteArray FixtureBytes(const QString& Name);
// A W x H PNG with a colour pattern.
QByteArray PngBytes(int W, int H);
// A server's "toc" reply carrying the entries, each as the bytes of its entry file.
QByteArray TocReply(XToc::Classes::TXTocCollection* Entries);
// A table of one news entry named "glimmerhold".
Rtl::TOwned<XToc::Classes::TXTocCollection> OneNewsEntry();
// The local server's script by which every built-in server answers the table request with
// the entries, after Delay seconds.
QJsonObject AllServersTocScript(XToc::Classes::TXTocCollection* Entries, double Delay = 0);

// Each time the table dialog shows modally: runs WhileShown, records the names it shows,
// and closes it.
class TTocDialogWatch {
public:
  explicit TTocDialogWatch(XToc::Dialogs::TXNetTocDialog* Dialog, std::function<void()> WhileShown = {});

  int Runs = 0;
  QStringList Shown;

private:
  QTimer fPoll;
};

}  // namespace ContentFixtures
